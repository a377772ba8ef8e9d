/*
 * Builds the display data for one student's answers to a questionnaire: header rows, the answer
 * table with its graph, and the strokes of the marks drawn in table cells. A question goes through
 * CommonRows, which settles the texts, then AnswerRows, which makes a plain view of them, and
 * IndividualQuestion, which adds the marks and the reason a question was not handled. Texts stay
 * in Windows-1252 until they enter a view or header, where they become UTF-8. Question indexes
 * count from 0 but record entries from 1, hence the repeated index + 1.
 */
#include "reports/individual_view.h"

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

using quizdata::Cp1252String;
using quizdata::Cp1252ToUtf8;

std::string Utf8(quizdata::Cp1252View s) { return Cp1252ToUtf8(s); }

// The first two characters of the trimmed, upper-cased text.
Cp1252String Lead(quizdata::Cp1252View text) { return quizdata::UpperAscii(quizdata::Trim(text)).substr(0, 2); }

bool IsChoice(uint8_t c) { return c >= 1 && c <= 8 && c != quizdata::status::OpenAnswer; }
bool IsStatementList(uint8_t c) { return c >= 10 && c <= 15; }

// The rows' texts in Windows-1252, with the graph rows they fill.
struct Rows {
  std::vector<Cp1252String> Texts;
  GraphData Graph;
};

// Expects an index already checked by AnswerRows. Texts and graph rows share their index, but the
// graph stops at kGraphRows while the texts go on.
Rows CommonRows(const QuestionList& questions, const quizdata::ResultRecord& record, int question_index) {
  Rows out;
  const int number = question_index + 1;
  const uint8_t status = record.Status(number);
  for (const AnswerLine& line : questions.AnswersOf(number)) {
    const size_t d = out.Texts.size();
    Cp1252String text = line.Text;
    // A line without text of its own shows what the student typed, or the no-answer text when that
    // is blank. With the two stop codes it stays empty.
    if (text.empty() && status != quizdata::status::StoppedHere && status != quizdata::status::EndMarker) {
      const Cp1252String answer = record.AnswerText(number);
      text = quizdata::TrimView(answer).empty() ? Cp1252String(kNoAnswerBytes) : answer;
      if (d < kGraphRows) {
        // Grows the graph just far enough to reach this row. Since d only increases, rows filled
        // earlier are kept.
        out.Graph.Rows.resize(d + 1);
        out.Graph.Rows[d].Count = 1;
        out.Graph.Rows[d].Colour = kBlack;
      }
    }
    out.Texts.push_back(WithoutComment(text));
  }
  if (out.Texts.empty()) out.Texts.emplace_back();  // the table keeps one row
  // Adds default rows for lines that had their own text, so that the loop below can pair texts and
  // graph rows by index.
  out.Graph.Rows.resize(std::min<size_t>(out.Texts.size(), kGraphRows));
  for (size_t d = 0; d < out.Graph.Rows.size(); ++d) out.Graph.Rows[d].Text = Utf8(out.Texts[d]);
  return out;
}

}  // namespace

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The mark and percentage arrive already formatted; just their units are appended here.
std::vector<HeaderRow> IndividualHeader(const quizdata::ResultRecord& record, const DateTimeTexts& texts,
                                        quizdata::Cp1252View mark_cell, quizdata::Cp1252View percent_cell) {
  const std::string timing = record.Timed() ? std::to_string(record.TimedMinutes()) + "mn " +
                                                  std::to_string(record.TimedSeconds()) + "s"
                                            : "Sans";
  return {
      {"GROUPE", Utf8(record.Group())},
      {"NOM", Utf8(record.StudentName())},
      {"DATE", Utf8(texts.Date(record.StartTime()))},
      {"HEURE", Utf8(texts.Time(record.StartTime()))},
      {"DUREE", Utf8(texts.Duration(record.StartTime(), record.EndTime()))},
      {"NOMBRE", record.SingleStudent() ? "1" : "2"},
      {"QUESTION", record.InOrder() ? "Ordre" : "Désordre"},
      {"CORRECTION ", record.WithCorrection() ? "Avec" : "Sans"},
      {"MINUTAGE", timing},
      {"NOTE", Utf8(mark_cell) + " /20"},
      {"BON", Utf8(percent_cell) + " %"},
  };
}

// The tests run in turn and a later match overwrites an earlier one. The result is empty when none
// applies.
std::string NotHandledReason(uint8_t code, uint8_t previous, uint8_t next, bool single_student) {
  namespace st = quizdata::status;
  std::string reason;
  if (code == st::StoppedHere || (code == st::EndMarker && previous == st::StoppedHere) || (code == 0 && next == 0))
    reason = "Cette question n'a pas été traitée: arrêt avant la fin.";
  // A 0 followed by a non-zero code means the run went on past this question. With a single
  // student that case leaves the reason empty.
  if (!single_student && code == 0 && next != 0)
    reason = "Cette question n'a pas été traitée: le questionnaire a été fait à deux.";
  if (code == st::Skipped || code == st::ListSkipped)
    reason = "Cette question n'a pas été traitée: passage sans réponse.";
  if (code == st::TimedOut || code == st::ListTimedOut)
    reason = "Cette question n'a pas été traitée dans le temps";
  return reason;
}

