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
#include "quizdata/text.h"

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

// Every kind, in the order a legend lists them.
inline constexpr GridMark kGridMarks[] = {GridMark::Right,      GridMark::Partly, GridMark::Wrong, GridMark::Skipped,
                                          GridMark::NotReached, GridMark::Open,   GridMark::None};

// What each kind is called, once for the browser's grid and qcm's: the
// symbol a cell shows (UTF-8, one character; nothing recorded: empty), its
// French name and its key in qcm's JSON.
const char* GridSymbol(GridMark mark);
const char* GridMarkName(GridMark mark);
const char* GridMarkKey(GridMark mark);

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
  // The sort keys: the mark's value and the name as stored (Windows-1252,
  // compared byte by byte as the list sorts names).
  int MarkValue = 0;
  quizdata::Cp1252String StoredName;
};

struct ClassGrid {
  int Questions = 0;  // the highest question any record holds something for
  // Index q: question q + 1's facility (mean item score, percent), when any
  // record has an item score for it, and how many records have one.
  std::vector<std::optional<double>> Facility;
  std::vector<int32_t> Scored;
  std::vector<GridRow> Rows;
};

enum class GridOrder { File, MarkHighFirst, Name };

// The grid built a record at a time, so that a caller reading a file keeps
// the rows and not the records.
class ClassGridBuilder {
 public:
  // The next record, with its place in the file (from 1).
  void Add(const quizdata::ResultRecord& record, int32_t position);
  // The rows in the order they were added, with at least questions columns
  // (a questionnaire's questions that no record reached show as not reached).
  ClassGrid Result(int questions = 0) const;

 private:
  struct Pending {
    GridRow Row;
    int Reached = 0;  // entries before the record's 98 or 99
  };
  std::vector<Pending> rows_;
  std::vector<double> sums_;
  std::vector<int32_t> scored_;
  int questions_ = 0;
};

// The rows' indices in the order asked, the grid's rows taken in file order:
// by mark, highest first, or by name; equal keys keep file order.
std::vector<size_t> GridRowOrder(const ClassGrid& grid, GridOrder order);

// The grid of records (each with its place in the file), rows in the order asked.
ClassGrid BuildClassGrid(std::span<const quizdata::ResultRecord> records, std::span<const int32_t> positions,
                         GridOrder order);

}  // namespace reports
