#include "model/browser.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/ovrix_ini.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"

namespace results {
namespace {

constexpr const char* kTotalName = "bilan~total.qcm";
constexpr const char* kBilanFilter = "bilan|*.qcm|tous les fichiers|*.*";

bool IsValidUtf8(std::string_view s) { return quizdata::Utf8ToCp1252(s).InvalidUtf8 == false; }

// Paths live in the settings file in Windows-1252 when they can; a name
// outside it keeps its UTF-8 bytes rather than losing characters.
std::string PathToIni(const std::string& utf8) {
  const quizdata::Cp1252Conversion c = quizdata::Utf8ToCp1252(utf8);
  return c.Ok() ? c.Bytes : utf8;
}

std::string PathFromIni(const std::string& bytes) {
  bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (ascii || IsValidUtf8(bytes)) return bytes;
  return quizdata::Cp1252ToUtf8(bytes);
}

}  // namespace

bool Browser::Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

void RecentFiles::Add(const std::string& path) {
  auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it != paths_.end()) paths_.erase(it);
  else if (paths_.size() == 5) paths_.pop_back();
  paths_.insert(paths_.begin(), path);
}

std::string RecentFiles::TakeOldest() {
  if (paths_.empty()) return {};
  std::string p = std::move(paths_.back());
  paths_.pop_back();
  return p;
}

Browser::Browser(BrowserView& view, platform::Dialogs& dialogs, std::filesystem::path program_folder,
                 reports::DateTimeTexts texts)
    : view_(view),
      dialogs_(dialogs),
      program_folder_(std::move(program_folder)),
      settings_file_(program_folder_ / "Ovrix.ini"),
      default_file_(program_folder_ / quizdata::kDefaultResultFileName),
      list_(std::move(texts)) {}

void Browser::FormCreate() {
  for (int i = 0; i < 4; ++i) {
    if (i == 1) NameView(ViewMode::List);
    else SetStatusText(i, "");
  }
  SetViewMode(ViewMode::List);
  criterion_column_ = 0;
}

void Browser::Enable(Command command, bool on) {
  const CommandSet before = enabled_;
  enabled_.Set(command, on && kWorkingCommands.Has(command));
  if (enabled_ != before) view_.SetEnabledCommands(enabled_);
}

void Browser::SetStatusText(int panel, const std::string& text) {
  if (panel == 3) zoom_hint_shown_ = false;
  status_[static_cast<size_t>(panel)] = text;
  view_.SetStatus(panel, text);
}

void Browser::NameView(ViewMode mode) {
  named_view_ = mode;
  SetStatusText(1, ViewModeName(mode));
}

void Browser::ShowZoomHint() {
  SetStatusText(3, "bouton gauche : aggrandir | bouton droit : diminuer");
  zoom_hint_shown_ = true;
}

void Browser::SetCaptionFile(std::optional<std::string> file) {
  caption_file_ = std::move(file);
  caption_ = caption_file_ ? std::string(kCaptionStart) + " " + *caption_file_ : std::string(kCaptionStart);
  view_.SetCaption(caption_);
}

void Browser::SetPrintSeveral(bool several) {
  print_quietly_ = several;
  Enable(Command::PrintSeveral, several);
}

void Browser::SetUndoOffered(bool offered) {
  undo_offered_ = offered;
  Enable(Command::UndoDelete, offered);
}

void Browser::SetViewMode(ViewMode mode) {
  const ViewModeSwitch s = SwitchFor(mode);
  if (s.Shows) {
    view_mode_ = mode;
    view_.ShowPanel(*s.Shows);
  }
  enabled_ = s.Enabled & kWorkingCommands;
  // No view offers these two: a view change withdraws them.
  print_quietly_ = false;
  undo_offered_ = false;
  // Results and prints need a row to show: a list without one does not offer them.
  if (list_.RowCount() == 0) {
    enabled_.Set(Command::QuestionnaireView, false);
    enabled_.Set(Command::Export, false);
    enabled_.Set(Command::ResultsView, false);
    enabled_.Set(Command::PreviewView, false);
    enabled_.Set(Command::Print, false);
  }
  view_.SetEnabledCommands(enabled_);
}

