#pragma once
// Item analysis of a group of records of one questionnaire: how hard each
// question was, whether it separates the strong students from the weak
// ones, which answer lines attract whom, and how consistent the test is.
//
// The item score is the analysis's own, independent of the mark:
// - a choice question scores 1 when right, 0 when wrong, skipped or timed out;
// - a statement list scores C / T, the share of its true statements ticked
//   (the part the mark rule credits); a skipped or timed-out list, and a list
//   without a true statement, score 0;
// - open questions, entries with nothing recorded (the other student's
//   questions of a two-student run) and questions at or after the record's
//   first 98 or 99 have no item score: they are left out of the counts.
//
// A record's total is the sum of its item scores. Records without any item
// score take no part in the analysis.
//
// Thirds: the analysed records are ranked by total, highest first; among
// equal totals the record met earlier ranks higher. The top third is the
// first ceil(n / 3) records of that ranking, the bottom third the last
// ceil(n / 3) (with one or two records both thirds hold them all; from
// n = 4 on they never overlap).
//
// Undefined values (one record, no variance) are empty optionals.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/text.h"

namespace reports {

// The item score of question number (1..100) of record; nothing when the
// question has none (see above).
std::optional<double> ItemScore(const quizdata::ResultRecord& record, int number);
// The same for an entry the caller knows the record reached (before its
// first 98 or 99): a walk of every entry needs not look for the end each time.
std::optional<double> ReachedItemScore(quizdata::EntryView entry);

// Below this discriminative efficiency (percent) a question is flagged.
inline constexpr double kWeakEfficiency = 15.0;

enum class ItemKind { Choice, List };

// One answer line of a choice question or one statement of a list: the share
// (percent) of the top and bottom thirds that chose or ticked it, among the
// records of each third that have an item score for the question.
struct LineShare {
  std::optional<double> Top, Bottom;
};

struct ItemStats {
  int32_t Number = 0;           // question number, from 1
  ItemKind Kind = ItemKind::Choice;
  int32_t Records = 0;          // records with an item score for it
  double Facility = 0;          // mean item score, percent
  std::optional<double> StdDev;          // of the item score (0..1), sample
  std::optional<double> Discrimination;  // correlation with the rest of the test, x 100
  // Covariance with the rest of the test over the largest covariance the
  // same two sets of scores could have (both sorted), x 100.
  std::optional<double> Efficiency;
  bool Weak() const { return Efficiency && *Efficiency < kWeakEfficiency; }
  // Index j: answer line or statement j + 1, as many as the records show.
  std::vector<LineShare> Lines;
};

struct TestStats {
  int32_t Records = 0;  // records with at least one item score
  int32_t Items = 0;    // questions with at least one item score
  int32_t ThirdSize = 0;  // ceil(Records / 3)
  std::optional<double> Mean, Median, StdDev;  // of the totals (sample standard deviation)
  // Cronbach's alpha over the records that have an item score for every
  // item; nothing with fewer than two items or two such records, or when
  // their totals do not vary.
  std::optional<double> Alpha;
  int32_t AlphaRecords = 0;  // the records alpha was computed on
};

struct ItemAnalysis {
  TestStats Test;
  std::vector<ItemStats> Items;  // by question number, items only
};

// Gathers the records of one questionnaire one by one, then analyses them.
// Every sum is kept exactly, in whole units of 1/2520 (each item score is a
// fraction of at most 10 statements): the result does not depend on the
// order of the additions, and equal totals are equal. What is kept grows
// with the distinct totals met, not with the records: 8 bytes a record
// (its place and total), so that the few records at the edges of the
// thirds can be read a second time.
class ItemAnalysisBuilder {
 public:
  ItemAnalysisBuilder();
  ~ItemAnalysisBuilder();
  ItemAnalysisBuilder(ItemAnalysisBuilder&&) noexcept;
  ItemAnalysisBuilder& operator=(ItemAnalysisBuilder&&) noexcept;

  // Records in their order (file order), each with its place: any number
  // the caller can read the record back by (its position in the file).
  void Add(const quizdata::ResultRecord& record, int32_t place);
  // The places of the records that lie at the edge of a third, in the order
  // added: the caller hands each one back to Revisit, in that order, before
  // asking for the result.
  std::vector<int32_t> PlacesToRevisit() const;
  void Revisit(const quizdata::ResultRecord& record);
  ItemAnalysis Result() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

ItemAnalysis AnalyseItems(std::span<const quizdata::ResultRecord> records);

// Reads again, from the result file, the records the builder asks for (its
// places being positions in that file). Throws quizdata::IoError.
void FinishItemAnalysis(const std::filesystem::path& result_file, ItemAnalysisBuilder& builder);

// The analysis of the records at positions (in that order) whose stored
// questionnaire path is path or replacement (exact): the records the group
// view counts for that questionnaire. Throws quizdata::IoError.
ItemAnalysis CollectItemAnalysis(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                                 quizdata::Cp1252View path, quizdata::Cp1252View replacement);

// A value as shown: decimals digits after decimal_separator, "—" when undefined (UTF-8).
std::string AnalysisValue(const std::optional<double>& value, int decimals, const std::string& decimal_separator);
inline constexpr const char* kUndefinedValue = "—";

}  // namespace reports
