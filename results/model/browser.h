#pragma once
// The browser's state behind its main window: the file in use, the list, the
// sort key, the view mode, the recent files and the settings. The window
// forwards its events here and renders what it is told through BrowserView.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/answer_graph.h"
#include "model/commands.h"
#include "model/editor_text.h"
#include "model/print_preview.h"
#include "model/result_list.h"
#include "model/results_screen.h"
#include "model/view_mode.h"
#include "platform/interfaces.h"
#include "quizdata/text.h"
#include "reports/corrected_copies.h"
#include "reports/group_stats.h"
#include "reports/item_analysis.h"
#include "reports/question_list.h"

namespace results {

// What the model asks of the window. Texts are UTF-8.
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
  virtual std::pair<std::array<int, reports::kListColumns>, int> ListColumnWidths() { return {{}, 0}; }
  // Selects rows top..bottom, all columns.
  virtual void SelectRows(int top, int bottom) {
    (void)top;
    (void)bottom;
  }
  // The printer setup dialog ("PrinterSetupDialog1").
  virtual void PrinterSetup() {}

  // The editor's text control (Edit1): UTF-8, lines joined by '\n'. The
  // program's own changes come through here; the user's edits come back
  // through Browser::Edit1Change.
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
  // The check marks of "&Retour à la ligne automatique" and "&Affichage du tutoriel".
  virtual void EditorChecksChanged() {}
  virtual void ShowTutorial(bool shown) { (void)shown; }
  virtual bool TutorialShown() { return false; }
  // The checker's report under the text; nothing hides it.
  virtual void ShowCheckReport(const std::vector<CheckLine>* report) { (void)report; }
};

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

enum class RecentKind { Qcm, Bilan };

// Up to five paths, newest first.
class RecentFiles {
 public:
  // Puts path first; an equal path moves up, else the oldest drops out.
  void Add(const std::string& path);
  // The oldest path, taken out of the list; empty when there is none.
  std::string TakeOldest();
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

inline constexpr const char* kCaptionStart = "Acc\u00e8s aux r\u00e9sultats de Testivo -";
inline constexpr const char* kListModified = "Liste Modifi\u00e9e";
inline constexpr int kOpenRow = 10000;  // callers that open a file select the last row

class Browser {
 public:
  // program_folder: the folder current at start; every file the browser names
  // itself lives there.
  Browser(BrowserView& view, platform::Dialogs& dialogs, std::filesystem::path program_folder,
          reports::DateTimeTexts texts);

  // Window start: status panels, view "Liste", then the settings.
  void FormCreate();
  void FormShow() { ReadSettings(settings_file_); }

  // Shows the view's panel and enables what the view offers and what works.
  void SetViewMode(ViewMode mode);
  void BoListeClick(int selection_top, int selection_bottom);

  // The list.
  // Rebuilds the list from a result file and selects selected_row (clamped
  // to the rows there are); view "Bilan vide" when it holds no record.
  void LoadList(int& selected_row, const std::filesystem::path& file);
  void StringGrid1SelectCell(int column, int row);
  // The selection spans rows top..bottom: the delete entry's caption and the
  // several-results print entry follow it.
  void SelectionSpan(int top, int bottom);

  // Sorting and deleting.
  // Checks the key's menu entry and sorts the list on it (key: Windows-1252, as in SortKeys()).
  void SortBy(const quizdata::Cp1252String& key);
  void SortClick(int key_index);  // triDateClick .. triPourcentageClick
  void edSupprimerClick(int top, int bottom);
  // The criterion dialog's boxes: the column's header and the cell's text.
  quizdata::Cp1252String CriterionField() const;
  quizdata::Cp1252String CriterionText() const;
  // "Toutes les lignes" (one_by_one false) and "Une par une": deletes the rows
  // whose cell in the criterion column is searched.
  void ToutClick(const quizdata::Cp1252String& searched, bool one_by_one);
  void edAnnulerClick();

