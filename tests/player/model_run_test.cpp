// Whole runs through the engine alone, checked on the appended bytes.
#include <gtest/gtest.h>

#include <optional>

#include "player_fakes.h"
#include "support/name_replacer.h"
#include "worked_example.h"
#include "quizdata/grading.h"

namespace {

using namespace playertest;
using player::AnswerLayout;
using player::BoxMarks;
namespace st = quizdata::status;

// The worked example, answered as: Milan, statement 1 ticked, "Oslo", Ottawa.
void PlayWorkedExample(Harness& h) {
  // These calls fit a run with the correction on: a choice stays on screen until GoOn, and the
  // list needs one GoOn to validate and a second to leave. The caller must have begun the run
  // already.
  h.Engine.ChooseAnswer(1);  // Rome is on top with the first draw, Milan below
  h.Engine.GoOn();
  h.Engine.TickStatement(0);
  h.Engine.GoOn();  // shows the correction
  h.Engine.GoOn();
  // AnswerTyped takes no text, so the fake view's field has to be filled before the call.
  h.View.Typed = "Oslo";
  h.Engine.AnswerTyped();
  h.Engine.GoOn();
  h.Engine.ChooseAnswer(0);  // order 1-2-3: Ottawa on top
  h.Engine.GoOn();
}

// Plays the one-student example to its end and compares the appended record byte for byte. The
// open answer is not graded: the three other questions give 1 point of 3, and 20 / 3 = 6.67 shows
// as 7.
TEST(PlayerRun, WorkedExampleOneStudentAppendsTheExpectedRecord) {
  Harness h;
  const std::string file = h.Sample("capitales.txt");
  h.Sample("italie.bmp");
  // The names dialog opens inside BeginRun, so its answer has to be queued beforehand.
  h.View.Names.push_back(OneName("DUPONT"));
  h.Engine.BeginRun(file);

  EXPECT_EQ(h.S().Caption, "Les capitales");
  EXPECT_EQ(h.S().Layout, AnswerLayout::TwoChoice);
  EXPECT_EQ(h.S().QuestionText, "1. Quelle est la capitale de l'Italie ?");
  EXPECT_EQ(h.S().PicturePath, (h.Dir / "italie.bmp").string());
  EXPECT_EQ(h.S().AnswerTexts[0], "Rome");
  EXPECT_EQ(h.S().AnswerTexts[1], "Milan");
  EXPECT_TRUE(h.S().MarkVisible);
  // The run choices are locked while a run is active. The same flag is checked again once the run
  // has ended.
  EXPECT_FALSE(h.S().RunChoicesEnabled);

  PlayWorkedExample(h);

  // The end box closes on the pupil's mark, as the menu's "Note sur 20" shows it.
  EXPECT_EQ(h.Dialogs.TextsOf("information"), std::vector<std::string>{"Fin de Les capitales\n\n7/20"});
  EXPECT_EQ(h.S().Caption, "Testivo");
  EXPECT_FALSE(h.Engine.RunActive());
  EXPECT_TRUE(h.S().RunChoicesEnabled);
  const auto results = h.Results();
  ASSERT_EQ(results.size(), 1u);

  const quizdata::ResultRecord want = WorkedExampleRecord(file, "DUPONT ", h.Clock.Current);
  // Comparing whole records also catches stray bytes that the single accessors would not show. The
  // expected header takes its time from the harness clock, so the two can match exactly.
  EXPECT_TRUE(SameBytes(results[0], want));
  EXPECT_EQ(quizdata::GradeRecord(results[0], 5000, 3).MarkText, "7");  // -1 + 1 + 1 over 3
}

// The first student gets questions 1, 3 and 4 and the second question 2, because the open question
// 3 does not use up a turn. Each record holds just its own student's entries, and the first
// student's is appended first.
TEST(PlayerRun, WorkedExampleTwoStudentsAppendsFirstStudentFirst) {
  Harness h;
  const std::string file = h.Sample("capitales.txt");
  h.View.Names.push_back(TwoNames("DUPONT", "MARTIN"));
  h.Engine.ChooseTwoStudents();
  h.Engine.BeginRun(file);
  EXPECT_TRUE(h.S().FirstStudentNameVisible);
  EXPECT_FALSE(h.S().SecondStudentNameVisible);
  EXPECT_EQ(h.S().FirstStudentName, "DUPONT ");
  EXPECT_EQ(h.S().SecondStudentName, " MARTIN");

  h.Engine.ChooseAnswer(0);  // first student: Rome, right
  EXPECT_EQ(h.S().FirstStudentMarkText, "10/20");  // 1 point of 2
  // The names switch as soon as the answer is given, before GoOn, so the second name already shows
  // while the first student's correction is on screen.
  EXPECT_FALSE(h.S().FirstStudentNameVisible);
  EXPECT_TRUE(h.S().SecondStudentNameVisible);
  h.Engine.GoOn();
  h.Engine.TickStatement(0);  // second student
  h.Engine.GoOn();
  h.Engine.GoOn();
  EXPECT_TRUE(h.S().FirstStudentNameVisible);
  h.View.Typed = "Oslo";  // first student; an open question keeps the turn
  h.Engine.AnswerTyped();
  h.Engine.GoOn();
  EXPECT_TRUE(h.S().FirstStudentNameVisible);
  h.Engine.ChooseAnswer(0);
  h.Engine.GoOn();

  const auto results = h.Results();
  ASSERT_EQ(results.size(), 2u);
  // The 2 is this student's graded questions, 1 and 4. The open question is stored in the record
  // but left out of that count, and the second student's header has 1.
  quizdata::ResultRecord first = RecordHeader(file, "Les capitales", "DUPONT ", false, 2, h.Clock.Current);
  first.SetStatus(1, st::RightChoice);
  first.SetChoiceCount(1, 2);
  first.SetStatus(3, st::OpenAnswer);
  first.SetAnswerText(3, "Oslo");
  first.SetStatus(4, st::RightChoice);
  first.SetChoiceCount(4, 3);
  // End markers start at entry 5, right after the last of the four questions, in both records.
  EndMarks(first, 5);
  quizdata::ResultRecord second = RecordHeader(file, "Les capitales", " MARTIN", false, 1, h.Clock.Current);
  second.SetStatementCode(2, 1, st::TrueTicked);
  second.SetStatementCode(2, 2, st::FalseUnticked);
  EndMarks(second, 5);
  EXPECT_TRUE(SameBytes(results[0], first));
  EXPECT_TRUE(SameBytes(results[1], second));
}

// A draw of n picks question n + 1, and a choice question takes one more draw for its answer
// order. The list and the open question take none. So 1 gives question 2; 0 then 1 give question 1
// and its order; 0 is used up; 3 then 2 give question 4 and its order; 2 gives question 3.
TEST(PlayerRun, ShuffledRunShowsEachQuestionOnceWithoutItsNumber) {
  Harness h;
  // The file holds Windows-1252 bytes, while the screen texts below are expected in UTF-8. The
  // literal "Montr\xE9" "al" is cut in two because a hex escape swallows the hex digits after it,
  // and "a" is one.
  const std::string file = h.Write("melange.txt", {"Les capitales", "D\xE9sordre", "Correction",
                                                   "1. Quelle est la capitale de l'Italie ?", "Rome", "Milan", "",
                                                   "2. Cochez les affirmations vraies.", "V- Paris est en France.",
                                                   "f- Lyon est en Espagne.", "3. Citez la capitale de la Norv\xE8ge.",
                                                   "", "4. Quelle est la capitale du Canada ?", "Ottawa", "Toronto",
                                                   "Montr\xE9" "al"});
  // Draws: question 2; question 1 and its order; 1 again (used, drawn anew), 4 and its order; 3.
  h.Random.Draws = {1, 0, 1, 0, 3, 2, 2};
  h.View.Names.push_back(OneName("DUPONT"));
  h.Engine.BeginRun(file);

  struct Step {
    std::string Text;
    AnswerLayout Layout;
    int EntryLimit;
  };
  // The number is cut from the shown text but its full stop stays. EntryLimit is one past the
  // highest question shown so far: 3 after question 2, still 3 after question 1, 5 after question
  // 4 and still 5 after question 3.
  const Step steps[] = {{". Cochez les affirmations vraies.", AnswerLayout::List, 3},
                        {". Quelle est la capitale de l'Italie ?", AnswerLayout::TwoChoice, 3},
                        {". Quelle est la capitale du Canada ?", AnswerLayout::ThreeChoice, 5},
                        {". Citez la capitale de la Norvège.", AnswerLayout::Open, 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Text);
    ASSERT_TRUE(h.Engine.RunActive());
    EXPECT_EQ(h.S().QuestionText, s.Text);
    EXPECT_EQ(h.S().Layout, s.Layout);
    EXPECT_EQ(h.Engine.EntryLimit(), s.EntryLimit);
    if (s.Layout == AnswerLayout::ThreeChoice) {
      EXPECT_EQ(h.S().AnswerNumbers, (std::array<int, 3>{3, 2, 1}));
    }
    h.Engine.Skip();
  }
  EXPECT_FALSE(h.Engine.RunActive());
  const auto results = h.Results();
  ASSERT_EQ(results.size(), 1u);
  const auto& r = results[0];
  EXPECT_FALSE(r.InOrder());
  // The records keep the file's numbering whatever the order shown, so question 2, skipped first,
  // is still entry 2.
  EXPECT_EQ(r.Status(1), st::Skipped);
  EXPECT_EQ(r.ChoiceCount(1), 2);
  EXPECT_EQ(r.StatementCode(2, 1), st::ListSkipped);
  EXPECT_EQ(r.StatementCode(2, 2), st::ListSkipped);
  // A statement slot the list does not use stays 0. End markers fill the entries after the last
  // question, not the unused slots inside one.
  EXPECT_EQ(r.StatementCode(2, 3), 0);
  EXPECT_EQ(r.Status(3), st::OpenAnswer);
  EXPECT_EQ(r.Status(4), st::Skipped);
  EXPECT_EQ(r.ChoiceCount(4), 3);
  for (int k = 5; k <= 100; ++k) ASSERT_EQ(r.Status(k), st::EndMarker) << k;
}

// The draw is the box where the first answer lands, by swapping it with the one there: draw 2 of
// three turns 1, 2, 3 into 3, 2, 1. With two answers the third number stays 0.
TEST(PlayerRun, AnswerOrdersFollowTheDraw) {
  struct Case {
    bool Three;
    int32_t Draw;
    std::array<int, 3> Numbers;
  };
  const Case cases[] = {{false, 0, {1, 2, 0}}, {false, 1, {2, 1, 0}},  {true, 0, {1, 2, 3}},
                        {true, 1, {2, 1, 3}},  {true, 2, {3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.Three ? "three, draw " : "two, draw ") << c.Draw);
    Harness h;
    // The empty third answer ends a two-answer question. The blank line after "2. Fin ?" matters
    // too, since a question on the very last line does not count as one.
    std::vector<std::string> lines = {"Ordre", "1. Question ?", "Un", "Deux", c.Three ? "Trois" : "", "", "2. Fin ?", ""};
    const std::string file = h.Write("q.txt", lines);
    h.Random.Draws = {c.Draw};
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(file);
    EXPECT_EQ(h.S().AnswerNumbers, c.Numbers);
    const char* words[] = {"", "Un", "Deux", "Trois"};
    // The empty word at index 0 lets the answer numbers, which start at 1, index the table
    // directly. Numbers and texts have to be reordered together.
    for (int i = 0; i < (c.Three ? 3 : 2); ++i) EXPECT_EQ(h.S().AnswerTexts[i], words[c.Numbers[i]]);
  }
}

// One two-answer question whose answers carry comments, or not.
std::string CommentQuestionnaire(Harness& h, bool with_comments) {
  // What follows "@" is the answer's comment and is not part of the text in the box. The open
  // question after it shows by its layout whether the run has moved on.
  return h.Write("c.txt", {"Commentaires", "1. Capitale de l'Italie ?",
                           with_comments ? "Rome @ Exact." : "Rome", with_comments ? "Milan @ Non, pas celle-ci." : "Milan",
                           "", "2. Et ensuite ?", ""});
}

// With the correction off, a choice goes straight to the next question. With it on, the marks wait
// for GoOn. With comments, the comment box does the waiting and the run moves on once it closes,
// but an answer without a comment falls back to waiting for GoOn.
TEST(PlayerRun, CorrectionSettingsDecideMarksBeepAndComment) {
  enum class Mode { None, Plain, Comment };
  struct Case {
    const char* Name;
    Mode Setting;
    bool Comments;
    int Box;  // 0: Rome (right), 1: Milan
    BoxMarks Right, Chosen;
    int Beeps;
    std::vector<std::string> Shown;  // comment boxes
    bool GoesOn;                     // the next question comes without a click
  };
  // The three flags of BoxMarks are ticked, marked right and marked wrong. A wrong choice
  // therefore gives {true, false, true} on its own box and {false, true, false} on the right
  // answer's.
  const Case cases[] = {
      {"no correction, wrong", Mode::None, true, 1, {}, {true, false, false}, 0, {}, true},
      {"correction, wrong", Mode::Plain, true, 1, {false, true, false}, {true, false, true}, 1, {}, false},
      {"correction, right", Mode::Plain, true, 0, {true, true, false}, {true, true, false}, 0, {}, false},
      {"comment, wrong", Mode::Comment, true, 1, {false, true, false}, {true, false, true}, 1,
       {"Non, pas celle-ci."}, true},
      {"comment, right", Mode::Comment, true, 0, {true, true, false}, {true, true, false}, 0, {"Exact."}, true},
      {"comment setting, answer without comment", Mode::Comment, false, 1, {false, true, false},
       {true, false, true}, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    // The harness starts with the plain correction on, so None has to switch it off and Plain
    // needs no call.
    if (c.Setting == Mode::None) h.Engine.ToggleCorrection();
    if (c.Setting == Mode::Comment) h.Engine.ToggleCorrectionWithComment();
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(CommentQuestionnaire(h, c.Comments));
    // The table takes box 0 as the right answer, which holds only while the draw leaves Rome on
    // top.
    ASSERT_EQ(h.S().AnswerTexts[0], "Rome");
    h.Engine.ChooseAnswer(c.Box);

    EXPECT_EQ(h.Sound.Beeps, c.Beeps);
    EXPECT_EQ(h.View.Comments, c.Shown);
    EXPECT_EQ(h.Main().Status(1), c.Box == 0 ? st::RightChoice : 2);
    EXPECT_EQ(h.Main().ChoiceCount(1), 2);
    if (!c.Shown.empty()) {
      // The marks are on screen while the comment is read.
      EXPECT_EQ(h.View.ScreenAtComment[0].Boxes[c.Box], c.Chosen);
    }
    if (c.GoesOn) {
      EXPECT_EQ(h.S().Layout, AnswerLayout::Open);
      EXPECT_EQ(h.S().QuestionText, "2. Et ensuite ?");
    } else {
      EXPECT_EQ(h.S().Layout, AnswerLayout::TwoChoice);
      EXPECT_EQ(h.S().Boxes[c.Box], c.Chosen);
      // After a right answer the other box stays bare. After a wrong one the other box is the
      // right answer, marked as such without a tick.
      EXPECT_EQ(h.S().Boxes[1 - c.Box], c.Box == 0 ? BoxMarks{} : c.Right);
      EXPECT_TRUE(h.S().GoOnEnabled);
      EXPECT_FALSE(h.S().SkipEnabled);
      EXPECT_FALSE(h.S().TickBoxesEnabled);
      // The engine has to ignore this click by itself, since the test calls it directly and does
      // not go through the disabled tick boxes.
      h.Engine.ChooseAnswer(1 - c.Box);  // a second click changes nothing
      EXPECT_EQ(h.Main().Status(1), c.Box == 0 ? st::RightChoice : 2);
      h.Engine.GoOn();
      EXPECT_EQ(h.S().Layout, AnswerLayout::Open);
    }
  }
}

// "V-" marks a true statement and "F-" a false one, and the space after the dash stays in the
// shown text. The test follows the codes from the untouched list through ticking to validation,
// then checks that the validated list is frozen.
TEST(PlayerRun, ListTicksAndCorrection) {
  Harness h;
  const std::string file = h.Write("l.txt", {"Liste", "1. Cochez.", "V- un", "V- deux", "F- trois", "2. Fin ?", ""});
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(file);
  ASSERT_EQ(h.S().Layout, AnswerLayout::List);
  EXPECT_EQ(h.S().Statements, (std::vector<std::string>{" un", " deux", " trois"}));
  // Before the first tick even the true statements hold the code of a false, unticked one. These
  // codes are provisional and say nothing about the answer yet.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(h.Main().StatementCode(1, i), st::FalseUnticked);
  h.Engine.GoOn();  // nothing ticked yet: cannot validate
  EXPECT_EQ(h.S().Layout, AnswerLayout::List);
  EXPECT_FALSE(h.Engine.ListValidated());

  h.Engine.TickStatement(1);
  h.Engine.TickStatement(1);  // ticked then unticked: a true statement reads 13
  EXPECT_EQ(h.Main().StatementCode(1, 2), st::TrueUnticked);
  // A tick taken back is enough to enable GoOn. What counts is that the pupil has touched the
  // list, not that a tick remains.
  EXPECT_TRUE(h.S().GoOnEnabled);
  h.Engine.TickStatement(0);
  h.Engine.TickStatement(2);
  h.Engine.GoOn();  // validation with correction: stays on the list
  EXPECT_EQ(h.S().Layout, AnswerLayout::List);
  EXPECT_TRUE(h.Engine.ListValidated());
  EXPECT_FALSE(h.S().SkipEnabled);
  // One beep stands for the whole list, although row 2 was missed and row 3 wrongly ticked.
  EXPECT_EQ(h.Sound.Beeps, 1);
  // The flags are ticked, true and wrongly ticked. A true statement gets its mark even when the
  // pupil left it out, as row 2 shows.
  EXPECT_EQ(h.S().Rows[0], (player::RowMarks{true, true, false}));
  EXPECT_EQ(h.S().Rows[1], (player::RowMarks{false, true, false}));
  EXPECT_EQ(h.S().Rows[2], (player::RowMarks{true, false, true}));
  EXPECT_EQ(h.Main().StatementCode(1, 1), st::TrueTicked);
  EXPECT_EQ(h.Main().StatementCode(1, 2), st::TrueUnticked);
  EXPECT_EQ(h.Main().StatementCode(1, 3), st::FalseTicked);
  h.Engine.TickStatement(1);  // a validated list takes no more ticks
  EXPECT_EQ(h.S().Rows[1].Ticked, false);
  h.Engine.GoOn();
  EXPECT_EQ(h.S().Layout, AnswerLayout::Open);
}

TEST(PlayerRun, ListWithoutCorrectionGoesOnAtOnce) {
  Harness h;
  h.Engine.ToggleCorrection();
  const std::string file = h.Write("l.txt", {"Liste", "1. Cochez.", "V- un", "F- deux", "", "2. Fin ?", ""});
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(file);
  h.Engine.TickStatement(1);
  // With the correction off, this one GoOn validates the list and leaves it. There is no beep
  // although both rows are wrong.
  h.Engine.GoOn();
  EXPECT_EQ(h.S().Layout, AnswerLayout::Open);
  EXPECT_EQ(h.Sound.Beeps, 0);
  // This statement was never touched, yet its provisional code has become that of a true, unticked
  // one by the time the question is left.
  EXPECT_EQ(h.Main().StatementCode(1, 1), st::TrueUnticked);
  EXPECT_EQ(h.Main().StatementCode(1, 2), st::FalseTicked);
}

// Skips and time-outs of each kind, taken by the first of two students.
TEST(PlayerRun, SkipsAndTimeOutsRecordAndPassTheTurn) {
  // Codes reads an entry as statement slots. For a choice question slot 1 is the status and slot 2
  // the number of answers, so {Skipped, 2} is a skipped question with two answers. For a list each
  // slot is one statement, and the 0 checks that the third stays unused.
  struct Case {
    const char* Name;
    std::vector<std::string> Question;
    bool TimeOut;
    std::vector<uint8_t> Codes;  // statement slots 1.. (status first)
    bool TurnPasses;
  };
  const std::vector<std::string> two = {"1. Q ?", "oui", "non", ""};
  const std::vector<std::string> three = {"1. Q ?", "a", "b", "c"};
  const std::vector<std::string> list = {"1. Q ?", "V- a", "F- b"};
  const std::vector<std::string> open = {"1. Q ?", ""};
  const Case cases[] = {
      {"two, skipped", two, false, {st::Skipped, 2}, true},
      {"two, timed out", two, true, {st::TimedOut, 2}, true},
      {"three, skipped", three, false, {st::Skipped, 3}, true},
      {"three, timed out", three, true, {st::TimedOut, 3}, true},
      {"list, skipped", list, false, {st::ListSkipped, st::ListSkipped, 0}, true},
      {"list, timed out", list, true, {st::ListTimedOut, st::ListTimedOut, 0}, true},
      {"open, skipped", open, false, {st::OpenAnswer}, false},
      {"open, timed out", open, true, {st::OpenAnswer}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    std::vector<std::string> lines = {"Sauts"};
    lines.insert(lines.end(), c.Question.begin(), c.Question.end());
    lines.insert(lines.end(), {"", "2. Suite ?", ""});
    h.Engine.ChooseTwoStudents();
    ASSERT_TRUE(h.Engine.AcceptCountdown(0, 5));
    h.View.Names.push_back(TwoNames("A", "B"));
    h.Engine.BeginRun(h.Write("s.txt", lines));
    ASSERT_TRUE(h.S().CountdownVisible);
    // Text is typed whatever the kind of question. A skipped or timed-out open question must drop
    // it, and the next one must not start with GoOn enabled because of it.
    h.View.Typed = "texte perdu";
    h.Engine.AnswerTyped();
    if (c.TimeOut) {
      // Five ticks fill the five-second bar without any message. The time-out comes on the
      // following tick, so the pupil gets the full last second.
      for (int tick = 1; tick <= 5; ++tick) h.Engine.OnTimerTick();
      EXPECT_EQ(h.S().CountdownPosition, 5);
      EXPECT_TRUE(h.Dialogs.Calls.empty());
      h.Engine.OnTimerTick();  // the sixth tick finds the bar full
      EXPECT_EQ(h.Dialogs.TextsOf("information"),
                std::vector<std::string>{"Passage à la question suivante."});
    } else {
      // One tick first, so that the position of 0 checked below proves a reset and not a bar that
      // never moved.
      h.Engine.OnTimerTick();
      h.Engine.Skip();
    }
    EXPECT_EQ(h.S().QuestionText, "2. Suite ?");
    EXPECT_FALSE(h.S().GoOnEnabled) << "the next question waits for its own answer";
    EXPECT_EQ(h.S().CountdownPosition, 0);
    const auto& first = h.Engine.FirstStudentRecord();
    for (size_t i = 0; i < c.Codes.size(); ++i) EXPECT_EQ(first.StatementCode(1, int(i) + 1), c.Codes[i]) << i;
    // With two students the main record is the second one's, so the first student's skip must
    // leave it at 0.
    EXPECT_EQ(h.Engine.MainRecord().Status(1), 0);
    if (c.Codes[0] == st::OpenAnswer) {
      EXPECT_EQ(first.AnswerText(1), "");
    }
    // CurrentStudent is 1 during the first student's turn and 0 during the second's. An open
    // question keeps the turn, skipped or timed out alike.
    EXPECT_EQ(h.Engine.CurrentStudent(), c.TurnPasses ? 0 : 1);
    EXPECT_EQ(h.S().SecondStudentNameVisible, c.TurnPasses);
  }
}

// The bar has to stop in two cases: once the question is answered, and once the countdown is
// unchecked in the middle of a question. The ten ticks after unchecking are far beyond the two
// seconds, so a countdown still running would show its message.
TEST(PlayerRun, CountdownStopsWhenChronoIsUncheckedOrAnswered) {
  Harness h;
  ASSERT_FALSE(h.Engine.AcceptCountdown(0, 0));  // no time: the dialog stays open
  ASSERT_TRUE(h.Engine.AcceptCountdown(0, 2));
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("t.txt", {"Chrono", "1. Q ?", "oui", "non", "", "2. Q ?", "oui", "non", ""}));
  EXPECT_TRUE(h.Main().Timed());
  EXPECT_EQ(h.Main().TimedSeconds(), 2);
  h.Engine.ChooseAnswer(0);  // answered: the bar stands still
  for (int i = 0; i < 5; ++i) h.Engine.OnTimerTick();
  EXPECT_EQ(h.S().CountdownPosition, 0);
  h.Engine.GoOn();
  h.Engine.OnTimerTick();
  EXPECT_EQ(h.S().CountdownPosition, 1);
  h.Engine.ToggleCountdown();  // unchecked during the question
  EXPECT_FALSE(h.S().CountdownVisible);
  for (int i = 0; i < 10; ++i) h.Engine.OnTimerTick();
  EXPECT_TRUE(h.Dialogs.Calls.empty());
  EXPECT_EQ(h.Main().Status(2), 0);
  h.Engine.ToggleCountdown();  // checking it again goes through the dialog
  // Unchecking opens no dialog. Checking again opens it once, filled with the last accepted time
  // of 0 minutes and 2 seconds.
  EXPECT_EQ(h.View.ChronoOpened, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// The blank line after each "non" ends the question at two answers, otherwise the next question's
// line would stand in the place of a third.
std::vector<std::string> FiveQuestions() {
  std::vector<std::string> lines = {"Cinq"};
  for (int k = 1; k <= 5; ++k) lines.insert(lines.end(), {std::to_string(k) + ". Q" + std::to_string(k), "oui", "non", ""});
  return lines;
}

// Closing during question 3 puts the stop mark in entry 3 if it is unanswered. If it is answered
// and its correction still shown, the mark goes to entry 4 so that the answer survives. The
// entries after the mark get end markers up to 100.
TEST(PlayerRun, StoppingMarks98ThenEndMarks) {
  struct Case {
    const char* Name;
    bool AnswerThird;
    int Stop;
  };
  for (const Case& c : {Case{"question 3 not answered", false, 3}, Case{"question 3 answered", true, 4}}) {
    SCOPED_TRACE(c.Name);
    Harness h;
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("cinq.txt", FiveQuestions()));
    h.Engine.Skip();
    h.Engine.Skip();
    if (c.AnswerThird) h.Engine.ChooseAnswer(0);  // correction on: still on question 3
    ASSERT_EQ(h.S().QuestionText, "3. Q3");
    h.Dialogs.OkCancelAnswers = {false};
    // Cancelling must leave no trace: the run stays active and nothing has been appended. The same
    // question is then asked again on the second attempt.
    EXPECT_FALSE(h.Engine.CloseRun());  // Annuler: the run goes on
    EXPECT_TRUE(h.Engine.RunActive());
    EXPECT_EQ(h.ResultSize(), 0u);
    h.Dialogs.OkCancelAnswers = {true};
    EXPECT_TRUE(h.Engine.CloseRun());
    EXPECT_EQ(h.Dialogs.TextsOf("okcancel"), (std::vector<std::string>{"Fin de Cinq", "Fin de Cinq"}));
    const auto results = h.Results();
    ASSERT_EQ(results.size(), 1u);
    const auto& r = results[0];
    EXPECT_EQ(r.Status(2), st::Skipped);
    EXPECT_EQ(r.Status(3), c.AnswerThird ? st::RightChoice : st::StoppedHere);
    EXPECT_EQ(r.Status(c.Stop), st::StoppedHere);
    for (int k = c.Stop + 1; k <= 100; ++k) ASSERT_EQ(r.Status(k), st::EndMarker) << k;
    EXPECT_STREQ(quizdata::RunStatusText(r), "Inac.");
    EXPECT_EQ(h.S().Caption, "Testivo");
  }
}

// The codes alone cannot tell whether a list was answered, since an untouched list also holds
// FalseUnticked in slot 1. The stop therefore depends on validation. Unvalidated, slot 1 is
// overwritten by the stop mark and slot 2 keeps its provisional code. Validated, entry 1 is kept
// whole and the mark goes to entry 2.
TEST(PlayerRun, StoppingOnAListMarksItByWhetherItWasValidated) {
  struct Case {
    const char* Name;
    std::vector<std::string> Statements;
    int Tick;       // row ticked
    bool Validate;  // "QUESTION SUIVANTE" once: the correction is shown
    std::vector<uint8_t> Codes;  // entry 1 as appended
    int Stop;
  };
  const Case cases[] = {
      // Ticked but not validated: provisional codes do not make an answer.
      {"true statement ticked, not validated", {"V- a", "F- b"}, 0, false, {st::StoppedHere, st::FalseUnticked}, 1},
      // Validated with statement 1 false and unticked: its 10 must survive.
      {"validated, first statement false", {"F- a", "V- b"}, 1, true, {st::FalseUnticked, st::TrueTicked}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    std::vector<std::string> lines = {"Liste", "1. Cochez"};
    lines.insert(lines.end(), c.Statements.begin(), c.Statements.end());
    lines.insert(lines.end(), {"2. Suite ?", "oui", "non", ""});
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("liste.txt", lines));
    h.Engine.TickStatement(c.Tick);
    // With the correction on, this GoOn validates but stays on the list, so both cases close the
    // run from the same question.
    if (c.Validate) h.Engine.GoOn();
    ASSERT_EQ(h.S().Layout, AnswerLayout::List);
    h.Dialogs.OkCancelAnswers = {true};
    ASSERT_TRUE(h.Engine.CloseRun());
    const auto results = h.Results();
    ASSERT_EQ(results.size(), 1u);
    for (size_t i = 0; i < c.Codes.size(); ++i) EXPECT_EQ(results[0].StatementCode(1, int(i) + 1), c.Codes[i]) << i;
    EXPECT_EQ(results[0].Status(c.Stop), st::StoppedHere);
    EXPECT_EQ(results[0].Status(c.Stop + 1), st::EndMarker);
  }
}

// In a shuffled run the entry after the current one may already hold an answer, and a stop mark
// there would erase it. The mark looks for a free entry further on, then from the beginning. With
// questions 4 and 3 answered, in that order, it lands on 1. With nothing free there is no mark,
// and the record reads as finished.
TEST(PlayerRun, ShuffledStopAfterAnsweringNeverReadsAsFinished) {
  struct Case {
    const char* Name;
    std::deque<int32_t> Draws;  // question draws, each followed by the answer order draw
    int Answered;               // questions answered before closing
    int Stop;                   // entry of the 98, 0 for none
  };
  const Case cases[] = {
      {"next entry already answered", {1, 0, 0, 0}, 2, 3},    // 2 then 1: entry 2 holds an answer
      {"nothing free after", {3, 0, 2, 0}, 2, 1},             // 4 then 3: back to the first free entry
      {"every question answered", {0, 0, 1, 0, 2, 0, 3, 0}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    std::vector<std::string> lines = {"Melange", "D\xE9sordre"};
    for (int k = 1; k <= 4; ++k) lines.insert(lines.end(), {std::to_string(k) + ". Q" + std::to_string(k), "oui", "non", ""});
    h.Random.Draws = c.Draws;
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("m.txt", lines));
    for (int i = 0; i < c.Answered; ++i) {
      h.Engine.ChooseAnswer(0);
      // The last answer gets no GoOn, so the run is closed while that question's correction is
      // still on screen.
      if (i + 1 < c.Answered) h.Engine.GoOn();
    }
    h.Dialogs.OkCancelAnswers = {true};
    ASSERT_TRUE(h.Engine.CloseRun());
    const auto results = h.Results();
    ASSERT_EQ(results.size(), 1u);
    int answered = 0, stops = 0;
    for (int k = 1; k <= 4; ++k) {
      answered += results[0].Status(k) == st::RightChoice;
      stops += results[0].Status(k) == st::StoppedHere;
    }
    // Counting the answers as well as the marks shows that the stop did not overwrite one.
    EXPECT_EQ(answered, c.Answered);
    EXPECT_EQ(stops, c.Stop ? 1 : 0);
    if (c.Stop) {
      EXPECT_EQ(results[0].Status(c.Stop), st::StoppedHere);
    }
    EXPECT_STREQ(quizdata::RunStatusText(results[0]), c.Stop ? "Inac." : "Fini");
    for (int k = 5; k <= 100; ++k) ASSERT_EQ(results[0].Status(k), st::EndMarker) << k;
  }
}

// The names are asked before the first question is looked for, so even a file without questions
// opens the dialog once. None of these cases may leave a result file behind, not even an empty
// one.
TEST(PlayerRun, RunsThatNeverStartWriteNothing) {
  struct Case {
    const char* Name;
    std::vector<std::string> Lines;
    bool Cancel;
  };
  const Case cases[] = {
      {"names cancelled", {"Titre", "1. Q ?", "oui", "non", ""}, true},
      {"no question", {"Titre", "Correction", "Note"}, false},
      {"no question, shuffled", {"Titre", "D\xE9sordre", "Remarque"}, false},
      {"only question line is the last", {"Titre", "1. Q ?"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    if (c.Cancel)
      h.View.Names.push_back(std::nullopt);
    else
      h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("v.txt", c.Lines));
    EXPECT_EQ(h.View.NameRequests.size(), 1u);
    EXPECT_FALSE(h.Engine.RunActive());
    EXPECT_EQ(h.S().Caption, "Testivo");
    EXPECT_TRUE(h.Dialogs.TextsOf("information").empty());  // no "Fin de "
    EXPECT_FALSE(std::filesystem::exists(h.Dir / "bilan.qcm"));
  }
}

// The engine checks the returned fields itself. A name made of spaces has the same effect as a
// cancelled dialog: no run and no record.
TEST(PlayerRun, IncompleteNamesAreRefused) {
  Harness h;
  h.View.Names.push_back(OneName("   "));
  h.Engine.BeginRun(h.Write("v.txt", {"Titre", "1. Q ?", "oui", "non", ""}));
  EXPECT_FALSE(h.Engine.RunActive());
  EXPECT_EQ(h.ResultSize(), 0u);
}

// The two ways of opening another questionnaire end the current run differently. The menu stops
// it, so entry 2, after the answered question 1, gets the stop mark. BeginRun just ends it: the
// question on screen stays 0 and end markers follow from entry 2.
TEST(PlayerRun, OpeningASecondQuestionnaireAppendsTheFirst) {
  Harness h;
  const std::string first = h.Write("un.txt", FiveQuestions());
  const std::string second = h.Sample("capitales.txt");
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(first);
  h.Engine.ChooseAnswer(0);
  h.Dialogs.OpenAnswers = {second};
  h.View.Names.push_back(OneName("B"));
  h.Engine.OpenFromMenu();
  EXPECT_TRUE(h.Dialogs.TextsOf("okcancel").empty());  // ended without asking
  EXPECT_EQ(h.S().Caption, "Les capitales");
  auto results = h.Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Title(), "Cinq");
  EXPECT_EQ(results[0].Status(1), st::RightChoice);
  EXPECT_EQ(results[0].Status(2), st::StoppedHere);

  // Through BeginRun itself (the start menu's way): ended by itself, no 98.
  h.View.Names.push_back(OneName("C"));
  h.Engine.BeginRun(first);
  results = h.Results();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].Title(), "Les capitales");
  EXPECT_EQ(results[1].Status(1), 0);
  for (int k = 2; k <= 100; ++k) ASSERT_EQ(results[1].Status(k), st::EndMarker) << k;
}

// The title equals the caption of the idle window, so whether a run is active must not be read
// from the caption. Quitting still has to ask, and to append the record.
TEST(PlayerRun, TitleTestivoIsAnOrdinaryRun) {
  Harness h;
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("t.txt", {"Testivo", "1. Q ?", "oui", "non", ""}));
  EXPECT_TRUE(h.Engine.RunActive());
  h.Dialogs.OkCancelAnswers = {true};
  h.Engine.Quit();
  EXPECT_EQ(h.Dialogs.TextsOf("okcancel"), std::vector<std::string>{"Fin de Testivo"});
  EXPECT_EQ(h.Results().size(), 1u);
  EXPECT_EQ(h.View.Closes, 1);
}