std::string NotHandledReason(const quizdata::ResultRecord& record, int question_index) {
  // Entries outside 1..100 read as 0.
  const int number = question_index + 1;
  return NotHandledReason(record.Status(number), record.Status(number - 1), record.Status(number + 1),
                          record.SingleStudent());
}

QuestionView AnswerRows(const QuestionList& questions, const quizdata::ResultRecord& record, int question_index) {
  QuestionView view;
  // An index outside the questionnaire returns the default view, which callers recognise by
  // Selected not being set.
  if (question_index < 0 || question_index >= static_cast<int>(questions.Questions.size())) return view;
  Rows rows = CommonRows(questions, record, question_index);
  view.Selected = true;
  for (const Cp1252String& text : rows.Texts) view.Rows.push_back({{}, Utf8(text), {}, {}});
  view.Graph = std::move(rows.Graph);
  return view;
}

QuestionView IndividualQuestion(const QuestionList& questions, const quizdata::ResultRecord& record,
                                int question_index) {
  QuestionView view = AnswerRows(questions, record, question_index);
  view.ShowMarks = true;
  // Set before the Selected test so that an empty view carries the same scale; a ticked row, with
  // its Count of 1, then fills it.
  view.Graph.ScaleMax = 1;
  if (!view.Selected) return view;
  const int number = question_index + 1;
  const uint8_t c = record.Status(number);
  view.Reason = NotHandledReason(record, question_index);
  const int n = static_cast<int>(view.Rows.size());
  auto graph_row = [&view](int r) -> GraphRow* {
    return r >= 0 && r < static_cast<int>(view.Graph.Rows.size()) ? &view.Graph.Rows[static_cast<size_t>(r)] : nullptr;
  };
  // Marks go on the rows there are; a row beyond the table has no line to stand by.
  auto expect = [&](int r, MarkKind kind, platform::Color colour) {
    if (r < n) view.Rows[static_cast<size_t>(r)].Expected = {kind, colour, 0};
    if (GraphRow* g = graph_row(r)) g->Colour = colour;
  };
  auto tick = [&](int r) {
    if (r < n) view.Rows[static_cast<size_t>(r)].Ticked = {MarkKind::Tick, kBlack, 2};
    if (GraphRow* g = graph_row(r)) g->Count = 1;
  };
  if (IsChoice(c)) {
    // The right answer is always the questionnaire's first line.
    expect(0, MarkKind::Tick, kGreen);
    expect(1, MarkKind::Cross, kRed);
    // A third line is marked only when it is the last; longer tables get no expected mark there.
    if (n == 3) expect(2, MarkKind::Cross, kRed);
    // Skipped and timed-out questions keep their expected marks but get no tick. Other codes
    // number the chosen line from 1, so code 3 ticks row 2.
    if (c != quizdata::status::Skipped && c != quizdata::status::TimedOut) tick(c - 1);
  } else if (IsStatementList(c) && n > 3) {
    for (int r = 0; r < std::min(n, kGraphRows); ++r) {
      // Byte-wise, the same on the UTF-8 text as on the file's bytes.
      const Cp1252String lead = Lead(view.Rows[static_cast<size_t>(r)].Text);
      if (lead == "V-") expect(r, MarkKind::Tick, kGreen);
      else if (lead == "F-") expect(r, MarkKind::Cross, kRed);
      // Statement codes are numbered from 1. Both ticked codes draw a tick, whether the statement
      // was true or false, so comparing it with the expected mark shows the error.
      const uint8_t code = record.StatementCode(number, r + 1);
      if (code == quizdata::status::TrueTicked || code == quizdata::status::FalseTicked) tick(r);
    }
  }
  return view;
}

MarkStrokes MarkGeometry(const Mark& mark, const MarkCellSize& cell, int row, int column, int screen_width) {
  MarkStrokes out;
  // A width of 1000 gives 2.5, hence a pen of 2; 1920 gives 4.8, hence 5.
  out.PenWidth = RoundEven(screen_width / 400.0);
  const double w = cell.ColumnWidth, h = cell.RowHeight;
  // The offset moves a mark up and left. With columns 50 wide, grid lines of 1 and an offset of 2,
  // column 2 starts at 2 * 51 - 2 = 100.
  const int x0 = column * (cell.ColumnWidth + cell.GridLineWidth) - mark.Offset;
  const int y0 = row * (cell.RowHeight + cell.GridLineWidth) - mark.Offset;
  // Rounding is done relative to the cell's corner, so a mark has the same shape in each cell.
  auto at = [&](double x, double y) { return std::pair<int, int>{x0 + RoundEven(x), y0 + RoundEven(y)}; };
  switch (mark.Kind) {
    case MarkKind::None: break;
    case MarkKind::Tick: out.Lines.push_back({at(w / 8, h / 2), at(w / 4, h / 1.3), at(w / 1.4, h / 8)}); break;
    // Two separate strokes, because a single polyline would also join the end of one to the start
    // of the other.
    case MarkKind::Cross:
      out.Lines.push_back({at(w / 6, h / 6), at(5 * w / 6, 5 * h / 6)});
      out.Lines.push_back({at(5 * w / 6, h / 5), at(w / 6, 5 * h / 6)});
      break;
  }
  return out;
}

}  // namespace reports
