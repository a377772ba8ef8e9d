/*
 * Follows one pupil's results through the rows of the result list and sets them beside the class
 * averages, as texts, table cells, a print or a PDF. Choosing a pupil, or refreshing, runs
 * Compute, which feeds each row to a builder and stores what comes out in progress_. The texts and
 * prints about that progress read the stored result, so they are as recent as the last Compute.
 * The questionnaire paths that Compute needs come from the result file and are cached until the
 * file, its hash or its record count changes.
 */
#include "model/progress_view.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "model/result_file_set.h"
#include "model/result_list.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"

namespace results {
namespace {

// The distinct texts of a column among the rows shown, trimmed, in order, UTF-8.
std::vector<std::string> DistinctCells(const ResultList& list, reports::ListColumn column) {
  // The set both sorts and removes duplicates. Cells are trimmed before they go in, so "4A" and
  // "4A " give one entry, and cells left empty are dropped on the way out.
  std::set<quizdata::Cp1252String> texts;
  for (int row = 1; row <= list.RowCount(); ++row) texts.insert(quizdata::Trim(list.Cell(row, column)));
  std::vector<std::string> out;
  for (const auto& t : texts)
    if (!t.empty()) out.push_back(quizdata::Cp1252ToUtf8(t));
  return out;
}

// A file name made of the pupil's name: no folder separator, no control character.
std::string ProgressFileStem(const std::string& utf8) {
  // The cast matters where char is signed: the bytes of an accented UTF-8 letter would be
  // negative, pass for control characters and turn into dashes. "A/B" gives "A-B".
  std::string out;
  for (const char c : utf8) out += (c == '/' || (static_cast<unsigned char>(c) < 0x20)) ? '-' : c;
  return out;
}

std::string PercentWords(const std::string& percent) { return percent + " %"; }

}  // namespace

ProgressView::ProgressView(const ResultList& list, const ResultFileSet& files, platform::Dialogs& dialogs)
    : list_(list), files_(files), dialogs_(dialogs) {}

bool ProgressView::ChooseRow(int row) {
  if (row < 1 || row > list_.RowCount()) return false;
  pupil_ = reports::PupilOfRow(list_.Row(row));
  Compute();
  return true;
}

bool ProgressView::ChooseTyped(const std::string& name, const std::string& group) {
  // Kept in a local until the name is known not to be empty, so that a refused entry leaves the
  // current pupil and progress alone.
  reports::Pupil typed = reports::TypedPupil(name, group);
  if (typed.Name.empty()) return false;
  pupil_ = std::move(typed);
  Compute();
  return true;
}

// Compute dereferences pupil_, hence the test.
void ProgressView::Refresh() {
  if (pupil_) Compute();
}

const std::vector<quizdata::Cp1252String>& ProgressView::Paths() {
  const std::string& file = files_.CurrentResultFile();
  const int32_t records = list_.LoadedRecords();
  if (paths_.File == file && paths_.Hash == list_.ReadHash() && paths_.Records == records) return paths_.ByPosition;
  // The key is stored with an empty list before the file is read. If the read fails, the next call
  // still finds a matching key and returns the empty list, without a second read or a second
  // message.
  paths_ = {file, list_.ReadHash(), records, {}};
  // Positions start at 1, so slot 0 stays empty: 3 records need 4 slots, filled at 1, 2 and 3. The
  // list moves into the cache only after a complete read, so a failure halfway leaves no partial
  // paths.
  std::vector<quizdata::Cp1252String> read(static_cast<size_t>(records) + 1);
  std::vector<int32_t> positions(static_cast<size_t>(records));
  std::iota(positions.begin(), positions.end(), 1);
  try {
    quizdata::ReadRecordsAt(file, positions, [&read](int32_t position, const quizdata::ResultRecord& record) {
      read[static_cast<size_t>(position)] = record.QuestionnairePath();
    });
    paths_.ByPosition = std::move(read);
  } catch (const quizdata::IoError& e) {
    // Told once for this file as listed; its rows are then averaged by their title alone.
    dialogs_.Error(std::string(e.what()) +
                   "\nLes moyennes de la classe sont calculées par titre de questionnaire seulement.");
  }
  return paths_.ByPosition;
}

void ProgressView::Compute() {
  // With no rows there is nothing to look up, so the file is not opened.
  const std::vector<quizdata::Cp1252String>& paths = list_.RowCount() > 0 ? Paths() : paths_.ByPosition;
  reports::ProgressBuilder builder(*pupil_);
  // The pupil's rows are those shown; the class is every row, hidden by a
  // filter or not: a filter on the pupil's name would leave them alone in it.
  list_.ForEachRow([&](const reports::ListRow& r, bool shown) {
    // After a failed read the list is empty, so this bound fails for each row and the builder gets
    // an empty path.
    const auto position = static_cast<size_t>(r.Record);
    builder.Add(r, position < paths.size() ? quizdata::Cp1252View(paths[position]) : quizdata::Cp1252View(), shown);
  });
  progress_ = builder.Result();
}

std::string ProgressView::Caption() const {
  return pupil_ ? "Progression de " + reports::PupilText(*pupil_) : std::string("Progression d'un élève");
}

std::string ProgressView::Summary() const {
  return pupil_ ? reports::ProgressSummary(progress_) : std::string("Aucun élève choisi.");
}

std::vector<reports::ProgressCells> ProgressView::Cells() const {
  std::vector<reports::ProgressCells> cells;
  for (const reports::ProgressRow& row : progress_.Rows) cells.push_back(reports::ProgressRowCells(row, separator_));
  return cells;
}

std::string ProgressView::PointName(size_t i) const {
  if (i >= progress_.Rows.size()) return {};
  const reports::ProgressCells cells = reports::ProgressRowCells(progress_.Rows[i], separator_);
  // The indexes rely on the cell order of ProgressRowCells: 5 is the pupil's percentage, 6 the
  // class average, and 4, used in the description, the mark out of 20. A change of columns there
  // must be followed here.
  return cells[0] + ", " + cells[1] + " : " + PercentWords(cells[5]) + ", moyenne de la classe " +
         PercentWords(cells[6]);
}

std::string ProgressView::PointDescription(size_t i) const {
  if (i >= progress_.Rows.size()) return {};
  const reports::ProgressRow& row = progress_.Rows[i];
  const reports::ProgressCells cells = reports::ProgressRowCells(row, separator_);
  // i counts from 0 but is spoken from 1: point 0 of 12 is "Résultat 1 sur 12".
  return "Résultat " + std::to_string(i + 1) + " sur " + std::to_string(progress_.Rows.size()) + " : note " +
         cells[4] + " /20, " + PercentWords(cells[5]) + " ; moyenne de la classe " + PercentWords(cells[6]) +
         " sur " + std::to_string(row.ClassResults) + (row.ClassResults > 1 ? " résultats" : " résultat") + ".";
}

std::string ProgressView::ChartDescription() const {
  if (!pupil_ || progress_.Rows.empty()) return Summary();
  return "Pourcentage de bonnes réponses de " + quizdata::Cp1252ToUtf8(pupil_->Name) +
         " à chaque questionnaire, dans l'ordre des dates, et moyenne de la classe au même questionnaire. " +
         Summary() + ".";
}

std::string ProgressView::PupilName() const { return pupil_ ? quizdata::Cp1252ToUtf8(pupil_->Name) : std::string(); }

// No pupil and a pupil without a group both give an empty text.
std::string ProgressView::PupilGroup() const {
  return pupil_ && pupil_->Group ? quizdata::Cp1252ToUtf8(*pupil_->Group) : std::string();
}

std::vector<std::string> ProgressView::ListedNames() const { return DistinctCells(list_, reports::ListColumn::Name); }

std::vector<std::string> ProgressView::ListedGroups() const { return DistinctCells(list_, reports::ListColumn::Group); }

reports::ProgressPrint ProgressView::PrintOf() const {
  const std::string file = std::filesystem::path(files_.CurrentResultFile()).filename().string();
  return reports::ProgressPrintOf(progress_, "Fichier bilan : " + file + " ; " + Summary(), separator_);
}

std::string ProgressView::DocumentTitle() const {
  return "Progression " + ProgressFileStem(PupilName());
}

void ProgressView::Print(platform::Printer* printer) {
  if (!printer || progress_.Rows.empty()) return;
  // A printer that cannot start (or a PDF file not chosen) has said why.
  reports::PrintProgress(*printer, PrintOf(), DocumentTitle());
}

void ProgressView::SavePdf(platform::Printer* printer) {
  if (!printer || progress_.Rows.empty()) return;
  // The dialog proposes the result file's own folder and a name already cleared of separators,
  // such as "Progression A-B.pdf". Cancelling it prints nothing.
  const std::optional<std::string> pdf =
      dialogs_.SaveFile("Enregistrer la progression en PDF", "Documents PDF|*.pdf",
                        files_.FolderOf(files_.CurrentResultFile()).string(), DocumentTitle() + ".pdf");
  if (!pdf) return;
  reports::PrintProgress(*printer, PrintOf(), DocumentTitle(), *pdf);
}

}  // namespace results
