// The group view's third display: the item analysis of the questionnaire
// shown, as a teacher reads it beside the literal and graphic displays.
#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"
#include "reports/item_analysis.h"

using namespace testing_results;

namespace {

struct AnalysisDisplay : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  results::Browser browser{view, view, dialogs, dir.path(), French()};

  void SetUp() override {
    const std::string q = dir / "q.txt";
    std::ofstream(q, std::ios::binary) << "Test\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\n\r\n"
                                          "2. Capitale de la France ?\r\nParis\r\nLyon\r\n\r\n";
    // Totals 2, 1, 0: ARNAUD the top third, COLIN the bottom one.
    Write(dir / "r.qcm", {Answered("ARNAUD", q, {{1}, {1}}), Answered("BLANC", q, {{2}, {1}}),
                          Answered("COLIN", q, {{2}, {2}})});
    browser.Start();
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "r.qcm"});
    browser.Files().OpenWithDialog();
  }
  const results::AnalysisScreen& Shown() const { return view.Results->Analysis; }
};

TEST_F(AnalysisDisplay, AGroupShowsItsTestAndEachQuestionsLines) {
  browser.ShowResults(1, 3);
  browser.Views().ShowAnalysis();
  ASSERT_TRUE(view.Results);
  EXPECT_TRUE(view.Results->AnalysisShown);
  EXPECT_FALSE(view.Results->GraphShown);
  // Hand-computed: totals 2, 1, 0; both items vary as 1/3; alpha = 2 x (1 - 2/3) / 1.
  EXPECT_EQ(Shown().Test,
            "3 copies analysées sur 2 questions notées : moyenne 1,00, médiane 1,00, écart type "
            "1,00 ; alpha de Cronbach 0,67.");
  // Question 1: right for ARNAUD only; its correlation with question 2 is 1/2.
  EXPECT_EQ(Shown().Question,
            "Question 1 (3 copies) : facilité 33 %, écart type 0,58, discrimination 50, efficacité 100 %.");
  EXPECT_FALSE(Shown().Weak);
  ASSERT_EQ(Shown().Lines.size(), 2u);
  EXPECT_EQ(Shown().Lines[0], (results::AnalysisLine{"Rome", "100 %", "0 %", true}));
  EXPECT_EQ(Shown().Lines[1], (results::AnalysisLine{"Milan", "0 %", "100 %", false}));

  browser.Views().SelectQuestion(1);
  EXPECT_EQ(Shown().Lines[0], (results::AnalysisLine{"Paris", "100 %", "0 %", true}));
  EXPECT_EQ(Shown().Lines[1], (results::AnalysisLine{"Lyon", "0 %", "100 %", false}));

  browser.Views().ShowGraph();
  EXPECT_FALSE(view.Results->AnalysisShown);
  EXPECT_TRUE(view.Results->GraphShown);
  EXPECT_FALSE(browser.Views().AnalysisChecked());
}

TEST_F(AnalysisDisplay, OneStudentHasNoAnalysisAndIsToldWhy) {
  browser.Views().ShowAnalysis();
  browser.ShowResults(1, 1);
  EXPECT_TRUE(view.Results->AnalysisShown);
  EXPECT_EQ(Shown().Test, results::kAnalysisNeedsGroup);
  EXPECT_TRUE(Shown().Lines.empty());
}

TEST_F(AnalysisDisplay, UndefinedValuesShowAsADash) {
  browser.ShowResults(1, 2);  // ARNAUD and BLANC: question 2 right for both, no variance
  browser.Views().ShowAnalysis();
  browser.Views().SelectQuestion(1);
  EXPECT_EQ(Shown().Question,
            "Question 2 (2 copies) : facilité 100 %, écart type 0,00, discrimination —, "
            "efficacité —.");
}

}  // namespace

