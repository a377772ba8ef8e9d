// The results views of the browser: one student's result, a group's
// statistics, and the literal or graphic display of a question.
#include "model/browser.h"
#include "reports/spreadsheet_export.h"

#include <algorithm>

#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"

namespace results {
namespace {

// Asked of named_view_, not view_mode_, by the question steps: the name tells which data, record
// or group, is loaded.
bool IsResults(ViewMode mode) { return mode == ViewMode::Individual || mode == ViewMode::Group; }

}  // namespace

// Questionnaires are looked for relative to this folder, and the search dialog opens in it.
std::filesystem::path Browser::ResultFolder() const { return std::filesystem::path(current_file_).parent_path(); }

// Turns the selected rows into the record positions the file readings take; the list's order need
// not be the file's.
std::vector<int32_t> Browser::SelectionPositions() const {
  int top = selection_top_, bottom = std::min(selection_bottom_, list_.RowCount());
  // A selection whose end falls above its start becomes one row: with 3 rows in the list, 5 to 8
  // gives row 3 alone.
  if (bottom < top) top = bottom;
  std::vector<int32_t> positions;
  // Starts at 1 at the least, since row 0 is the titles; an empty list therefore gives no
  // positions.
  for (int row = std::max(top, 1); row <= bottom; ++row) positions.push_back(list_.RowToRecord(row));
  return positions;
}

void Browser::RenderResults() {
  // The item analysis has precedence: with both boxes checked, the graph is not shown.
  screen_.GraphShown = graph_checked_ && !analysis_checked_;
  screen_.AnalysisShown = analysis_checked_;
  view_.ShowResults(screen_);
}

void Browser::BoResClick(int selection_top, int selection_bottom) {
  if (selection_top < 1 || selection_top > list_.RowCount()) return;  // no row to show
  SetViewMode(ViewMode::Individual);
  // A bottom equal to or above the top means one row. Rows 3 to 3 open a student's result, rows 3
  // to 6 a group.
  const bool one_row = selection_bottom <= selection_top;
  NameView(one_row ? ViewMode::Individual : ViewMode::Group);
  if (!one_row) view_mode_ = ViewMode::Group;
  screen_.Group = !one_row;
  SetStatusText(3, "");
  // Set before loading: Individuel reads its record from current_row_, and the group readings take
  // their positions from the two selection bounds.
  current_row_ = selection_top;
  selection_top_ = selection_top;
  selection_bottom_ = selection_bottom;
  if (one_row) Individuel();
  else Globaux(selection_top, selection_bottom);
  // The screen is sent even when the loading stopped early, after its message.
  RenderResults();
}

bool Browser::ReadCurrentRecord() {
  if (!Exists(current_file_)) {
    dialogs_.Information(reports::NotFoundMessage(current_file_));
    return false;
  }
  try {
    // The row shown and the record's place in the file are two different numbers; reading by row
    // would open another student's result in a reordered list.
    const int32_t position = list_.RowToRecord(current_row_);
    quizdata::ReadRecordsAt(current_file_, std::span(&position, 1),
                            [this](int32_t, const quizdata::ResultRecord& r) { record_ = r; });
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return false;
  }
  return true;
}

// Loads in steps that depend on each other: the record, then its questionnaire, then the
// questions, then the header and the question shown. The first step that fails ends it after a
// message.
void Browser::Individuel() {
  if (!ReadCurrentRecord()) return;
  const quizdata::Cp1252String stored = record_.QuestionnairePath();
  const std::string shown = quizdata::Cp1252ToUtf8(stored);
  const std::filesystem::path path = reports::QuestionnaireLocation(stored, ResultFolder());
  std::filesystem::path replacement;
  // The user is asked to search only when the stored path leads to no file.
  if (!reports::ExistingQuestionnaire(path, {})) replacement = SearchedQuestionnaire(shown);
  // Tests again with the replacement. It is empty if the user declined or cancelled, and the
  // questionnaire is then reported as not found.
  if (!reports::ExistingQuestionnaire(path, replacement)) {
    dialogs_.Information(reports::NotFoundMessage(shown));
    return;
  }
  // Before ShowQuestion, which picks the individual or the group display from the view's name.
  NameView(ViewMode::Individual);
  SetPrintSeveral(false);
  screen_.Group = false;
  screen_.Files.clear();
  screen_.FileIndex = -1;
  screen_.TableColumns = 2;
  screen_.Questions.clear();
  SetCaptionFile(shown);
  if (!LoadQuestionList(path, replacement, shown)) return;
  screen_.Header =
      reports::IndividualHeader(record_, list_.Texts(), list_.Cell(current_row_, 6), list_.Cell(current_row_, 7));
  screen_.HeaderShown = true;
  // Keeps the question in use from one student to the next. At index 4, a questionnaire of 10
  // questions stays on 4, and one of 3 questions shows none.
  ShowQuestion(current_question_ < static_cast<int>(questions_.Questions.size()) ? current_question_ : -1);
}

// An empty path means no file was chosen, either by refusing the search or by cancelling the
// dialog. CorrectedCopyOf uses this method as its search too.
std::filesystem::path Browser::SearchedQuestionnaire(const std::string& shown) {
  if (dialogs_.Question(reports::SearchItQuestion(shown), false) != platform::Choice::Oui) return {};
  const std::optional<std::string> file = dialogs_.OpenFile("", reports::kQuestionnaireFilter, ResultFolder().string());
  return file ? std::filesystem::path(*file) : std::filesystem::path();
}

bool Browser::LoadQuestionList(const std::filesystem::path& path, const std::filesystem::path& replacement,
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
  // Same order and count as questions_.Questions, so an index clicked in the list is valid in
  // both.
  for (const quizdata::Cp1252String& q : questions_.Questions) screen_.Questions.push_back(quizdata::Cp1252ToUtf8(q));
  return true;
}

void Browser::Globaux(int top, int bottom) {
  if (!Exists(current_file_)) {
    dialogs_.Information(reports::NotFoundMessage(current_file_));
    return;
  }
  // Emptied before the reading: if it fails, ListFichierClick finds no group at any index.
  groups_ = {};
  screen_.Files.clear();
  screen_.FileIndex = -1;
  screen_.Questions.clear();
  screen_.QuestionIndex = -1;
  screen_.Question = {};
  if (bottom < top) top = bottom;
  selection_top_ = top;
  selection_bottom_ = bottom;
  try {
    // Reads the bounds stored just above, so these must be set first.
    const std::vector<int32_t> positions = SelectionPositions();
    groups_ = reports::GroupSelection(current_file_, positions, dialogs_, &record_);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return;
  }
  if (groups_.Keys.empty()) return;
  SetPrintSeveral(false);
  screen_.HeaderShown = true;
  NameView(ViewMode::Group);
  screen_.Group = true;
  screen_.TableColumns = 3;
  screen_.Files = groups_.Titles();
  // Fills the screen without sending it; BoResClick does that once this method returns.
  ShowGroup(groups_.Current);
}

void Browser::ListFichierClick(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.Keys.size())) return;
  ShowGroup(index);
  RenderResults();
}

