// One student's result: reasons, header rows, answer rows and marks.
#include <gtest/gtest.h>

#include "reports/individual_view.h"
#include "support/records.h"

using namespace testsupport;
using reports::Mark;
using reports::MarkKind;
namespace st = quizdata::status;

namespace {

// These are compared as UTF-8, as the views show them, unlike the Windows-1252 bytes of the
// records.
const std::string kStopped = "Cette question n'a pas été traitée: arrêt avant la fin.";
const std::string kTwo = "Cette question n'a pas été traitée: le questionnaire a été fait à deux.";
const std::string kSkipped = "Cette question n'a pas été traitée: passage sans réponse.";
const std::string kTime = "Cette question n'a pas été traitée dans le temps";

TEST(NotHandledReason, RulesInOrderTheLaterWinning) {
  struct Case {
    uint8_t code, previous, next;
    bool single;
    std::string reason;
  };
  // The inputs are a question's code with those of its two neighbours. A 0 says nothing by itself:
  // followed by another 0 it means the run ended, while followed by an answered question it means,
  // in a two-student run, that the other student had this one. Code 99 is a plain end unless 98
  // comes just before it. The clock and skip codes give their reason whatever the neighbours are.
  const Case cases[] = {
      {98, 0, 0, true, kStopped},
      {98, 1, 99, false, kStopped},
      {99, 98, 99, true, kStopped},   // the end marker after a stop
      {99, 1, 99, true, ""},          // a plain end
      {0, 1, 0, true, kStopped},      // 0 followed by 0
      {0, 1, 0, false, kStopped},     // two students, but nothing after either
      {0, 1, 2, false, kTwo},         // two-student run: the other one answered the next
      {0, 1, 2, true, ""},            // one student: an answered next question says nothing
      {4, 0, 0, true, kSkipped},
      {14, 0, 0, false, kSkipped},
      {5, 0, 0, true, kTime},
      {15, 0, 0, true, kTime},
      {1, 98, 0, true, ""},
      {6, 0, 0, false, ""},
      {11, 0, 0, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports::NotHandledReason(c.code, c.previous, c.next, c.single), c.reason)
        << int(c.code) << " after " << int(c.previous) << " before " << int(c.next) << (c.single ? " one" : " two");
}

TEST(NotHandledReason, OfARecordTheEdgesCountAsZero) {
  quizdata::ResultRecord r = Answered("A", "q.txt", {{0}, {1}, {98}});
  // The question index counts from 0, while SetStatus below counts from 1. A 0 followed by an
  // answered question has no reason in a one-student run.
  EXPECT_EQ(reports::NotHandledReason(r, 0), "");  // previous 0 before the first, next answered
  EXPECT_EQ(reports::NotHandledReason(r, 2), kStopped);
  r.SetStatus(100, 0);
  r.SetStatus(99, 1);
  // Index 99 is question 100, the last. The entry before it was set to 1, so the reason can only
  // come from the 0 itself followed by a neighbour read as 0, without going past the last entry.
  EXPECT_EQ(reports::NotHandledReason(r, 99), kStopped);  // after the 100th the next counts as 0
}

TEST(IndividualHeader, ElevenRowsFromTheRecordAndTheListCells) {
  quizdata::ResultRecord r = Answered("DUPONT", "q.txt", {{1}});
  r.SetGroup("3\xE8me");
  // The half day is noon and 86400 is the number of seconds in a day, so 90 of them give 12:01:30.
  r.SetStartTime(46000.5 + 90.0 / 86400);  // 12:01:30
  // 605 seconds after the start is 10 minutes and 5 seconds, the DUREE row.
  r.SetEndTime(46000.5 + 90.0 / 86400 + 605.0 / 86400);
  r.SetSingleStudent(false);
  r.SetInOrder(true);
  r.SetWithCorrection(false);
  r.SetTimed(true);
  r.SetTimedMinutes(1);
  r.SetTimedSeconds(30);
  // The mark and percentage are taken from the list's cells, not graded again; the header only
  // adds " /20" and " %".
  const std::vector<reports::HeaderRow> rows = reports::IndividualHeader(r, French(), "15", "75");
  const std::vector<reports::HeaderRow> expected = {
      {"GROUPE", "3ème"},      {"NOM", "DUPONT"},        {"DATE", "09/12/2025"},   {"HEURE", "12:01:30"},
      {"DUREE", "00:10:05"},   {"NOMBRE", "2"},          {"QUESTION", "Ordre"},    {"CORRECTION ", "Sans"},
      {"MINUTAGE", "1mn 30s"}, {"NOTE", "15 /20"},       {"BON", "75 %"},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Label, expected[i].Label) << i;
    EXPECT_EQ(rows[i].Value, expected[i].Value) << i;
  }
  r.SetSingleStudent(true);
  r.SetInOrder(false);
  r.SetWithCorrection(true);
  r.SetTimed(false);
  // The opposite of each switch. With timing off the row says "Sans", even though the minutes and
  // seconds set above are still in the record.
  const auto other = reports::IndividualHeader(r, French(), "", "");
  EXPECT_EQ(other[5].Value, "1");
  EXPECT_EQ(other[6].Value, "Désordre");
  EXPECT_EQ(other[7].Value, "Avec");
  EXPECT_EQ(other[8].Value, "Sans");
}

// The marks of a question as short texts: "T" green tick, "X" red cross, "t"
// black tick, "." none; the graph's counts and colours likewise.
struct Shown {
  std::vector<std::string> texts;
  std::string expected, ticked, counts, colours;
};

// Colour is part of the code: a cross that isn't red gives 'x' and a tick that isn't green gives
// 't'. A wrong colour therefore changes the string instead of passing unseen.
char Code(const Mark& m) {
  if (m.Kind == MarkKind::None) return '.';
  if (m.Kind == MarkKind::Cross) return m.Colour == reports::kRed ? 'X' : 'x';
  return m.Colour == reports::kGreen ? 'T' : 't';
}

// Flattens a view into strings with one character per row, so position i in each string is the
// same row. The counts are joined without a separator, which works because one student's count is
// 0 or 1.
Shown Show(const reports::QuestionView& v) {
  Shown s;
  for (const auto& row : v.Rows) {
    s.texts.push_back(row.Text);
    s.expected += Code(row.Expected);
    s.ticked += Code(row.Ticked);
  }
  for (const auto& g : v.Graph.Rows) {
    s.counts += std::to_string(g.Count);
    s.colours += g.Colour == reports::kGreen ? 'g' : g.Colour == reports::kRed ? 'r' : 'k';
  }
  return s;
}

TEST(IndividualQuestion, MarksOfChoicesAndStatementLists) {
  // The first line is the title, so "1." is question index 0. Question 4 mixes forms: " f- b" with
  // a leading space and a small letter still counts as a false statement, while a line without the
  // dash has no expected mark.
  const reports::QuestionList list = reports::ParseQuestionList(
      "T\n1. Deux lignes\nBon@bravo\nMauvais\n2. Trois lignes\nA\nB\nC\n3. Trois affirmations\nV- a\nF- b\nV- c\n"
      "4. Quatre\nV- a\n f- b\nVrai sans tiret\nF- d\n"
      "5. Douze\nV-1\nV-2\nV-3\nV-4\nV-5\nV-6\nV-7\nV-8\nV-9\nF-10\nV-11\nF-12\nfin");
  struct Case {
    const char* what;
    int question;
    Answer answer;
    std::string expected, ticked, counts, colours;
  };
  // The expected column follows the questionnaire and the ticked column the student, whose ticks
  // are black whether right or wrong. Skipped and timed-out questions still show what was
  // expected, but a question with no answer or a stop shows nothing. In the long list the table
  // keeps thirteen rows, with marks on the first ten and a graph of ten.
  const Case cases[] = {
      {"two lines, right", 0, {st::RightChoice}, "TX", "t.", "10", "gr"},
      {"two lines, wrong", 0, {st::WrongChoice2}, "TX", ".t", "01", "gr"},
      {"two lines, skipped", 0, {st::Skipped}, "TX", "..", "00", "gr"},
      {"two lines, timed out", 0, {st::TimedOut}, "TX", "..", "00", "gr"},
      {"three lines, third chosen", 1, {st::WrongChoice3}, "TXX", "..t", "001", "grr"},
      {"three statements: no marks", 2, {st::TrueTicked, {st::FalseUnticked, st::TrueTicked}}, "...", "...", "000", "kkk"},
      {"four statements", 3, {st::TrueTicked, {st::FalseTicked, st::TrueUnticked, st::FalseUnticked}}, "TX.X", "tt..",
       "1100", "grkr"},
      {"four statements, the list skipped", 3, {st::ListSkipped, {st::ListSkipped, 0, 0}}, "TX.X", "....", "0000", "grkr"},
      {"twelve statements and a last line: the first ten", 4,
       {st::TrueTicked, {11, 11, 11, 11, 11, 11, 11, 11, 12, 11, 12}}, "TTTTTTTTTX...", "tttttttttt...", "1111111111",
       "gggggggggr"},
      {"no answer", 0, {0}, "..", "..", "00", "kk"},
      {"stopped", 0, {st::StoppedHere}, "..", "..", "00", "kk"},
  };
  for (const Case& c : cases) {
    // The other questions are filled with right answers, so the record reaches the question under
    // test and its neighbours don't suggest an early stop.
    std::vector<Answer> answers(5, Answer{st::RightChoice});
    answers[static_cast<size_t>(c.question)] = c.answer;
    const Shown s = Show(reports::IndividualQuestion(list, Answered("A", "q", answers), c.question));
    EXPECT_EQ(s.expected, c.expected) << c.what;
    EXPECT_EQ(s.ticked, c.ticked) << c.what;
    EXPECT_EQ(s.counts, c.counts) << c.what;
    EXPECT_EQ(s.colours, c.colours) << c.what;
  }
}

TEST(IndividualQuestion, RowTextsPlaceholdersAndComments) {
  // Question 1 has only an empty line, which makes it one for typed answers, and question 3 has no
  // line at all. The second must still give one empty row, so the table is never without rows for
  // a selected question.
  const reports::QuestionList list =
      reports::ParseQuestionList("T\n1. Ville ?\n\n2. Choix\nBon @ commentaire\nMauvais\n3. Sans ligne\n4. Q\nx\nfin");
  struct Case {
    const char* what;
    int question;
    Answer answer;
    std::vector<std::string> texts;
    std::string counts;
  };
  // A typed answer keeps its spaces and is converted to UTF-8. Blank text becomes the placeholder
  // and counts 1, as an empty answer is still an answer. After a stop or an end marker the stored
  // "Lyon" is ignored and the count is 0. The comment is cut at the @ but the space before it
  // stays.
  const Case cases[] = {
      {"typed answer as stored", 0, {st::OpenAnswer, {}, " Lyon "}, {" Lyon "}, "1"},
      {"typed answer in Windows-1252", 0, {st::OpenAnswer, {}, "B\xE9ziers"}, {"Béziers"}, "1"},
      {"only spaces", 0, {st::OpenAnswer, {}, "   "}, {"*** aucune réponse ***"}, "1"},
      {"nothing typed", 0, {0, {}, ""}, {"*** aucune réponse ***"}, "1"},
      {"stopped: stays empty", 0, {st::StoppedHere, {}, "Lyon"}, {""}, "0"},
      {"end marker: stays empty", 0, {st::EndMarker, {}, "Lyon"}, {""}, "0"},
      {"text cut before the comment", 1, {st::RightChoice}, {"Bon ", "Mauvais"}, "10"},
      {"a question without lines shows one empty row", 2, {0}, {""}, "0"},
  };
  for (const Case& c : cases) {
    std::vector<Answer> answers(4, Answer{st::RightChoice});
    answers[static_cast<size_t>(c.question)] = c.answer;
    const reports::QuestionView v = reports::IndividualQuestion(list, Answered("A", "q", answers), c.question);
    const Shown s = Show(v);
    EXPECT_EQ(s.texts, c.texts) << c.what;
    EXPECT_EQ(s.counts, c.counts) << c.what;
    ASSERT_EQ(v.Graph.Rows.size(), c.texts.size()) << c.what;
    EXPECT_EQ(v.Graph.Rows[0].Text, c.texts[0]) << c.what;
    EXPECT_EQ(v.Graph.ScaleMax, 1) << c.what;
    EXPECT_TRUE(v.ShowMarks);
  }
  // The list has four questions, so -1 and 4 lie just outside the valid indexes 0 to 3. Both give
  // a view that is not selected instead of reading out of range.
  const reports::QuestionView none = reports::IndividualQuestion(list, Answered("A", "q", {}), -1);
  EXPECT_FALSE(none.Selected);
  EXPECT_TRUE(none.Rows.empty());
  EXPECT_FALSE(reports::IndividualQuestion(list, Answered("A", "q", {}), 4).Selected);
}

TEST(MarkGeometry, TickAndCrossFromTheCellRowColumnAndOffset) {
  using P = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    Mark mark;
    int width, row, screen;
    int pen;
    std::vector<P> lines;
  };
  // Each row starts one cell and one grid line lower, here 21 pixels. The tick in row 2 thus
  // starts at 10 + 2 * 21 = 52, and its offset of 2 moves it up to 50 and left from x 2 to 0. A
  // tick is one line of three points; a cross is two separate lines, so the pen lifts between
  // them.
  const Case cases[] = {
      // w 20, h 20: 20/8 = 2.5 -> 2 and 20/1.4 = 14.29 -> 14, halves to even.
      {"tick row 0", {MarkKind::Tick, reports::kGreen, 0}, 20, 0, 1024, 3, {P{{2, 10}, {5, 15}, {14, 2}}}},
      {"tick row 2, offset 2", {MarkKind::Tick, reports::kBlack, 2}, 20, 2, 1024, 3, {P{{0, 50}, {3, 55}, {12, 42}}}},
      // w 30: 30/8 = 3.75 -> 4; 30/4 = 7.5 -> 8; 30/1.4 = 21.4 -> 21.
      {"tick wide cell", {MarkKind::Tick, reports::kGreen, 0}, 30, 0, 1000, 2, {P{{4, 10}, {8, 15}, {21, 2}}}},
      // 20/6 = 3.33 -> 3; 100/6 = 16.7 -> 17; 20/5 = 4.
      {"cross row 1", {MarkKind::Cross, reports::kRed, 0}, 20, 1, 1400, 4,
       {P{{3, 24}, {17, 38}}, P{{17, 25}, {3, 38}}}},
      {"none", {}, 20, 0, 1000, 2, {}},
  };
  for (const Case& c : cases) {
    // The cell is given as width, height and grid line, and only the width varies. That is why the
    // wide tick's x values change while its y values stay 10, 15 and 2.
    const reports::MarkStrokes s = reports::MarkGeometry(c.mark, {c.width, 20, 1}, c.row, 0, c.screen);
    EXPECT_EQ(s.PenWidth, c.pen) << c.what;
    EXPECT_EQ(s.Lines, c.lines) << c.what;
  }
  // Pen widths: 1000 / 400 = 2.5 -> 2, 1400 / 400 = 3.5 -> 4.
  EXPECT_EQ(reports::MarkGeometry({}, {}, 0, 0, 1000).PenWidth, 2);
  // The pen depends on the screen width alone, so an empty mark and an empty cell still give one.
  // The two halves go to 2 and 4, the even neighbours.
  EXPECT_EQ(reports::MarkGeometry({}, {}, 0, 0, 1400).PenWidth, 4);
  // Column 1 moves right by the column's width and the grid line.
  EXPECT_EQ(reports::MarkGeometry({MarkKind::Tick, reports::kGreen, 0}, {20, 20, 1}, 0, 1, 800).Lines[0][0],
            (std::pair<int, int>{23, 10}));
}

}  // namespace
