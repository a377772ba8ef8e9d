#pragma once
// The class-by-question grid: for the records of one questionnaire, one row
// per record and one cell per question, saying at a glance which question
// tripped whom. A cell's kind follows the item score of the analysis.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quizdata/record.h"

namespace reports {

enum class GridMark {
  Right,       // item score 1
  Partly,      // between 0 and 1: some of a list's true statements ticked
  Wrong,       // 0 from an answer given
  Skipped,     // passed or timed out
  NotReached,  // at or after the record's stop (98) or end (99)
  Open,        // a typed answer: not scored, shown in a neutral colour
  None,        // nothing recorded there (the other student's question of a two-student run)
};

struct GridCell {
  GridMark Mark = GridMark::None;
  std::optional<double> Score;  // the item score, when the question has one
  std::string Typed;            // an open question's answer, UTF-8
  bool operator==(const GridCell&) const = default;
};

// Question number (1..100) of a record, as the grid shows it.
GridCell GridCellOf(const quizdata::ResultRecord& record, int number);

struct GridRow {
  int32_t Position = 0;  // the record's place in the file, from 1
  std::string Name;      // as stored, trimmed, UTF-8
  std::string Mark;      // the mark as the list shows it ("12")
  std::vector<GridCell> Cells;  // questions 1..Questions
};

struct ClassGrid {
  int Questions = 0;  // the highest question any record holds something for
  // Index q: question q + 1's facility (mean item score, percent), when any
  // record has an item score for it.
  std::vector<std::optional<double>> Facility;
  std::vector<GridRow> Rows;
};

enum class GridOrder { File, MarkHighFirst, Name };

// The grid of records (each with its place in the file), rows in the order asked:
// by mark, highest first, or by name (as stored, byte order); equal keys keep file order.
ClassGrid BuildClassGrid(std::span<const quizdata::ResultRecord> records, std::span<const int32_t> positions,
                         GridOrder order);

}  // namespace reports