  // The file set.
  void OpenFileSet(const std::vector<std::string>& paths);
  void biOuvrirClick();
  void biAjouterClick();
  void biEnregistrersousClick();
  void biMemClick(int k);  // 1..5
  // True when the file now holds the list.
  bool SaveListChanges();
  // False when the window must stay open (the list could not be written).
  bool FormClose();
  // The file management dialog: OK opens the start files; Annuler keeps edits.
  void FileManagementOk(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                        bool keep_checked);
  void FileManagementCancel(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                            bool keep_checked);
  // "&Supprimer les fichiers": deletes every listed file that exists.
  void DeleteFiles(const std::vector<std::string>& files);

  // The results views ("Individuel" for one row, "Global" for several).
  // "Résultats": enters the view for the selection rows top..bottom.
  void BoResClick(int selection_top, int selection_bottom);
  // Group view: shows the statistics of questionnaire index of ListFichier.
  void ListFichierClick(int index);
  // Shows question index (from 0) of ListBox1; -1: none selected.
  void ListBox1Click(int index);
  // "L&ittéral" and "Gr&aphique": the answer table or the graph.
  void afLitteralClick();
  void afGraphiqueClick();
  // "Anal&yse": the item analysis of the group instead of both.
  void afAnalyseClick();
  bool GraphChecked() const { return graph_checked_ && !analysis_checked_; }
  bool AnalysisChecked() const { return analysis_checked_; }
  const reports::ItemAnalysis& Analysis() const { return analysis_; }
  // The decimal separator of the group view's average mark (the system's).
  void SetDecimalSeparator(std::string separator) { decimal_separator_ = std::move(separator); }
  // Help context of the question list: 40 in the group view, else 30.
  int QuestionListHelpContext() const { return screen_.Group ? 40 : 30; }

  // Printing and the print preview. The printer stays the window's; its
  // page gives the metrics (read again after the setup dialog).
  void SetPrinter(platform::Printer* printer);
  void ReadPageMetrics();
  // "Aperçu": the preview of the list, or of the result or group shown.
  void BoApClick(int selection_top, int selection_bottom);
  // The preview area's size and its scroll bars' thickness.
  void PreviewResized(int area_width, int area_height, int bar_width, int bar_height);
  void PageMouseDown(bool left_button);
  void PageMouseMove();
  void ScrollBar1Change(int position);
  void ScrollBar2Change(int position);
  // Draws the page the first panel (odd pages) or the second one shows.
  void DrawPreviewPage(platform::Canvas& canvas, bool second_panel) const;
  void ImprimeClick();
  void fiImprimerClick(int selection_top, int selection_bottom);
  void fiImprimerplusieursClick(int selection_top, int selection_bottom);
  void fiOptionsClick();
  // The editor's text on the printer, in its own font.
  void PrintEditorText();
  const PrintPreview& Preview() const { return preview_; }
  const reports::PrintDocument& Document() const { return document_; }
  const reports::PageMetrics& Metrics() const { return preview_.Metrics(); }

  // The questionnaire editor.
  // "Questionnaire": opens the questionnaire of the current row, a new one,
  // or the file given (chosen in the open dialog or a recent one).
  void BoQuestClick(EditorSource source = EditorSource::ResultRow, const std::string& path = {});
  void Edit1Change();
  void Edit1SelectionChange();
  void fiNouveauClick();
  void fiOuvrirClick();
  // "&Importer ...": a GIFT or Aiken question bank, converted, as a new
  // questionnaire still to be saved; what could not be converted is listed.
  void fiImporterClick();
  void fiFermerClick(int selection_top, int selection_bottom) { BoListeClick(selection_top, selection_bottom); }
  // True when the text is now in its file.
  bool fiEnregistrerClick();
  bool fiEnregistrersousClick();
  void fiMemClick(int k);  // 1..5
  // False when the window must stay open with the text.
  bool FormCloseQuery();
  void edCouperClick();
  void edCopierClick();
  void edCollerClick();
  void edRetourClick();
  void afTutorClick();
  void ClipboardChanged();
  // "&Vérifier le questionnaire": the checker's warnings on the text as it stands.
  void edVerifierClick();
  EditorState EditorStatus() const { return editor_state_; }
  bool WrapChecked() const { return wrap_checked_; }
  bool TutorialChecked() const { return tutorial_checked_; }
  const std::vector<CheckLine>& CheckReport() const { return check_report_; }

