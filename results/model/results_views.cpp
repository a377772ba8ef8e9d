/*
 * Turns the rows selected in the result list into one ResultsScreen value for the window: the
 * answers of a single record, or the figures of several records grouped by questionnaire. Show
 * picks the case; the loading steps then fill record_, questions_, groups_, stats_ and analysis_,
 * and ShowQuestion derives from them the part of the screen that depends on the chosen question.
 * ShowQuestion asks the frame which view is named, so the view must be named and the question list
 * loaded before it runs. List rows count from 1; questions and groups count from 0, with -1 for
 * none.
 */
#include "model/results_views.h"

#include <algorithm>

#include "model/browser_frame.h"
#include "model/file_exists.h"
#include "model/list_pane.h"
#include "model/result_file_set.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"

namespace results {
namespace {

// In any other mode ShowQuestion only records the index, and SelectQuestion does not render.
bool IsResults(ViewMode mode) { return mode == ViewMode::Individual || mode == ViewMode::Group; }

}  // namespace

ResultsViews::ResultsViews(ListPane& pane, const ResultFileSet& files, BrowserFrame& frame, platform::Dialogs& dialogs)
    : pane_(pane), files_(files), frame_(frame), dialogs_(dialogs) {}

// Questionnaire paths stored in records are resolved against this folder, and the search dialog
// opens in it.
std::filesystem::path ResultsViews::ResultFolder() const {
  return std::filesystem::path(files_.CurrentResultFile()).parent_path();
}

// The remembered selection is clamped to the rows the list has now. With 3 rows, a selection of 2
// to 5 gives rows 2 and 3, and a selection of 0 to 0 gives nothing because row 0 is never a
// record.
std::vector<int32_t> ResultsViews::SelectionPositions() const {
  const ResultList& list = pane_.List();
  int top = selection_top_, bottom = std::min(selection_bottom_, list.RowCount());
  if (bottom < top) top = bottom;
  std::vector<int32_t> positions;
  for (int row = std::max(top, 1); row <= bottom; ++row) positions.push_back(list.RowToRecord(row));
  return positions;
}

void ResultsViews::Render() {
  // The analysis wins over the graph, so the window never gets both flags set.
  screen_.GraphShown = graph_checked_ && !analysis_checked_;
  screen_.AnalysisShown = analysis_checked_;
  frame_.View().ShowResults(screen_);
}

void ResultsViews::Show(int selection_top, int selection_bottom) {
  if (selection_top < 1 || selection_top > pane_.List().RowCount()) return;  // no row to show
  frame_.SwitchTo(ViewMode::Individual);
  // A bottom equal to the top or before it counts as a single row.
  const bool one_row = selection_bottom <= selection_top;
  frame_.NameView(one_row ? ViewMode::Individual : ViewMode::Group);
  if (!one_row) frame_.SetMode(ViewMode::Group);
  screen_.Group = !one_row;
  frame_.SetStatusText(3, "");
  // This must come before ShowIndividual, which finds its record through the pane's current row
  // and not through the selection.
  pane_.SetCurrentRow(selection_top);
  selection_top_ = selection_top;
  selection_bottom_ = selection_bottom;
  if (one_row) ShowIndividual();
  else ShowGroupOf(selection_top, selection_bottom);
  Render();
}

bool ResultsViews::ReadCurrentRecord() {
  const std::string& file = files_.CurrentResultFile();
  if (!FileExists(file)) {
    dialogs_.Information(reports::NotFoundMessage(file));
    return false;
  }
  try {
    // The row is not checked here: callers make sure it lies between 1 and RowCount first. The
    // list gives the record's position in the file, which need not follow the order of the rows.
    const int32_t position = pane_.List().RowToRecord(pane_.CurrentRow());
    quizdata::ReadRecordsAt(file, std::span(&position, 1),
                            [this](int32_t, const quizdata::ResultRecord& r) { record_ = r; });
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return false;
  }
  return true;
}

// This overwrites record_, the same current record that the individual view uses.
std::filesystem::path ResultsViews::QuestionnaireOfCurrentRow() {
  const int row = pane_.CurrentRow();
  // The range test comes first, so ReadCurrentRecord never runs on a row that is not in the list.
  if (row < 1 || row > pane_.List().RowCount() || !ReadCurrentRecord()) return {};
  const quizdata::Cp1252String stored = record_.QuestionnairePath();
  const std::filesystem::path location = reports::QuestionnaireLocation(stored, ResultFolder());
  if (!reports::ExistingQuestionnaire(location, {})) {
    dialogs_.Information(reports::NotFoundMessage(quizdata::Cp1252ToUtf8(stored)));
    return {};
  }
  return location;
}

void ResultsViews::ShowIndividual() {
  if (!ReadCurrentRecord()) return;
  const quizdata::Cp1252String stored = record_.QuestionnairePath();
  const std::string shown = quizdata::Cp1252ToUtf8(stored);
  const std::filesystem::path path = reports::QuestionnaireLocation(stored, ResultFolder());
  std::filesystem::path replacement;
  // The user is asked only when the recorded location fails. The test is repeated below because
  // the user may refuse, cancel or pick a file that does not qualify.
  if (!reports::ExistingQuestionnaire(path, {})) replacement = SearchedQuestionnaire(shown);
  if (!reports::ExistingQuestionnaire(path, replacement)) {
    dialogs_.Information(reports::NotFoundMessage(shown));
    return;
  }
  // Naming the view has to precede ShowQuestion, which would otherwise build a group's table if
  // that view was named before.
  frame_.NameView(ViewMode::Individual);
  frame_.SetPrintSeveral(false);
  screen_.Group = false;
  screen_.Files.clear();
  screen_.FileIndex = -1;
  screen_.TableColumns = 2;
  screen_.Questions.clear();
  frame_.SetCaptionFile(shown);
  if (!LoadQuestionList(path, replacement, shown)) return;
  const ResultList& list = pane_.List();
  const int row = pane_.CurrentRow();
  screen_.Header = reports::IndividualHeader(record_, list.Texts(), list.Cell(row, reports::ListColumn::Mark),
                                             list.Cell(row, reports::ListColumn::Percent));
  screen_.HeaderShown = true;
  // The question number is kept from one student to the next when it exists there: index 4 stays
  // with 10 questions but becomes -1 with 4.
  ShowQuestion(current_question_ < static_cast<int>(questions_.Questions.size()) ? current_question_ : -1);
}

std::filesystem::path ResultsViews::SearchedQuestionnaire(const std::string& shown) {
  // A refusal here and a cancelled file dialog both give an empty path, which means no
  // replacement.
  if (dialogs_.Question(reports::SearchItQuestion(shown), false) != platform::Choice::Oui) return {};
  const std::optional<std::string> file = dialogs_.OpenFile("", reports::kQuestionnaireFilter, ResultFolder().string());
  return file ? std::filesystem::path(*file) : std::filesystem::path();
}

bool ResultsViews::LoadQuestionList(const std::filesystem::path& path, const std::filesystem::path& replacement,
                                    const std::string& shown) {
  const std::optional<std::filesystem::path> file = reports::ExistingQuestionnaire(path, replacement);
  if (!file) {
    dialogs_.Information(reports::NotFoundMessage(shown));
    return false;
  }
  try {
    questions_ = reports::ReadQuestionList(*file);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return false;
  }
  screen_.Questions.clear();
  // The UTF-8 list is built in the order of questions_, so one index serves both the list on
  // screen and the data.
  for (const quizdata::Cp1252String& q : questions_.Questions) screen_.Questions.push_back(quizdata::Cp1252ToUtf8(q));
  return true;
}

void ResultsViews::ShowGroupOf(int top, int bottom) {
  const std::string& file = files_.CurrentResultFile();
  if (!FileExists(file)) {
    dialogs_.Information(reports::NotFoundMessage(file));
    return;
  }
  // Nothing of the previous selection stays on screen or goes to the printer.
  groups_ = {};
  stats_ = {};
  analysis_ = {};
  questions_ = {};
  screen_.Files.clear();
  screen_.FileIndex = -1;
  screen_.Questions.clear();
  screen_.QuestionIndex = -1;
  screen_.Question = {};
  screen_.Header.clear();
  screen_.HeaderShown = false;
  screen_.Analysis = {};
  screen_.MarkCounts = {};
  screen_.MarkMean = 0;
  screen_.MarkMedian.reset();
  if (bottom < top) top = bottom;
  // SelectionPositions reads these two members, so they are set before it is called below, and in
  // ascending order.
  selection_top_ = top;
  selection_bottom_ = bottom;
  try {
    const std::vector<int32_t> positions = SelectionPositions();
    groups_ = reports::GroupSelection(file, positions, dialogs_, &record_);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return;
  }
  // With no group the screen stays in the cleared state set above, with its header hidden.
  if (groups_.Keys.empty()) return;
  frame_.SetPrintSeveral(false);
  screen_.HeaderShown = true;
  frame_.NameView(ViewMode::Group);
  screen_.Group = true;
  screen_.TableColumns = 3;
  screen_.Files = groups_.Titles();
  ShowGroup(groups_.Current);
}

void ResultsViews::SelectGroupFile(int index) {
  // ShowGroup makes the same test; here it also avoids a render for an index that changes nothing.
  if (index < 0 || index >= static_cast<int>(groups_.Keys.size())) return;
  ShowGroup(index);
  Render();
}

void ResultsViews::ShowGroup(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.Keys.size())) return;
  groups_.Current = index;
  screen_.FileIndex = index;
  const reports::GroupKey key = groups_.Keys[static_cast<size_t>(index)];
  const std::string shown = quizdata::Cp1252ToUtf8(key.QuestionnairePath);
  frame_.SetCaptionFile(shown);
  if (LoadQuestionList(reports::QuestionnaireLocation(key.QuestionnairePath, ResultFolder()), key.Replacement, shown)) {
    try {
      // One reading of the records for the counts and the item analysis.
      reports::GroupStats stats;
      reports::ItemAnalysisBuilder analysis;
      reports::ForEachGroupRecordAt(files_.CurrentResultFile(), SelectionPositions(), key.QuestionnairePath,
                                    quizdata::Utf8ToCp1252(key.Replacement).Bytes,
                                    [&](int32_t position, const quizdata::ResultRecord& r) {
                                      stats.Add(r);
                                      analysis.Add(r, position);
                                    });
      // Every record has been added by now, and Result is taken only after this step. The locals
      // reach the members only once both steps succeed, so an IoError never leaves half-counted
      // figures there.
      reports::FinishItemAnalysis(files_.CurrentResultFile(), analysis);
      stats_ = std::move(stats);
      analysis_ = analysis.Result();
    } catch (const quizdata::IoError& e) {
      dialogs_.Error(e.what());
    }
    screen_.Header = reports::GroupHeader(stats_, decimal_separator_);
    screen_.MarkCounts = stats_.MarkCounts;
    screen_.MarkMean = reports::AverageMark(stats_);
    screen_.MarkMedian = reports::MedianMark(stats_);
    // A group opens on its first question, unlike the individual view, which keeps the current
    // one.
    ShowQuestion(questions_.Questions.empty() ? -1 : 0);
  }
}

