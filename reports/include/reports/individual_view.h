#pragma once
// One student's result: the header rows, the answer rows of a question with
// the expected and ticked marks, the reason a question was not handled, and
// the geometry of the marks.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/text.h"
#include "reports/date_texts.h"
#include "reports/graph_data.h"
#include "reports/question_list.h"

namespace reports {

// A row of the header grid "Eleve" (below its blank row 0). UTF-8.
struct HeaderRow {
  std::string Label, Value;
  bool operator==(const HeaderRow&) const = default;
};

// The eleven rows "GROUPE" .. "BON"; mark_cell and percent_cell are the
// list's "Note" and "/100" cells of the row shown.
std::vector<HeaderRow> IndividualHeader(const quizdata::ResultRecord& record, const DateTimeTexts& texts,
                                        quizdata::Cp1252View mark_cell, quizdata::Cp1252View percent_cell);

enum class MarkKind { None, Tick, Cross };
struct Mark {
  MarkKind Kind = MarkKind::None;
  platform::Color Colour = kBlack;
  int Offset = 0;  // subtracted from every coordinate
  bool operator==(const Mark&) const = default;
};

struct AnswerRow {
  std::string Count;  // group view: how many chose the line (column 0); empty otherwise
  std::string Text;   // UTF-8, cut before the first "@"
  Mark Expected;      // DrawGrid1
  Mark Ticked;        // DrawGrid2
  bool operator==(const AnswerRow&) const = default;
};

// What the answer table, the mark columns, status panel 3 and the graph show
// for the selected question.
struct QuestionView {
  bool Selected = false;        // a question is selected
  std::vector<AnswerRow> Rows;  // at least one row when Selected
  bool ShowMarks = false;       // the mark columns are shown (individual view)
  bool ShowCounts = false;      // the count column is shown (group view)
  std::string Reason;           // status panel 3
  GraphData Graph;
  bool operator==(const QuestionView&) const = default;
};

// What stands for a typed answer left blank (Windows-1252).
inline constexpr const char* kNoAnswerBytes = "*** aucune r\xE9ponse ***";

// Status panel 3 for a question whose status is code, between previous and
// next (0 before the first and after the last); empty when handled.
std::string NotHandledReason(uint8_t code, uint8_t previous, uint8_t next, bool single_student);
// The same for question index (from 0) of a record.
std::string NotHandledReason(const quizdata::ResultRecord& record, int question_index);

// The rows of question index (from 0) common to both views: the answer
// lines, a placeholder showing the record's typed answer, each line cut at
// "@"; Graph gets their texts and a count of 1 for a shown typed answer.
QuestionView AnswerRows(const QuestionList& questions, const quizdata::ResultRecord& record, int question_index);

// The individual view of question index (from 0); index -1: none selected.
QuestionView IndividualQuestion(const QuestionList& questions, const quizdata::ResultRecord& record,
                                int question_index);

// A mark's strokes in a mark column's canvas: each stroke is a polyline
// (a tick is one of three points, a cross two lines of two points).
struct MarkStrokes {
  int PenWidth = 1;
  std::vector<std::vector<std::pair<int, int>>> Lines;
  bool operator==(const MarkStrokes&) const = default;
};
struct MarkCellSize {
  int ColumnWidth = 0, RowHeight = 20, GridLineWidth = 1;
};
// Pen width round(screen_width / 400); rounding halves to even.
MarkStrokes MarkGeometry(const Mark& mark, const MarkCellSize& cell, int row, int column, int screen_width);

// Rounds to the nearest integer, halves to even.
int RoundEven(double v);

}  // namespace reports
