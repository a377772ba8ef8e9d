// The results views driven through the browser: one student, a group, the
// questions asked when a questionnaire is missing, the literal/graph switch.
#include <gtest/gtest.h>

#include <array>

#include "fakes/fakes.h"
#include "browser_fixture.h"
#include "helpers.h"
#include "model/browser.h"
#include "quizdata/grading.h"

using namespace testing_results;
using platform::Choice;
namespace st = quizdata::status;

namespace {

// Adds to the folder fixture two questionnaires on disk and the steps that bring the browser to a
// loaded list. The tests then call ShowResults with a first and a last row, and read what reached
// the fake view and the fake dialogs.
struct ResultsViews : BrowserInAFolder {

  // The first file has three questions, a choice, an open one and a choice, and the second has
  // one. The inner braces close each stream, so the text is on disk before a test reads it.
  ResultsViews() {
    { std::ofstream(q) << "Titre\n1. Choix\nBon\nMauvais\n2. Ville ?\n\n3. Dernier\nA\nB\nfin\n"; }
    { std::ofstream(r) << "1. Seule\nOui\nNon\nfin\n"; }
  }
  void Open(const std::vector<quizdata::ResultRecord>& records) {
    Write(file, records);
    browser.Start();
    // The answer has to be queued before the dialog is opened. This queue takes a list of files,
    // while OpenAnswers, used by the searches below, takes one path or none.
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.Files().OpenWithDialog();
    // Forgets the calls made while opening, so a test sees the dialogs of its own actions and
    // nothing else.
    dialogs.Calls.clear();
  }
  static quizdata::ResultRecord Titled(quizdata::ResultRecord rec, const std::string& title) {
    rec.SetTitle(title);
    return rec;
  }
  // Reads the optional without a check, so it may be called only once the results have been drawn.
  const results::ResultsScreen& Screen() const { return *view.Results; }
};

// The two messages share their beginning: the question is the plain notice followed by the offer
// to search.
std::string NotFound(const std::string& path) { return "Le Fichier " + path + " n'a pu être trouvé !"; }
std::string Search(const std::string& path) { return NotFound(path) + " Voulez-vous le rechercher vous-même ?"; }

TEST_F(ResultsViews, OneStudentsResultAndTheQuestionKeptOnReEntry) {
  Open({Answered("ANNE", q, {{st::WrongChoice2}, {6, {}, "Lyon"}, {st::StoppedHere}}),
        Answered("BOB", q, {{st::RightChoice}, {6, {}, ""}, {st::RightChoice}}),
        Answered("CLO", r, {{st::RightChoice}})});
  // Equal first and last rows open the view of one student.
  browser.ShowResults(1, 1);
  EXPECT_TRUE(dialogs.Calls.empty());
  EXPECT_EQ(view.Panel, results::Panel::Results);
  EXPECT_EQ(view.Status[1], "Individuel");
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Individual);
  EXPECT_EQ(view.Caption, std::string(results::kCaptionStart) + " " + q);
  ASSERT_TRUE(view.Results.has_value());
  EXPECT_FALSE(Screen().Group);
  EXPECT_TRUE(Screen().Files.empty());
  ASSERT_EQ(Screen().Header.size(), 11u);
  EXPECT_EQ(Screen().Header[1].Value, "ANNE");
  // The mark has to be the one the list shows for the same record, so it is taken from the list's
  // cell and not written as a number.
  EXPECT_EQ(Screen().Header[9].Value, browser.List().Cell(1, 6) + " /20");
  EXPECT_EQ(Screen().Questions, (std::vector<std::string>{"1. Choix", "2. Ville ?", "3. Dernier"}));
  EXPECT_EQ(Screen().QuestionIndex, 0);
  EXPECT_EQ(Screen().TableColumns, 2);
  EXPECT_TRUE(Screen().Question.ShowMarks);
  // The wrong choice recorded for the first question is its second answer, so the tick is on row
  // 1, counted from 0.
  EXPECT_EQ(Screen().Question.Rows[1].Ticked.Kind, reports::MarkKind::Tick);
  EXPECT_EQ(browser.Views().Questions().Questions.size(), 3u);  // the model's copy
  EXPECT_FALSE(browser.Frame().Enabled(results::Command::PrintSeveral));