void Browser::ShowGroup(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.Keys.size())) return;
  groups_.Current = index;
  screen_.FileIndex = index;
  // A copy of the key, used until the end of the method for the path, the replacement and the
  // records to count.
  const reports::GroupKey key = groups_.Keys[static_cast<size_t>(index)];
  const std::string shown = quizdata::Cp1252ToUtf8(key.QuestionnairePath);
  SetCaptionFile(shown);
  if (LoadQuestionList(reports::QuestionnaireLocation(key.QuestionnairePath, ResultFolder()), key.Replacement, shown)) {
    try {
      // One reading of the records for the counts and the item analysis.
      reports::GroupStats stats;
      // Both are filled apart and put in place after the last record, so a reading that breaks off
      // does not leave half a count in stats_ or analysis_.
      reports::ItemAnalysisBuilder analysis;
      reports::ForEachGroupRecord(current_file_, SelectionPositions(), key.QuestionnairePath,
                         quizdata::Utf8ToCp1252(key.Replacement).Bytes, [&](const quizdata::ResultRecord& r) {
                           stats.Add(r);
                           analysis.Add(r);
                         });
      stats_ = std::move(stats);
      analysis_ = analysis.Result();
    } catch (const quizdata::IoError& e) {
      dialogs_.Error(e.what());
    }
    screen_.Header = reports::GroupHeader(stats_, decimal_separator_);
    // A new group opens on its first question, unlike a change of student, which keeps the current
    // one.
    ShowQuestion(questions_.Questions.empty() ? -1 : 0);
  }
}

