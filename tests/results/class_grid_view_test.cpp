// The class-by-question grid of the group the group view shows: which group
// that is, each cell's symbol, tool tip and spoken text, the columns'
// headings, and the rows' orders.
#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "browser_fixture.h"
#include "helpers.h"
#include "model/browser.h"
#include "model/class_grid_view.h"
#include "quizdata/grading.h"
#include "support/grid_records.h"

namespace {

using namespace testing_results;
using reports::GridMark;
using reports::GridOrder;
namespace gst = quizdata::status;

// The paths, the dialogs and the browser come from the base fixture. The constructor writes two
// questionnaires and one result file and opens it in the list; each test then chooses the rows it
// shows.
struct ClassGridViews : BrowserInAFolder {

  ClassGridViews() {
    {
      // Nine questions, although the answers below stop at the seventh at the latest or leave the
      // eighth empty. The grid's width must come from the questionnaire and not from the longest
      // record.
      std::ofstream(q) << "Titre\n1. Choix\nBon\nMauvais\n2. Deux\nA\nB\n3. Trois\nA\nB\n4. Cochez\nV-a\nV-b\nF-c\n"
                          "5. Cinq\nV-x\nF-y\n6. Six\nV-z\n7. Ville ?\n\n8. Huit\nA\nB\n9. Neuf\nA\nB\nfin\n";
    }
    { std::ofstream(r) << "Autre\n1. Seule\nOui\nNon\nfin\n"; }
    // The result file's rows count from 1: CLO, ÉLISE, SEUL, ANNE, BOB, DAN, EVE. SEUL stands in
    // the middle on purpose of the tests: a group of rows 1 to 7 has to leave out a record that is
    // neither first nor last.
    const std::vector<quizdata::ResultRecord> sorts = GridSortRecords(q);
    Write(file, {sorts[0], EveryGridCellRecord(q), Answered("SEUL", r, {{gst::RightChoice}}), sorts[1], sorts[2],
                 WithTwoAnswerChoices(Answered("DAN", q,
                                               {{gst::RightChoice},
                                                {gst::RightChoice},
                                                {gst::RightChoice},
                                                {gst::TrueTicked, {gst::TrueTicked, gst::FalseUnticked}},
                                                {gst::TrueTicked, {gst::FalseUnticked}},
                                                {gst::TrueTicked},
                                                {gst::OpenAnswer, {}, "Oslo\r\nje crois"}})),
                 WithTwoAnswerChoices(Answered("EVE", q,
                                               {{gst::RightChoice},
                                                {gst::RightChoice},
                                                {gst::WrongChoice2},
                                                {gst::ListSkipped},
                                                {gst::ListSkipped},
                                                {gst::ListTimedOut},
                                                {gst::OpenAnswer, {}, "  "}}))});
    browser.Start();
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.Files().OpenWithDialog();
    // Forgets the calls made while opening, so that a test counts the dialogs it caused itself.
    dialogs.Calls.clear();
  }

  // The grid of the group shown, read.
  results::ClassGridView Grid() {
    // Reads the grid the way the window does: ask which group is shown, then load it. Both checks
    // are soft, so without a group the test is marked as failed and goes on with an empty grid.
    results::ClassGridView grid;
    const std::optional<results::GridSource> shown = results::ShownGroup(browser);
    EXPECT_TRUE(shown.has_value());
    if (shown) {
      EXPECT_TRUE(grid.Show(*shown, dialogs));
    }
    return grid;
  }
};

std::vector<std::string> GridRowNames(const results::ClassGridView& grid) {
  std::vector<std::string> names;
  for (int row = 0; row < grid.RowCount(); ++row) names.push_back(grid.Row(row).Name);
  return names;
}

// Gives the row a name has in the present order, so it must be asked again after each SetOrder. An
// unknown name records a failure and returns 0, and the caller goes on with the first row.
int GridRowOf(const results::ClassGridView& grid, const std::string& name) {
  for (int row = 0; row < grid.RowCount(); ++row)
    if (grid.Row(row).Name == name) return row;
  ADD_FAILURE() << name;
  return 0;
}

TEST_F(ClassGridViews, TheGridShowsTheGroupTheGroupViewShows) {
  EXPECT_FALSE(results::ShownGroup(browser)) << "the list";
  // A range of one row opens that single result, which is no group.
  browser.ShowResults(2, 2);
  EXPECT_FALSE(results::ShownGroup(browser)) << "one result";
  browser.ShowResults(1, 7);
  std::optional<results::GridSource> shown = results::ShownGroup(browser);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ResultFile, file);
  // The source carries all seven chosen rows, SEUL's included. Which of them belong in the grid is
  // settled by the key's questionnaire when the grid is read.
  EXPECT_EQ(shown->Positions, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(shown->Key.QuestionnairePath, q);  // the last record's
  // Stops the test on another size, as the next line reads the seventh text, at index 6.
  ASSERT_EQ(shown->QuestionTexts.size(), 9u);
  EXPECT_EQ(shown->QuestionTexts[6], "7. Ville ?");

  // Questionnaires in a group count from 0, so 1 is the second one. The source changes its key and
  // its question texts along with the choice.
  browser.Views().SelectGroupFile(1);
  shown = results::ShownGroup(browser);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Key.QuestionnairePath, r);
  EXPECT_EQ(shown->QuestionTexts, std::vector<std::string>{"1. Seule"});