void Browser::BoListeClick(int selection_top, int selection_bottom) {
  if (EditorTextModified() && !EditorTextClosed()) return;  // the editor stays, with its text
  SetEditorState(EditorState::Unchanged);
  view_.ShowTutorial(false);
  SetViewMode(ViewMode::List);
  if (selection_bottom > selection_top) SetPrintSeveral(true);
  SetCaptionFile(current_file_);
  current_row_ = selection_top;
  NameView(ViewMode::List);
  SetStatusText(3, "");
}

void Browser::LoadList(int& selected_row, const std::filesystem::path& file) {
  SetStatusText(2, "");
  if (!Exists(file)) {
    list_.Load(file);  // empties the list
    view_.RowsChanged();
    dialogs_.Information("Le Fichier " + current_file_ + " n'a pu \u00eatre trouv\u00e9 !");
    SetViewMode(ViewMode::EmptyList);
  } else {
    AddRecentFile(file.string(), RecentKind::Bilan);
    SetCaptionFile(file.string());
    const reports::LoadOutcome outcome = list_.Load(file);
    view_.RowsChanged();
    if (outcome.ReadFailed) dialogs_.Information(quizdata::CannotReadMessage(current_file_));
  }
  const int n = list_.RowCount();
  if (selected_row > n) selected_row = n;
  if (selected_row < 0) selected_row = 0;
  current_row_ = selected_row;
  view_.SelectRow(selected_row);
  view_.ScrollToLast();
  SetViewMode(n == 0 ? ViewMode::EmptyList : ViewMode::List);
  SortBy(sort_key_);
}

void Browser::StringGrid1SelectCell(int column, int row) {
  current_row_ = row;
  criterion_column_ = column;
}

void Browser::SelectionSpan(int top, int bottom) {
  const bool several = bottom > top;
  delete_caption_ = several ? "&Supprimer la s\u00e9lection" : "&Supprimer la ligne";
  view_.SetDeleteCaption(delete_caption_);
  SetPrintSeveral(several);
}

void Browser::SortBy(const quizdata::Cp1252String& key) {
  if (!key.empty()) {
    // The check mark follows the key even while the list is empty, so the
    // key chosen is the one the settings file keeps.
    const std::optional<int> index = reports::SortKeyIndex(key);
    checked_sort_key_ = index.value_or(-1);
    view_.SortChecksChanged();
    if (list_.RowCount() > 0) {
      const int column = index ? reports::SortKeys()[static_cast<size_t>(*index)].Column : 0;
      const uint64_t before = list_.Revision();
      if (!list_.Sort(column))
        dialogs_.Error("Une cellule de la colonne \u00ab " +
                       quizdata::Cp1252ToUtf8(reports::HeaderTexts()[static_cast<size_t>(column)]) +
                       " \u00bb ne se relit pas ; la liste n'est pas tri\u00e9e.");
      if (list_.Revision() != before) view_.RowsChanged();
    }
  }
  if (current_row_ == 0 && list_.RowCount() > 0) {
    current_row_ = list_.RowCount();
    view_.SelectRow(current_row_);
  }
}

void Browser::SortClick(int key_index) {
  sort_key_ = reports::SortKeys()[static_cast<size_t>(key_index)].Name;
  SortBy(sort_key_);
}

void Browser::edSupprimerClick(int top, int bottom) {
  if (list_.RowCount() == 0) return;
  SetUndoOffered(true);
  SetStatusText(2, kListModified);
  list_.DeleteRows(top, bottom);
  view_.RowsChanged();
  current_row_ = std::min(std::min(top, bottom), list_.RowCount());
  view_.SelectRow(current_row_);
}

quizdata::Cp1252String Browser::CriterionField() const {
  return reports::HeaderTexts()[static_cast<size_t>(criterion_column_)];
}

quizdata::Cp1252String Browser::CriterionText() const {
  if (current_row_ < 0 || current_row_ > list_.RowCount()) return {};
  return list_.Cell(current_row_, criterion_column_);
}

void Browser::ToutClick(const quizdata::Cp1252String& searched, bool one_by_one) {
  SetUndoOffered(true);
  SetStatusText(2, kListModified);
  std::function<bool(int)> ask;
  if (one_by_one) {
    ask = [this](int row) {
      view_.RowsChanged();
      current_row_ = row;
      view_.SelectRow(row);
      return dialogs_.Question("Supprimer cette ligne ?", false) == platform::Choice::Oui;
    };
  }
  list_.DeleteMatching(criterion_column_, searched, ask);
  view_.RowsChanged();
  current_row_ = std::min(current_row_, list_.RowCount());
  view_.SelectRow(current_row_);
}

