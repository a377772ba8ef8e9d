#pragma once
// What the browser's model asks of its window. Texts are UTF-8.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/commands.h"
#include "model/editor_text.h"
#include "model/results_screen.h"
#include "reports/print_layout.h"

namespace results {

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  virtual void ShowPanel(Panel panel) = 0;
  // Every command in the set is enabled, every other one disabled.
  virtual void SetEnabledCommands(const CommandSet& enabled) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetStatus(int panel, const std::string& text) = 0;
  // The rows were rebuilt, sorted, deleted or restored.
  virtual void RowsChanged() = 0;
  // Make a row the current one (0: the header, no record selected).
  virtual void SelectRow(int row) = 0;
  virtual void ScrollToLast() = 0;
  virtual void SortChecksChanged() = 0;
  virtual void RecentFilesChanged() = 0;
  virtual void SetDeleteCaption(const std::string& caption) = 0;
  // The results panel's contents changed: render all of it.
  virtual void ShowResults(const ResultsScreen& screen) { (void)screen; }
  // The preview was laid out again or scrolled: place its panels and repaint them.
  virtual void ShowPreview() {}
  // The list's column widths on screen and the width they share, kept in
  // proportion by the list print.
  virtual std::pair<std::array<int, reports::kColumnCount>, int> ListColumnWidths() { return {{}, 0}; }
  // Selects rows top..bottom, all columns.
  virtual void SelectRows(int top, int bottom) {
    (void)top;
    (void)bottom;
  }
  // The printer setup dialog ("PrinterSetupDialog1").
  virtual void PrinterSetup() {}
};

// What the questionnaire editor asks of its text control (Edit1), the
// check panel under it and the tutorial beside the window.
class EditorView {
 public:
  virtual ~EditorView() = default;
  // The editor's text control (Edit1): UTF-8, lines joined by '\n'. The
  // program's own changes come through here; the user's edits come back
  // through QuestionnaireEditor::TextChanged.
  virtual void SetEditorText(const std::string& text) { (void)text; }
  virtual std::string EditorText() { return {}; }
  virtual void SetEditorWordWrap(bool on) { (void)on; }
  // A disabled editor is greyed and takes no typing: no text is open.
  virtual void SetEditorEnabled(bool on) { (void)on; }
  virtual void FocusEditor() {}
  virtual bool ClipboardHasText() { return false; }
  virtual void EditorCut() {}
  virtual void EditorCopy() {}
  virtual void EditorPaste() {}
  // The check marks of "&Retour à la ligne automatique" and "Affichage du &tutoriel".
  virtual void EditorChecksChanged() {}
  virtual void ShowTutorial(bool shown) { (void)shown; }
  virtual bool TutorialShown() { return false; }
  // The checker's report under the text; nothing hides it.
  virtual void ShowCheckReport(const std::vector<CheckLine>* report) { (void)report; }
};

}  // namespace results