void Browser::ListBox1Click(int index) {
  ShowQuestion(index);
  if (IsResults(named_view_)) RenderResults();
}

void Browser::ShowQuestion(int index) {
  // Any index out of range becomes -1, the one value that means no question.
  if (index < 0 || index >= static_cast<int>(questions_.Questions.size())) index = -1;
  current_question_ = index;
  screen_.QuestionIndex = index;
  // Under another view's name only the index is remembered, as there may be no record or
  // statistics to show.
  if (!IsResults(named_view_)) return;
  const bool group = named_view_ == ViewMode::Group;
  screen_.Question = group ? reports::GroupQuestion(questions_, stats_, record_, index)
                           : reports::IndividualQuestion(questions_, record_, index);
  if (group) {
    screen_.Analysis = AnalysisOfQuestion(analysis_, questions_, index, decimal_separator_);
  } else {
    screen_.Analysis = {};
    // One student has no item analysis: the fields are emptied and a notice takes the place of the
    // test.
    screen_.Analysis.Test = kAnalysisNeedsGroup;
  }
  // Without a question the panel keeps its text.
  if (index >= 0) SetStatusText(3, screen_.Question.Reason);
}

// The three displays exclude each other, so each entry sets both flags; literal is the one with
// neither.
void Browser::afLitteralClick() { ShowAs(false, false); }
void Browser::afGraphiqueClick() { ShowAs(true, false); }
void Browser::afAnalyseClick() { ShowAs(false, true); }

void Browser::ShowAs(bool graph, bool analysis) {
  graph_checked_ = graph;
  analysis_checked_ = analysis;
  // Rebuilds the current question before the screen is sent with the new flags.
  if (IsResults(named_view_)) ShowQuestion(screen_.QuestionIndex);
  RenderResults();
}

}  // namespace results

namespace results {
void Browser::fiExporterClick(int selection_top, int selection_bottom) {
  if (list_.RowCount() == 0) return;
  // One selected row counts as no selection. In a list of 30, rows 4 to 4 export all 30, and rows
  // 4 to 6 export three.
  const bool selection = selection_top >= 1 && selection_bottom > selection_top;
  const int top = selection ? selection_top : 1;
  const int bottom = selection ? std::min(selection_bottom, list_.RowCount()) : list_.RowCount();
  std::vector<int32_t> positions;
  for (int row = top; row <= bottom; ++row) positions.push_back(list_.RowToRecord(row));
  const std::string stem = std::filesystem::path(current_file_).stem().string();
  // The name offered comes from the result file: "classe.res" gives "classe.ods", and without a
  // file name it is "resultats.ods".
  const auto chosen = dialogs_.SaveFile("Exporter vers un tableur", reports::kSpreadsheetFilter,
                                        FolderOf(current_file_).string(),
                                        (stem.empty() ? std::string("resultats") : stem) + ".ods");
  if (!chosen) return;
  // The ending of the chosen name decides the format, and is checked before anything is written.
  const std::optional<reports::SheetFormat> format = reports::SheetFormatOfName(*chosen);
  if (!format) {
    dialogs_.Error("Le fichier " + *chosen +
                   " n'a pas \u00e9t\u00e9 \u00e9crit : son nom doit finir par .ods (classeur OpenDocument) ou .csv.");
    return;
  }
  try {
    reports::ExportSpreadsheet(current_file_, positions, *format, *chosen, list_.Texts());
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + *chosen + " n'a pas \u00e9t\u00e9 \u00e9crit.");
    return;
  }
  // The words agree with the count: "1 résultat exporté", but "3 résultats exportés".
  SetStatusText(3, std::to_string(positions.size()) + " r\u00e9sultat" + (positions.size() > 1 ? "s" : "") +
                       " export\u00e9" + (positions.size() > 1 ? "s" : "") + " dans " +
                       std::filesystem::path(*chosen).filename().string());
}

}  // namespace results
