/*
 * Collects one pupil's results with the class average for each questionnaire, and words them in
 * French for display. ProgressBuilder::Add takes the rows one at a time, adding their percentages
 * to sums per questionnaire and keeping the rows that match the pupil. Result looks each kept row
 * up in those sums and sorts by date, an order the summary text depends on. Matching is done on
 * CP1252 bytes; display texts are UTF-8.
 */
#include "reports/pupil_progress.h"

#include <algorithm>
#include <utility>

#include "quizdata/nearest_cp1252.h"
#include "quizdata/record.h"
#include "reports/date_texts.h"
#include "reports/group_stats.h"

namespace reports {
namespace {

using quizdata::Cp1252String;

// Typed UTF-8 as a record would hold it.
Cp1252String ProgressAsStored(std::string_view typed) {
  return quizdata::Trim(quizdata::Utf8ToCp1252(quizdata::RecordableName(typed)).Bytes);
}

bool ProgressDateRead(const ListRow& row) { return (row.KeysRead & 1) != 0; }
bool ProgressPercentRead(const ListRow& row) { return (row.KeysRead & 4) != 0; }

}  // namespace

// A group that is blank once trimmed is unset, which matches rows of any group. PupilOfRow
// differs: its empty group stays set and matches only rows without a group.
Pupil TypedPupil(std::string_view name, std::string_view group) {
  Pupil p{ProgressAsStored(name), ProgressAsStored(group)};
  if (p.Group->empty()) p.Group.reset();
  return p;
}

Pupil PupilOfRow(const ListRow& row) {
  return {quizdata::Trim(Cell(row.Cells, ListColumn::Name)), quizdata::Trim(Cell(row.Cells, ListColumn::Group))};
}

// A stored text that fills its capacity may have been cut, so it also matches a longer sought text
// that begins with it. With a capacity of 10, "Jean-Chris" matches "Jean-Christophe", but "Jean"
// does not. Fullness is judged before trimming, since a cut just after a space leaves a trailing
// blank.
bool StoredTextMatches(quizdata::Cp1252View stored, quizdata::Cp1252View sought, size_t capacity) {
  const std::string_view s = quizdata::TrimView(stored), q = quizdata::TrimView(sought);
  if (s == q) return true;
  return stored.size() >= capacity && !s.empty() && q.size() > s.size() && q.starts_with(s);
}

bool IsPupilsRow(const ListRow& row, const Pupil& pupil) {
  if (!StoredTextMatches(Cell(row.Cells, ListColumn::Name), pupil.Name, quizdata::capacity::StudentName)) return false;
  return !pupil.Group || StoredTextMatches(Cell(row.Cells, ListColumn::Group), *pupil.Group, quizdata::capacity::Group);
}

bool ProgressBuilder::Add(const ListRow& row, quizdata::Cp1252View questionnaire_path, bool shown) {
  // Counts rows that are not kept too, so source is the row's position among all those added.
  const size_t source = added_++;
  // Every questionnaire is summed as it comes: which ones the pupil took is known only at the end.
  if (ProgressPercentRead(row)) {
    Sum& sum = sums_[{Cell(row.Cells, ListColumn::Title), Cp1252String(questionnaire_path)}];
    sum.Percent += row.PercentKey;
    ++sum.Count;
  }
  // Tested after the sum, so a row that is not shown still weighs in the class average.
  if (!shown || !IsPupilsRow(row, progress_.Of)) return false;
  progress_.Rows.push_back({source, row, Cp1252String(questionnaire_path), 0, 0});
  return true;
}

PupilProgress ProgressBuilder::Result() const {
  PupilProgress progress = progress_;
  for (ProgressRow& row : progress.Rows) {
    const auto it = sums_.find({Cell(row.Row.Cells, ListColumn::Title), row.QuestionnairePath});
    if (it == sums_.end()) continue;
    row.ClassResults = it->second.Count;
    // Count is at least 1, as Add creates an entry only to count a result in it. Percentages 40,
    // 60 and 75 give 175 / 3, about 58.3.
    row.ClassAverage = static_cast<double>(it->second.Percent) / it->second.Count;
  }
  std::stable_sort(progress.Rows.begin(), progress.Rows.end(), [](const ProgressRow& a, const ProgressRow& b) {
    // Rows whose date could not be read go last; among themselves they compare equal and keep the
    // order they were added in.
    if (ProgressDateRead(a.Row) != ProgressDateRead(b.Row)) return ProgressDateRead(a.Row);
    return ProgressDateRead(a.Row) && a.Row.DateKey < b.Row.DateKey;
  });
  return progress;
}

PupilProgress ProgressOf(std::span<const ListedResult> results, const Pupil& pupil) {
  ProgressBuilder builder(pupil);
  for (const ListedResult& r : results) builder.Add(r.Row, r.QuestionnairePath);
  return builder.Result();
}

const ProgressCells& ProgressHeaders() {
  static const ProgressCells headers = {"Date et heure", "Titre", "Groupe", "Etat", "Note", "/100",
                                        "Moyenne de la classe"};
  return headers;
}

// Same column order as ProgressHeaders. The dash tells a questionnaire without any readable
// percentage from one whose average is 0.
ProgressCells ProgressRowCells(const ProgressRow& row, const std::string& decimal_separator) {
  const auto cell = [&row](ListColumn column) { return quizdata::Cp1252ToUtf8(Cell(row.Row.Cells, column)); };
  return {cell(ListColumn::Date),
          cell(ListColumn::Title),
          cell(ListColumn::Group),
          cell(ListColumn::Status),
          cell(ListColumn::Mark),
          cell(ListColumn::Percent),
          row.ClassResults > 0 ? OneDecimal(row.ClassAverage, decimal_separator) : std::string("—")};
}

std::string ProgressDateLabel(const ProgressRow& row) {
  return ProgressDateRead(row.Row) ? quizdata::Cp1252ToUtf8(ShortDate(row.Row.DateKey)) : std::string("?");
}

bool ProgressColumnIsNumber(size_t column) { return column >= 4; }

std::string PupilText(const Pupil& pupil) {
  std::string text = quizdata::Cp1252ToUtf8(pupil.Name);
  if (!pupil.Group) return text + ", tous les groupes";
  if (pupil.Group->empty()) return text + ", sans groupe";
  return text + ", groupe " + quizdata::Cp1252ToUtf8(*pupil.Group);
}

std::string ProgressSummary(const PupilProgress& progress) {
  const auto& rows = progress.Rows;
  if (rows.empty()) return "Aucun résultat de " + PupilText(progress.Of) + ", dans la liste.";
  if (rows.size() == 1) return "1 résultat, le " + ProgressDateLabel(rows.front());
  return std::to_string(rows.size()) + " résultats, du " + ProgressDateLabel(rows.front()) + " au " +
         ProgressDateLabel(rows.back());
}

std::string ClassAverageNote(std::string_view over) {
  return "Moyenne de la classe : le pourcentage moyen des résultats " + std::string(over) +
         " pour le même questionnaire (même titre et même fichier de questionnaire), ceux de l'élève compris.";
}

}  // namespace reports
