/*
 * Keeps track of which result file the list shows and carries out the commands that open, merge,
 * save, copy and export it. Opening commands settle current_file_ first and then load the pane
 * from it. Merges append their sources one by one to a total file, whose path stays in
 * last_total_file_ so that a later merge or Close can find and delete it. Pending deletions live
 * only in the list until WriteListTo rewrites the file, so commands that replace or copy the
 * file's content offer to save first. save_failed_ carries the outcome of that offer to Close,
 * which uses it to decide whether the window may go.
 */
#include "model/result_file_set.h"

#include <algorithm>
#include <utility>

#include "model/browser_frame.h"
#include "model/browser_settings.h"
#include "model/file_exists.h"
#include "model/list_pane.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "reports/spreadsheet_export.h"

namespace results {
namespace {

constexpr const char* kTotalName = "bilan~total.qcm";
constexpr const char* kBilanFilter = "bilan|*.qcm|tous les fichiers|*.*";

// The error_code form does not throw, so a file that is missing or cannot be deleted is passed
// over silently.
void RemoveIfExists(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

// default_file_ is built from the member program_folder_, because the parameter has been moved
// from by then. This relies on program_folder_ being declared before default_file_.
ResultFileSet::ResultFileSet(ListPane& pane, BrowserFrame& frame, platform::Dialogs& dialogs,
                             const BrowserSettings& settings, std::filesystem::path program_folder)
    : pane_(pane),
      frame_(frame),
      dialogs_(dialogs),
      settings_(settings),
      program_folder_(std::move(program_folder)),
      default_file_(program_folder_ / quizdata::kDefaultResultFileName) {}

// An empty name also gives the program folder. Callers count on it: before any merge
// last_total_file_ is empty, and the total file is then looked for there.
std::filesystem::path ResultFileSet::FolderOf(const std::string& file) const {
  if (file.empty()) return program_folder_;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  return parent.empty() ? program_folder_ : parent;
}

std::filesystem::path ResultFileSet::TotalFileIn(const std::filesystem::path& folder) const {
  return folder / kTotalName;
}

// Failures are shown to the user but not returned, so a merge goes on with its remaining files.
void ResultFileSet::AppendFile(const std::string& source, const std::string& target) {
  const quizdata::AppendFileOutcome o = quizdata::AppendResultFile(source, target);
  if (o.Status == quizdata::AppendFileStatus::SameFile) dialogs_.Information("Vous ne pouvez pas ajouter le même fichier.");
  else if (o.Status == quizdata::AppendFileStatus::Failed) dialogs_.Information(quizdata::CannotReadMessage(o.FailedFile));
}

void ResultFileSet::OpenCurrent() {
  int row = kOpenRow;
  pane_.Load(row, current_file_);
  // RowCount counts the rows the filter shows, so this is the last visible row, or 0 for an empty
  // list.
  pane_.SetCurrentRow(pane_.List().RowCount());
}

// The previous merged file goes before a new merge, unless it is itself one
// of the files to merge: its records would be lost.
void ResultFileSet::RemoveOldTotalUnlessMerged(const std::vector<std::string>& paths) {
  const std::filesystem::path old_total = TotalFileIn(FolderOf(last_total_file_));
  // One match is enough to keep the old total, even when the other files differ from it.
  for (const std::string& p : paths)
    if (quizdata::SameFile(p, old_total)) return;
  RemoveIfExists(old_total);
}

void ResultFileSet::Open(const std::vector<std::string>& paths) {
  const std::filesystem::path total = TotalFileIn(FolderOf(default_file_.string()));
  // The merge starts at the second path, so a single file never touches the total. With a, b and
  // c: i = 0 does nothing, i = 1 removes the old total and appends a and b, i = 2 appends c.
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i == 1) {
      RemoveOldTotalUnlessMerged(paths);
      AppendFile(paths[0], total.string());
      AppendFile(paths[1], total.string());
    } else if (i >= 2) {
      AppendFile(paths[i], total.string());
    }
  }
  if (paths.empty()) current_file_ = default_file_.string();
  else if (paths.size() == 1) current_file_ = paths[0];
  else current_file_ = last_total_file_ = total.string();
  OpenCurrent();
  frame_.SetCaptionFile(current_file_);
}

void ResultFileSet::OpenWithDialog() {
  if (pane_.List().Modified()) SaveListChanges();
  const auto chosen = dialogs_.OpenFiles("Ouverture d'un autre bilan", kBilanFilter, FolderOf(current_file_).string());
  if (!chosen || chosen->empty()) return;
  if (chosen->size() == 1) {
    current_file_ = chosen->front();
  } else {
    const platform::Choice c = dialogs_.Question(
        "Vous avez sélectionnés plusieurs fichiers. Ces fichiers vont être ajoutés et copiés dans "
        "un fichier temporaire : bilan~total.qcm. Voulez-vous conserver ce fichier après la fin de la session ?",
        true);
    // Cancelling here leaves the current file, the total and the keep choice as they were.
    if (c == platform::Choice::Annuler) return;
    if (c == platform::Choice::Oui) {
      keep_total_ = true;
    } else {
      keep_total_ = false;
      RemoveOldTotalUnlessMerged(*chosen);
    }
    // The total goes into the folder of the first chosen file, whereas Open puts it in the program
    // folder.
    const std::filesystem::path total = TotalFileIn(FolderOf(chosen->front()));
    current_file_ = last_total_file_ = total.string();
    for (const std::string& f : *chosen) AppendFile(f, current_file_);
  }
  OpenCurrent();
}

void ResultFileSet::AddWithDialog() {
  const auto chosen = dialogs_.OpenFile("Ajouter un fichier bilan", kBilanFilter, FolderOf(current_file_).string());
  if (!chosen) return;
  if (current_file_.empty()) {
    // Nothing open yet: there is no file to add to, so the chosen one is opened.
    current_file_ = *chosen;
    OpenCurrent();
    return;
  }
  // Pending deletions must reach the file before the reload below, which rebuilds the list from
  // disk.
  if (pane_.List().Modified()) SaveListChanges();
  AppendFile(*chosen, current_file_);
  int row = pane_.CurrentRow();
  pane_.Load(row, current_file_);
  pane_.SetCurrentRow(pane_.List().RowCount());
}

void ResultFileSet::SaveAsWithDialog() {
  const auto chosen = dialogs_.SaveFile("Enregistrer le bilan sous", kBilanFilter, FolderOf(current_file_).string(), "");
  if (!chosen) return;
  if (quizdata::SameFile(*chosen, current_file_)) {
    dialogs_.Information(
        "Vous n'avez pas besoin d'enregistrer ce fichier. L'enregistrement est automatique. A moins que vous n'ayez "
        "fait une erreur de saisie dans la boîte d'enregistrement");
    return;
  }
  // The copy below is made from the file on disk, not from the list, so deletions must be written
  // first to be part of it.
  if (pane_.List().Modified()) SaveListChanges();
  try {
    quizdata::ResultFileReader reader(current_file_);
    std::vector<int32_t> all(static_cast<size_t>(reader.RecordCount()));
    // Record positions start at 1: a file of three records gives 1, 2, 3. The copy therefore holds
    // every record in file order, whatever the list's filter or sort.
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i + 1);
    quizdata::RewriteRecords(current_file_, all, *chosen);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + *chosen + " n'a pas été écrit.");
    return;
  }
  // Reached only once the copy is written; after an error the previous file stays current.
  current_file_ = *chosen;
  frame_.SetCaptionFile(current_file_);
  frame_.Enable(Command::UndoDelete, false);
}

