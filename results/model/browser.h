#pragma once
// The browser's model behind its main window: the parts it is made of, and
// the commands that go from one part to another (switching between the
// list, the results, the preview and the editor; printing; closing). The
// window forwards its events to the part they concern and renders what it
// is told through BrowserView.
#include <filesystem>
#include <string>

#include "model/browser_frame.h"
#include "model/browser_printing.h"
#include "model/browser_settings.h"
#include "model/browser_view.h"
#include "model/list_pane.h"
#include "model/questionnaire_editor.h"
#include "model/result_file_set.h"
#include "model/result_list.h"
#include "model/results_views.h"
#include "platform/interfaces.h"
#include "reports/date_texts.h"

namespace results {

class Browser {
 public:
  // program_folder: the folder current at start; every file the browser names
  // itself lives there.
  // view: the window; editor_view: the editor's text control, its check panel and the tutorial.
  Browser(BrowserView& view, EditorView& editor_view, platform::Dialogs& dialogs, std::filesystem::path program_folder,
          reports::DateTimeTexts texts);
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Window start: status panels and view "Liste"; then the settings, read
  // from the settings file or the file given.
  void Start();
  void ReadSettings();
  void ReadSettings(const std::filesystem::path& file);
  // The settings file written from the parts' state; false after saying why not.
  bool WriteSettings();

  // "Liste" (and "&Fermer" in the editor): back to the list, unless a changed
  // text in the editor is kept.
  void ShowList(int selection_top, int selection_bottom);
  // "Résultats": one row's result or the selection's group.
  void ShowResults(int selection_top, int selection_bottom) { views_.Show(selection_top, selection_bottom); }
  // "Aperçu": the list's rows, or the result or group shown.
  void ShowPreview(int selection_top, int selection_bottom);
  // "Questionnaire": the current row's questionnaire in the editor, or the
  // file given (a new one, or chosen in a dialog or the recent list).
  void ShowQuestionnaire(EditorSource source = EditorSource::ResultRow, const std::string& path = {});
  // "&Imprimer": the editor's text, or what the view shows through its
  // preview, then back to that view.
  void Print(int selection_top, int selection_bottom);
  // False when the window must stay open (the list could not be written).
  bool Close();

  BrowserFrame& Frame() { return frame_; }
  const BrowserFrame& Frame() const { return frame_; }
  ResultList& List() { return list_; }
  const ResultList& List() const { return list_; }
  ListPane& Pane() { return pane_; }
  const ListPane& Pane() const { return pane_; }
  ResultFileSet& Files() { return files_; }
  const ResultFileSet& Files() const { return files_; }
  ResultsViews& Views() { return views_; }
  const ResultsViews& Views() const { return views_; }
  BrowserPrinting& Printing() { return printing_; }
  const BrowserPrinting& Printing() const { return printing_; }
  QuestionnaireEditor& Editor() { return editor_; }
  const QuestionnaireEditor& Editor() const { return editor_; }
  BrowserSettings& Settings() { return settings_; }
  const BrowserSettings& Settings() const { return settings_; }

 private:
  ResultList list_;
  BrowserFrame frame_;
  BrowserSettings settings_;
  ListPane pane_;
  ResultFileSet files_;
  ResultsViews views_;
  BrowserPrinting printing_;
  QuestionnaireEditor editor_;
};

}  // namespace results