// Quit and the window's close box both ask about the active run. Quit tells the view to close,
// while AllowClose just returns the decision. After a refusal nothing may have been appended.
// After an acceptance the record is written before AllowClose returns.
TEST(PlayerRun, QuittingCancelledKeepsTheRunGoing) {
  Harness h;
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("q.txt", FiveQuestions()));
  h.Dialogs.OkCancelAnswers = {false};
  h.Engine.Quit();
  EXPECT_EQ(h.View.Closes, 0);
  EXPECT_TRUE(h.Engine.RunActive());
  h.Dialogs.OkCancelAnswers = {false};
  EXPECT_FALSE(h.Engine.AllowClose());  // the window's close box, cancelled too
  EXPECT_TRUE(h.Engine.RunActive());
  EXPECT_EQ(h.ResultSize(), 0u);
  h.Engine.ChooseAnswer(0);
  h.Dialogs.OkCancelAnswers = {true};
  EXPECT_TRUE(h.Engine.AllowClose());
  ASSERT_EQ(h.Results().size(), 1u);
  EXPECT_EQ(h.Results()[0].Status(1), st::RightChoice);
}

// Whatever the fault, the end of the run goes the same way: one error, one offer of another file,
// then the record is appended there. The faulty file must keep its size and the run must still
// close normally.
TEST(PlayerRun, FailedAppendKeepsTheRecordsAndOffersAnotherFile) {
  // NeverSettles: the result file is renamed over again and again while the
  // append waits for it, until the append gives up.
  enum class Fault { MissingFolder, NotAResultFile, Folder, DiskFull, NeverSettles };
  for (Fault fault :
       {Fault::MissingFolder, Fault::NotAResultFile, Fault::Folder, Fault::DiskFull, Fault::NeverSettles}) {
    SCOPED_TRACE(int(fault));
    Harness h;
    const std::string other = (h.Dir / "autre.qcm").string();
    // Declared after the harness, so it is destroyed first, while the folder it works in is still
    // there. It stays empty except for the fault that needs it.
    std::optional<testsupport::NameReplacer> replacer;
    switch (fault) {
      case Fault::MissingFolder:
        h.Dialogs.SaveAnswers = {(h.Dir / "parti" / "x.qcm").string()};
        h.Engine.ChooseResultFileFromMenu();
        EXPECT_EQ(h.S().BilanCaption, (h.Dir / "parti" / "x.qcm").string() + " ...");
        break;
      case Fault::NotAResultFile: h.Write("bilan.qcm", {"pas un bilan"}); break;
      case Fault::Folder: std::filesystem::create_directory(h.Dir / "bilan.qcm"); break;
      case Fault::DiskFull: h.Files.DiskFull = {(h.Dir / "bilan.qcm").string()}; break;
      case Fault::NeverSettles: {
        // The append must find a valid result file here, otherwise it would be refused for its
        // content and the case would repeat NotAResultFile.
        const quizdata::ResultRecord earlier;
        ASSERT_TRUE(quizdata::AppendRecords(h.Dir / "bilan.qcm", std::span(&earlier, 1)).Ok);
        replacer.emplace(h.Dir / "bilan.qcm");
        break;
      }
    }
    // Measured after the fault is set up, because some of the faults put something at the result
    // path themselves.
    const auto before = h.ResultSize();
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("q.txt", {"Titre", "1. Q ?", "oui", "non", ""}));
    // The last GoOn ends the run and appends inside the same call, so the answers to the offer and
    // to the save dialog must be queued before it.
    h.Dialogs.QuestionAnswers = {platform::Choice::Oui};
    h.Dialogs.SaveAnswers.push_back(other);
    h.Engine.ChooseAnswer(0);
    h.Engine.GoOn();
    // The renaming has to stop before the sizes and records below are read, or they could change
    // in between.
    if (replacer) replacer->Stop();

    EXPECT_EQ(h.Dialogs.TextsOf("error").size(), 1u);
    if (fault == Fault::NeverSettles) {
      EXPECT_NE(h.Dialogs.TextsOf("error").front().find("sans cesse remplacé"), std::string::npos);
    }
    EXPECT_EQ(h.Dialogs.TextsOf("question").size(), 1u);
    EXPECT_EQ(h.S().Caption, "Testivo");
    EXPECT_TRUE(h.S().RunChoicesEnabled);
    EXPECT_TRUE(h.Engine.PendingRecords().empty());
    EXPECT_EQ(h.ResultSize(), before);  // the faulty file is left as it was
    const auto saved = h.Results("autre.qcm");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Status(1), st::RightChoice);
    EXPECT_EQ(h.Engine.ResultFileName(), other);  // later runs go there too
  }
}