void ResultsViews::SelectQuestion(int index) {
  ShowQuestion(index);
  if (IsResults(frame_.NamedView())) Render();
}

void ResultsViews::ShowQuestion(int index) {
  // Any index outside the list becomes -1, so the code below meets only a valid question or none.
  if (index < 0 || index >= static_cast<int>(questions_.Questions.size())) index = -1;
  current_question_ = index;
  screen_.QuestionIndex = index;
  if (!IsResults(frame_.NamedView())) return;
  const bool group = frame_.NamedView() == ViewMode::Group;
  screen_.Question = group ? reports::GroupQuestion(questions_, stats_, record_, index)
                           : reports::IndividualQuestion(questions_, record_, index);
  if (group) {
    screen_.Analysis = AnalysisOfQuestion(analysis_, questions_, index, decimal_separator_);
  } else {
    screen_.Analysis = {};
    // A single record has no item analysis; the empty one carries just this notice in its place.
    screen_.Analysis.Test = kAnalysisNeedsGroup;
  }
  // With no question selected the status text is left as it was; Show has already emptied it for a
  // new selection.
  if (index >= 0) frame_.SetStatusText(3, screen_.Question.Reason);
}

void ResultsViews::ShowAs(bool graph, bool analysis) {
  graph_checked_ = graph;
  analysis_checked_ = analysis;
  if (IsResults(frame_.NamedView())) ShowQuestion(screen_.QuestionIndex);
  Render();
}

}  // namespace results
