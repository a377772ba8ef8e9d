// Where the pupil is in the run, and the marks that close it.
#include <gtest/gtest.h>

#include "player_fakes.h"

namespace {

using namespace playertest;

// Each question skipped in turn, the progress checked as each comes up and
// while its correction is shown.
TEST(PlayerProgress, CountsTheQuestionsOfTheStudentWhoseTurnItIs) {
  struct Case {
    const char* Name;
    bool TwoStudents;
    bool Shuffled;
    std::vector<std::string> Expected;
  };
  // The worked example: choice, list, open, three choices. In file order the
  // turns are dealt from the start: the first student has questions 1, 3 and
  // 4 (the open one comes in their turn), the second question 2. Shuffled,
  // the draws give 2, 1, 4, 3: graded questions alternate and the open one
  // still unread may come to either, until it comes.
  const Case cases[] = {
      {"one student", false, false, {"Question 1 / 4", "Question 2 / 4", "Question 3 / 4", "Question 4 / 4"}},
      {"two students", true, false, {"Question 1 / 3", "Question 1 / 1", "Question 2 / 3", "Question 3 / 3"}},
      {"two students, shuffled", true, true, {"Question 1 / 3", "Question 1 / 2", "Question 2 / 3", "Question 2 / 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    const std::string file = h.Sample("capitales.txt");
    if (c.Shuffled) {
      h.Engine.ChooseShuffled();
      h.Random.Draws = {1, 0, 1, 0, 3, 2, 2};
    }
    if (c.TwoStudents) {
      h.Engine.ChooseTwoStudents();
      h.View.Names.push_back(TwoNames("DUPONT", "MARTIN"));
    } else {
      h.View.Names.push_back(OneName("DUPONT"));
    }
    h.Engine.BeginRun(file);
    for (const std::string& expected : c.Expected) {
      ASSERT_TRUE(h.Engine.RunActive());
      EXPECT_EQ(h.S().Progress, expected);
      if (h.S().Layout == player::AnswerLayout::TwoChoice) {
        h.Engine.ChooseAnswer(0);
        EXPECT_EQ(h.S().Progress, expected) << "the correction still belongs to the one who answered";
        h.Engine.GoOn();
      } else {
        h.Engine.Skip();
      }
    }
    EXPECT_FALSE(h.Engine.RunActive());
    EXPECT_EQ(h.S().Progress, "");
  }
}

TEST(PlayerProgress, EndOfRunShowsEachStudentsMarkAsTheEvaluationMenuDoes) {
  // One student: right, then skipped: 10/20, 50 %. Two students: the first
  // right (20/20), the second wrong (0/20).
  const std::vector<std::string> lines = {"Deux questions", "Correction", "1. Oui ou non ?", "Oui", "Non", "",
                                          "2. Vrai ou faux ?", "Vrai", "Faux", "", ""};
  struct Case {
    const char* Name;
    bool TwoStudents;
    quizdata::Evaluation Mark;
    std::string Expected;
  };
  const Case cases[] = {
      {"note", false, quizdata::Evaluation::Note, "Fin de Deux questions\n\n10/20"},
      {"pourcentage", false, quizdata::Evaluation::Pourcentage, "Fin de Deux questions\n\n50 %"},
      {"aucune", false, quizdata::Evaluation::Aucune, "Fin de Deux questions"},
      {"two, note", true, quizdata::Evaluation::Note, "Fin de Deux questions\n\nDUPONT : 20/20\nMARTIN : 0/20"},
      {"two, pourcentage", true, quizdata::Evaluation::Pourcentage,
       "Fin de Deux questions\n\nDUPONT : 100 %\nMARTIN : 0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    const std::string file = h.Write("deux.txt", lines);
    h.Engine.ChooseEvaluation(c.Mark);
    if (c.TwoStudents) {
      h.Engine.ChooseTwoStudents();
      h.View.Names.push_back(TwoNames("DUPONT", "MARTIN"));
    } else {
      h.View.Names.push_back(OneName("DUPONT"));
    }
    h.Random.Draws = {0, 0};  // the right answer on top both times
    h.Engine.BeginRun(file);
    h.Engine.ChooseAnswer(0);
    h.Engine.GoOn();
    if (c.TwoStudents) {
      h.Engine.ChooseAnswer(1);
      h.Engine.GoOn();
    } else {
      h.Engine.Skip();
    }
    EXPECT_EQ(h.Dialogs.TextsOf("information"), std::vector<std::string>{c.Expected});
  }
}

}  // namespace
