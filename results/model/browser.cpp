/*
 * Joins the browser's parts and carries out the commands that involve several of them. Moving
 * between views goes through the frame, which holds the current mode, while the editor has its say
 * before its text is left. Settings are gathered from the parts and handed back to them. Printing
 * from a view passes through its preview and then returns to the view.
 */
#include "model/browser.h"

#include "quizdata/result_file.h"

namespace results {

// The parts hold on to one another, so the members' declaration order matters: each is built after
// those it is given.
Browser::Browser(BrowserView& view, EditorView& editor_view, platform::Dialogs& dialogs,
                 std::filesystem::path program_folder, reports::DateTimeTexts texts)
    : list_(std::move(texts)),
      frame_(view, list_),
      settings_(view, dialogs, program_folder / "Ovrix.ini"),
      pane_(list_, frame_, dialogs, settings_),
      files_(pane_, frame_, dialogs, settings_, program_folder),
      views_(pane_, files_, frame_, dialogs),
      printing_(pane_, files_, views_, frame_, dialogs),
      editor_(editor_view, frame_, dialogs, settings_, program_folder) {}

void Browser::Start() {
  for (int i = 0; i < 4; ++i) {
    // Panel 1 carries the view's name; the three others start empty.
    if (i == 1) frame_.NameView(ViewMode::List);
    else frame_.SetStatusText(i, "");
  }
  frame_.SwitchTo(ViewMode::List);
}

void Browser::ReadSettings() { ReadSettings(settings_.File()); }

void Browser::ReadSettings(const std::filesystem::path& file) {
  // Set before reading, so that a key handed over by the file replaces this default.
  pane_.SetSortKey("Date et heure");
  settings_.Read(file, {.SortKey = [this](const quizdata::Cp1252String& key) { pane_.SetSortKey(key); },
                        .KeepTotal = [this](bool keep) { files_.SetKeepTotal(keep); },
                        .StartFiles = [this](std::vector<std::string> paths) { files_.SetStartFiles(std::move(paths)); },
                        .DeleteFiles = [this](std::vector<std::string> paths) { files_.SetDeleteFiles(std::move(paths)); }});
  // Comes after the reading, which supplies the start files.
  files_.OpenNamedAtStart();
}

bool Browser::WriteSettings() {
  const int key = pane_.CheckedSortKey();
  // No checked key, a negative index, is written as an empty name.
  return settings_.Write({.SortKey = key >= 0 ? reports::SortKeys()[static_cast<size_t>(key)].Name : "",
                          .KeepTotal = files_.KeepBoxChecked(),
                          .StartFiles = files_.StartFiles(),
                          .DeleteFiles = files_.DeleteList()});
}

void Browser::ShowList(int selection_top, int selection_bottom) {
  if (editor_.TextModified() && !editor_.TextClosed()) return;  // the editor stays, with its text
  editor_.Leave();
  frame_.SwitchTo(ViewMode::List);
  // Must follow SwitchTo, which withdraws this command. Rows 3 to 5 offer it, row 3 alone does
  // not.
  if (selection_bottom > selection_top) frame_.SetPrintSeveral(true);
  frame_.SetCaptionFile(files_.CurrentResultFile());
  pane_.SetCurrentRow(selection_top);
  frame_.NameView(ViewMode::List);
  frame_.SetStatusText(3, "");
}

void Browser::ShowPreview(int selection_top, int selection_bottom) {
  editor_.UnwrapForPrint();
  printing_.ShowPreview(selection_top, selection_bottom);
}

void Browser::ShowQuestionnaire(EditorSource source, const std::string& path) {
  if (source != EditorSource::ResultRow) {
    editor_.Open(source, path);
    return;
  }
  // A result row's questionnaire is found from the record, so the path argument is not used; an
  // empty location opens nothing.
  const std::filesystem::path questionnaire = views_.QuestionnaireOfCurrentRow();
  if (!questionnaire.empty()) editor_.Open(source, questionnaire.string());
}

void Browser::Print(int selection_top, int selection_bottom) {
  const ViewMode mode = frame_.Mode();
  if (mode == ViewMode::Questionnaire) {
    editor_.PrintText(printing_.Printer());
    return;
  }
  if (mode == ViewMode::List || mode == ViewMode::Group || mode == ViewMode::Individual)
    ShowPreview(selection_top, selection_bottom);
  // Read again, since the preview may not have opened; then nothing is printed.
  const ViewMode previewed = frame_.Mode();
  if (previewed != ViewMode::PreviewList && previewed != ViewMode::PreviewIndividual &&
      previewed != ViewMode::PreviewGroup)
    return;
  printing_.PrintPreviewed();
  if (previewed == ViewMode::PreviewList) ShowList(selection_top, selection_bottom);
  else ShowResults(selection_top, selection_bottom);
}

bool Browser::Close() {
  if (!files_.Close()) return false;
  // A settings file that cannot be written does not keep the window open.
  WriteSettings();
  return true;
}

}  // namespace results