// Refusing the offer still ends the run, but both records stay pending. Choosing a result file
// from the menu writes them at once, first student first, and Quit then finds nothing left to ask
// about.
TEST(PlayerRun, DeclinedOfferKeepsTheRecordsForLater) {
  Harness h;
  h.Files.DiskFull = {(h.Dir / "bilan.qcm").string()};
  h.View.Names.push_back(TwoNames("A", "B"));
  h.Engine.ChooseTwoStudents();
  h.Engine.BeginRun(h.Write("q.txt", {"Titre", "1. Q ?", "oui", "non", ""}));
  h.Dialogs.QuestionAnswers = {platform::Choice::Non};
  h.Engine.ChooseAnswer(0);
  h.Engine.GoOn();
  EXPECT_EQ(h.S().Caption, "Testivo");
  ASSERT_EQ(h.Engine.PendingRecords().size(), 2u);

  // The menu's result file takes them; then quitting asks nothing more.
  h.Dialogs.SaveAnswers = {(h.Dir / "plus_tard.qcm").string()};
  h.Engine.ChooseResultFileFromMenu();
  EXPECT_TRUE(h.Engine.PendingRecords().empty());
  const auto saved = h.Results("plus_tard.qcm");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].StudentName(), "A ");
  EXPECT_EQ(saved[1].StudentName(), " B");
  h.Engine.Quit();
  EXPECT_EQ(h.View.Closes, 1);
}