  // Questions count from 0 here, so 2 is the third, where ANNE stopped. The next selection must
  // also clear the message from the status bar.
  browser.Views().SelectQuestion(2);
  EXPECT_EQ(view.Status[3], "Cette question n'a pas été traitée: arrêt avant la fin.");
  browser.Views().SelectQuestion(1);
  EXPECT_EQ(view.Status[3], "");
  EXPECT_EQ(Screen().Question.Rows[0].Text, "Lyon");

  // Back to the list and into another student: the same question.
  browser.ShowList(2, 2);
  browser.ShowResults(2, 2);
  EXPECT_EQ(Screen().Header[1].Value, "BOB");
  // BOB opens on the question last looked at for ANNE, index 1, and not on the first one.
  EXPECT_EQ(browser.Views().CurrentQuestion(), 1);
  EXPECT_EQ(Screen().QuestionIndex, 1);
  EXPECT_EQ(Screen().Question.Rows[0].Text, "*** aucune réponse ***");

  // A questionnaire with fewer questions: nothing selected.
  browser.ShowResults(3, 3);
  EXPECT_EQ(Screen().Questions.size(), 1u);
  // Index 1 does not exist in a questionnaire of one question. It becomes -1, with nothing
  // selected, and is not moved to the nearest question.
  EXPECT_EQ(Screen().QuestionIndex, -1);
  EXPECT_FALSE(Screen().Question.Selected);
  EXPECT_EQ(browser.Views().CurrentQuestion(), -1);
}

TEST_F(ResultsViews, LiteralOrGraph) {
  Open({Answered("ANNE", q, {{st::WrongChoice2}, {6, {}, "Lyon"}, {st::RightChoice}})});
  browser.Views().ShowGraph();  // in the list: only the check mark
  EXPECT_TRUE(browser.Views().GraphChecked());
  EXPECT_EQ(view.Status[1], "Liste");
  // The choice made while the list was on show takes effect now, on entering the results.
  browser.ShowResults(1, 1);
  EXPECT_TRUE(Screen().GraphShown);
  // The graph is copied because the switch to the literal view redraws the screen.
  const reports::GraphData graph = Screen().Question.Graph;
  ASSERT_EQ(graph.Rows.size(), 2u);
  EXPECT_EQ(graph.Rows[1].Count, 1);
  EXPECT_EQ(graph.ScaleMax, 1);
  browser.Views().ShowLiteral();
  EXPECT_FALSE(Screen().GraphShown);
  EXPECT_FALSE(browser.Views().GraphChecked());
  EXPECT_EQ(Screen().QuestionIndex, 0);  // redrawn on the same question
}

TEST_F(ResultsViews, AMissingQuestionnaireFoundByTheUserOrNot) {
  const std::string gone = (dir / "parti.txt").string();
  Open({Answered("ANNE", gone, {{st::RightChoice}, {6, {}, "Lyon"}})});

  // Three attempts follow on the same record: the search declined, the search accepted but
  // cancelled, and a file chosen. An earlier refusal must not be remembered, or the third attempt
  // could not succeed.
  dialogs.QuestionAnswers = {Choice::Non};
  browser.ShowResults(1, 1);
  EXPECT_EQ(dialogs.TextsOf("question"), std::vector<std::string>{Search(gone)});
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{NotFound(gone)});
  EXPECT_TRUE(browser.Views().Questions().Questions.empty());

  dialogs.Calls.clear();
  dialogs.QuestionAnswers = {Choice::Oui};
  // An empty answer stands for a file dialog closed without a choice. It ends with the same notice
  // as a refusal to search.
  dialogs.OpenAnswers = {std::nullopt};
  browser.ShowResults(1, 1);
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{NotFound(gone)});

  dialogs.Calls.clear();
  dialogs.QuestionAnswers = {Choice::Oui};
  dialogs.OpenAnswers = {q};
  browser.ShowResults(1, 1);
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
  EXPECT_EQ(Screen().Questions.size(), 3u);
  // The questions come from the replacement while the caption keeps the path stored in the record,
  // so the two differ here.
  EXPECT_EQ(browser.Views().Questions().File, q);
  EXPECT_EQ(view.Caption, std::string(results::kCaptionStart) + " " + gone);  // the stored path
}