void ResultFileSet::OpenRecent(int k) {
  const std::vector<std::string>& paths = settings_.Recent(RecentKind::Bilan).Paths();
  if (k < 1 || k > static_cast<int>(paths.size())) return;
  // A copy, because paths refers to a list owned by the settings, and a change to that list during
  // the save or load must not alter the name.
  const std::string path = paths[static_cast<size_t>(k - 1)];
  if (!FileExists(path)) {
    dialogs_.Information("Le Fichier " + path + " n'a pu être trouvé !");
    return;
  }
  if (pane_.List().Modified()) SaveListChanges();
  current_file_ = path;
  OpenCurrent();
}

// False covers both a refusal by the user and a failed write. save_failed_ tells them apart: it is
// cleared before the question and set only by a write that fails.
bool ResultFileSet::SaveListChanges() {
  save_failed_ = false;
  const platform::Choice c =
      dialogs_.Question("Le fichier " + current_file_ + " a été modifié. Voulez-vous l'enregistrer ?", false);
  if (c != platform::Choice::Oui) return false;
  return WriteListTo(current_file_);
}

bool ResultFileSet::WriteListTo(const std::string& target) {
  ResultList& list = pane_.List();
  // Records a player appended since the list was read are kept after the list's.
  const std::vector<int32_t> order = list.RecordOrder();
  // Describes the file as it was read, by record count and hash, so that the rewrite can be
  // refused if those records have changed since.
  const quizdata::ReadPart read{list.LoadedRecords(), list.ReadHash()};
  const bool in_place = target == current_file_;
  bool appended = false;
  uint64_t written_hash = 0;
  try {
    const size_t written =
        quizdata::RewriteRecords(current_file_, order, target, in_place ? quizdata::kWriteBackScratchName : "",
                                 list.LoadedRecords(), &read, &written_hash);
    // More records written than listed means some were appended meanwhile. With 10 loaded, 2
    // deleted and 1 appended, 9 are written against 8 in the order.
    appended = written > order.size();
  } catch (const quizdata::WriteRefused& e) {
    save_failed_ = true;
    using Reason = quizdata::WriteRefused::Reason;
    // Only a file another name would split can take the list under another name;
    // the other refusals say what is in the way.
    if (e.Why() == Reason::ListOutdated) OfferReload(e.what());
    else if (in_place && e.Why() == Reason::SeveralLinks) return OfferSaveListAs(e.what());
    else dialogs_.Error(e.what());
    return false;
  } catch (const quizdata::IoError& e) {
    save_failed_ = true;
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + target + " n'a pas été " +
                   (in_place ? "modifié" : "écrit") + " ; la liste garde ses suppressions.");
    return false;
  }
  // The switch to the new name must come before the reload below, which reads current_file_.
  if (!in_place) {
    current_file_ = target;
    frame_.SetCaptionFile(current_file_);
  }
  // Appended records have no rows in the list, so it is read again. Otherwise the rows are only
  // renumbered to match the file, which spares a read.
  if (appended) {
    int row = pane_.CurrentRow();
    pane_.Load(row, current_file_);
  } else {
    list.MarkSaved();
    // The hash must follow the rewritten content, or the next save would compare the file with its
    // former records.
    list.SetReadHash(written_hash);
    frame_.View().RowsChanged();
    frame_.SetStatusText(2, "");
  }
  frame_.Enable(Command::UndoDelete, false);
  return true;
}