// The first Non declines the offer at the end of the run and leaves one record pending. On
// quitting, Annuler keeps the window open and the record with it, while Oui goes through the save
// dialog and closes once the record is written.
TEST(PlayerRun, QuittingWithUnsavedRecordsAsksFirst) {
  Harness h;
  h.Files.DiskFull = {(h.Dir / "bilan.qcm").string()};
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("q.txt", {"Titre", "1. Q ?", "oui", "non", ""}));
  h.Dialogs.QuestionAnswers = {platform::Choice::Non};
  h.Engine.ChooseAnswer(0);
  h.Engine.GoOn();
  h.Dialogs.QuestionAnswers = {platform::Choice::Annuler};
  h.Engine.Quit();
  EXPECT_EQ(h.View.Closes, 0);
  h.Dialogs.QuestionAnswers = {platform::Choice::Oui};
  h.Dialogs.SaveAnswers = {(h.Dir / "fin.qcm").string()};
  h.Engine.Quit();
  EXPECT_EQ(h.View.Closes, 1);
  EXPECT_EQ(h.Results("fin.qcm").size(), 1u);
}

// An entry has room for 10 statements and a record for 100 questions. The file has 12 and 105, and
// what is beyond is neither shown nor written. The pupil is told once, at the start.
TEST(PlayerRun, OversizedQuestionnaireStaysInsideTheRecord) {
  Harness h;
  std::vector<std::string> lines = {"Long"};
  lines.insert(lines.end(), {"1. Liste", "V- 1", "V- 2", "V- 3", "V- 4", "V- 5", "V- 6", "V- 7", "V- 8", "V- 9",
                             "V- 10", "V- 11", "F- 12", ""});
  for (int k = 2; k <= 105; ++k) lines.insert(lines.end(), {std::to_string(k) + ". Q", "oui", "non", ""});
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("long.txt", lines));
  EXPECT_EQ(h.Dialogs.TextsOf("information").size(), 1u);  // told about the limit
  ASSERT_EQ(h.S().Rows.size(), 10u);
  // Rows count from 0, so index 10 would be the eleventh statement. It must be ignored, as its
  // code would land on the length of the typed answer.
  h.Engine.TickStatement(10);  // no eleventh row
  h.Engine.TickStatement(9);
  EXPECT_EQ(h.Main().StatementCode(1, 10), st::TrueTicked);
  EXPECT_EQ(h.Main().AnswerText(1), "");  // slot 11 would be the typed answer's length byte
  h.Engine.GoOn();
  h.Engine.GoOn();
  int skips = 0;
  while (h.Engine.RunActive()) {
    h.Engine.Skip();
    ++skips;
    // The assertion leaves the test at the hundredth skip, so a run that never ended could not
    // loop forever.
    ASSERT_LE(skips, 99);
  }
  EXPECT_EQ(skips, 99);  // questions 2 to 100; 101 and beyond are never shown
  const auto results = h.Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].QuestionCount(), 100);
  EXPECT_EQ(results[0].Status(100), st::Skipped);
  EXPECT_EQ(h.ResultSize(), quizdata::kRecordSize);
}

