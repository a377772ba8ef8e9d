// What the user can do at each moment of a run: closing cancelled, the
// evaluation switched, the timer while a box is up, the pop-up menu.
#include <gtest/gtest.h>

#include "player_fakes.h"

namespace {

using namespace playertest;
using player::AnswerLayout;
using player::RunPhase;
namespace st = quizdata::status;

// A title, then three questions of two answers, each closed by an empty line. The tests that
// choose answer 0 rely on "oui" being the right one.
std::vector<std::string> ThreeQuestions() {
  return {"Trois", "1. Q1 ?", "oui", "non", "", "2. Q2 ?", "oui", "non", "", "3. Q3 ?", "oui", "non", ""};
}

// Closing is asked for in the middle of a question and refused. The test follows the countdown
// before, during and after the box, then on to the next question, to show that nothing was lost or
// restarted.
TEST(PlayerPhases, CancellingFermerLetsTheCountdownGoOnFromWhereItWas) {
  Harness h;
  // Accepted before BeginRun, so that the first question is already timed; the next test does it
  // the other way round.
  ASSERT_TRUE(h.Engine.AcceptCountdown(0, 5));
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("t.txt", ThreeQuestions()));
  h.Engine.OnTimerTick();
  h.Engine.OnTimerTick();
  ASSERT_EQ(h.S().CountdownPosition, 2);

  // While "Fin de Trois" is asked the bar stands still.
  int ticks_while_asked = 0;
  // Ten ticks are twice the limit of 5: had they counted, the question would have run out behind
  // the box.
  h.Dialogs.WhileShown = [&](const std::string&) {
    for (int i = 0; i < 10; ++i) h.Engine.OnTimerTick();
    ticks_while_asked = h.S().CountdownPosition;
  };
  h.Dialogs.OkCancelAnswers = {false};
  EXPECT_FALSE(h.Engine.CloseRun());
  // Taken away again so that no later box makes the timer tick.
  h.Dialogs.WhileShown = nullptr;
  EXPECT_EQ(ticks_while_asked, 2);
  EXPECT_TRUE(h.Dialogs.TextsOf("information").empty());  // no time-out meanwhile

  // Annuler: the same question, the countdown ticking on from 2, the run going on.
  EXPECT_EQ(h.Engine.Phase(), RunPhase::Answering);
  EXPECT_EQ(h.S().QuestionText, "1. Q1 ?");
  EXPECT_TRUE(h.S().CloseEnabled);
  h.Engine.OnTimerTick();
  EXPECT_EQ(h.S().CountdownPosition, 3);
  h.Engine.ChooseAnswer(0);
  h.Engine.GoOn();
  EXPECT_EQ(h.S().QuestionText, "2. Q2 ?");
  // Each question gets its full time, so the 3 reached on the first one does not carry over.
  EXPECT_EQ(h.S().CountdownPosition, 0);
  h.Engine.OnTimerTick();
  EXPECT_EQ(h.S().CountdownPosition, 1);
  EXPECT_EQ(h.Main().Status(1), st::RightChoice);
  // Nothing is written to the result file while the run is still open.
  EXPECT_EQ(h.ResultSize(), 0u);
}

// The counterpart of the test above: cancelling must restore the countdown as it was, which here
// means standing still, and not simply switch it on.
TEST(PlayerPhases, CancellingFermerDoesNotStartAStoppedCountdown) {
  Harness h;
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("t.txt", ThreeQuestions()));  // no countdown at the start
  ASSERT_TRUE(h.Engine.AcceptCountdown(0, 3));  // checked during the run: shown, not counting
  ASSERT_TRUE(h.S().CountdownVisible);
  h.Dialogs.OkCancelAnswers = {false};
  EXPECT_FALSE(h.Engine.CloseRun());
  // Five ticks exceed the limit of 3, so a countdown started by mistake would show in the position
  // and as a time-out box.
  for (int i = 0; i < 5; ++i) h.Engine.OnTimerTick();
  EXPECT_EQ(h.S().CountdownPosition, 0);
  EXPECT_TRUE(h.Dialogs.TextsOf("information").empty());
}

