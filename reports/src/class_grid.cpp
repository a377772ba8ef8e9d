#include "reports/class_grid.h"

#include <algorithm>
#include <cstdlib>

#include "quizdata/grading.h"
#include "quizdata/text.h"
#include "reports/item_analysis.h"
#include "reports/spreadsheet_export.h"

namespace reports {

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

ClassGrid BuildClassGrid(std::span<const quizdata::ResultRecord> records, std::span<const int32_t> positions,
                         GridOrder order) {
  ClassGrid grid;
  for (const auto& r : records) grid.Questions = std::max(grid.Questions, LastQuestion(r));
  std::vector<double> sums(static_cast<size_t>(grid.Questions), 0);
  std::vector<int> scored(static_cast<size_t>(grid.Questions), 0);
  std::vector<int> marks;
  for (size_t i = 0; i < records.size(); ++i) {
    const quizdata::ResultRecord& r = records[i];
    GridRow row;
    row.Position = i < positions.size() ? positions[i] : static_cast<int32_t>(i + 1);
    row.Name = quizdata::Cp1252ToUtf8(quizdata::Trim(r.StudentName()));
    row.Mark = quizdata::GradeRecord(r, quizdata::kBrowserEntryLimit, r.QuestionCount()).MarkText;
    marks.push_back(std::atoi(row.Mark.c_str()));
    for (int q = 1; q <= grid.Questions; ++q) {
      GridCell cell = GridCellOf(r, q);
      if (cell.Score) {
        sums[static_cast<size_t>(q - 1)] += *cell.Score;
        ++scored[static_cast<size_t>(q - 1)];
      }
      row.Cells.push_back(std::move(cell));
    }
    grid.Rows.push_back(std::move(row));
  }
  for (size_t q = 0; q < sums.size(); ++q)
    grid.Facility.push_back(scored[q] ? std::optional<double>(sums[q] / scored[q] * 100) : std::nullopt);
  std::vector<size_t> index(grid.Rows.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = i;
  if (order == GridOrder::MarkHighFirst)
    std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) { return marks[a] > marks[b]; });
  else if (order == GridOrder::Name)
    std::stable_sort(index.begin(), index.end(),
                     [&](size_t a, size_t b) { return records[a].StudentName() < records[b].StudentName(); });
  std::vector<GridRow> sorted;
  sorted.reserve(index.size());
  for (const size_t i : index) sorted.push_back(std::move(grid.Rows[i]));
  grid.Rows = std::move(sorted);
  return grid;
}

}  // namespace reports
