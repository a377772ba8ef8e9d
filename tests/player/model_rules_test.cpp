// The names dialogs, the countdown dialog and the answer area's arithmetic.
#include <gtest/gtest.h>

#include "model/countdown.h"
#include "model/geometry.h"
#include "model/names.h"

namespace {

using namespace player;

// Fields hold name, first name and group for the first student, then the same three for the
// second. A blank field refuses the dialog only when its row is shown. The second student's parts
// are joined the other way round, so a hidden first name leaves "DUPONT " with a trailing space
// and " MARTIN" with a leading one.
TEST(NameDialogs, ComposeAndValidate) {
  struct Case {
    const char* Name;
    int Students;
    bool FirstNames, Groups;
    NameFields Fields;
    bool Accepted;
    std::string First, Second;
  };
  const Case cases[] = {
      {"one, name only", 1, false, false, {"DUPONT", "", "", "", "", ""}, true, "DUPONT ", ""},
      {"one, blank name", 1, false, false, {" \t", "", "", "", "", ""}, false, "", ""},
      {"one, first name shown and empty", 1, true, false, {"DUPONT", " ", "", "", "", ""}, false, "", ""},
      {"one, group shown and empty", 1, false, true, {"DUPONT", "", "", "", "", ""}, false, "", ""},
      {"one, hidden first name ignored", 1, false, false, {"DUPONT", "JEAN", "", "", "", ""}, true, "DUPONT ", ""},
      {"two, first names", 2, true, false, {"DUPONT", "JEAN", "", "MARTIN", "PAUL", ""}, true, "DUPONT JEAN",
       "PAUL MARTIN"},
      {"two, names only", 2, false, false, {"DUPONT", "", "", "MARTIN", "", ""}, true, "DUPONT ", " MARTIN"},
      {"two, second name missing", 2, false, false, {"DUPONT", "", "", "", "", ""}, false, "", ""},
      {"two, second group missing", 2, false, true, {"DUPONT", "", "A", "MARTIN", "", ""}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NameRequest r;
    r.Students = c.Students;
    r.FirstNameRows = c.FirstNames;
    r.GroupRows = c.Groups;
    ASSERT_EQ(NameFieldsComplete(r, c.Fields), c.Accepted);
    if (!c.Accepted) continue;
    const ComposedNames n = ComposeNames(r, c.Fields);
    EXPECT_EQ(n.First, c.First);
    EXPECT_EQ(n.Second, c.Second);
  }
}

// A fresh request hides the first name and group rows, and each hidden row takes 40 off. The
// two-student dialog has both rows twice, so it loses 4 x 40 = 160 where its half loses 80.
TEST(NameDialogs, HeightsShrinkByTheHiddenRows) {
  NameRequest r;
  EXPECT_EQ(OneStudentDialogHeight(r, 40), 219 - 80);
  EXPECT_EQ(TwoStudentsHalfHeight(r, 40), 130 - 80);
  EXPECT_EQ(TwoStudentsDialogHeight(r, 40), 355 - 160);
  r.FirstNameRows = r.GroupRows = true;
  EXPECT_EQ(OneStudentDialogHeight(r, 40), 219);
  EXPECT_EQ(TwoStudentsDialogHeight(r, 40), 355);
}

// The filter after a key drops what is not a digit, turns an empty field into 0 and caps at 59.
// The check while typing leaves letters and empty text alone and caps at 60, the value the seconds
// arrow needs to carry a minute. The twenty-digit entry is beyond a signed 64-bit integer and must
// still be capped.
TEST(CountdownDialog, FieldsKeepTwoDigitsBelowSixty) {
  struct Case {
    const char* Typed;
    const char* AfterKey;
    const char* WhileTyping;
  };
  const Case cases[] = {{"7a", "7", "7a"},  {"75", "59", "60"}, {"", "0", ""},      {"60", "59", "60"},
                        {"a", "0", "a"},    {"59", "59", "59"}, {"12345678901234567890", "59", "60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(FilterCountdownField(c.Typed), c.AfterKey);
    EXPECT_EQ(SecondsWhileTyping(c.Typed), c.WhileTyping);
  }
}

// Sixty seconds become one more minute and 0 seconds. At 60 minutes there is no room for the
// carry, so the minutes stay and the seconds still fall to 0.
TEST(CountdownDialog, ArrowsCarryAMinuteAndOkNeedsTime) {
  EXPECT_EQ(SecondsArrowMoved({0, 60}), (CountdownValue{1, 0}));
  EXPECT_EQ(SecondsArrowMoved({2, 59}), (CountdownValue{2, 59}));
  EXPECT_EQ(SecondsArrowMoved({60, 60}), (CountdownValue{60, 0}));
  EXPECT_FALSE(CountdownAccepted({0, 0}));
  EXPECT_TRUE(CountdownAccepted({0, 1}));
  EXPECT_TRUE(CountdownAccepted({1, 0}));
}

// The correction's tick is the pupil's tick moved one pixel left and up: (4, 8) becomes (3, 7).
// The cross runs between 4 and 15 - 4 = 11 on both axes.
TEST(AnswerArea, TickShapes) {
  EXPECT_EQ(CocherPoints(15, 15), (Points{{4, 8}, {5, 12}, {12, 4}}));
  EXPECT_EQ(CocheJustePoints(15, 15), (Points{{3, 7}, {4, 11}, {11, 3}}));
  const auto cross = CocheFauxSegments(15, 15);
  ASSERT_EQ(cross.size(), 2u);
  EXPECT_EQ(cross[0], (Segment{{4, 4}, {11, 11}}));
  EXPECT_EQ(cross[1], (Segment{{11, 4}, {4, 11}}));
  EXPECT_EQ(TickPenWidth(580), 2);
  EXPECT_EQ(ListPenWidth(580), 3);
}

TEST(AnswerArea, ListMarksFaceTheirRow) {
  // Three rows in a 150-pixel grid: 48 high plus a 2-pixel line each.
  EXPECT_EQ(ListRowHeight(150, 3), 48);
  // Rows count from 0, so row 2 starts at 2 x (48 + 2) = 100 and ends before 148. A last argument
  // of 2 moves the mark 2 pixels left and up: (5, 124) becomes (3, 122).
  const Points row2 = MarquagePoints(40, 48, 2, 2, 0);
  for (const auto& [x, y] : row2) {
    EXPECT_GE(y, 100);
    EXPECT_LT(y, 148);
  }
  EXPECT_EQ(row2, (Points{{5, 124}, {10, 137}, {29, 106}}));
  const Points corrected = MarquagePoints(40, 48, 2, 2, 2);
  EXPECT_EQ(corrected, (Points{{3, 122}, {8, 135}, {27, 104}}));
  const auto cross = MarquageFauxSegments(40, 48, 2, 0, 2);
  EXPECT_EQ(cross[0], (Segment{{5, 6}, {31, 38}}));
  EXPECT_EQ(cross[1], (Segment{{31, 8}, {5, 40}}));
}

TEST(AnswerArea, StatementListShowsEveryStatementWhole) {
  // A statement's height at a type size: one line of px + 4 per 20 characters
  // of a 200-pixel column (fewer characters fit beside a scroll bar).
  auto heights_of = [](std::vector<int> lengths) {
    // The lengths are captured by value because this lambda is returned and outlives the parameter
    // it copies.
    return [lengths](int px, bool narrowed) {
      std::vector<int> out;
      // At least one character per line keeps the rounded-up division below from dividing by zero.
      const int per_line = std::max(1, (narrowed ? 180 : 200) / px);
      for (int n : lengths) out.push_back(((n + per_line - 1) / per_line) * (px + 4));
      return out;
    };
  };
  struct Case {
    const char* Name;
    int GridHeight;
    std::vector<int> Lengths;
    ListPlan Expected;
  };
  const Case cases[] = {
      // Three one-line statements: equal rows filling 150 pixels.
      {"short rows fill the grid", 150, {5, 5, 5}, {20, {48, 48, 48}, false}},
      // 30 characters take 3 lines of 24 at 20 px: too tall for an equal row,
      // so each row takes its own height and shares what is left (8 each).
      {"a long statement takes its own height", 150, {30, 5, 5}, {20, {80, 32, 32}, false}},
      // 21 characters take 3 lines up to 19 px, 2 lines at 18 px: equal rows again.
      {"the type shrinks before the list scrolls", 140, {21, 21, 5}, {18, {44, 44, 44}, false}},
      // Nothing fits even at 16 px: the rows keep the smallest type and scroll.
      {"past the smallest type the list scrolls", 60, {40, 40, 40}, {16, {80, 80, 80}, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The type may shrink from 20 to 16 pixels. In the 140-pixel grid an equal row is (140 - 3 x
    // 2) / 3 = 44. At 18 px a line holds 200 / 18 = 11 characters, so 21 characters need 2 lines
    // of 22, which is exactly 44.
    const ListPlan plan = PlanStatementList(c.GridHeight, 20, 16, heights_of(c.Lengths));
    EXPECT_EQ(plan.Pixels, c.Expected.Pixels);
    EXPECT_EQ(plan.Rows, c.Expected.Rows);
    EXPECT_EQ(plan.Scrolls, c.Expected.Scrolls);
    if (!plan.Scrolls) {
      int used = 0;
      for (int h : plan.Rows) used += h + kGridLineWidth;
      EXPECT_LE(used, c.GridHeight);
    }
  }
}

}  // namespace