// The questionnaire's header alone sets two students, the labels, the extra rows, the percentage
// and the countdown; no menu choice is made first. The second half checks that rows and labels do
// not carry over to the next questionnaire.
TEST(PlayerRun, HeaderShapesTheNamesDialogAndTheRecords) {
  Harness h;
  const std::string file = h.Sample("animaux.txt");
  player::NameFields f = TwoNames("DUPONT", "MARTIN", "JEAN", "PAUL");
  f.Group1 = "CM1";
  f.Group2 = "CM2";
  h.View.Names.push_back(f);
  h.Random.Draws = {0};
  h.Engine.BeginRun(file);
  ASSERT_EQ(h.View.NameRequests.size(), 1u);
  const auto& req = h.View.NameRequests[0];
  EXPECT_EQ(req.Students, 2);
  EXPECT_EQ(req.Caption, "Nom des élèves");
  EXPECT_EQ(req.NameLabel, "NOM");
  EXPECT_EQ(req.FirstNameLabel, "Prénom");
  EXPECT_EQ(req.GroupLabel, "Classe");
  EXPECT_TRUE(req.FirstNameRows && req.GroupRows);
  EXPECT_EQ(h.S().FirstStudentName, "DUPONT JEAN");
  EXPECT_EQ(h.S().SecondStudentName, "PAUL MARTIN");
  EXPECT_TRUE(h.S().PercentVisible && h.S().FirstStudentPercentVisible);
  EXPECT_FALSE(h.S().MarkVisible || h.S().FirstStudentMarkVisible);
  EXPECT_TRUE(h.S().CountdownVisible);
  // The bar counts seconds, so the one minute stored in the record gives a maximum of 60.
  EXPECT_EQ(h.S().CountdownMax, 60);
  EXPECT_FALSE(h.S().Settings.OptionsMenuEnabled);
  // With two students the first has a record apart and the second uses the main one, so each group
  // has to reach its own record.
  EXPECT_EQ(h.Engine.FirstStudentRecord().Group(), "CM1");
  EXPECT_EQ(h.Engine.MainRecord().Group(), "CM2");
  EXPECT_EQ(h.Engine.FirstStudentRecord().QuestionCount(), 2);  // 4 counted questions, open one aside
  EXPECT_EQ(h.Engine.MainRecord().TimedMinutes(), 1);
  EXPECT_FALSE(h.Engine.MainRecord().InOrder());

  // The next run starts with the rows hidden and the labels reset.
  h.Dialogs.OkCancelAnswers = {true};
  h.Engine.CloseRun();
  h.View.Names.push_back(OneName("X"));
  h.Engine.ChooseOneStudent();
  h.Engine.BeginRun(h.Write("simple.txt", {"Simple", "1. Q ?", "oui", "non", ""}));
  EXPECT_FALSE(h.View.NameRequests[1].FirstNameRows);
  EXPECT_EQ(h.View.NameRequests[1].FirstNameLabel, "PRENOM");
  EXPECT_EQ(h.View.NameRequests[1].Caption, "Nom de l'élève");
}

