#pragma once
// The questionnaire panel "panQuest": the text control Edit1 over the
// checker's panel, and the tutorial beside the window. It is what the
// editor model sees of the window; the user's edits go back to that model.
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/browser_view.h"
#include "platform/interfaces.h"

class QListWidget;
class QPlainTextEdit;

namespace results {
class QuestionnaireEditor;
}

namespace results::ui {

class TutorialWindow;

class EditorPanel : public QWidget, public EditorView {
  Q_OBJECT
 public:
  // window: the main window; the tutorial belongs to it and stands beside
  // its frame. show_checks: puts the check marks of the wrap and tutorial
  // entries as the model has them.
  EditorPanel(platform::Help& help, QWidget* window, std::function<void(bool wrap, bool tutorial)> show_checks,
              QWidget* parent);

  // The model the text control reports to. The tutorial comes with it: its
  // pages are the program's own, in program_folder or installed with it.
  void Attach(QuestionnaireEditor& editor, const std::filesystem::path& program_folder);
  TutorialWindow* Tutorial() { return tutorial_; }

  // EditorView
  void SetEditorText(const std::string& text) override;
  std::string EditorText() override;
  void SetEditorWordWrap(bool on) override;
  void SetEditorEnabled(bool on) override;
  void FocusEditor() override;
  bool ClipboardHasText() override;
  void EditorCut() override;
  void EditorCopy() override;
  void EditorPaste() override;
  void EditorChecksChanged() override;
  void ShowTutorial(bool shown) override;
  bool TutorialShown() override;
  void ShowCheckReport(const std::vector<CheckLine>* report) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void GoToLine(int line);  // from 1

  platform::Help& help_;
  QWidget* window_;
  std::function<void(bool, bool)> show_checks_;
  QuestionnaireEditor* model_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QWidget* check_panel_ = nullptr;
  QListWidget* check_list_ = nullptr;
  TutorialWindow* tutorial_ = nullptr;
};

}  // namespace results::ui
