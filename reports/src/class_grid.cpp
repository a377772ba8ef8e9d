/*
 * Turns student records into a class grid, one row a record and one cell a question.
 * ClassGridBuilder::Add grades a record, marks its cells through GridCellOf and adds the scores to
 * running sums per question, so records can come one at a time. Result then gives the rows a
 * common width and turns the sums into a facility percentage per column. BuildClassGrid runs the
 * whole path and puts the rows in the order asked for.
 */
#include "reports/class_grid.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "quizdata/grading.h"
#include "quizdata/text.h"
#include "reports/item_analysis.h"
#include "reports/spreadsheet_export.h"

namespace reports {

namespace {

// Each kind's symbol, French name and JSON key, in the order of GridMark.
struct GridMarkTexts {
  GridMark Mark;
  const char *Symbol, *Name, *Key;
};
constexpr GridMarkTexts kGridMarkTexts[] = {
    {GridMark::Right, "✓", "juste", "juste"},
    {GridMark::Partly, "½", "partiellement juste", "partiel"},
    {GridMark::Wrong, "✗", "faux", "faux"},
    {GridMark::Skipped, "–", "passée ou temps écoulé", "passee"},
    {GridMark::NotReached, "·", "non atteinte", "non_atteinte"},
    {GridMark::Open, "✎", "réponse tapée", "ouverte"},
    {GridMark::None, "", "rien d'enregistré", "vide"},
};
// TextsOf indexes the table by the mark's own value, so row i must describe mark i and None must
// come last. A mark added or moved in the enum without its row here stops the build.
constexpr bool InMarkOrder() {
  for (size_t i = 0; i < std::size(kGridMarkTexts); ++i)
    if (static_cast<size_t>(kGridMarkTexts[i].Mark) != i) return false;
  return std::size(kGridMarkTexts) == static_cast<size_t>(GridMark::None) + 1;
}
static_assert(InMarkOrder());

// A value outside the enum gets empty texts instead of a read past the table.
const GridMarkTexts& TextsOf(GridMark mark) {
  static constexpr GridMarkTexts kNoMark{GridMark::None, "", "", ""};
  const auto i = static_cast<size_t>(mark);
  return i < std::size(kGridMarkTexts) ? kGridMarkTexts[i] : kNoMark;
}

}  // namespace

const char* GridSymbol(GridMark mark) { return TextsOf(mark).Symbol; }
const char* GridMarkName(GridMark mark) { return TextsOf(mark).Name; }
const char* GridMarkKey(GridMark mark) { return TextsOf(mark).Key; }

// The order of the tests matters: a question past the reached entries is settled before its entry
// is looked at, and a typed answer returns before any score is asked for, so it never weighs on
// the facility.
GridCell GridCellOf(const quizdata::ResultRecord& record, int number) {
  namespace st = quizdata::status;
  GridCell cell;
  if (number < 1 || number > quizdata::kEntryCount) return cell;
  if (number > record.ReachedEntries()) {
    cell.Mark = GridMark::NotReached;
    return cell;
  }
  const quizdata::EntryView e = record.View(number);
  const uint8_t s = e.Status();
  if (s == st::OpenAnswer) {
    cell.Mark = GridMark::Open;
    cell.Typed = quizdata::Cp1252ToUtf8(e.AnswerText());
    return cell;
  }
  cell.Score = ItemScore(record, number);
  // Skips are tested before the score, so that one scored 0 shows as skipped and not as wrong. The
  // score stays in the cell, and Add counts it.
  if (s == st::Skipped || s == st::TimedOut || s == st::ListSkipped || s == st::ListTimedOut)
    cell.Mark = GridMark::Skipped;
  else if (!cell.Score)
    cell.Mark = GridMark::None;
  else if (*cell.Score >= 1)
    cell.Mark = GridMark::Right;
  else if (*cell.Score > 0)
    cell.Mark = GridMark::Partly;
  else
    cell.Mark = GridMark::Wrong;
  return cell;
}

void ClassGridBuilder::Add(const quizdata::ResultRecord& record, int32_t position) {
  Pending p;
  p.Reached = record.ReachedEntries();
  GridRow& row = p.Row;
  row.Position = position;
  row.StoredName = record.StudentName();
  row.Name = quizdata::Cp1252ToUtf8(quizdata::Trim(row.StoredName));
  row.Mark = quizdata::GradeRecord(record, quizdata::kBrowserEntryLimit, record.QuestionCount()).MarkText;
  // atoi keeps the leading whole number only; a mark text that starts with no number sorts as 0.
  row.MarkValue = std::atoi(row.Mark.c_str());
  // Past its last question a record holds nothing or was not reached:
  // Result fills those cells in from Reached alone.
  const int last = LastQuestion(record);
  questions_ = std::max(questions_, last);
  // The two vectors grow together, to the longest record so far, and are never cut back.
  if (sums_.size() < static_cast<size_t>(last)) {
    sums_.resize(static_cast<size_t>(last), 0);
    scored_.resize(static_cast<size_t>(last), 0);
  }
  row.Cells.reserve(static_cast<size_t>(last));
  for (int q = 1; q <= last; ++q) {
    GridCell cell = GridCellOf(record, q);
    if (cell.Score) {
      sums_[static_cast<size_t>(q - 1)] += *cell.Score;
      ++scored_[static_cast<size_t>(q - 1)];
    }
    row.Cells.push_back(std::move(cell));
  }
  rows_.push_back(std::move(p));
}

// The builder is left unchanged, so more records can be added and Result called again. The
// questions argument can widen the grid but not narrow it, up to kEntryCount.
ClassGrid ClassGridBuilder::Result(int questions) const {
  ClassGrid grid;
  grid.Questions = std::clamp(std::max(questions_, questions), 0, quizdata::kEntryCount);
  const auto columns = static_cast<size_t>(grid.Questions);
  grid.Scored.assign(columns, 0);
  for (size_t q = 0; q < columns; ++q) {
    if (q < scored_.size() && scored_[q] > 0) {
      // Scores of 1, 0.5 and 0 give 1.5 / 3 * 100 = 50. A question nobody has a score for gets no
      // value, which is not the same as 0.
      grid.Facility.push_back(sums_[q] / scored_[q] * 100);
      grid.Scored[q] = scored_[q];
    } else {
      grid.Facility.push_back(std::nullopt);
    }
  }
  grid.Rows.reserve(rows_.size());
  for (const Pending& p : rows_) {
    GridRow row = p.Row;
    // With 12 cells, 15 entries reached and 20 columns, questions 13 to 15 become None and 16 to
    // 20 NotReached.
    for (int q = static_cast<int>(row.Cells.size()) + 1; q <= grid.Questions; ++q) {
      GridCell cell;
      cell.Mark = q > p.Reached ? GridMark::NotReached : GridMark::None;
      row.Cells.push_back(cell);
    }
    grid.Rows.push_back(std::move(row));
  }
  return grid;
}

// Returns indexes into grid.Rows and moves no row. The sorts are stable, so equal marks or names
// stay in the order added; any other order value keeps that order throughout. Names are compared
// as stored, before trimming.
std::vector<size_t> GridRowOrder(const ClassGrid& grid, GridOrder order) {
  std::vector<size_t> index(grid.Rows.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = i;
  const auto& rows = grid.Rows;
  if (order == GridOrder::MarkHighFirst)
    std::stable_sort(index.begin(), index.end(),
                     [&](size_t a, size_t b) { return rows[a].MarkValue > rows[b].MarkValue; });
  else if (order == GridOrder::Name)
    std::stable_sort(index.begin(), index.end(),
                     [&](size_t a, size_t b) { return rows[a].StoredName < rows[b].StoredName; });
  return index;
}

ClassGrid BuildClassGrid(std::span<const quizdata::ResultRecord> records, std::span<const int32_t> positions,
                         GridOrder order) {
  ClassGridBuilder builder;
  // Where positions is shorter than records, a record gets its own rank, counted from 1.
  for (size_t i = 0; i < records.size(); ++i)
    builder.Add(records[i], i < positions.size() ? positions[i] : static_cast<int32_t>(i + 1));
  ClassGrid grid = builder.Result();
  std::vector<GridRow> sorted;
  sorted.reserve(grid.Rows.size());
  // The order holds each index once, so no row is moved from twice.
  for (const size_t i : GridRowOrder(grid, order)) sorted.push_back(std::move(grid.Rows[i]));
  grid.Rows = std::move(sorted);
  return grid;
}

}  // namespace reports
