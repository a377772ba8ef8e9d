// The list's filter in the whole browser: what acts on the list acts on the
// rows shown, the status bar counts them, and the write-back keeps the rows
// the filter hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"
#include "support/csv_split.h"

using namespace testing_results;
using platform::Choice;
namespace st = quizdata::status;

namespace {

struct FilteredBrowser : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  fakes::FakePrinter printer;
  results::Browser browser{view, view, dialogs, dir.path(), French()};
  std::string q = (dir / "q.txt").string();
  std::string file = (dir / "classe.qcm").string();

  // A record of a run of q in a group, started on day d of March 2025 at 10:00.
  quizdata::ResultRecord Run(const std::string& name, const std::string& group, int d, uint8_t first) {
    quizdata::ResultRecord r = Answered(name, q, {{first}, {st::RightChoice}});
    r.SetGroup(group);
    const double start = quizdata::OleFromParts({2025, 3, d, 10, 0, 0, 0});
    r.SetStartTime(start);
    r.SetEndTime(start + 10.0 / 1440);
    return r;
  }

  void SetUp() override {
    { std::ofstream(q, std::ios::binary) << "Titre\r\n1. Choix\r\nBon\r\nMauvais\r\n2. Autre\r\nA\r\nB\r\n"; }
    // File order is date order: the list, sorted by date, shows them so.
    Write(file, {Run("\xC9L\xC8VE Anne", "6A", 10, st::RightChoice), Run("MARTIN Paul", "5B", 11, st::WrongChoice2),
                 Run("LEF\xC8VRE Chlo\xE9", "6A", 12, st::WrongChoice2), Run("DURAND L\xE9" "a", "5B", 13, st::RightChoice),
                 Run("BERNARD Luc", "6A", 14, st::RightChoice)});
    browser.Start();
    browser.Printing().SetPrinter(&printer);
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.Files().OpenWithDialog();
    browser.Printing().PreviewResized(800, 600, 16, 16);
    dialogs.Calls.clear();
  }

  // Day d of March 2025, as ListFilter counts days.
  static int64_t MarchDay(unsigned d) {
    using namespace std::chrono;
    return sys_days{year{2025} / March / day{d}}.time_since_epoch().count();
  }
  void Filter(const std::string& text) { browser.Pane().SetFilter({.Text = text}); }
  std::vector<std::string> ListedNames() const { return Column(browser.List(), 4); }
};

TEST_F(FilteredBrowser, HiddenRowsSurviveASaveInListOrder) {
  Filter("6a");
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"\xC9L\xC8VE Anne", "LEF\xC8VRE Chlo\xE9", "BERNARD Luc"}));
  browser.Pane().DeleteRows(2, 2);  // LEFÈVRE, between two hidden rows
  EXPECT_EQ(browser.Frame().Status(2), results::kListModified);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(browser.Files().SaveListChanges());
  EXPECT_EQ(FileNames(file),
            (std::vector<std::string>{"\xC9L\xC8VE Anne", "MARTIN Paul", "DURAND L\xE9" "a", "BERNARD Luc"}));
  // The filter stays on the same rows, now numbered as the file holds them.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"\xC9L\xC8VE Anne", "BERNARD Luc"}));
  EXPECT_EQ(browser.List().RowToRecord(2), 4);
  EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), "2 / 4 lignes");

  // Sorted while filtered, the file takes the whole list's order.
  browser.Pane().SortOn(4);  // "Nom": É comes after Z, as the bytes go
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"BERNARD Luc", "\xC9L\xC8VE Anne"}));
  browser.Pane().DeleteRows(1, 1);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(browser.Files().SaveListChanges());
  EXPECT_EQ(FileNames(file), (std::vector<std::string>{"DURAND L\xE9" "a", "MARTIN Paul", "\xC9L\xC8VE Anne"}));
  EXPECT_TRUE(dialogs.TextsOf("error").empty());
}

TEST_F(FilteredBrowser, TheStatusBarCountsTheRowsShownWhileAFilterIsSet) {
  using results::Command;
  struct Case {
    results::ListFilter Filter;
    std::string Count;  // status panel 4
    bool ResultsOffered;
  };
  const Case cases[] = {
      {{}, "", true},  // no filter: the bar says what it said before
      {{.Text = "lefevre"}, "1 / 5 lignes", true},
      {{.Text = "e"}, "5 / 5 lignes", true},  // a filter that hides nothing still counts
      {{.Text = "zzz"}, "0 / 5 lignes", false},
      {{.FromDay = MarchDay(12)}, "3 / 5 lignes", true},
      {{.Text = "5b", .ToDay = MarchDay(11)}, "1 / 5 lignes", true},  // MARTIN
      {{}, "", true},
  };
  for (const Case& c : cases) {
    browser.Pane().SetFilter(c.Filter);
    EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), c.Count) << c.Filter.Text;
    EXPECT_EQ(view.Status[results::kRowCountPanel], c.Count) << c.Filter.Text;
    for (Command command : {Command::ResultsView, Command::Export, Command::PreviewView, Command::Print})
      EXPECT_EQ(browser.Frame().Enabled(command), c.ResultsOffered) << c.Filter.Text;
    EXPECT_TRUE(browser.Frame().Enabled(Command::SortMenu)) << c.Filter.Text;
  }
  EXPECT_TRUE(dialogs.Calls.empty());
}