  // "E&xporter ...": the selected rows, or the whole list when one row or
  // none is selected, to a spreadsheet file (ODS or CSV by its name).
  void fiExporterClick(int selection_top, int selection_bottom);

  // Settings.
  void ReadSettings(const std::filesystem::path& file);
  bool WriteSettings();
  void AddRecentFile(const std::string& path, RecentKind kind);
  std::string TakeOldestRecentFile(RecentKind kind);

  // State.
  ResultList& List() { return list_; }
  const ResultList& List() const { return list_; }
  ViewMode CurrentView() const { return view_mode_; }
  bool Enabled(Command command) const { return enabled_.Has(command); }
  const std::string& Status(int panel) const { return status_[static_cast<size_t>(panel)]; }
  const std::string& Caption() const { return caption_; }
  // The file the editor saves to; empty for a new questionnaire or none.
  const std::string& EditorFile() const { return editor_file_; }
  const std::string& DeleteCaption() const { return delete_caption_; }
  int CurrentRow() const { return current_row_; }
  int CriterionColumn() const { return criterion_column_; }
  const quizdata::Cp1252String& SortKey() const { return sort_key_; }
  int CheckedSortKey() const { return checked_sort_key_; }  // -1: none
  const std::string& CurrentResultFile() const { return current_file_; }
  const std::string& LastTotalFile() const { return last_total_file_; }
  bool KeepTotalFile() const { return keep_total_; }
  bool KeepBoxChecked() const { return keep_box_checked_; }
  const std::vector<std::string>& StartFiles() const { return start_files_; }
  const std::vector<std::string>& DeleteList() const { return delete_files_; }
  const RecentFiles& Recent(RecentKind kind) const { return kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_; }
  const std::filesystem::path& ProgramFolder() const { return program_folder_; }
  const std::filesystem::path& SettingsFile() const { return settings_file_; }
  const std::filesystem::path& DefaultResultFile() const { return default_file_; }
  // The results views' state; kept after leaving them for printing and the editor.
  const ResultsScreen& Screen() const { return screen_; }
  const reports::QuestionList& Questions() const { return questions_; }
  const quizdata::ResultRecord& CurrentRecord() const { return record_; }
  int CurrentQuestion() const { return current_question_; }
  const reports::Grouping& Groups() const { return groups_; }
  const reports::GroupStats& Stats() const { return stats_; }

 private:
  void Enable(Command command, bool on);
  void SetStatusText(int panel, const std::string& text);
  // Status panel 1 names the view; the results steps read the view named, not its text.
  void NameView(ViewMode mode);
  void ShowZoomHint();
  // The caption names file (nothing: the caption start alone).
  void SetCaptionFile(std::optional<std::string> file);
  // The several-results print follows the selection; so does the print's notice.
  void SetPrintSeveral(bool several);
  void SetUndoOffered(bool offered);
  void AppendFile(const std::string& source, const std::string& target);
  // Writes the list (and records appended since it was read) to target, the
  // file in use or another one that then becomes it; false when nothing was written.
  bool WriteListTo(const std::string& target);
  // After a refused write-back: another name for the list, or the list read again.
  bool OfferSaveListAs(const std::string& why);  // true when the list was written
  void OfferReload(const std::string& why);
  void OpenCurrent();  // LoadList of the current file, its last row current
  static bool Exists(const std::filesystem::path& p);  // false also when it cannot be told
  void RemoveIfExists(const std::filesystem::path& file);
  std::filesystem::path FolderOf(const std::string& file) const;
  void RemoveOldTotalUnlessMerged(const std::vector<std::string>& paths);
  std::filesystem::path TotalFileIn(const std::filesystem::path& folder) const;
  // The record of the current row into the current record; false after saying why not.
  bool ReadCurrentRecord();
  // After asking, the file the user picks for a questionnaire not where its
  // record says (shown: its name as stored, UTF-8); empty: none.
  std::filesystem::path SearchedQuestionnaire(const std::string& shown);
  void Individuel();
  void Globaux(int top, int bottom);
  bool LoadQuestionList(const std::filesystem::path& path, const std::filesystem::path& replacement,
                        const std::string& shown);
  std::vector<int32_t> SelectionPositions() const;
  std::filesystem::path ResultFolder() const;
  // The steps of the results views; the gestures above render once after them.
  void ShowGroup(int index);
  void ShowQuestion(int index);
  void ShowAs(bool graph, bool analysis);
  void RenderResults();
  // The editor.
  // The name the editor's text goes by: its file, or "Nouveau questionnaire".
  std::string EditorFileName() const;
  void SetEditorState(EditorState state);
  bool EditorTextModified() const;
  // The program's own change of the text or of its wrapping: no user edit.
  // rewrap: the state goes through "Renvoi à la ligne" back to empty.
  void ProgramChange(bool rewrap, const std::function<void()>& change);
  // Asks whether to save a modified text; true when it is saved or discarded.
  bool Fermeture();
  void DiscardEditorText();
  // Asks about a modified text first; false when the user kept it.
  bool EditorTextClosed();
  bool LoadEditorFile(const std::string& path, std::string& text);
  // The text into the enabled editor, a program change, the caption naming
  // file ("Nouveau questionnaire" when empty), a file recorded as recent.
  void PutEditorText(const std::string& text, const std::string& file);
  // Where the questionnaire dialogs open: the last questionnaire's folder.
  std::filesystem::path QuestionnaireFolder() const;
  bool SaveEditorTo(const std::string& path);
  int PreviewLines() const;
  // Each row's individual print, to the printer one by one or all into one PDF file.
  void PrintSeveral(int selection_top, int selection_bottom, const std::optional<std::string>& pdf);
  // A row's copy as qcm pdf makes it, its questionnaire searched for as the
  // individual view does; nothing, after saying why, when it cannot be made.
  std::optional<reports::CorrectedCopy> CorrectedCopyOf(int row);
  std::string PrintedFileName() const;