// Both files fail before the names dialog, so the pupil is not asked for a name in vain. The
// second has a question number too large for a 32-bit integer, which is an error and not a line to
// pass over.
TEST(PlayerRun, UnreadableQuestionnaireLeavesTheWindowIdle) {
  Harness h;
  h.Engine.BeginRun((h.Dir / "absent.txt").string());
  ASSERT_EQ(h.Dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(h.Dialogs.TextsOf("error")[0].find("Fichier introuvable"), std::string::npos);
  EXPECT_FALSE(h.Engine.RunActive());
  EXPECT_FALSE(h.S().CloseEnabled);
  EXPECT_TRUE(h.S().RunChoicesEnabled);

  h.Engine.BeginRun(h.Write("gros.txt", {"Titre", "99999999999. Q ?", "oui", "non", ""}));
  ASSERT_EQ(h.Dialogs.TextsOf("error").size(), 2u);
  EXPECT_NE(h.Dialogs.TextsOf("error")[1].find("n'est pas une valeur enti"), std::string::npos);
  EXPECT_EQ(h.S().Caption, "Testivo");
  EXPECT_TRUE(h.View.NameRequests.empty());
}

// Without the header's permission even an explicit ShowHelp opens nothing. With it, the names
// dialog and the open question bring up their pages by themselves, and the page for the open
// question changes once AnswerTyped has been called.
TEST(PlayerRun, HelpFollowsTheRunOnlyWhenTheHeaderAllowsIt) {
  struct Case {
    const char* Header;
    std::vector<int> Contexts;
  };
  // With "Aide" the help follows: names 50, open question 45, then F1 gives 45 and 30 once typed.
  for (const Case& c : {Case{"Aide", {50, 45, 45, 30}}, Case{"Remarque", {}}}) {
    SCOPED_TRACE(c.Header);
    Harness h;
    h.View.Names.push_back(OneName("A"));
    h.Engine.BeginRun(h.Write("o.txt", {"Titre", c.Header, "1. Ecrivez.", "", "2. Encore.", ""}));
    h.Engine.ShowHelp();
    h.View.Typed = "x";
    h.Engine.AnswerTyped();
    h.Engine.ShowHelp();
    EXPECT_EQ(h.Help.Contexts, c.Contexts);
  }
}

}  // namespace