  // The preview covers the same rows 1 to 7, yet gives no group: the view being shown decides, not
  // the selection alone.
  browser.ShowPreview(1, 7);
  EXPECT_FALSE(results::ShownGroup(browser)) << "the group's preview";
  browser.ShowList(1, 7);
  EXPECT_FALSE(results::ShownGroup(browser)) << "back to the list";
}

TEST_F(ClassGridViews, EachCellItsSymbolToolTipAndSpokenText) {
  browser.ShowResults(1, 7);
  const results::ClassGridView grid = Grid();
  ASSERT_EQ(grid.RowCount(), 6);  // SEUL answered the other questionnaire
  ASSERT_EQ(grid.QuestionCount(), 9);  // the questionnaire's, though no record got past 7
  const std::string elise = "ÉLISE";
  // One cell and the three texts made from it. An empty spoken text stands for "same as the tool
  // tip", which holds wherever no typed answer is involved.
  struct Case {
    std::string name;
    int question;
    GridMark mark;
    const char* symbol;
    std::string tip;     // tool tip
    std::string spoken;  // empty: the tool tip
  };
  const Case cases[] = {
      {elise, 1, GridMark::Right, "✓", "ÉLISE, question 1 : juste", ""},
      {elise, 2, GridMark::Wrong, "✗", "ÉLISE, question 2 : faux", ""},
      {elise, 3, GridMark::Skipped, "–", "ÉLISE, question 3 : passée ou temps écoulé", ""},
      {elise, 4, GridMark::Partly, "½", "ÉLISE, question 4 : partiellement juste (score 0,5)", ""},
      {elise, 6, GridMark::Skipped, "–", "ÉLISE, question 6 : passée ou temps écoulé", ""},
      {elise, 7, GridMark::Open, "✎", "ÉLISE, question 7 : réponse tapée\n«\u00A0Oslo\u00A0»",
       "ÉLISE, question 7 : réponse tapée : Oslo"},
      {elise, 8, GridMark::None, "", "ÉLISE, question 8 : rien d'enregistré", ""},
      {elise, 9, GridMark::NotReached, "·", "ÉLISE, question 9 : non atteinte", ""},
      {"CLO", 3, GridMark::NotReached, "·", "CLO, question 3 : non atteinte", ""},
      // Two true statements of three ticked, a false one left: right.
      {"DAN", 4, GridMark::Right, "✓", "DAN, question 4 : juste", ""},
      // The typed lines as typed in the tip, on one line for a screen reader.
      {"DAN", 7, GridMark::Open, "✎", "DAN, question 7 : réponse tapée\n«\u00A0Oslo\nje crois\u00A0»",
       "DAN, question 7 : réponse tapée : Oslo je crois"},
      {"EVE", 5, GridMark::Skipped, "–", "EVE, question 5 : passée ou temps écoulé", ""},
      {"EVE", 7, GridMark::Open, "✎", "EVE, question 7 : réponse tapée\n*** aucune réponse ***",
       "EVE, question 7 : réponse tapée : aucune réponse"},
  };
  // The typed answers are where the two texts part. DAN's "Oslo", CR LF, "je crois" has a plain
  // line feed in the tool tip and a space when spoken. EVE typed two spaces: the mark stays Open,
  // but the text says there is no answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " Q" + std::to_string(c.question));
    const int row = GridRowOf(grid, c.name);
    EXPECT_EQ(grid.Cell(row, c.question).Mark, c.mark);
    EXPECT_EQ(grid.CellText(row, c.question), c.symbol);
    EXPECT_EQ(grid.CellToolTip(row, c.question), c.tip);
    EXPECT_EQ(grid.CellSpoken(row, c.question), c.spoken.empty() ? c.tip : c.spoken);
  }
  const int row = GridRowOf(grid, elise);
  const quizdata::ResultRecord every = EveryGridCellRecord(q);
  // The expected mark is computed by the grading code from the same record rather than written
  // out, so the grid has to agree with grading whatever the scale.
  EXPECT_EQ(grid.Row(row).Mark,
            quizdata::GradeRecord(every, quizdata::kBrowserEntryLimit, every.QuestionCount()).MarkText);
  EXPECT_EQ(grid.NameSpoken(row), "ÉLISE, note " + grid.Row(row).Mark);
}