  BrowserView& view_;
  platform::Dialogs& dialogs_;
  std::filesystem::path program_folder_, settings_file_, default_file_;
  ResultList list_;

  ViewMode view_mode_ = ViewMode::List;
  // The view status panel 1 names; it lags view_mode_ where a list is loaded
  // under another view's name, and the results steps follow the name.
  ViewMode named_view_ = ViewMode::List;
  bool zoom_hint_shown_ = false;  // status panel 3 holds the preview's zoom hint
  // Several rows are selected: a print then goes without its notice.
  bool print_quietly_ = false;
  bool undo_offered_ = false;  // a deletion can be undone until the view changes
  CommandSet enabled_;
  std::array<std::string, 4> status_;  // as sent to the view, for the tests and the window
  std::optional<std::string> caption_file_;  // the file the caption names
  std::string caption_ = kCaptionStart;
  std::string delete_caption_ = "&Supprimer la ligne";
  int current_row_ = 0;
  int criterion_column_ = 0;
  quizdata::Cp1252String sort_key_ = "Date et heure";
  int checked_sort_key_ = 0;

  std::string current_file_, last_total_file_;
  bool keep_total_ = false;
  bool save_failed_ = false;
  bool keep_box_checked_ = false;
  std::vector<std::string> start_files_, delete_files_;
  RecentFiles recent_qcm_, recent_bilan_;

  bool graph_checked_ = false;
  bool analysis_checked_ = false;
  reports::ItemAnalysis analysis_;  // of the group shown
  std::string decimal_separator_ = ",";
  int selection_top_ = 0, selection_bottom_ = 0;
  int current_question_ = 0;
  quizdata::ResultRecord record_;
  reports::QuestionList questions_;
  reports::Grouping groups_;
  reports::GroupStats stats_;
  ResultsScreen screen_;

  EditorState editor_state_ = EditorState::Unchanged;
  bool in_program_change_ = false;
  bool wrap_checked_ = false;
  bool tutorial_checked_ = true;
  bool editor_enabled_ = false;
  std::string last_questionnaire_;  // proposed by the save dialog
  // The file the editor's text is saved to; empty for a new questionnaire or none.
  std::string editor_file_;
  std::vector<CheckLine> check_report_;

  platform::Printer* printer_ = nullptr;
  PrintPreview preview_;
  reports::PrintDocument document_;
  reports::ListPrint list_print_;
  int area_width_ = 0, area_height_ = 0, bar_width_ = 0, bar_height_ = 0;
};

}  // namespace results