namespace {

// The header names the result file, and the name outlives the run. The second questionnaire names
// none, so its record joins the first in the same file and the default one is never created.
TEST(PlayerRun, HeaderResultFileIsBesideTheQuestionnaireAndKept) {
  Harness h;
  const std::string file = h.Sample("conjugaison.txt");
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(file);
  EXPECT_EQ(h.View.NameRequests[0].NameLabel, "Nom de famille");
  EXPECT_FALSE(h.Main().WithCorrection());
  EXPECT_TRUE(h.Main().Timed());
  EXPECT_EQ(h.Main().TimedSeconds(), 45);
  while (h.Engine.RunActive()) h.Engine.Skip();
  EXPECT_EQ(h.Results("conjugaison.qcm").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(h.Dir / "bilan.qcm"));

  // The name stays for the next run, relative to that run's folder.
  h.View.Names.push_back(OneName("B"));
  h.Engine.BeginRun(h.Write("autre.txt", {"Autre", "1. Q ?", "oui", "non", ""}));
  h.Engine.Skip();
  EXPECT_EQ(h.Results("conjugaison.qcm").size(), 2u);
}

}  // namespace

namespace {

// Answers whatever is on screen until the run ends; false if it never ends.
bool PlayThrough(Harness& h) {
  // The limit of 500 steps turns a run that makes no progress into a failed test instead of an
  // endless one.
  for (int step = 0; step < 500 && h.Engine.RunActive(); ++step) {
    switch (h.S().Layout) {
      case AnswerLayout::TwoChoice:
      case AnswerLayout::ThreeChoice:
        // Enabled tick boxes mean the question is still open. Disabled, the correction is on
        // screen and GoOn is what moves the run along.
        if (h.S().TickBoxesEnabled)
          h.Engine.ChooseAnswer(step % 2);
        else
          h.Engine.GoOn();
        break;
      case AnswerLayout::List:
        // With the correction on, the list comes round twice: once to tick and validate, once just
        // to leave. The check avoids ticking a validated list.
        if (!h.Engine.ListValidated()) h.Engine.TickStatement(0);
        h.Engine.GoOn();
        break;
      case AnswerLayout::Open:
        h.View.Typed = "réponse";
        h.Engine.AnswerTyped();
        h.Engine.GoOn();
        break;
      case AnswerLayout::None: return false;
    }
  }
  return !h.Engine.RunActive();
}

// Four samples, one or two students and four modes make 32 full runs. Each must end by itself,
// name its questionnaire and read as finished.
TEST(PlayerRun, EverySampleInEveryModeAppendsBesideTheQuestionnaire) {
  const char* samples[] = {"capitales.txt", "animaux.txt", "conjugaison.txt", "calcul.txt"};
  for (const char* sample : samples) {
    for (int students : {1, 2}) {
      for (int mode = 0; mode < 4; ++mode) {  // correction, with comment, none; then shuffled with a countdown
        SCOPED_TRACE(::testing::Message() << sample << ", " << students << " students, mode " << mode);
        Harness h;
        if (students == 2) h.Engine.ChooseTwoStudents();
        if (mode == 1) h.Engine.ToggleCorrectionWithComment();
        if (mode == 2) h.Engine.ToggleCorrection();
        if (mode == 3) {
          h.Engine.ChooseShuffled();
          ASSERT_TRUE(h.Engine.AcceptCountdown(0, 5));
        }
        h.Random.Draws = {1, 2, 0, 3, 1, 4, 2, 0, 1, 5, 3, 2};
        player::NameFields f = TwoNames("DUPONT", "MARTIN", "JEAN", "PAUL");
        // The fields are filled for both students because a sample may show any of the rows. Those
        // it hides are ignored.
        f.Group1 = f.Group2 = "CM1";
        h.View.Names.push_back(f);
        const std::string file = h.Sample(sample);
        h.Engine.BeginRun(file);
        ASSERT_TRUE(PlayThrough(h));
        const std::string result = std::string(sample) == "conjugaison.txt" ? "conjugaison.qcm" : "bilan.qcm";
        const auto records = h.Results(result);
        // The number of records follows the names dialog and not the loop, since a questionnaire's
        // header can set the number of students itself.
        ASSERT_EQ(records.size(), static_cast<size_t>(h.View.NameRequests[0].Students));
        int32_t counted = 0;
        for (const auto& r : records) {
          EXPECT_EQ(r.QuestionnairePath(), file);
          EXPECT_STREQ(quizdata::RunStatusText(r), "Fini");
          counted += r.QuestionCount();
        }
        // Added over the students, the counts must equal the graded questions, so none was dealt
        // twice or lost between the two.
        EXPECT_EQ(counted, h.Engine.GradedCount());
        EXPECT_EQ(h.S().Caption, "Testivo");
      }
    }
  }
}

}  // namespace

