/*
 * Runs the questionnaire editor: it moves text between files and the text control, and tracks
 * whether that text still has to be saved. The commands that replace the text first call
 * TextClosed, which may ask to save, and then load and show the new one through Open or PutText.
 * Text and wrapping set by the code go through ProgramChange, so that TextChanged can tell them
 * from the user's typing. The state, which decides whether a question is asked, is set through
 * SetState so that the status bar follows it.
 */
#include "model/questionnaire_editor.h"

#include "model/browser_frame.h"
#include "model/browser_settings.h"
#include "model/browser_view.h"
#include "model/file_exists.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/text.h"
#include "quizdata/text_file.h"
#include "reports/question_list.h"
#include "reports/text_print.h"

namespace results {
namespace {

constexpr const char* kNewQuestionnaire = "Nouveau questionnaire";
constexpr const char* kSaveFilter = "Questionnaire|*.txt|tous les fichiers|*.*";
constexpr const char* kModifiedQuestion = "Le fichier a été modifié. Voulez-vous l'enregistrer ?";

}  // namespace

const char* EditorStateText(EditorState state) {
  switch (state) {
    case EditorState::Unchanged: return "";
    case EditorState::Modified: return "Modifié";
    case EditorState::Cancelled: return "Annuler";
    case EditorState::Rewrapping: return "Renvoi à la ligne";
  }
  return "";
}

QuestionnaireEditor::QuestionnaireEditor(EditorView& view, BrowserFrame& frame, platform::Dialogs& dialogs,
                                         BrowserSettings& settings, std::filesystem::path default_folder)
    : view_(view),
      frame_(frame), dialogs_(dialogs), settings_(settings), default_folder_(std::move(default_folder)) {}

std::string QuestionnaireEditor::FileName() const { return file_.empty() ? kNewQuestionnaire : file_; }

void QuestionnaireEditor::SetState(EditorState state) {
  state_ = state;
  frame_.SetStatusText(0, EditorStateText(state));
}

// With rewrap the state ends as Unchanged whatever it was before; without it, a Modified text
// stays Modified. Only notifications sent while change() runs count as the program's own: one
// arriving later is taken for a user edit.
void QuestionnaireEditor::ProgramChange(bool rewrap, const std::function<void()>& change) {
  if (rewrap) SetState(EditorState::Rewrapping);
  in_program_change_ = true;
  change();
  in_program_change_ = false;
  // The change's own notification ends the re-wrapping; a view that sent
  // none must not leave the next user edit uncounted.
  if (state_ == EditorState::Rewrapping) SetState(EditorState::Unchanged);
}

void QuestionnaireEditor::TextChanged() {
  if (in_program_change_) {
    if (state_ == EditorState::Rewrapping) SetState(EditorState::Unchanged);
    return;
  }
  // An edit after a cancelled question also lands here and turns Cancelled back into Modified.
  SetState(frame_.Mode() == ViewMode::Questionnaire ? EditorState::Modified : EditorState::Unchanged);
}

void QuestionnaireEditor::SelectionChanged() {
  if (frame_.Mode() != ViewMode::Questionnaire) return;
  frame_.Enable(Command::Cut, true);
  frame_.Enable(Command::Copy, true);
}

// Shows the error itself, so callers just return on false. text is written only on success, after
// the raw bytes have been accepted as editable.
bool QuestionnaireEditor::LoadFile(const std::string& path, std::string& text) {
  quizdata::Cp1252String bytes;
  try {
    bytes = quizdata::ReadWholeFile(path, kMaxQuestionnaireBytes);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return false;
  }
  if (const std::string why = NotEditableReason(bytes, path); !why.empty()) {
    dialogs_.Error(why);
    return false;
  }
  text = EditorTextFromFile(bytes);
  return true;
}

void QuestionnaireEditor::Open(EditorSource source, const std::string& path) {
  // Read before anything changes: a file that cannot be edited leaves the view as it was.
  std::string text;
  if (source != EditorSource::New && !LoadFile(path, text)) return;

  frame_.SwitchTo(ViewMode::Questionnaire);
  frame_.NameView(ViewMode::Questionnaire);
  frame_.SetStatusText(3, "");
  // SaveTo and UnwrapForPrint switch the wrapping off in the view but leave wrap_checked_ alone;
  // this puts the user's choice back.
  ProgramChange(true, [&] { view_.SetEditorWordWrap(wrap_checked_); });
  frame_.Enable(Command::Paste, view_.ClipboardHasText());
  PutText(text, source == EditorSource::New ? std::string() : path);
  if (tutorial_checked_) view_.ShowTutorial(true);
  view_.FocusEditor();
}

void QuestionnaireEditor::PutText(const std::string& text, const std::string& file) {
  enabled_ = true;
  view_.SetEditorEnabled(true);
  check_report_.clear();
  view_.ShowCheckReport(nullptr);
  ProgramChange(true, [&] { view_.SetEditorText(text); });
  // Set before the caption, because FileName() reads it.
  file_ = file;
  frame_.SetCaptionFile(FileName());
  // A new questionnaire has no file to record. last_questionnaire_ keeps its earlier value, so the
  // dialogs still open in the folder last used.
  if (file.empty()) return;
  settings_.AddRecentFile(file, RecentKind::Qcm);
  last_questionnaire_ = file;
}

std::filesystem::path QuestionnaireEditor::QuestionnaireFolder() const {
  return last_questionnaire_.empty() ? default_folder_ : std::filesystem::path(last_questionnaire_).parent_path();
}

bool QuestionnaireEditor::AskToSave() {
  switch (dialogs_.Question(kModifiedQuestion, true)) {
    case platform::Choice::Oui:
      // Save may fail because the name dialog was cancelled, a character cannot be stored or the
      // write failed. Each of these ends like Annuler: the state is Cancelled, the focus is in the
      // editor and the caller must stop.
      if (Save()) return true;
      // Not saved (no name chosen, or the file refused it): the text stays, still changed.
      SetState(EditorState::Cancelled);
      view_.FocusEditor();
      return false;
    case platform::Choice::Non: Discard(); return true;
    case platform::Choice::Annuler: break;
  }
  SetState(EditorState::Cancelled);
  view_.FocusEditor();
  return false;
}

void QuestionnaireEditor::EnableFileCommands(bool on) {
  for (Command c : {Command::CloseQuestionnaire, Command::SaveQuestionnaire, Command::SaveQuestionnaireAs,
                    Command::Print})
    frame_.Enable(c, on);
}

// Leaves an empty, disabled editor with no file. last_questionnaire_ is kept, so the next dialog
// opens in the same folder.
void QuestionnaireEditor::Discard() {
  ProgramChange(true, [this] { view_.SetEditorText(""); });
  SetState(EditorState::Unchanged);
  file_.clear();
  frame_.SetCaptionFile(std::nullopt);
  enabled_ = false;
  view_.SetEditorEnabled(false);
  EnableFileCommands(false);
}

// The answer comes from the state left by the question. Annuler leaves Cancelled, which
// TextModified() counts as changed, so the result is false; a save or a discard leaves Unchanged
// and gives true. An unchanged text passes without a question.
bool QuestionnaireEditor::TextClosed() {
  // A text whose question was cancelled is still a changed text: asked again.
  if (state_ == EditorState::Cancelled) SetState(EditorState::Modified);
  if (state_ == EditorState::Modified) AskToSave();
  return !TextModified();
}

void QuestionnaireEditor::Leave() {
  SetState(EditorState::Unchanged);
  // tutorial_checked_ is not touched, so the next Open shows the tutorial again if it was wanted.
  view_.ShowTutorial(false);
}

void QuestionnaireEditor::UnwrapForPrint() {
  if (wrap_checked_) ProgramChange(false, [this] { view_.SetEditorWordWrap(false); });
  SetState(EditorState::Unchanged);
}

void QuestionnaireEditor::New() {
  if (TextClosed()) Open(EditorSource::New, {});
}

void QuestionnaireEditor::OpenWithDialog() {
  if (!TextClosed()) return;
  const auto chosen =
      dialogs_.OpenFile("Ouvrir un questionnaire", reports::kQuestionnaireFilter, QuestionnaireFolder().string());
  if (!chosen) return;
  // From another view, Open does the full switch. With the editor already in view, only the text
  // is replaced, and the file commands are enabled again because Discard may have just disabled
  // them.
  if (frame_.Mode() != ViewMode::Questionnaire) {
    Open(EditorSource::OpenDialog, *chosen);
    return;
  }
  std::string text;
  if (!LoadFile(*chosen, text)) return;
  PutText(text, *chosen);
  frame_.View().ShowPanel(Panel::Questionnaire);
  EnableFileCommands(true);
  view_.FocusEditor();
}

void QuestionnaireEditor::ImportBank() {
  if (!TextClosed()) return;
  const auto chosen = dialogs_.OpenFile("Importer une banque de questions",
                                        "Banques de questions (GIFT, Aiken)|*.gift;*.txt|Tous les fichiers|*.*",
                                        QuestionnaireFolder().string());
  if (!chosen) return;
  quizdata::Cp1252String bytes;
  try {
    bytes = quizdata::ReadWholeFile(*chosen, kMaxQuestionnaireBytes);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(e.what());
    return;
  }
  // The bank is converted before the editor is touched, so a failed import does not open a new
  // questionnaire.
  const BankImport imported = ImportBankForEditor(bytes, *chosen);
  if (!imported.Failure.empty()) {
    dialogs_.Error(imported.Failure);
    return;
  }
  // Open leaves file_ empty, so a later Save asks for a name. It also clears status panel 3 and
  // ends in Unchanged, which is why the state and the import status are set after it.
  Open(EditorSource::New, {});
  ProgramChange(true, [&] { view_.SetEditorText(imported.Text); });
  // Converted, not saved: leaving asks for a name.
  SetState(EditorState::Modified);
  frame_.SetStatusText(3, imported.Status);
  if (!imported.Report.empty()) dialogs_.Information(imported.Report);
}

void QuestionnaireEditor::OpenRecent(int k) {
  const std::vector<std::string>& paths = settings_.Recent(RecentKind::Qcm).Paths();
  if (k < 1 || k > static_cast<int>(paths.size())) return;
  // k counts from 1, so k = 1 takes paths[0]. The path is copied because Open records a recent
  // file, which may change the list that paths refers to.
  const std::string path = paths[static_cast<size_t>(k - 1)];
  if (!FileExists(path)) {
    dialogs_.Information(reports::NotFoundMessage(path));
    return;
  }
  if (TextClosed()) Open(EditorSource::Recent, path);
}

bool QuestionnaireEditor::Save() {
  if (file_.empty()) return SaveAs();
  return SaveTo(file_);
}

bool QuestionnaireEditor::SaveAs() {
  // The proposed name is that of the last questionnaire, or empty when there has been none.
  const auto chosen = dialogs_.SaveFile("Enregistrer le questionnaire sous", kSaveFilter, QuestionnaireFolder().string(),
                                        std::filesystem::path(last_questionnaire_).filename().string());
  if (!chosen) return false;
  // The caption names the file only once the text is in it.
  if (!SaveTo(*chosen)) return false;
  file_ = *chosen;
  frame_.SetCaptionFile(file_);
  last_questionnaire_ = *chosen;
  return true;
}

bool QuestionnaireEditor::SaveTo(const std::string& path) {
  // Lines are the text's own lines whatever the wrapping; the wrapping goes
  // off until the next opening or toggle, as the lines are written.
  ProgramChange(false, [this] { view_.SetEditorWordWrap(false); });
  const EditorFileBytes file = FileBytesFromEditor(view_.EditorText());
  // One character that the file cannot hold refuses the whole save before anything is written. The
  // state has not changed by then, so a modified text is still modified.
  if (!file.Unmappable.empty()) {
    dialogs_.Error(UnmappableMessage(file));
    return false;
  }
  try {
    quizdata::WriteFileAtomically(path, file.Bytes);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe questionnaire n'a pas été enregistré.");
    return false;
  }
  SetState(EditorState::Unchanged);
  // Saved as the file holds it: what differs from the text shown is said.
  frame_.SetStatusText(3, ReplacedMessage(file));
  return true;
}

// Unlike TextClosed, Non does not empty the editor and Annuler does not change the state: the
// answer only decides whether the window may close.
bool QuestionnaireEditor::CloseQuery() {
  if (!TextModified()) return true;
  switch (dialogs_.Question(kModifiedQuestion, true)) {
    case platform::Choice::Oui: return Save();  // not saved: the window stays, with the text
    case platform::Choice::Non: return true;
    case platform::Choice::Annuler: return false;
  }
  return false;
}

void QuestionnaireEditor::Cut() {
  view_.EditorCut();
  // The selection went with the cut text, so both commands wait for the next SelectionChanged.
  frame_.Enable(Command::Cut, false);
  frame_.Enable(Command::Copy, false);
  ClipboardChanged();
}

void QuestionnaireEditor::Copy() {
  view_.EditorCopy();
  ClipboardChanged();
}

// Not wrapped in ProgramChange: pasted text is the user's edit and must count as one.
void QuestionnaireEditor::Paste() { view_.EditorPaste(); }

void QuestionnaireEditor::ClipboardChanged() {
  if (frame_.Mode() == ViewMode::Questionnaire) frame_.Enable(Command::Paste, view_.ClipboardHasText());
}

void QuestionnaireEditor::ToggleWordWrap() {
  wrap_checked_ = !wrap_checked_;
  view_.EditorChecksChanged();
  // Passing true would end in Unchanged and forget that a modified text needs saving, so the state
  // goes through Rewrapping only when there is nothing to lose.
  ProgramChange(state_ == EditorState::Unchanged, [this] { view_.SetEditorWordWrap(wrap_checked_); });
}

void QuestionnaireEditor::ToggleTutorial() {
  // Starts from what is on screen, not from the stored choice: after Leave the tutorial is hidden
  // while tutorial_checked_ may still be true, and the first toggle must then show it.
  tutorial_checked_ = !view_.TutorialShown();
  view_.ShowTutorial(tutorial_checked_);
  view_.EditorChecksChanged();
}

void QuestionnaireEditor::Check() {
  if (frame_.Mode() != ViewMode::Questionnaire) return;
  // A text without a file is checked as if it were "nouveau.txt" in the questionnaire folder.
  // Nothing is written there.
  const std::filesystem::path located =
      file_.empty() ? QuestionnaireFolder() / "nouveau.txt" : std::filesystem::path(file_);
  check_report_ = CheckEditorText(view_.EditorText(), located);
  view_.ShowCheckReport(&check_report_);
}

void QuestionnaireEditor::PrintText(platform::Printer* printer) {
  if (!printer || !enabled_) return;
  // A printer that cannot start (or a PDF file not chosen) has said why.
  if (!printer->BeginDoc(FileName())) return;
  reports::TextPages(printer->PageCanvas(), printer->PageWidth(), printer->PageHeight(), printer->DotsPerInch(),
                     view_.EditorText(), [printer] { printer->NewPage(); });
  printer->EndDoc();
}

}  // namespace results