void Browser::edAnnulerClick() {
  if (!undo_offered_ || !list_.CanUndo()) return;
  SetUndoOffered(false);
  list_.Undo();
  view_.RowsChanged();
  SortBy(sort_key_);
}

std::filesystem::path Browser::FolderOf(const std::string& file) const {
  if (file.empty()) return program_folder_;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  return parent.empty() ? program_folder_ : parent;
}

std::filesystem::path Browser::TotalFileIn(const std::filesystem::path& folder) const { return folder / kTotalName; }

void Browser::RemoveIfExists(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

void Browser::AppendFile(const std::string& source, const std::string& target) {
  const quizdata::AppendFileOutcome o = quizdata::AppendResultFile(source, target);
  if (o.Status == quizdata::AppendFileStatus::SameFile) dialogs_.Information("Vous ne pouvez pas ajouter le m\u00eame fichier.");
  else if (o.Status == quizdata::AppendFileStatus::Failed) dialogs_.Information(quizdata::CannotReadMessage(o.FailedFile));
}

void Browser::OpenCurrent() {
  int row = kOpenRow;
  LoadList(row, current_file_);
  current_row_ = list_.RowCount();
}

// The previous merged file goes before a new merge, unless it is itself one
// of the files to merge: its records would be lost.
void Browser::RemoveOldTotalUnlessMerged(const std::vector<std::string>& paths) {
  const std::filesystem::path old_total = TotalFileIn(FolderOf(last_total_file_));
  for (const std::string& p : paths)
    if (quizdata::SameFile(p, old_total)) return;
  RemoveIfExists(old_total);
}

void Browser::OpenFileSet(const std::vector<std::string>& paths) {
  const std::filesystem::path total = TotalFileIn(FolderOf(default_file_.string()));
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
  SetCaptionFile(current_file_);
}

void Browser::biOuvrirClick() {
  if (list_.Modified()) SaveListChanges();
  const auto chosen = dialogs_.OpenFiles("Ouverture d'un autre bilan", kBilanFilter, FolderOf(current_file_).string());
  if (!chosen || chosen->empty()) return;
  if (chosen->size() == 1) {
    current_file_ = chosen->front();
  } else {
    const platform::Choice c = dialogs_.Question(
        "Vous avez s\u00e9lectionn\u00e9s plusieurs fichiers. Ces fichiers vont \u00eatre ajout\u00e9s et copi\u00e9s dans "
        "un fichier temporaire : bilan~total.qcm. Voulez-vous conserver ce fichier apr\u00e8s la fin de la session ?",
        true);
    if (c == platform::Choice::Annuler) return;
    if (c == platform::Choice::Oui) {
      keep_total_ = true;
    } else {
      keep_total_ = false;
      RemoveOldTotalUnlessMerged(*chosen);
    }
    const std::filesystem::path total = TotalFileIn(FolderOf(chosen->front()));
    current_file_ = last_total_file_ = total.string();
    for (const std::string& f : *chosen) AppendFile(f, current_file_);
  }
  OpenCurrent();
}

void Browser::biAjouterClick() {
  const auto chosen = dialogs_.OpenFile("Ajouter un fichier bilan", kBilanFilter, FolderOf(current_file_).string());
  if (!chosen) return;
  if (current_file_.empty()) {
    // Nothing open yet: there is no file to add to, so the chosen one is opened.
    current_file_ = *chosen;
    OpenCurrent();
    return;
  }
  if (list_.Modified()) SaveListChanges();
  AppendFile(*chosen, current_file_);
  LoadList(current_row_, current_file_);
  current_row_ = list_.RowCount();
}

void Browser::biEnregistrersousClick() {
  const auto chosen = dialogs_.SaveFile("Enregistrer le bilan sous", kBilanFilter, FolderOf(current_file_).string(), "");
  if (!chosen) return;
  if (quizdata::SameFile(*chosen, current_file_)) {
    dialogs_.Information(
        "Vous n'avez pas besoin d'enregistrer ce fichier. L'enregistrement est automatique. A moins que vous n'ayez "
        "fait une erreur de saisie dans la bo\u00eete d'enregistrement");
    return;
  }
  if (list_.Modified()) SaveListChanges();
  try {
    quizdata::ResultFileReader reader(current_file_);
    std::vector<int32_t> all(static_cast<size_t>(reader.RecordCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i + 1);
    quizdata::RewriteRecords(current_file_, all, *chosen);
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + *chosen + " n'a pas \u00e9t\u00e9 \u00e9crit.");
    return;
  }
  current_file_ = *chosen;
  SetCaptionFile(current_file_);
  Enable(Command::UndoDelete, false);
}

void Browser::biMemClick(int k) {
  const std::vector<std::string>& paths = recent_bilan_.Paths();
  if (k < 1 || k > static_cast<int>(paths.size())) return;
  const std::string path = paths[static_cast<size_t>(k - 1)];
  if (!Exists(path)) {
    dialogs_.Information("Le Fichier " + path + " n'a pu \u00eatre trouv\u00e9 !");
    return;
  }
  if (list_.Modified()) SaveListChanges();
  current_file_ = path;
  OpenCurrent();
}

bool Browser::SaveListChanges() {
  save_failed_ = false;
  const platform::Choice c = dialogs_.Question(
      "Le fichier " + current_file_ + " a \u00e9t\u00e9 modifi\u00e9. Voulez-vous l'enregistrer ?", false);
  if (c != platform::Choice::Oui) return false;
  return WriteListTo(current_file_);
}

bool Browser::WriteListTo(const std::string& target) {
  // Records a player appended since the list was read are kept after the list's.
  const std::vector<int32_t> order = list_.RecordOrder();
  const quizdata::ReadPart read{list_.LoadedRecords(), list_.ReadHash()};
  const bool in_place = target == current_file_;
  bool appended = false;
  uint64_t written_hash = 0;
  try {
    const size_t written =
        quizdata::RewriteRecords(current_file_, order, target, in_place ? quizdata::kWriteBackScratchName : "",
                                 list_.LoadedRecords(), &read, &written_hash);
    appended = written > order.size();
  } catch (const quizdata::WriteRefused& e) {
    save_failed_ = true;
    if (e.Why() == quizdata::WriteRefused::Reason::ListOutdated) OfferReload(e.what());
    else if (in_place) return OfferSaveListAs(e.what());
    else dialogs_.Error(e.what());
    return false;
  } catch (const quizdata::IoError& e) {
    save_failed_ = true;
    dialogs_.Error(std::string(e.what()) + "\nLe fichier " + target + " n'a pas \u00e9t\u00e9 " +
                   (in_place ? "modifi\u00e9" : "\u00e9crit") + " ; la liste garde ses suppressions.");
    return false;
  }
  if (!in_place) {
    current_file_ = target;
    SetCaptionFile(current_file_);
  }
  if (appended) {
    int row = current_row_;
    LoadList(row, current_file_);
  } else {
    list_.MarkSaved();
    list_.SetReadHash(written_hash);
    view_.RowsChanged();
    SetStatusText(2, "");
  }
  Enable(Command::UndoDelete, false);
  return true;
}

bool Browser::OfferSaveListAs(const std::string& why) {
  if (dialogs_.Question(why + "\nVoulez-vous enregistrer la liste sous un autre nom ?", false) != platform::Choice::Oui)
    return false;
  const auto chosen = dialogs_.SaveFile("Enregistrer le bilan sous", kBilanFilter, FolderOf(current_file_).string(), "");
  if (!chosen) return false;
  if (quizdata::SameFile(*chosen, current_file_)) {
    dialogs_.Information("Le fichier " + *chosen + " est le fichier en cours : la liste n'a pas \u00e9t\u00e9 enregistr\u00e9e.");
    return false;
  }
  if (!WriteListTo(*chosen)) return false;
  save_failed_ = false;
  return true;
}

void Browser::OfferReload(const std::string& why) {
  std::string text = why + "\nRecharger la liste depuis le fichier ? ";
  const std::vector<const reports::ListRow*> lost = list_.DeletedRows();
  if (lost.empty()) {
    text += "Aucune suppression ne sera perdue.";
  } else {
    text += "Ces suppressions seront alors perdues :";
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < lost.size() && i < kShown; ++i) {
      const auto& cells = lost[i]->Cells;
      text += "\n" + quizdata::Cp1252ToUtf8(cells[4]) + " \u2013 " + quizdata::Cp1252ToUtf8(cells[0]) + " \u2013 " +
              quizdata::Cp1252ToUtf8(cells[2]);
    }
    if (lost.size() > kShown) text += "\n\u2026 et " + std::to_string(lost.size() - kShown) + " autre(s).";
  }
  if (dialogs_.Question(text, false) != platform::Choice::Oui) return;
  int row = current_row_;
  LoadList(row, current_file_);
  Enable(Command::UndoDelete, false);
  SetStatusText(2, "");
}