TEST(PlayerPhases, SwitchingTheEvaluationDuringARunShowsThatMarkOnly) {
  using quizdata::Evaluation;
  // Note and Gauge1 are the mark and percentage shown in every run that uses them; Note2 and
  // Gauge2 are the first student's own pair, expected only with two students.
  struct Case {
    const char* Name;
    int Students;
    Evaluation Mark;
    bool Note, Gauge1, Note2, Gauge2;
  };
  const Case cases[] = {
      {"one, mark", 1, Evaluation::Note, true, false, false, false},
      {"one, percentage", 1, Evaluation::Pourcentage, false, true, false, false},
      {"one, none", 1, Evaluation::Aucune, false, false, false, false},
      {"two, mark", 2, Evaluation::Note, true, false, true, false},
      {"two, percentage", 2, Evaluation::Pourcentage, false, true, false, true},
      {"two, none", 2, Evaluation::Aucune, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh harness for each case, so that the setting and results of one do not reach the next.
    Harness h;
    // The number of students is settled before the run begins, and the names queued must match it.
    if (c.Students == 2) h.Engine.ChooseTwoStudents();
    h.View.Names.push_back(c.Students == 2 ? TwoNames("A", "B") : OneName("A"));
    h.Engine.BeginRun(h.Write("e.txt", ThreeQuestions()));
    h.Engine.ChooseAnswer(0);  // one right answer of 3 questions (of 2 for the first of two)
    // A copy taken before the switch; the comparisons below need the old values.
    const player::Screen before = h.S();
    h.Engine.ChooseEvaluation(c.Mark);
    const player::Screen s = h.S();
    EXPECT_EQ(s.MarkVisible, c.Note);
    EXPECT_EQ(s.PercentVisible, c.Gauge1);
    EXPECT_EQ(s.FirstStudentMarkVisible, c.Note2);
    EXPECT_EQ(s.FirstStudentPercentVisible, c.Gauge2);
    // The marks themselves do not change with the way they are shown.
    EXPECT_EQ(s.MarkText, before.MarkText);
    EXPECT_EQ(s.FirstStudentMarkText, before.FirstStudentMarkText);
    EXPECT_EQ(s.Percent, before.Percent);
    EXPECT_EQ(s.FirstStudentPercent, before.FirstStudentPercent);
    // One right answer of three is 20 / 3 = 6.67, shown as 7; one of two is exactly 10. With two
    // students the first answer belongs to the first student, hence the other field.
    EXPECT_EQ(c.Students == 2 ? s.FirstStudentMarkText : s.MarkText, c.Students == 2 ? "10/20" : "7/20");
    // The run goes on, and once it is over the band is empty whatever the setting.
    EXPECT_EQ(h.Engine.Phase(), RunPhase::AnswerShown);
    h.Dialogs.OkCancelAnswers = {true};
    h.Engine.CloseRun();
    EXPECT_FALSE(h.S().MarkVisible || h.S().PercentVisible || h.S().FirstStudentMarkVisible || h.S().FirstStudentPercentVisible);
    // One result for each student, even though the run was closed after a single answer.
    EXPECT_EQ(h.Results().size(), static_cast<size_t>(c.Students));
  }
}

// A comment box opens from inside ChooseAnswer, and the timer keeps firing meanwhile. Those ticks
// must count neither against the question just answered nor against the one that follows.
TEST(PlayerPhases, TheTimerWaitsWhileTheCommentIsRead) {
  Harness h;
  h.Engine.ToggleCorrectionWithComment();
  ASSERT_TRUE(h.Engine.AcceptCountdown(0, 2));
  h.View.Names.push_back(OneName("A"));
  // The text after "@" is the comment on that answer: choosing "oui" shows "Bien.".
  h.Engine.BeginRun(h.Write("c.txt", {"Com", "1. Q ?", "oui @ Bien.", "non @ Non.", "", "2. Q2 ?", "a", "b", ""}));
  h.Engine.OnTimerTick();
  std::vector<int> positions;
  // Runs while the comment is up. Six ticks are well over the limit of 2, and the position must
  // stay at the 1 reached before the answer.
  h.View.OnComment = [&] {
    for (int i = 0; i < 6; ++i) {
      h.Engine.OnTimerTick();
      positions.push_back(h.S().CountdownPosition);
    }
  };
  h.Engine.ChooseAnswer(0);
  ASSERT_EQ(h.View.Comments, std::vector<std::string>{"Bien."});
  EXPECT_EQ(positions, std::vector<int>(6, 1));  // not one tick counted
  EXPECT_TRUE(h.Dialogs.TextsOf("information").empty());  // and no time-out
  // No GoOn was called: in this mode the run moves on by itself once the comment has been read.
  EXPECT_EQ(h.S().QuestionText, "2. Q2 ?");
  EXPECT_EQ(h.S().CountdownPosition, 0);
  EXPECT_EQ(h.Main().Status(1), st::RightChoice);
  EXPECT_EQ(h.Main().Status(2), st::NoAnswer);
}

// The time-out box is itself open while the timer fires, so a tick handled there could time out
// again, or eat into the next question.
TEST(PlayerPhases, TheTimerWaitsWhileTheTimeOutIsShown) {
  Harness h;
  ASSERT_TRUE(h.Engine.AcceptCountdown(0, 1));
  h.View.Names.push_back(OneName("A"));
  h.Engine.BeginRun(h.Write("t.txt", ThreeQuestions()));
  int nested = 0;
  h.Dialogs.WhileShown = [&](const std::string&) {
    // Only the first box sends ticks. Should a tick wrongly open another box, this guard ends the
    // recursion and the count of boxes below fails instead.
    if (nested++ > 0) return;
    for (int i = 0; i < 5; ++i) h.Engine.OnTimerTick();
  };
  h.Engine.OnTimerTick();  // 1 of 1
  h.Engine.OnTimerTick();  // full: the time-out, with ticks while it is shown
  EXPECT_EQ(h.Dialogs.TextsOf("information").size(), 1u);  // one time-out only
  EXPECT_EQ(h.Main().Status(1), st::TimedOut);
  EXPECT_EQ(h.Main().Status(2), st::NoAnswer);  // the next question lost nothing
  // The run has moved to the second question without GoOn, and with its countdown at 0.
  EXPECT_EQ(h.S().QuestionText, "2. Q2 ?");
  EXPECT_EQ(h.S().CountdownPosition, 0);
}

// Walks one run through a choice, an open question, a list to tick and a skipped question, and
// checks after each step which of the two menu entries are enabled.
TEST(PlayerPhases, PopupMenuFollowsTheRun) {
  struct Step {
    const char* Name;
    std::function<void(Harness&)> Act;
    RunPhase Phase;
    bool Suite, Fermer;
  };
  // The steps depend on their order: each acts on the state left by the one before, so a step
  // added or removed shifts all that follow. Going on is enabled once there is an answer, closing
  // for as long as a run is open.
  const Step steps[] = {
      {"idle", [](Harness&) {}, RunPhase::Idle, false, false},
      {"question shown",
       [](Harness& h) {
         h.View.Names.push_back(OneName("A"));
         h.Engine.BeginRun(h.Write("p.txt", {"Pop", "1. Q ?", "oui", "non", "", "2. Ecrivez.", "",
                                              "3. Cochez.", "V- a", "F- b", "", "4. Fin ?", "oui", "non", ""}));
       },
       RunPhase::Answering, false, true},
      {"answer corrected", [](Harness& h) { h.Engine.ChooseAnswer(1); }, RunPhase::AnswerShown, true, true},
      {"open question", [](Harness& h) { h.Engine.GoOn(); }, RunPhase::Answering, false, true},
      {"answer typed",
       [](Harness& h) {
         // The text is put in place before the engine is told of it. An open question has no
         // correction: the phase stays Answering, and the next GoOn leads straight to the list,
         // whereas a ticked list needs one GoOn to be corrected and another to be left.
         h.View.Typed = "x";
         h.Engine.AnswerTyped();
       },
       RunPhase::Answering, true, true},
      {"list", [](Harness& h) { h.Engine.GoOn(); }, RunPhase::Answering, false, true},
      {"row ticked", [](Harness& h) { h.Engine.TickStatement(0); }, RunPhase::Answering, true, true},
      {"list corrected", [](Harness& h) { h.Engine.GoOn(); }, RunPhase::AnswerShown, true, true},
      {"question skipped",
       [](Harness& h) {
         // Leaves the corrected list for the fourth question; skipping that last one ends the run,
         // hence Idle with both entries disabled.
         h.Engine.GoOn();
         h.Engine.Skip();
       },
       RunPhase::Idle, false, false},
  };
  // One harness for all steps, unlike the table of evaluations above, where each case starts anew.
  Harness h;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Act(h);
    EXPECT_EQ(h.Engine.Phase(), s.Phase);
    EXPECT_EQ(h.Engine.PopupGoOnEnabled(), s.Suite);
    EXPECT_EQ(h.Engine.PopupCloseEnabled(), s.Fermer);
    // The pop-up says what the window's own controls say.
    EXPECT_EQ(h.S().GoOnEnabled, s.Suite);
    EXPECT_EQ(h.S().CloseEnabled, s.Fermer);
  }
  // A run that ends on a skipped question is still recorded, and only once.
  EXPECT_EQ(h.Results().size(), 1u);
}

}  // namespace