// A questionnaire path that names a device (a header's "Chemin de recherche"
// stores any path) is refused at once with the reason, never read without end.
TEST_F(ResultsViews, AQuestionnairePathNamingADeviceIsRefusedAtOnce) {
  Open({Answered("ANNE", "/dev/zero", {{st::RightChoice}}), Answered("BRUNO", "/dev/zero", {{st::RightChoice}})});
  // One row opens the individual view and two rows the group view, and both have to refuse the
  // device. Reading /dev/zero never reaches an end, so a missing check would hang the test instead
  // of failing it.
  for (const int last : {1, 2}) {
    dialogs.Calls.clear();
    browser.ShowResults(1, last);
    std::string said;
    // The texts of all the dialogs are joined, since the reason matters here and not the kind of
    // dialog that gives it.
    for (const auto& call : dialogs.Calls) said += call.Text + "\n";
    EXPECT_NE(said.find("Ce nom ne désigne pas un fichier ordinaire : /dev/zero"), std::string::npos) << said;
    EXPECT_TRUE(browser.Views().Questions().Questions.empty());
  }
}

TEST_F(ResultsViews, ASelectionMixingTwoQuestionnaires) {
  Open({Titled(Answered("ANNE", q, {{st::RightChoice}, {6, {}, "Lyon"}, {st::RightChoice}}), "Villes"),
        Titled(Answered("BOB", r, {{st::WrongChoice2}}), "Seule"),
        Titled(Answered("CLO", q, {{st::WrongChoice2}, {6, {}, "Lyon"}, {st::RightChoice}}), "Villes"),
        Titled(Answered("DAN", r, {{st::RightChoice}}), "Seule")});
  // The four records alternate between two questionnaires, so each group has to be gathered from
  // rows that are not neighbours.
  browser.ShowResults(1, 4);
  EXPECT_TRUE(dialogs.Calls.empty());
  EXPECT_EQ(view.Status[1], "Global");
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Group);
  EXPECT_EQ(view.Panel, results::Panel::Results);
  EXPECT_TRUE(Screen().Group);
  EXPECT_EQ(Screen().TableColumns, 3);
  // Titles in order of first appearance; the last record's questionnaire shown.
  EXPECT_EQ(Screen().Files, (std::vector<std::string>{"Villes", "Seule"}));
  EXPECT_EQ(Screen().FileIndex, 1);
  EXPECT_EQ(view.Caption, std::string(results::kCaptionStart) + " " + r);
  // The figures cover the group shown and not the selection: BOB and DAN make 2 records, and DAN
  // alone gave the first answer.
  EXPECT_EQ(Screen().Header[0].Value, "2");
  EXPECT_EQ(Screen().Question.Rows[0].Count, "1");
  EXPECT_EQ(Screen().Question.Graph.Rows[0].Names, "DAN;");
  EXPECT_EQ(Screen().Question.Graph.ScaleMax, 3);
  EXPECT_FALSE(Screen().Question.ShowMarks);

  // Changing the group must bring the caption, the questions and the names along with it. ANNE
  // chose the first answer and CLO the second.
  browser.Views().SelectGroupFile(0);
  EXPECT_EQ(view.Caption, std::string(results::kCaptionStart) + " " + q);
  EXPECT_EQ(Screen().FileIndex, 0);
  EXPECT_EQ(Screen().Questions.size(), 3u);
  EXPECT_EQ(Screen().Question.Graph.Rows[0].Names, "ANNE;");
  EXPECT_EQ(Screen().Question.Graph.Rows[1].Names, "CLO;");
  browser.Views().SelectQuestion(1);
  EXPECT_EQ(view.Status[3], "Seules les 10 réponses les plus fréquentes apparaissent ici.");
  // For an open question equal texts are counted together, so the two "Lyon" make one row with a
  // count of 2.
  EXPECT_EQ(Screen().Question.Rows[0].Count, "2");
  EXPECT_EQ(Screen().Question.Rows[0].Text, "Lyon");
}