bool Browser::FormClose() {
  if (list_.Modified()) {
    SaveListChanges();
    // The file is whole; the deletions wait in the list for another try.
    if (save_failed_) return false;
  }
  // Only what no live writer holds: another browser may be saving in this folder.
  if (!current_file_.empty()) quizdata::RemoveStaleScratchFiles(current_file_);
  if (!keep_total_) RemoveIfExists(TotalFileIn(FolderOf(last_total_file_)));
  WriteSettings();
  return true;
}

void Browser::FileManagementOk(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                               bool keep_checked) {
  start_files_ = std::move(start_files);
  delete_files_ = std::move(delete_files);
  keep_box_checked_ = keep_checked;
  OpenFileSet(start_files_);
  keep_total_ = keep_checked;
}

void Browser::FileManagementCancel(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                                   bool keep_checked) {
  start_files_ = std::move(start_files);
  delete_files_ = std::move(delete_files);
  keep_box_checked_ = keep_checked;
}

void Browser::DeleteFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) RemoveIfExists(f);
}

void Browser::ReadSettings(const std::filesystem::path& file) {
  sort_key_ = "Date et heure";
  if (!Exists(file)) return;
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      dialogs_.Error(quizdata::FrenchIoMessage(errno) + " : " + file.string() +
                     "\nLes r\u00e9glages par d\u00e9faut sont utilis\u00e9s.");
      return;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Each line acts as it is read: the start files open sorted by the key
  // read before them, and a recent list read after them comes on top.
  using Kind = quizdata::OvrixIniStep::Kind;
  for (const quizdata::OvrixIniStep& step : quizdata::ParseOvrixIni(bytes)) {
    switch (step.What) {
      case Kind::SortKey: sort_key_ = step.Value; break;
      case Kind::KeepTotal: keep_total_ = keep_box_checked_ = step.Flag; break;
      case Kind::StartFiles:
        start_files_.clear();
        for (const std::string& p : step.Paths) start_files_.push_back(PathFromIni(p));
        OpenFileSet(start_files_);
        break;
      case Kind::DeleteFiles:
        delete_files_.clear();
        for (const std::string& p : step.Paths) delete_files_.push_back(PathFromIni(p));
        break;
      case Kind::RecentQuestionnaires:
      case Kind::RecentResultFiles:
        for (const std::string& p : step.Paths)
          if (Exists(PathFromIni(p)))
            AddRecentFile(PathFromIni(p), step.What == Kind::RecentQuestionnaires ? RecentKind::Qcm : RecentKind::Bilan);
        break;
    }
  }
}

