#pragma once
// The browser's questionnaire editor: where its text comes from (a result's
// questionnaire, a new one, a file, a recent file, an imported question
// bank), when it counts as changed, the questions asked before a changed
// text is lost, saving, the clipboard, wrapping, the tutorial and the check.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/editor_text.h"
#include "platform/interfaces.h"

namespace results {

class BrowserFrame;
class BrowserSettings;
class EditorView;

// Status panel 0: what the editor's text is to its file.
enum class EditorState {
  Unchanged,   // "": as loaded or last saved
  Modified,    // "Modifié": the user changed it
  Cancelled,   // "Annuler": changed, and the user cancelled the question whether to save it
  Rewrapping,  // "Renvoi à la ligne": the program itself is changing it
};
const char* EditorStateText(EditorState state);

// Where the questionnaire the editor opens comes from.
enum class EditorSource { ResultRow, New, OpenDialog, Recent };

class QuestionnaireEditor {
 public:
  // default_folder: where the questionnaire dialogs open before any questionnaire.
  QuestionnaireEditor(EditorView& view, BrowserFrame& frame, platform::Dialogs& dialogs, BrowserSettings& settings,
                      std::filesystem::path default_folder);

  // The editor with the questionnaire at path, or a new one (path unused).
  void Open(EditorSource source, const std::string& path);
  // "&Nouveau", "&Ouvrir ...", "I&mporter ..." (a GIFT or Aiken question
  // bank converted into a new questionnaire still to be saved, with what
  // could not be converted listed) and a recent questionnaire (1..5).
  void New();
  void OpenWithDialog();
  void ImportBank();
  void OpenRecent(int k);
  // True when the text is now in its file.
  bool Save();
  bool SaveAs();
  // Asks about a modified text first; false when the user kept it.
  bool TextClosed();
  // Back to the list: the text stays, unchanged for the status bar, the tutorial hidden.
  void Leave();
  // A print is laid out: the editor's lines are the file's lines (it wraps
  // again when next opened).
  void UnwrapForPrint();
  // The window is closing: false when it must stay open with the text.
  bool CloseQuery();

  // The text control's notifications.
  void TextChanged();
  void SelectionChanged();
  void ClipboardChanged();
  void Cut();
  void Copy();
  void Paste();
  // "&Retour à la ligne automatique" and "Affichage du &tutoriel".
  void ToggleWordWrap();
  void ToggleTutorial();
  // "&Vérifier le questionnaire": the checker's warnings on the text as it stands.
  void Check();
  // The text on the printer, in its own font.
  void PrintText(platform::Printer* printer);

  EditorState State() const { return state_; }
  bool TextModified() const { return state_ == EditorState::Modified || state_ == EditorState::Cancelled; }
  bool WrapChecked() const { return wrap_checked_; }
  bool TutorialChecked() const { return tutorial_checked_; }
  const std::vector<CheckLine>& CheckReport() const { return check_report_; }
  // The file the text is saved to; empty for a new questionnaire or none.
  const std::string& File() const { return file_; }

 private:
  // The name the text goes by: its file, or "Nouveau questionnaire".
  std::string FileName() const;
  void SetState(EditorState state);
  // The program's own change of the text or of its wrapping: no user edit.
  // rewrap: the state goes through "Renvoi à la ligne" back to empty.
  void ProgramChange(bool rewrap, const std::function<void()>& change);
  // Asks whether to save a modified text; true when it is saved or discarded.
  bool AskToSave();
  void Discard();
  bool LoadFile(const std::string& path, std::string& text);
  // The text into the enabled editor, a program change, the caption naming
  // file ("Nouveau questionnaire" when empty), a file recorded as recent.
  void PutText(const std::string& text, const std::string& file);
  // Where the questionnaire dialogs open: the last questionnaire's folder.
  std::filesystem::path QuestionnaireFolder() const;
  bool SaveTo(const std::string& path);
  void EnableFileCommands(bool on);

  EditorView& view_;
  BrowserFrame& frame_;
  platform::Dialogs& dialogs_;
  BrowserSettings& settings_;
  std::filesystem::path default_folder_;
  EditorState state_ = EditorState::Unchanged;
  bool in_program_change_ = false;
  bool wrap_checked_ = false;
  bool tutorial_checked_ = true;
  bool enabled_ = false;
  std::string last_questionnaire_;  // proposed by the save dialog
  std::string file_;
  std::vector<CheckLine> check_report_;
};

}  // namespace results