// Reached only from an in-place write. The nested WriteListTo has another target, so a refusal
// there shows an error instead of asking for a name again.
bool ResultFileSet::OfferSaveListAs(const std::string& why) {
  if (dialogs_.Question(why + "\nVoulez-vous enregistrer la liste sous un autre nom ?", false) != platform::Choice::Oui)
    return false;
  const auto chosen = dialogs_.SaveFile("Enregistrer le bilan sous", kBilanFilter, FolderOf(current_file_).string(), "");
  if (!chosen) return false;
  if (quizdata::SameFile(*chosen, current_file_)) {
    dialogs_.Information("Le fichier " + *chosen + " est le fichier en cours : la liste n'a pas été enregistrée.");
    return false;
  }
  if (!WriteListTo(*chosen)) return false;
  // The refused in-place write had set this flag and a successful write does not clear it. Left
  // set, it would make Close keep the window open.
  save_failed_ = false;
  return true;
}

// Whatever the answer, save_failed_ stays set, so a Close that led here returns false.
void ResultFileSet::OfferReload(const std::string& why) {
  std::string text = why + "\nRecharger la liste depuis le fichier ? ";
  // These pointers refer to rows inside the list, so the text must be complete before the reload
  // replaces them.
  const std::vector<const reports::ListRow*> lost = pane_.List().DeletedRows();
  if (lost.empty()) {
    text += "Aucune suppression ne sera perdue.";
  } else {
    text += "Ces suppressions seront alors perdues :";
    // Keeps the dialog to a readable size: 23 lost rows give 20 lines and then "… et 3 autre(s)".
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < lost.size() && i < kShown; ++i) {
      const auto& cells = lost[i]->Cells;
      using reports::ListColumn;
      text += "\n" + quizdata::Cp1252ToUtf8(reports::Cell(cells, ListColumn::Name)) + " – " +
              quizdata::Cp1252ToUtf8(reports::Cell(cells, ListColumn::Date)) + " – " +
              quizdata::Cp1252ToUtf8(reports::Cell(cells, ListColumn::Title));
    }
    if (lost.size() > kShown) text += "\n… et " + std::to_string(lost.size() - kShown) + " autre(s).";
  }
  if (dialogs_.Question(text, false) != platform::Choice::Oui) return;
  int row = pane_.CurrentRow();
  pane_.Load(row, current_file_);
  frame_.Enable(Command::UndoDelete, false);
  frame_.SetStatusText(2, "");
}