TEST_F(FilteredBrowser, TheCurrentRowStaysWhileShownAndAnotherFileKeepsTheFilter) {
  browser.Pane().SetCurrentRow(2);  // MARTIN
  Filter("5b");
  EXPECT_EQ(browser.Pane().CurrentRow(), 1);  // still MARTIN, now first
  EXPECT_EQ(view.Selected, 1);
  Filter("6a");  // MARTIN hidden: the first row shown becomes current
  EXPECT_EQ(browser.Pane().CurrentRow(), 1);
  EXPECT_EQ(browser.List().Cell(1, 4), "\xC9L\xC8VE Anne");
  browser.Pane().SetCurrentRow(3);  // BERNARD
  browser.Pane().ClearFilter();
  EXPECT_EQ(browser.Pane().CurrentRow(), 5);
  EXPECT_EQ(view.Selected, 5);
  Filter("zzz");
  EXPECT_EQ(browser.Pane().CurrentRow(), 0);

  const std::string other = (dir / "autre.qcm").string();
  Write(other, {Run("ZOLA Emile", "6A", 15, st::RightChoice), Run("BERNARD Eva", "4C", 16, st::RightChoice)});
  browser.Pane().SortOn(4);  // "Nom"
  dialogs.OpensAnswers.push_back(std::vector<std::string>{other});
  browser.Files().OpenWithDialog();  // read while every row is hidden
  EXPECT_TRUE(ListedNames().empty());
  EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), "0 / 2 lignes");
  EXPECT_TRUE(browser.Frame().Enabled(results::Command::SortMenu));  // not an empty file
  Filter("bernard");
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"BERNARD Eva"});
  EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), "1 / 2 lignes");
  EXPECT_EQ(browser.Pane().CurrentRow(), 1);
  browser.Pane().ClearFilter();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"BERNARD Eva", "ZOLA Emile"}));  // sorted all the same
  EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), "");
}

TEST_F(FilteredBrowser, ResultsPrintsAndExportTakeTheRowsShown) {
  Filter("5b");
  ASSERT_EQ(browser.List().RowCount(), 2);

  browser.ShowResults(1, 2);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Group);
  EXPECT_EQ(browser.Views().Stats().Records, 2);
  EXPECT_EQ(browser.Views().Stats().StudentNames, (std::vector<std::string>{"MARTIN Paul", "DURAND L\xE9" "a"}));
  browser.ShowList(1, 2);
  browser.ShowResults(2, 2);
  EXPECT_EQ(browser.Views().CurrentRecord().StudentName(), "DURAND L\xE9" "a");
  browser.ShowList(2, 2);

  browser.ShowPreview(1, 2);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::PreviewList);
  fakes::RecordingCanvas canvas;
  browser.Printing().DrawPreviewPage(canvas, false);
  const auto drawn = [&canvas](const std::string& name) {
    return std::ranges::any_of(canvas.Ops, [&name](const std::string& op) {
      return op.starts_with("text ") && op.find(name) != std::string::npos;
    });
  };
  EXPECT_TRUE(drawn("MARTIN"));
  EXPECT_TRUE(drawn("DURAND"));
  for (const char* hidden : {"BERNARD", "LEF", "\xC3\x89L"}) EXPECT_FALSE(drawn(hidden)) << hidden;
  browser.ShowList(1, 2);

  dialogs.SaveAnswers.push_back((dir / "filtre.csv").string());
  browser.Files().Export(0, 0);  // no selection: every row shown
  // After the byte order mark: the header, then the two rows shown, in their order.
  const std::vector<std::vector<std::string>> csv =
      testsupport::SplitCsv(Bytes(dir / "filtre.csv").substr(3), ';', "\r\n");
  ASSERT_EQ(csv.size(), 3u);
  const auto name_column = std::ranges::find(csv[0], "Nom") - csv[0].begin();
  ASSERT_LT(name_column, static_cast<std::ptrdiff_t>(csv[0].size()));
  EXPECT_EQ(csv[1][static_cast<size_t>(name_column)], "MARTIN Paul");
  EXPECT_EQ(csv[2][static_cast<size_t>(name_column)], "DURAND L\xC3\xA9" "a");
  EXPECT_EQ(view.Status[3], "2 résultats exportés dans filtre.csv");

  // By criterion, "Toutes les lignes": the group's rows shown go, the hidden ones stay.
  Filter("durand");
  browser.Pane().SelectCell(3, 1);  // "Groupe" of DURAND: 5B
  browser.Pane().DeleteMatching(browser.Pane().CriterionText(), false);
  browser.Pane().ClearFilter();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"\xC9L\xC8VE Anne", "MARTIN Paul", "LEF\xC8VRE Chlo\xE9",
                                                    "BERNARD Luc"}));
  EXPECT_EQ(browser.Frame().Status(results::kRowCountPanel), "");
}

}  // namespace
