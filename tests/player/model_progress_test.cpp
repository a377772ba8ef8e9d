// Where the pupil is in the run, and the marks that close it.
#include <gtest/gtest.h>

#include "player_fakes.h"

namespace {

using namespace playertest;

// The worked example (choice, list, open, three choices) answered throughout,
// each step checked on the progress shown before and after its gesture.
TEST(PlayerProgress, CountsTheQuestionsOfTheStudentWhoseTurnItIs) {
  struct Case {
    const char* Name;
    bool TwoStudents;
    std::vector<std::string> Before;  // progress when each question comes up
  };
  // Two students: graded questions alternate (first student 2 of 3, second 1);
  // the open question comes to the first, whose turn it is, and stays counted.
  const Case cases[] = {
      {"one student", false, {"Question 1 / 4", "Question 2 / 4", "Question 3 / 4", "Question 4 / 4"}},
      {"two students", true, {"Question 1 / 3", "Question 1 / 2", "Question 2 / 3", "Question 3 / 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Harness h;
    const std::string file = h.Sample("capitales.txt");
    if (c.TwoStudents) {
      h.Engine.joueur2Click();
      h.View.Names.push_back(TwoNames("DUPONT", "MARTIN"));
    } else {
      h.View.Names.push_back(OneName("DUPONT"));
    }
    h.Engine.Ouverture(file);
    ASSERT_EQ(h.S().Progress, c.Before[0]);
    h.Engine.Coche1Click();
    EXPECT_EQ(h.S().Progress, c.Before[0]) << "the correction still belongs to the one who answered";
    h.Engine.SuiteClick();
    ASSERT_EQ(h.S().Progress, c.Before[1]);
    h.Engine.DrawGrid1SelectCell(0);
    h.Engine.SuiteClick();
    h.Engine.SuiteClick();
    ASSERT_EQ(h.S().Progress, c.Before[2]);
    h.View.Typed = "Oslo";
    h.Engine.Memo2KeyPress();
    h.Engine.SuiteClick();
    ASSERT_EQ(h.S().Progress, c.Before[3]);
    h.Engine.Coche1Click();
    h.Engine.SuiteClick();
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
    h.Engine.EvaluationClick(c.Mark);
    if (c.TwoStudents) {
      h.Engine.joueur2Click();
      h.View.Names.push_back(TwoNames("DUPONT", "MARTIN"));
    } else {
      h.View.Names.push_back(OneName("DUPONT"));
    }
    h.Random.Draws = {0, 0};  // the right answer on top both times
    h.Engine.Ouverture(file);
    h.Engine.Coche1Click();
    h.Engine.SuiteClick();
    if (c.TwoStudents) {
      h.Engine.Coche2Click();
      h.Engine.SuiteClick();
    } else {
      h.Engine.SsRepClick();
    }
    EXPECT_EQ(h.Dialogs.TextsOf("information"), std::vector<std::string>{c.Expected});
  }
}

}  // namespace