namespace {

// "E&xporter ...": the rows a teacher means, to the file they name.
TEST_F(AnalysisDisplay, ExportTakesTheSelectionOrTheWholeList) {
  struct Case {
    int Top, Bottom;
    const char* File;
    std::vector<std::string> Names;  // the rows written, after the header
  };
  const Case cases[] = {
      {2, 3, "deux.csv", {"BLANC", "COLIN"}},
      {2, 2, "tous.csv", {"ARNAUD", "BLANC", "COLIN"}},
      {0, 0, "tous.ods", {}},
  };
  for (const Case& c : cases) {
    dialogs.SaveAnswers.push_back((dir / c.File).string());
    browser.Files().Export(c.Top, c.Bottom);
    ASSERT_TRUE(std::filesystem::exists(dir / c.File)) << c.File;
    if (c.Names.empty()) continue;  // the ODS is read back by the export's own tests
    const std::string csv = Bytes(dir / c.File);
    size_t lines = 0;
    for (char ch : csv) lines += ch == '\n';
    EXPECT_EQ(lines, c.Names.size() + 1) << c.File;
    for (const std::string& name : c.Names) EXPECT_NE(csv.find(";" + name + ";"), std::string::npos) << name;
    EXPECT_EQ(view.Status[3], std::to_string(c.Names.size()) + " résultats exportés dans " + c.File);
  }
  EXPECT_TRUE(dialogs.TextsOf("error").empty());

  dialogs.SaveAnswers.push_back((dir / "mauvais.xls").string());
  browser.Files().Export(1, 3);
  EXPECT_FALSE(std::filesystem::exists(dir / "mauvais.xls"));
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(dialogs.TextsOf("error")[0].find(".ods"), std::string::npos);
}

// Every total ties: which records make the thirds is the tie rule alone.
// The window ranks them by file order, as qcm stats does, whatever the sort.
TEST(AnalysisTies, TheThirdsAreTheSameForEverySortOfTheList) {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  results::Browser browser{view, view, dialogs, dir.path(), French()};
  const std::string q = dir / "q.txt";
  std::ofstream(q, std::ios::binary) << "Test\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\n\r\n"
                                        "2. Capitale de la France ?\r\nParis\r\nLyon\r\n\r\n";
  constexpr uint8_t R = quizdata::status::RightChoice, W = quizdata::status::WrongChoice2;
  // File order F..A: names, durations and dates all run against it.
  struct Row {
    const char* Name;
    uint8_t Q1, Q2;
  };
  const Row rows[] = {{"F", R, W}, {"E", R, W}, {"D", W, R}, {"C", W, R}, {"B", W, R}, {"A", W, R}};
  std::vector<quizdata::ResultRecord> records;
  double start = 46010.5;
  for (const Row& r : rows) {
    quizdata::ResultRecord rec = Answered(r.Name, q, {{r.Q1}, {r.Q2}});
    start -= 1;
    rec.SetStartTime(start);
    rec.SetEndTime(start + static_cast<double>(records.size() + 1) / 1440.0);
    records.push_back(rec);
  }
  records[0].SetEndTime(records[0].StartTime() + 30.0 / 1440.0);  // F, first in the file, the longest
  const std::string file = dir / "r.qcm";
  Write(file, records);
  const std::vector<int32_t> in_file = {1, 2, 3, 4, 5, 6};
  const reports::ItemAnalysis expected = reports::CollectItemAnalysis(file, in_file, q, "");
  ASSERT_EQ(expected.Items.size(), 2u);
  ASSERT_EQ(expected.Items[0].Lines.size(), 2u);
  EXPECT_EQ(expected.Items[0].Lines[0].Top, 100.0);  // F and E, first in the file
  EXPECT_EQ(expected.Items[0].Lines[0].Bottom, 0.0);

  browser.Start();
  dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
  browser.Files().OpenWithDialog();
  for (const int key : {0, 1, 4}) {  // "Date et heure", "Durée", "Nom"
    browser.Pane().SortOn(key);
    browser.ShowResults(1, 6);
    browser.Views().ShowAnalysis();
    const reports::ItemAnalysis& shown = browser.Views().Analysis();
    ASSERT_EQ(shown.Items.size(), expected.Items.size()) << key;
    for (size_t i = 0; i < expected.Items.size(); ++i)
      for (size_t j = 0; j < expected.Items[i].Lines.size(); ++j) {
        EXPECT_EQ(shown.Items[i].Lines[j].Top, expected.Items[i].Lines[j].Top) << key << " " << i << " " << j;
        EXPECT_EQ(shown.Items[i].Lines[j].Bottom, expected.Items[i].Lines[j].Bottom) << key << " " << i << " " << j;
      }
    browser.ShowList(1, 6);
  }
}

// A line's "@ comment" is what the player says after the answer, not the answer.
TEST(AnalysisLines, ShowEachAnswerWithoutItsComment) {
  reports::QuestionList questions;
  questions.Questions = {"1. Combien font 7 x 8 ?"};
  questions.Answers = {{1, "56 @ Bravo."}, {1, "54 @ Non : 7 x 8 = 56."}, {1, "58"}};
  reports::ItemAnalysis analysis;
  reports::ItemStats item;
  item.Number = 1;
  item.Records = 3;
  item.Lines = {{100.0, 0.0}, {0.0, 50.0}, {0.0, 50.0}};
  analysis.Items.push_back(item);
  const results::AnalysisScreen shown = results::AnalysisOfQuestion(analysis, questions, 0, ",");
  ASSERT_EQ(shown.Lines.size(), 3u);
  EXPECT_EQ(shown.Lines[0].Text, "56 ");
  EXPECT_EQ(shown.Lines[1].Text, "54 ");
  EXPECT_EQ(shown.Lines[2].Text, "58");
  EXPECT_TRUE(shown.Lines[0].Right);
}

}  // namespace
