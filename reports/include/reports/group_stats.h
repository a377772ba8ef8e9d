#pragma once
// Statistics of several records: the grouping of a selection by
// questionnaire, the counts of each answer line or statement with the names
// behind them, the tally of typed answers, and what the group view shows.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/record.h"
#include "quizdata/text.h"
#include "reports/individual_view.h"
#include "reports/question_list.h"

namespace reports {

// The questionnaire a group of records answered. Kept as its parts, so a
// long path never runs into its replacement.
struct GroupKey {
  quizdata::Cp1252String Title;              // of the record that made the key
  quizdata::Cp1252String QuestionnairePath;  // as stored
  std::string Replacement;                   // UTF-8 path chosen by the user; empty: none
  bool operator==(const GroupKey&) const = default;
};

struct Grouping {
  std::vector<GroupKey> Keys;  // distinct, in order of first appearance
  int Current = -1;            // the key of the last grouped record
  // The ListFichier lines: each key's title, UTF-8.
  std::vector<std::string> Titles() const;
};

// Groups the records at positions (in that order) by questionnaire. A
// questionnaire missing from its place is asked for once per path in the
// pass (Yes/No, then the open dialog); the records of a path not searched,
// or whose search was cancelled, are left out, and one message per path says
// how many. last_record gets the last record read. Throws quizdata::IoError.
Grouping GroupSelection(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                        platform::Dialogs& dialogs, quizdata::ResultRecord* last_record = nullptr);

// One answer line, statement or typed answer of a question.
struct StatEntry {
  int32_t Count = 0;
  // Choice and statement entries: who is behind Count, as indices into
  // GroupStats::StudentNames (an index costs less than a name per answer).
  std::vector<int32_t> Who;
  std::optional<quizdata::Cp1252String> Typed;  // typed answer entries: the answer ("*** aucune réponse ***" for blanks)
  bool Free() const { return Count == 0 && Who.empty() && !Typed; }
};

struct QuestionStats {
  bool Reached = false;  // a record got to it (before its 98 or 99)
  // Index k: answer line or statement k + 1; typed answers take the first
  // free entries in order of first appearance.
  std::vector<StatEntry> Entries;
  // An open question: its first entry holds a typed answer.
  bool Open() const { return !Entries.empty() && Entries.front().Typed.has_value(); }
  // Counts of entries 0.. up to the last non-zero one.
  std::vector<int32_t> Counts() const;

  void AddChoice(int index, int32_t who);
  void AddChoice(int index);  // the count alone
  // Identical answers (case-sensitive, untrimmed) together, every blank one
  // under "*** aucune réponse ***", each distinct answer its own entry.
  void Tally(quizdata::Cp1252View answer);

 private:
  // Looked up by view: a typed answer is counted without being copied.
  struct ViewHash {
    using is_transparent = void;
    size_t operator()(quizdata::Cp1252View s) const { return std::hash<quizdata::Cp1252View>{}(s); }
  };
  StatEntry& At(int index);
  std::unordered_map<quizdata::Cp1252String, size_t, ViewHash, std::equal_to<>> typed_;
  size_t first_free_ = 0;
};

struct GroupStats {
  int32_t Records = 0;
  double MarkSum = 0;
  int64_t PercentSum = 0;
  // Records by their mark as shown, 0 to 20 (one beyond 20, from a
  // questionnaire whose count is wrong, under 20).
  std::array<int32_t, 21> MarkCounts{};
  std::array<QuestionStats, quizdata::kEntryCount> Questions;  // by number - 1
  bool KeepNames = true;  // false: names are not kept (memory independent of the records)
  // The name of each record counted, as stored, when KeepNames.
  std::vector<quizdata::Cp1252String> StudentNames;
  // The names behind an entry, in the order the records were counted.
  std::vector<quizdata::Cp1252String> NamesOf(const StatEntry& entry) const;

  // Counts one record whatever its questionnaire.
  void Add(const quizdata::ResultRecord& record);
};

// Reads the records at positions and hands on, in file order whatever the
// order of positions, those whose stored questionnaire path is path or
// replacement (exact; an empty replacement is none): the records a group
// counts. Ties (the analysis' thirds, the most frequent answers) are thus
// broken by file order in every program, however the browser's list is sorted.
void ForEachGroupRecord(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                        quizdata::Cp1252View path, quizdata::Cp1252View replacement,
                        const std::function<void(const quizdata::ResultRecord&)>& each);
// The same, with each record's position in the file.
void ForEachGroupRecordAt(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                          quizdata::Cp1252View path, quizdata::Cp1252View replacement,
                          const std::function<void(int32_t position, const quizdata::ResultRecord&)>& each);
// The statistics of the records at positions (in that order) whose stored
// questionnaire path is path or replacement (exact). Throws quizdata::IoError.
GroupStats CollectGroupStats(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                             quizdata::Cp1252View path, quizdata::Cp1252View replacement, bool keep_names = true);

struct TopAnswer {
  int32_t Count = 0;
  quizdata::Cp1252String Text;
  bool operator==(const TopAnswer&) const = default;
};
// The ten most frequent typed answers; equal counts keep the first tallied first.
std::vector<TopAnswer> TopAnswers(const QuestionStats& question);

// "QUESTIONNAIRE  " with the records, "MOYENNE" with the average mark (one
// decimal, decimal_separator, " /20") and "MOYENNE" with the rounded average
// percentage (" %").
std::vector<HeaderRow> GroupHeader(const GroupStats& stats, const std::string& decimal_separator);
// One decimal, halves up: "9,3" with a comma.
std::string OneDecimal(double v, const std::string& separator);

double AverageMark(const GroupStats& stats);    // 0 without records
// The median of the marks as shown (the mean of the two middle ones for an
// even number of records); nothing without a record.
std::optional<double> MedianMark(const GroupStats& stats);
int32_t AveragePercent(const GroupStats& stats);  // rounded, halves to even

inline constexpr const char* kTopAnswersNote = "Seules les 10 réponses les plus fréquentes apparaissent ici.";

// The group view of question index (from 0); current is the last record
// read (its typed answer fills a placeholder line as in the individual view).
QuestionView GroupQuestion(const QuestionList& questions, const GroupStats& stats,
                           const quizdata::ResultRecord& current, int question_index);

}  // namespace reports