bool Browser::WriteSettings() {
  quizdata::OvrixIni ini;
  ini.SortKey = checked_sort_key_ >= 0 ? reports::SortKeys()[static_cast<size_t>(checked_sort_key_)].Name : "";
  ini.KeepTotal = keep_box_checked_;
  for (const std::string& p : start_files_) ini.StartFiles.push_back(PathToIni(p));
  for (const std::string& p : delete_files_) ini.DeleteFiles.push_back(PathToIni(p));
  for (std::string p = TakeOldestRecentFile(RecentKind::Qcm); !p.empty(); p = TakeOldestRecentFile(RecentKind::Qcm))
    ini.RecentQuestionnaires.push_back(PathToIni(p));
  for (std::string p = TakeOldestRecentFile(RecentKind::Bilan); !p.empty();
       p = TakeOldestRecentFile(RecentKind::Bilan))
    ini.RecentResultFiles.push_back(PathToIni(p));
  try {
    quizdata::WriteFileAtomically(settings_file_, quizdata::FormatOvrixIni(ini));
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLes r\u00e9glages n'ont pas pu \u00eatre enregistr\u00e9s.");
    return false;
  }
  return true;
}

void Browser::AddRecentFile(const std::string& path, RecentKind kind) {
  (kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_).Add(path);
  view_.RecentFilesChanged();
}

std::string Browser::TakeOldestRecentFile(RecentKind kind) {
  std::string p = (kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_).TakeOldest();
  view_.RecentFilesChanged();
  return p;
}

}  // namespace results