// The group view's marks at a glance follow the group shown, each record
// under the mark the list shows for it.
TEST_F(ResultsViews, AGroupsMarksFollowTheGroupShown) {
  const std::vector<quizdata::ResultRecord> on_q = {
      Answered("ANNE", q, {{st::RightChoice}, {6, {}, "Lyon"}, {st::RightChoice}}),
      Answered("BOB", q, {{st::RightChoice}, {6, {}, "Lyon"}, {st::WrongChoice2}}),
      Answered("CLO", q, {{st::WrongChoice2}, {6, {}, "Lyon"}, {st::WrongChoice2}})};
  std::vector<quizdata::ResultRecord> all = on_q;
  all.push_back(Answered("DAN", r, {{st::RightChoice}}));
  Open(all);
  // One counter for each whole mark from 0 to 20, indexed by the mark itself.
  std::array<int32_t, 21> expected{};
  double sum = 0;
  for (const auto& rec : on_q) {
    // The expected figures come from the grading the list relies on, so the test checks that the
    // marks are gathered correctly and not how a mark is worked out.
    const int mark = std::stoi(quizdata::GradeRecord(rec, quizdata::kBrowserEntryLimit, rec.QuestionCount()).MarkText);
    ++expected[static_cast<size_t>(mark)];
    sum += mark;
  }
  browser.ShowResults(1, 4);
  ASSERT_TRUE(Screen().Group);
  // The view opens on the questionnaire of the last record, which is DAN's, so the group of three
  // has to be selected first.
  browser.Views().SelectGroupFile(0);  // q.txt's three
  EXPECT_EQ(Screen().MarkCounts, expected);
  EXPECT_DOUBLE_EQ(Screen().MarkMean, sum / 3);
  ASSERT_TRUE(Screen().MarkMedian);
  browser.Views().SelectGroupFile(1);  // DAN alone, on r.txt
  int32_t records = 0;
  for (const int32_t n : Screen().MarkCounts) records += n;
  // The counters are added up because only the number of records matters here. A total of 4 would
  // mean that the previous group's marks had not been cleared.
  EXPECT_EQ(records, 1);
  // A selection with nothing to show keeps no figure of the previous one.
  const std::string gone = (dir / "parti.txt").string();
  // The result file is replaced and loaded again, because the list still holds the four earlier
  // records. The new ones share a questionnaire that does not exist, so nothing can be graded.
  Write(file, {Answered("EVE", gone, {{st::RightChoice}}), Answered("FLO", gone, {{st::RightChoice}})});
  int row = results::kOpenRow;
  browser.Pane().Load(row, file);
  dialogs.QuestionAnswers = {Choice::Non};
  browser.ShowResults(1, 2);
  EXPECT_EQ(Screen().MarkCounts, (std::array<int32_t, 21>{}));
  EXPECT_FALSE(Screen().MarkMedian);
}

TEST_F(ResultsViews, MissingQuestionnairesInAGroupAskedOncePerPath) {
  const std::string a = (dir / "a.txt").string();
  const std::string b = (dir / "b.txt").string();
  const std::string c = (dir / "c.txt").string();
  Open({Answered("ANNE", a, {{st::RightChoice}}), Answered("BOB", a, {{st::WrongChoice2}}),
        Answered("CLO", b, {{st::RightChoice}}), Answered("DAN", c, {{st::RightChoice}}),
        Answered("EVE", q, {{st::RightChoice}}), Answered("FLO", b, {{st::RightChoice}})});
  // a: found by the user; b: dialog cancelled, its records left out (never
  // counted against another questionnaire); c: not searched, left out.
  dialogs.QuestionAnswers = {Choice::Oui, Choice::Oui, Choice::Non};
  // Two answers are enough for three missing files, because the file dialog opens only after a
  // "Oui". The questions are asked in the order the paths first appear, a, b, c, although b comes
  // back at the end.
  dialogs.OpenAnswers = {q, std::nullopt};
  browser.ShowResults(1, 6);
  EXPECT_EQ(dialogs.TextsOf("question"), (std::vector<std::string>{Search(a), Search(b), Search(c)}));
  EXPECT_EQ(dialogs.TextsOf("information"),
            (std::vector<std::string>{NotFound(b) + " 2 résultats sont laissés de côté.",
                                      NotFound(c) + " 1 résultat est laissé de côté."}));
  const auto& keys = browser.Views().Groups().Keys;
  ASSERT_EQ(keys.size(), 2u);
  // A key keeps the title, the stored path and the replacement apart. Two groups read from the
  // same file therefore stay distinct, one through its replacement and the other directly.
  EXPECT_EQ(keys[0], (reports::GroupKey{"Capitales", a, q}));
  EXPECT_EQ(keys[1], (reports::GroupKey{"Capitales", q, ""}));
  // The last record, FLO, was left out with b, so the view opens on the last one that could be
  // kept, EVE's.
  EXPECT_EQ(Screen().FileIndex, 1);

  browser.Views().SelectGroupFile(0);  // a, read from its replacement
  // The records of a and those that named the replacement itself (EVE).
  EXPECT_EQ(browser.Views().Stats().Records, 3);
  EXPECT_EQ(browser.Views().Questions().File, q);
  EXPECT_EQ(view.Caption, std::string(results::kCaptionStart) + " " + a);
}

