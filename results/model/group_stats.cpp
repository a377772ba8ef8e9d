/*
 * Answers the grouping and statistics calls with fixed results: no argument is read, lists come
 * back empty and averages are 0. Only At changes anything.
 */
#include "model/group_stats.h"

namespace results {

std::vector<std::string> Grouping::Titles() const { return {}; }
// The record pointer is not written to, so the caller's record keeps its contents.
Grouping GroupSelection(const std::filesystem::path&, std::span<const int32_t>, platform::Dialogs&,
                        quizdata::ResultRecord*) {
  return {};
}
std::vector<int32_t> QuestionStats::Counts() const { return {}; }
void QuestionStats::AddChoice(int, const quizdata::Cp1252String&) {}
void QuestionStats::Tally(const quizdata::Cp1252String&) {}
// Adds a new entry at each call, whatever the number passed, so Entries grows even when a number
// is repeated.
StatEntry& QuestionStats::At(int) { return Entries.emplace_back(); }
void GroupStats::Add(const quizdata::ResultRecord&) {}
GroupStats CollectGroupStats(const std::filesystem::path&, std::span<const int32_t>, quizdata::Cp1252View,
                             quizdata::Cp1252View, bool) {
  return {};
}
std::vector<TopAnswer> TopAnswers(const QuestionStats&) { return {}; }
std::vector<HeaderRow> GroupHeader(const GroupStats&, const std::string&) { return {}; }
double AverageMark(const GroupStats&) { return 0; }
int32_t AveragePercent(const GroupStats&) { return 0; }
QuestionView GroupQuestion(const QuestionList&, const GroupStats&, const quizdata::ResultRecord&, int) { return {}; }

}  // namespace results