bool ResultFileSet::Close() {
  if (pane_.List().Modified()) {
    // The result is ignored because false may just mean the user declined, in which case closing
    // goes on without the deletions.
    SaveListChanges();
    // The file is whole; the deletions wait in the list for another try.
    if (save_failed_) return false;
  }
  // Only what no live writer holds: another browser may be saving in this folder.
  if (!current_file_.empty()) quizdata::RemoveStaleScratchFiles(current_file_);
  // If no merge took place, this looks for a total file in the program folder.
  if (!keep_total_) RemoveIfExists(TotalFileIn(FolderOf(last_total_file_)));
  return true;
}

void ResultFileSet::ApplyFileManagement(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                                        bool keep_checked) {
  KeepFileManagement(std::move(start_files), std::move(delete_files), keep_checked);
  Open(start_files_);
  keep_total_ = keep_checked;
}

// The box state is stored apart from keep_total_, so keeping the edits does not change what Close
// does with the total file.
void ResultFileSet::KeepFileManagement(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                                       bool keep_checked) {
  start_files_ = std::move(start_files);
  delete_files_ = std::move(delete_files);
  keep_box_checked_ = keep_checked;
}

void ResultFileSet::DeleteFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) RemoveIfExists(f);
}

void ResultFileSet::SetStartFiles(std::vector<std::string> paths) {
  start_files_ = std::move(paths);
  // The start files are remembered even when the named file is opened in their place.
  if (open_at_start_) OpenNamedAtStart();
  else Open(start_files_);
}

void ResultFileSet::OpenNamedAtStart() {
  if (!open_at_start_) return;
  // Emptying the option makes the named file open once only; later calls return at the test above.
  const std::string file = *std::exchange(open_at_start_, std::nullopt);
  Open({file});
}

void ResultFileSet::Export(int selection_top, int selection_bottom) {
  const ResultList& list = pane_.List();
  if (list.RowCount() == 0) return;
  // Rows 3 to 3 count as no selection and export the whole list. Rows 3 to 9 of a list of 5 are
  // cut to 3 to 5.
  const bool selection = selection_top >= 1 && selection_bottom > selection_top;
  const int top = selection ? selection_top : 1;
  const int bottom = selection ? std::min(selection_bottom, list.RowCount()) : list.RowCount();
  std::vector<int32_t> positions;
  // Goes through the shown rows in list order, so the export follows the sort and leaves out
  // filtered and deleted rows, even if the deletions are not saved yet.
  for (int row = top; row <= bottom; ++row) positions.push_back(list.RowToRecord(row));
  const std::string stem = std::filesystem::path(current_file_).stem().string();
  const auto chosen = dialogs_.SaveFile("Exporter vers un tableur", reports::kSpreadsheetFilter,
                                        FolderOf(current_file_).string(),
                                        (stem.empty() ? std::string("resultats") : stem) + ".ods");
  if (!chosen) return;
  // The format comes from the extension the user typed, so an unknown one is refused before
  // anything is written.
  const std::optional<reports::SheetFormat> format = reports::SheetFormatOfName(*chosen);
  if (!format) {
    dialogs_.Error("Le fichier " + *chosen +
                   " n'a pas été écrit : son nom doit finir par .ods (classeur OpenDocument) ou .csv.");
    return;
  }
  try {
    reports::ExportSpreadsheet(current_file_, positions, *format, *chosen, list.Texts());
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + *chosen + " n'a pas été écrit.");
    return;
  }
  frame_.SetStatusText(3, std::to_string(positions.size()) + " résultat" + (positions.size() > 1 ? "s" : "") +
                              " exporté" + (positions.size() > 1 ? "s" : "") + " dans " +
                              std::filesystem::path(*chosen).filename().string());
}

}  // namespace results