// Many records of a questionnaire that is gone: one question, one message
// with the count, and nothing left on screen of the group shown before.
TEST_F(ResultsViews, AGroupWhoseQuestionnaireIsGoneAsksOnceAndShowsNothingOld) {
  const std::string gone = (dir / "parti.txt").string();
  std::vector<quizdata::ResultRecord> records = {Answered("ANNE", q, {{st::RightChoice}}),
                                                 Answered("BOB", q, {{st::WrongChoice2}})};
  for (int i = 0; i < 300; ++i) records.push_back(Answered("E" + std::to_string(i), gone, {{st::RightChoice}}));
  Open(records);
  // A valid group is shown first, so that there are old figures on screen which the next selection
  // could wrongly leave behind.
  browser.ShowResults(1, 2);
  ASSERT_EQ(browser.Views().Stats().Records, 2);
  ASSERT_FALSE(Screen().Header.empty());

  dialogs.Calls.clear();
  // Both ways of ending without a file are tried, declining the search and cancelling it, and they
  // must give the same single message and the same empty screen.
  for (const Choice answer : {Choice::Non, Choice::Oui}) {
    dialogs.QuestionAnswers = {answer};
    if (answer == Choice::Oui) dialogs.OpenAnswers = {std::nullopt};  // the search cancelled
    // Rows 3 to 302 are the 300 records of the missing file, without the first two.
    browser.ShowResults(3, 302);
    EXPECT_EQ(dialogs.TextsOf("question"), std::vector<std::string>{Search(gone)});
    EXPECT_EQ(dialogs.TextsOf("information"),
              std::vector<std::string>{NotFound(gone) + " 300 résultats sont laissés de côté."});
    EXPECT_TRUE(browser.Views().Groups().Keys.empty());
    EXPECT_EQ(browser.Views().Stats().Records, 0);
    // The results screen is still there but empty; it must not keep the earlier group's header,
    // rows or graph.
    ASSERT_TRUE(view.Results);
    EXPECT_TRUE(view.Results->Header.empty());
    EXPECT_FALSE(view.Results->HeaderShown);
    EXPECT_TRUE(view.Results->Files.empty());
    EXPECT_TRUE(view.Results->Question.Rows.empty());
    EXPECT_TRUE(view.Results->Question.Graph.Rows.empty());
    dialogs.Calls.clear();
  }
}

TEST_F(ResultsViews, ALongPathKeepsItsReplacementApart) {
  const std::string folder = (dir / std::string(120, 'd')).string();
  std::filesystem::create_directories(folder);
  // The path has well over 200 characters and a bracket in its file name. The folder is created
  // but not the file, so the search is offered, and the path, the title and the replacement must
  // all come back from the key uncut.
  const std::string gone = folder + "/" + std::string(100, 'p') + "].txt";
  Open({Titled(Answered("ANNE", gone, {{st::RightChoice}}), std::string(30, 'T'))});
  dialogs.QuestionAnswers = {Choice::Oui};
  dialogs.OpenAnswers = {q};
  // Two different bounds ask for the group view, which opens even though the list has a single
  // row.
  browser.ShowResults(1, 2);  // the bottom past the rows is clamped
  ASSERT_EQ(browser.Views().Groups().Keys.size(), 1u);
  EXPECT_EQ(browser.Views().Groups().Keys[0].QuestionnairePath, gone);
  EXPECT_EQ(browser.Views().Groups().Keys[0].Replacement, q);
  EXPECT_EQ(browser.Views().Stats().Records, 1);
  EXPECT_EQ(Screen().Files, std::vector<std::string>{std::string(30, 'T')});
}

TEST_F(ResultsViews, AMissingResultFileIsReported) {
  Open({Answered("ANNE", q, {{st::RightChoice}})});
  // The list was loaded before the file disappeared, but the results are read from the file again,
  // so the loss is noticed at this point and reported with the result file's own path.
  std::filesystem::remove(file);
  browser.ShowResults(1, 1);
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{NotFound(file)});
}

}  // namespace
