/*
 * Groups selected records by questionnaire and gathers what each group answered. GroupSelection
 * sorts the selection into groups and has missing questionnaires searched for; CollectGroupStats
 * then reads one group's records again and feeds them to GroupStats::Add, which fills the counts
 * per question and the mark totals. The averages, the median, GroupHeader and GroupQuestion only
 * read those totals to make what is shown.
 */
#include "reports/group_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quizdata/grading.h"
#include "quizdata/result_file.h"

namespace reports {
namespace {

using quizdata::Cp1252String;


// Choice and statement lines have at most this many entries; the rest is bad input.
constexpr int kMaxChoiceEntries = quizdata::kStatementSlots;

std::string Tooltip(const std::vector<Cp1252String>& names) {
  std::string out;
  for (const Cp1252String& n : names) out += quizdata::Cp1252ToUtf8(n) + ";";
  return out;
}

}  // namespace

// Rounds to the nearest tenth, halves upwards: 12.25 gives 123 tenths, written "12", the
// separator, "3". Splitting with / and % relies on v being zero or more.
std::string OneDecimal(double v, const std::string& separator) {
  const auto tenths = static_cast<int64_t>(std::floor(v * 10 + 0.5));
  return std::to_string(tenths / 10) + separator + std::to_string(tenths % 10);
}

std::vector<std::string> Grouping::Titles() const {
  std::vector<std::string> out;
  out.reserve(Keys.size());
  for (const GroupKey& k : Keys) out.push_back(quizdata::Cp1252ToUtf8(k.Title));
  return out;
}

// Records with the same title, path and replacement form one group, and groups stand in the order
// they are first met. Current ends on the group of the last record that was not left out.
Grouping GroupSelection(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                        platform::Dialogs& dialogs, quizdata::ResultRecord* last_record) {
  Grouping g;
  const std::filesystem::path folder = result_file.parent_path();
  // Each missing questionnaire is asked for once: its replacement, or none.
  struct Search {
    Cp1252String Path;
    std::string Replacement;  // empty: not searched, or the search was cancelled
    int32_t LeftOut = 0;
  };
  std::vector<Search> searches;
  quizdata::ReadRecordsAt(result_file, positions, [&](int32_t, const quizdata::ResultRecord& record) {
    // Set before the questionnaire is looked for, so it also holds a record that is then left out.
    if (last_record) *last_record = record;
    const Cp1252String path = record.QuestionnairePath();
    std::string replacement;
    if (!ExistingQuestionnaire(QuestionnaireLocation(path, folder), {})) {
      auto search = std::find_if(searches.begin(), searches.end(), [&](const Search& s) { return s.Path == path; });
      if (search == searches.end()) {
        // The entry is added whatever the answer, even a refusal or a cancelled dialog; that is
        // what keeps the same path from being asked about again.
        Search asked{path, {}, 0};
        if (dialogs.Question(SearchItQuestion(quizdata::Cp1252ToUtf8(path)), false) == platform::Choice::Oui)
          if (auto file = dialogs.OpenFile("", kQuestionnaireFilter, folder.string())) asked.Replacement = *file;
        search = searches.insert(searches.end(), std::move(asked));
      }
      if (search->Replacement.empty()) {
        // Only counted here, so that the user gets one message a path after the reading, not one a
        // record.
        ++search->LeftOut;
        return;
      }
      replacement = search->Replacement;
    }
    GroupKey key{record.Title(), path, replacement};
    auto it = std::find(g.Keys.begin(), g.Keys.end(), key);
    // The insertion may move the keys in memory, so the iterator has to be taken anew from it.
    if (it == g.Keys.end()) it = g.Keys.insert(g.Keys.end(), std::move(key));
    g.Current = static_cast<int>(it - g.Keys.begin());
  });
  for (const Search& s : searches)
    if (s.LeftOut > 0) dialogs.Information(LeftOutMessage(quizdata::Cp1252ToUtf8(s.Path), s.LeftOut));
  return g;
}

// Zeros at the end are dropped but those between stay, as the place is the choice: 3, 0, 2, 0
// gives 3, 0, 2.
std::vector<int32_t> QuestionStats::Counts() const {
  std::vector<int32_t> out;
  for (const StatEntry& e : Entries) out.push_back(e.Count);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

// Grows the list as needed. The index must not be negative, and the reference holds only until the
// list grows again.
StatEntry& QuestionStats::At(int index) {
  const auto i = static_cast<size_t>(index);
  if (i >= Entries.size()) Entries.resize(i + 1);
  return Entries[i];
}

void QuestionStats::AddChoice(int index, int32_t who) {
  if (index < 0 || index >= kMaxChoiceEntries) return;
  StatEntry& e = At(index);
  ++e.Count;
  e.Who.push_back(who);
}

void QuestionStats::AddChoice(int index) {
  if (index < 0 || index >= kMaxChoiceEntries) return;
  ++At(index).Count;
}

// Counts equal typed answers together, with typed_ leading from a text to its entry so that a
// repeat needs no search through the list.
void QuestionStats::Tally(quizdata::Cp1252View answer) {
  // Blank answers share one key. Any other answer keeps its surrounding blanks, so "a" and " a"
  // are not the same key.
  const quizdata::Cp1252View key = quizdata::TrimView(answer).empty() ? quizdata::Cp1252View(kNoAnswerBytes) : answer;
  if (auto it = typed_.find(key); it != typed_.end()) {
    ++Entries[it->second].Count;
    return;
  }
  // Entries only ever stop being free, so the first free one never moves back.
  while (first_free_ < Entries.size() && !Entries[first_free_].Free()) ++first_free_;
  // When no entry is free, first_free_ equals the list's size and At adds one.
  StatEntry& e = At(static_cast<int>(first_free_));
  e.Count = 1;
  e.Typed = Cp1252String(key);
  typed_.emplace(Cp1252String(key), first_free_);
}

void GroupStats::Add(const quizdata::ResultRecord& record) {
  namespace st = quizdata::status;
  // Taken before the name is added, so it is the index this student's name is about to get.
  const auto who = static_cast<int32_t>(StudentNames.size());
  if (KeepNames) StudentNames.push_back(record.StudentName());
  // One walk of the entries, in place, counts and grades: a group view of
  // thousands of records reads each of their hundred entries once. The
  // counts stop at the run's first 98 or 99, the mark at its first 99.
  quizdata::Grader grader;
  bool counting = true;
  for (int i = 1; i <= quizdata::kEntryCount; ++i) {
    const quizdata::EntryView e = record.View(i);
    const uint8_t s = e.Status();
    if (s == st::EndMarker) break;
    grader.Add(e);
    // From here on the entries still go to the grader but no longer to the counts, which is why
    // the loop goes on instead of ending.
    if (s == st::StoppedHere) counting = false;
    if (!counting) continue;
    QuestionStats& q = Questions[static_cast<size_t>(i - 1)];
    // Set for a skipped question too, not only for an answered one.
    q.Reached = true;
    auto add = [&](int index) {
      if (KeepNames) q.AddChoice(index, who);
      else q.AddChoice(index);
    };
    if (s >= st::RightChoice && s <= st::WrongChoice3) {
      // The status less one is the index at which GroupQuestion looks up a row's count.
      add(s - 1);
    } else if (s == st::OpenAnswer) {
      q.Tally(e.AnswerText());
    } else if (s > 9) {
      // Ticks are counted whether right or wrong, and one record can add to several entries, so a
      // list's counts may sum to more than the number of records.
      for (int k = 0; k < quizdata::kStatementSlots; ++k)
        if (e.Code(k) == st::TrueTicked || e.Code(k) == st::FalseTicked) add(k);
    }
  }
  ++Records;
  const quizdata::GradeResult grade = grader.Result(record.QuestionCount());
  const double mark = std::strtod(grade.MarkText.c_str(), nullptr);
  MarkSum += mark;
  // The mark loses its fraction here, so 12.5 counts under 12, while MarkSum keeps it. The clamp
  // holds the index within the slots for 0 to 20.
  ++MarkCounts[static_cast<size_t>(std::clamp(static_cast<int>(mark), 0, 20))];
  PercentSum += grade.Percent;
}

// Gives an empty list when names were not kept, as the entries then hold no indexes.
std::vector<Cp1252String> GroupStats::NamesOf(const StatEntry& entry) const {
  std::vector<Cp1252String> names;
  names.reserve(entry.Who.size());
  for (const int32_t w : entry.Who)
    if (w >= 0 && static_cast<size_t>(w) < StudentNames.size()) names.push_back(StudentNames[static_cast<size_t>(w)]);
  return names;
}

void ForEachGroupRecordAt(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                          quizdata::Cp1252View path, quizdata::Cp1252View replacement,
                          const std::function<void(int32_t position, const quizdata::ResultRecord&)>& each) {
  // Sorts a copy, so the caller's selection keeps its own order while the file is read from front
  // to back.
  std::vector<int32_t> in_file_order(positions.begin(), positions.end());
  std::sort(in_file_order.begin(), in_file_order.end());
  quizdata::ReadRecordsAt(result_file, in_file_order, [&](int32_t position, const quizdata::ResultRecord& record) {
    const Cp1252String stored = record.QuestionnairePath();
    // An empty replacement means none, not the records that name no questionnaire.
    if (stored == path || (!replacement.empty() && stored == replacement)) each(position, record);
  });
}

void ForEachGroupRecord(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                        quizdata::Cp1252View path, quizdata::Cp1252View replacement,
                        const std::function<void(const quizdata::ResultRecord&)>& each) {
  ForEachGroupRecordAt(result_file, positions, path, replacement,
                       [&](int32_t, const quizdata::ResultRecord& record) { each(record); });
}

GroupStats CollectGroupStats(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                             quizdata::Cp1252View path, quizdata::Cp1252View replacement, bool keep_names) {
  GroupStats stats;
  stats.KeepNames = keep_names;
  ForEachGroupRecord(result_file, positions, path, replacement, [&](const quizdata::ResultRecord& r) { stats.Add(r); });
  return stats;
}

// Keeps at most ten answers, highest count first, by inserting each in its place: counts 3, 5, 3
// end as 5, 3, 3, with the first 3 still ahead of the other.
std::vector<TopAnswer> TopAnswers(const QuestionStats& question) {
  std::vector<TopAnswer> top;
  for (const StatEntry& e : question.Entries) {
    if (!e.Typed || e.Count < 1) continue;
    // Strictly fewer: equal counts stay behind the one tallied first.
    auto at = std::find_if(top.begin(), top.end(), [&](const TopAnswer& t) { return t.Count < e.Count; });
    // The list is full and no count in it is lower, so this answer has no place.
    if (at == top.end() && top.size() == 10) continue;
    top.insert(at, {e.Count, *e.Typed});
    if (top.size() > 10) top.pop_back();
  }
  return top;
}

double AverageMark(const GroupStats& stats) { return stats.Records > 0 ? stats.MarkSum / stats.Records : 0; }

// Works from the counts per whole mark, without a list of marks, so fractions play no part.
std::optional<double> MedianMark(const GroupStats& stats) {
  int32_t n = 0;
  for (const int32_t c : stats.MarkCounts) n += c;
  if (n == 0) return std::nullopt;
  // The marks of ranks k (from 0) in increasing order.
  const auto at = [&stats](int32_t k) {
    for (size_t mark = 0; mark < stats.MarkCounts.size(); ++mark) {
      // Each mark covers as many ranks as it has records; k is reduced by those passed until it
      // falls within one.
      if (k < stats.MarkCounts[mark]) return static_cast<double>(mark);
      k -= stats.MarkCounts[mark];
    }
    return 20.0;
  };
  // With marks 8, 10, 11 and 15, ranks 1 and 2 give (10 + 11) / 2 = 10.5.
  return n % 2 == 1 ? at(n / 2) : (at(n / 2 - 1) + at(n / 2)) / 2;
}

int32_t AveragePercent(const GroupStats& stats) {
  return stats.Records > 0 ? RoundEven(static_cast<double>(stats.PercentSum) / stats.Records) : 0;
}

std::vector<HeaderRow> GroupHeader(const GroupStats& stats, const std::string& decimal_separator) {
  return {
      {"QUESTIONNAIRE  ", std::to_string(stats.Records)},
      {"MOYENNE", OneDecimal(AverageMark(stats), decimal_separator) + " /20"},
      {"MOYENNE", std::to_string(AveragePercent(stats)) + " %"},
  };
}

// Starts from the rows AnswerRows makes for one record, which supply the texts, and puts the
// group's counts in place of that record's marks. The index counts from 0 and must not be
// negative.
QuestionView GroupQuestion(const QuestionList& questions, const GroupStats& stats,
                           const quizdata::ResultRecord& current, int question_index) {
  QuestionView view = AnswerRows(questions, current, question_index);
  view.ShowMarks = false;
  view.ShowCounts = true;
  // One more than the records, so that a choice made by all of them still stops short of the
  // scale's end.
  view.Graph.ScaleMax = stats.Records + 1;
  if (!view.Selected) return view;
  static const QuestionStats kNone;
  const QuestionStats& q = question_index < quizdata::kEntryCount ? stats.Questions[static_cast<size_t>(question_index)]
                                                                   : kNone;
  if (!q.Open()) {
    for (size_t i = 0; i < view.Rows.size(); ++i) {
      AnswerRow& row = view.Rows[i];
      const Cp1252String lead = quizdata::UpperAscii(quizdata::Trim(row.Text)).substr(0, 2);
      // A text starting with "V-" or "F-", in either case and after any blanks, is coloured by
      // that prefix. Without one, the first row is green and the others red.
      const platform::Color colour = lead == "V-" ? kGreen : lead == "F-" ? kRed : i == 0 ? kGreen : kRed;
      // The entries reach only as far as the highest choice counted, so a row beyond them shows 0.
      const StatEntry* e = i < q.Entries.size() ? &q.Entries[i] : nullptr;
      const int32_t count = e ? e->Count : 0;
      row.Count = std::to_string(count);
      if (i < view.Graph.Rows.size()) {
        GraphRow& g = view.Graph.Rows[i];
        g.Colour = colour;
        g.Count = count;
        g.Names = e ? Tooltip(stats.NamesOf(*e)) : std::string();
      }
    }
  } else {
    view.Reason = kTopAnswersNote;
    const std::vector<TopAnswer> top = TopAnswers(q);
    // Typed answers have no fixed lines, so the rows from AnswerRows give way to the most frequent
    // answers.
    view.Rows.clear();
    view.Graph.Rows.clear();
    for (const TopAnswer& t : top) {
      const std::string text = quizdata::Cp1252ToUtf8(t.Text);
      view.Rows.push_back({std::to_string(t.Count), text, {}, {}});
      view.Graph.Rows.push_back({text, kBlack, t.Count, {}});
    }
    // Leaves one blank row, so the view is never without any.
    if (view.Rows.empty()) view.Rows.emplace_back();
  }
  return view;
}

}  // namespace reports
