// The browser's questionnaire editor: where its text comes from, when it
// counts as changed, and the questions asked before a changed text is lost.
#include <algorithm>

#include "model/browser.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/question_bank.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "quizdata/text_file.h"
#include "reports/text_print.h"

namespace results {
namespace {

constexpr const char* kNewQuestionnaire = "Nouveau questionnaire";
constexpr const char* kSaveFilter = "Questionnaire|*.txt|tous les fichiers|*.*";
constexpr const char* kModifiedQuestion = "Le fichier a \u00e9t\u00e9 modifi\u00e9. Voulez-vous l'enregistrer ?";

}  // namespace

// Shown in status panel 0. The last return serves a value outside the enumerators.
const char* EditorStateText(EditorState state) {
  switch (state) {
    case EditorState::Unchanged: return "";
    case EditorState::Modified: return "Modifi\u00e9";
    case EditorState::Cancelled: return "Annuler";
    case EditorState::Rewrapping: return "Renvoi \u00e0 la ligne";
  }
  return "";
}

std::string Browser::EditorFileName() const { return editor_file_.empty() ? kNewQuestionnaire : editor_file_; }

// State and status panel change together here, so the panel shows the state the closing questions
// rely on.
void Browser::SetEditorState(EditorState state) {
  editor_state_ = state;
  SetStatusText(0, EditorStateText(state));
}

// A cancelled question leaves the text unsaved, so Cancelled counts as changed just like Modified.
bool Browser::EditorTextModified() const {
  return editor_state_ == EditorState::Modified || editor_state_ == EditorState::Cancelled;
}

// Runs a change made by the program, so that Edit1Change does not take the control's notification
// for typing. With rewrap the state ends as Unchanged, which suits a text being replaced or one
// without changes. Without it the state is kept: a Modified text stays Modified.
void Browser::ProgramChange(bool rewrap, const std::function<void()>& change) {
  if (rewrap) SetEditorState(EditorState::Rewrapping);
  in_program_change_ = true;
  change();
  in_program_change_ = false;
  // The change's own notification ends the re-wrapping; a view that sent
  // none must not leave the next user edit uncounted.
  if (editor_state_ == EditorState::Rewrapping) SetEditorState(EditorState::Unchanged);
}

void Browser::Edit1Change() {
  if (in_program_change_) {
    if (editor_state_ == EditorState::Rewrapping) SetEditorState(EditorState::Unchanged);
    return;
  }
  // Outside the questionnaire view a change is not the user's editing, so there is nothing to
  // save.
  SetEditorState(view_mode_ == ViewMode::Questionnaire ? EditorState::Modified : EditorState::Unchanged);
}

void Browser::Edit1SelectionChange() {
  if (view_mode_ != ViewMode::Questionnaire) return;
  Enable(Command::Cut, true);
  Enable(Command::Copy, true);
}

// Says itself why a file is refused, so callers just return. The text argument is assigned only on
// success.
bool Browser::LoadEditorFile(const std::string& path, std::string& text) {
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

// Opens the editor view on a text from any source. A result row's path comes from its record, the
// other sources use the path given, and a new questionnaire starts empty. The order is: find the
// file, read it, switch the view, then put the text in.
void Browser::BoQuestClick(EditorSource source, const std::string& given) {
  std::string path = given;
  if (source == EditorSource::ResultRow) {
    // Rows count from 1, so 0 means no row. ReadCurrentRecord has to succeed before record_ is
    // used below.
    if (current_row_ < 1 || current_row_ > list_.RowCount() || !ReadCurrentRecord()) return;
    const quizdata::Cp1252String stored = record_.QuestionnairePath();
    const std::filesystem::path location = reports::QuestionnaireLocation(stored, ResultFolder());
    if (!reports::ExistingQuestionnaire(location, {})) {
      dialogs_.Information(reports::NotFoundMessage(quizdata::Cp1252ToUtf8(stored)));
      return;
    }
    path = location.string();
  }
  // Read before anything changes: a file that cannot be edited leaves the view as it was.
  std::string text;
  if (source != EditorSource::New && !LoadEditorFile(path, text)) return;

  SetViewMode(ViewMode::Questionnaire);
  NameView(ViewMode::Questionnaire);
  SetStatusText(3, "");
  // The wrapping is set before the text goes in; ending as Unchanged loses nothing, as the text is
  // about to be replaced.
  ProgramChange(true, [&] { view_.SetEditorWordWrap(wrap_checked_); });
  Enable(Command::Paste, view_.ClipboardHasText());
  // An empty name marks a text without a file, which makes the first save ask for one.
  PutEditorText(text, source == EditorSource::New ? std::string() : path);
  if (tutorial_checked_) view_.ShowTutorial(true);
  view_.FocusEditor();
}

// Replaces the editor's text and everything tied to the previous one: the check report, the file
// name and the caption.
void Browser::PutEditorText(const std::string& text, const std::string& file) {
  editor_enabled_ = true;
  view_.SetEditorEnabled(true);
  check_report_.clear();
  view_.ShowCheckReport(nullptr);
  ProgramChange(true, [&] { view_.SetEditorText(text); });
  editor_file_ = file;
  SetCaptionFile(EditorFileName());
  // A new text leaves the recent list and last_questionnaire_ alone, so the dialogs still open in
  // the last questionnaire's folder.
  if (file.empty()) return;
  AddRecentFile(file, RecentKind::Qcm);
  last_questionnaire_ = file;
}

// Where the file dialogs start: after "cours/histoire.txt" it is "cours", and the program's folder
// before any questionnaire has been opened or saved.
std::filesystem::path Browser::QuestionnaireFolder() const {
  return last_questionnaire_.empty() ? program_folder_ : std::filesystem::path(last_questionnaire_).parent_path();
}

// Asks what to do with a changed text. True once it is saved or discarded; false keeps it in the
// editor, marked Cancelled so that the next attempt to close it asks again.
bool Browser::Fermeture() {
  switch (dialogs_.Question(kModifiedQuestion, true)) {
    case platform::Choice::Oui:
      if (fiEnregistrerClick()) return true;
      // Not saved (no name chosen, or the file refused it): the text stays, still changed.
      SetEditorState(EditorState::Cancelled);
      view_.FocusEditor();
      return false;
    case platform::Choice::Non: DiscardEditorText(); return true;
    case platform::Choice::Annuler: break;
  }
  SetEditorState(EditorState::Cancelled);
  view_.FocusEditor();
  return false;
}

// Leaves the editor empty and disabled until PutEditorText enables it, and withdraws the commands
// that need a text.
void Browser::DiscardEditorText() {
  ProgramChange(true, [this] { view_.SetEditorText(""); });
  SetEditorState(EditorState::Unchanged);
  editor_file_.clear();
  SetCaptionFile(std::nullopt);
  editor_enabled_ = false;
  view_.SetEditorEnabled(false);
  for (Command c : {Command::CloseQuestionnaire, Command::SaveQuestionnaire, Command::SaveQuestionnaireAs,
                    Command::Print})
    Enable(c, false);
}

bool Browser::EditorTextClosed() {
  // A text whose question was cancelled is still a changed text: asked again.
  if (editor_state_ == EditorState::Cancelled) SetEditorState(EditorState::Modified);
  // The answer is read from the state afterwards: a save or a discard leaves Unchanged, a refusal
  // leaves Cancelled.
  if (editor_state_ == EditorState::Modified) Fermeture();
  return !EditorTextModified();
}

void Browser::fiNouveauClick() {
  if (EditorTextClosed()) BoQuestClick(EditorSource::New);
}

void Browser::fiOuvrirClick() {
  // Asked before the dialog opens, so a text given up here is gone even if no file is then chosen.
  if (!EditorTextClosed()) return;
  const auto chosen =
      dialogs_.OpenFile("Ouvrir un questionnaire", reports::kQuestionnaireFilter, QuestionnaireFolder().string());
  if (!chosen) return;
  if (view_mode_ != ViewMode::Questionnaire) {
    BoQuestClick(EditorSource::OpenDialog, *chosen);
    return;
  }
  // In the editor already, only the text is replaced. It is read first, so a refused file changes
  // nothing.
  std::string text;
  if (!LoadEditorFile(*chosen, text)) return;
  PutEditorText(text, *chosen);
  view_.ShowPanel(Panel::Questionnaire);
  // Discarding the previous text may have withdrawn these.
  for (Command c : {Command::CloseQuestionnaire, Command::SaveQuestionnaire, Command::SaveQuestionnaireAs,
                    Command::Print})
    Enable(c, true);
  view_.FocusEditor();
}

// Converts a question bank into a new questionnaire. A bank that yields no question is refused
// with its report before the editor is touched; one converted in part is opened, and the report
// lists what was left out.
void Browser::fiImporterClick() {
  if (!EditorTextClosed()) return;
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
  const std::filesystem::path bank(*chosen);
  const quizdata::ImportResult imported =
      quizdata::ImportQuestionBank(bytes, quizdata::BankFormatOfName(bank), bank.stem().string());
  const std::string format = imported.Format == quizdata::BankFormat::Aiken ? "Aiken" : "GIFT";
  if (imported.Converted == 0) {
    dialogs_.Error("Aucune question de " + *chosen + " (format " + format + ") n'a pu \u00eatre import\u00e9e.\n" +
                   imported.Report);
    return;
  }
  // Has to come before the text: it empties the editor and clears the file name.
  BoQuestClick(EditorSource::New);
  ProgramChange(true, [&] { view_.SetEditorText(EditorTextFromFile(imported.Text)); });
  // Converted, not saved: leaving asks for a name.
  SetEditorState(EditorState::Modified);
  // Gives "1 question importée" or "3 questions importées".
  const std::string count = std::to_string(imported.Converted) + " question" + (imported.Converted > 1 ? "s" : "") +
                            " import\u00e9e" + (imported.Converted > 1 ? "s" : "");
  // Set after BoQuestClick, which empties this panel.
  SetStatusText(3, count + " (" + format + ")");
  if (!imported.Report.empty())
    dialogs_.Information(count + " de " + *chosen + " (format " + format + "). Ne l'ont pas \u00e9t\u00e9 :\n" +
                         imported.Report);
}

void Browser::fiMemClick(int k) {
  const std::vector<std::string>& paths = recent_qcm_.Paths();
  if (k < 1 || k > static_cast<int>(paths.size())) return;
  // A copy, because opening the file updates the recent list that paths refers to.
  const std::string path = paths[static_cast<size_t>(k - 1)];
  // Checked before the changed text is asked about, so a missing file does not cost the user that
  // text.
  if (!Exists(path)) {
    dialogs_.Information(reports::NotFoundMessage(path));
    return;
  }
  if (EditorTextClosed()) BoQuestClick(EditorSource::Recent, path);
}

// True once the text is in its file; Fermeture and FormCloseQuery rely on this to let the text go.
bool Browser::fiEnregistrerClick() {
  if (editor_file_.empty()) return fiEnregistrersousClick();
  return SaveEditorTo(editor_file_);
}

// A cancelled dialog and a failed write both return false and leave the current file name as it
// was.
bool Browser::fiEnregistrersousClick() {
  const auto chosen = dialogs_.SaveFile("Enregistrer le questionnaire sous", kSaveFilter, QuestionnaireFolder().string(),
                                        std::filesystem::path(last_questionnaire_).filename().string());
  if (!chosen) return false;
  // The caption names the file only once the text is in it.
  if (!SaveEditorTo(*chosen)) return false;
  editor_file_ = *chosen;
  SetCaptionFile(editor_file_);
  last_questionnaire_ = *chosen;
  return true;
}

bool Browser::SaveEditorTo(const std::string& path) {
  // Lines are the text's own lines whatever the wrapping; the wrapping goes
  // off until the next opening or toggle, as the lines are written.
  ProgramChange(false, [this] { view_.SetEditorWordWrap(false); });
  const EditorFileBytes file = FileBytesFromEditor(view_.EditorText());
  // A character the file's encoding cannot hold stops the save before anything is written.
  if (!file.Unmappable.empty()) {
    dialogs_.Error(UnmappableMessage(file));
    return false;
  }
  try {
    quizdata::WriteFileAtomically(path, file.Bytes);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe questionnaire n'a pas \u00e9t\u00e9 enregistr\u00e9.");
    return false;
  }
  // Reached only after the write, so a failure never marks the text as saved.
  SetEditorState(EditorState::Unchanged);
  return true;
}

// Unlike Fermeture, a refusal to save lets the window close without emptying the editor, and a
// cancel leaves the state as it is.
bool Browser::FormCloseQuery() {
  if (!EditorTextModified()) return true;
  switch (dialogs_.Question(kModifiedQuestion, true)) {
    case platform::Choice::Oui: return fiEnregistrerClick();  // not saved: the window stays, with the text
    case platform::Choice::Non: return true;
    case platform::Choice::Annuler: return false;
  }
  return false;
}

void Browser::edCouperClick() {
  view_.EditorCut();
  // The cut removed the selection; the next selection change offers both again.
  Enable(Command::Cut, false);
  Enable(Command::Copy, false);
  ClipboardChanged();
}

void Browser::edCopierClick() {
  view_.EditorCopy();
  ClipboardChanged();
}

void Browser::edCollerClick() { view_.EditorPaste(); }

void Browser::ClipboardChanged() {
  // Paste belongs to the questionnaire view, so a clipboard change elsewhere does not offer it.
  if (view_mode_ == ViewMode::Questionnaire) Enable(Command::Paste, view_.ClipboardHasText());
}

void Browser::edRetourClick() {
  wrap_checked_ = !wrap_checked_;
  view_.EditorChecksChanged();
  // Wrapping does not alter the text. Passing true for a Modified text would end as Unchanged and
  // lose the question asked before closing, so it is kept for an unchanged one.
  ProgramChange(editor_state_ == EditorState::Unchanged, [this] { view_.SetEditorWordWrap(wrap_checked_); });
}

void Browser::afTutorClick() {
  // Taken from what is on screen rather than from the last check mark, so the click reverses what
  // the user sees.
  tutorial_checked_ = !view_.TutorialShown();
  view_.ShowTutorial(tutorial_checked_);
  view_.EditorChecksChanged();
}

void Browser::edVerifierClick() {
  if (view_mode_ != ViewMode::Questionnaire) return;
  const std::filesystem::path located =
      editor_file_.empty() ? QuestionnaireFolder() / "nouveau.txt" : std::filesystem::path(editor_file_);
  check_report_ = CheckEditorText(view_.EditorText(), located);
  // The view receives an address, so the report is a member and outlives this call.
  view_.ShowCheckReport(&check_report_);
}

void Browser::PrintEditorText() {
  if (!printer_ || !editor_enabled_) return;
  // A printer that cannot start (or a PDF file not chosen) has said why.
  if (!printer_->BeginDoc(EditorFileName())) return;
  // TextPages asks for each further page through the callback; the first was begun by BeginDoc.
  reports::TextPages(printer_->PageCanvas(), printer_->PageWidth(), printer_->PageHeight(), printer_->DotsPerInch(),
            view_.EditorText(), [this] { printer_->NewPage(); });
  printer_->EndDoc();
}

}  // namespace results