namespace {

// The draws give question 2 and its answer order, and the file disappears before the next draw.
// The run then ends by itself after one error, and the answer already given is appended in a
// record that reads as unfinished.
TEST(PlayerRun, QuestionnaireVanishingMidRunKeepsTheAnswers) {
  Harness h;
  std::vector<std::string> lines = {"Melange", "D\xE9sordre"};
  for (int k = 1; k <= 3; ++k) lines.insert(lines.end(), {std::to_string(k) + ". Q" + std::to_string(k), "oui", "non", ""});
  const std::string file = h.Write("m.txt", lines);
  h.View.Names.push_back(OneName("A"));
  h.Random.Draws = {1, 0};
  h.Engine.BeginRun(file);
  h.Engine.ChooseAnswer(0);
  std::filesystem::remove(file);  // a shuffled run reopens the file for each question
  h.Engine.GoOn();
  ASSERT_EQ(h.Dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(h.Dialogs.TextsOf("error")[0].find("Fichier introuvable"), std::string::npos);
  EXPECT_FALSE(h.Engine.RunActive());
  const auto results = h.Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status(2), st::RightChoice);
  EXPECT_STREQ(quizdata::RunStatusText(results[0]), "Inac.");
}

}  // namespace

// The chosen path must reach the file system as it was given. A conversion to Windows-1252 on the
// way would lose the "ő" and write under another name, so both the file found on disk and the name
// the engine reports are checked.
TEST(PlayerRun, ChosenResultFileKeepsANameWindows1252CannotSpell) {
  Harness h;
  const std::string name = "résultats ő.qcm";  // "ő" has no Windows-1252 form
  h.Dialogs.SaveAnswers = {(h.Dir / name).string()};
  h.Engine.ChooseResultFileFromMenu();
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("q.txt", {"Titre", "1. Q ?", "oui", "non", ""}));
  h.Engine.ChooseAnswer(0);
  h.Engine.GoOn();
  EXPECT_EQ(h.Results(name).size(), 1u);
  EXPECT_EQ(h.Engine.ResultFileName(), (h.Dir / name).string());
}