TEST_F(ClassGridViews, EachColumnItsQuestionAndFacility) {
  browser.ShowResults(1, 7);
  const results::ClassGridView grid = Grid();
  // The heading rounds to a whole percentage and the tool tip keeps one decimal: 5 right of 6 is
  // 83.33, hence 83 and 83,3. Question 3 counts three results, DAN right, EVE wrong and ÉLISE
  // skipped, so 1 of 3; those who had not reached it are left out. With no graded result at all,
  // as for 7 and 9, there is a dash and not 0 %.
  struct Case {
    int question;
    const char* facility;
    std::string tip;
  };
  // Q1: CLO skipped, the five others right; Q2: BOB, DAN and EVE right of six.
  const Case cases[] = {
      {1, "83\u202F%", "1. Choix\nFacilité : 83,3 % sur 6 résultats notés"},
      {2, "50\u202F%", "2. Deux\nFacilité : 50,0 % sur 6 résultats notés"},
      {3, "33\u202F%", "3. Trois\nFacilité : 33,3 % sur 3 résultats notés"},
      {7, "—", "7. Ville ?\nFacilité : aucune, pas de résultat noté (question ouverte ou non atteinte)"},
      {9, "—", "9. Neuf\nFacilité : aucune, pas de résultat noté (question ouverte ou non atteinte)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(grid.QuestionLabel(c.question), "Q" + std::to_string(c.question));
    EXPECT_EQ(grid.FacilityLabel(c.question), c.facility);
    EXPECT_EQ(grid.QuestionToolTip(c.question), c.tip);
  }
  EXPECT_EQ(grid.Caption(), "Grille classe × questions - Capitales");
  // The count is that of the rows in the grid, 6, and not of the 7 records chosen.
  EXPECT_EQ(grid.Summary(), "«\u00A0Capitales\u00A0» (" + q + "), fichier bilan.qcm : 6 résultats, 9 questions");
}

TEST_F(ClassGridViews, RowsByMarkByNameOrInFileOrder) {
  browser.ShowResults(1, 7);
  results::ClassGridView grid = Grid();
  // The names expected from top to bottom for each order. File order is that of the fixture's
  // records with SEUL taken out.
  const struct {
    GridOrder order;
    std::vector<std::string> names;
  } cases[] = {
      // ÉLISE and EVE have the same mark: file order.
      {GridOrder::MarkHighFirst, {"BOB", "DAN", "ANNE", "ÉLISE", "EVE", "CLO"}},
      // As the list sorts names: "É" after every capital.
      {GridOrder::Name, {"ANNE", "BOB", "CLO", "DAN", "EVE", "ÉLISE"}},
      {GridOrder::File, {"CLO", "ÉLISE", "ANNE", "BOB", "DAN", "EVE"}},
  };
  // The order a newly read grid has before SetOrder is called.
  EXPECT_EQ(grid.Order(), GridOrder::MarkHighFirst);
  for (const auto& c : cases) {
    grid.SetOrder(c.order);
    EXPECT_EQ(GridRowNames(grid), c.names) << static_cast<int>(c.order);
    // A cell follows its row.
    EXPECT_EQ(grid.CellToolTip(GridRowOf(grid, "CLO"), 1), "CLO, question 1 : passée ou temps écoulé");
  }
}

TEST_F(ClassGridViews, AFileThatCannotBeReadIsSaidAndTheGridStays) {
  browser.ShowResults(1, 7);
  results::ClassGridView grid = Grid();
  // A copy of the source in use with nothing but its result file changed, so the refusal can come
  // from that path alone.
  results::GridSource gone = *results::ShownGroup(browser);
  gone.ResultFile = dir / "absent.qcm";
  EXPECT_FALSE(grid.Show(gone, dialogs));
  EXPECT_EQ(dialogs.TextsOf("error").size(), 1u);
  // A failed Show leaves both the rows and the source of the last good one, so the grid on screen
  // still matches what it says it shows.
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Source()->ResultFile, file);
}

}  // namespace
