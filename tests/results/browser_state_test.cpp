// The browser decides from its own state, never from the texts it shows:
// the view the status bar names, the editor's file, the print's notice.
#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"

using namespace testing_results;
using platform::Choice;
namespace st = quizdata::status;

namespace {

// A window that shows decorated texts: what it shows must not steer the browser.
class DecoratingView : public RecordingView {
 public:
  results::Browser* Model = nullptr;
  std::string Text;
  void SetStatus(int i, const std::string& t) override { Status[i] = "[" + t + "]"; }
  void SetCaption(const std::string& c) override { Caption = c + " - [fen\u00eatre]"; }
  void SetEditorText(const std::string& text) override {
    Text = text;
    Model->Edit1Change();
  }
  std::string EditorText() override { return Text; }
  void Type(const std::string& s) {
    Text += s;
    Model->Edit1Change();
  }
};

struct BrowserState : ::testing::Test {
  TempDir dir;
  DecoratingView view;
  fakes::FakeDialogs dialogs;
  fakes::FakePrinter printer;
  results::Browser browser{view, dialogs, dir.path(), French()};
  std::string q = (dir / "q.txt").string();
  std::string file = (dir / "bilan.qcm").string();

  void SetUp() override {
    view.Model = &browser;
    { std::ofstream(q, std::ios::binary) << "Titre\r\n1. Choix\r\nBon\r\nMauvais\r\n2. Autre\r\nA\r\nB\r\n"; }
    Write(file, {Answered("ANNE", q, {{st::WrongChoice2}, {st::RightChoice}}),
                 Answered("BOB", q, {{st::RightChoice}, {st::RightChoice}})});
    browser.FormCreate();
    browser.SetPrinter(&printer);
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.biOuvrirClick();
    dialogs.Calls.clear();
  }
};

TEST_F(BrowserState, TheStatusTextFollowsTheViewAndTheWindowsTextDoesNotSteerIt) {
  EXPECT_EQ(browser.Status(1), results::ViewModeName(results::ViewMode::List));
  browser.BoResClick(1, 1);
  EXPECT_EQ(browser.Status(1), "Individuel");
  EXPECT_EQ(view.Status[1], "[Individuel]");
  const int shown = view.ResultsShown;
  browser.ListBox1Click(1);
  EXPECT_EQ(view.ResultsShown, shown + 1);
  EXPECT_EQ(browser.CurrentQuestion(), 1);
  EXPECT_EQ(view.Results->QuestionIndex, 1);
  EXPECT_FALSE(view.Results->Question.Rows.empty());

  browser.BoListeClick(1, 2);
  browser.BoResClick(1, 2);
  EXPECT_EQ(browser.CurrentView(), results::ViewMode::Group);
  EXPECT_EQ(browser.Status(1), "Global");
  browser.afGraphiqueClick();
  EXPECT_TRUE(view.Results->GraphShown);
  EXPECT_EQ(view.Results->TableColumns, 3);
  browser.ListBox1Click(0);
  EXPECT_EQ(view.Results->QuestionIndex, 0);
  EXPECT_FALSE(view.Results->Question.Rows.empty());
}

TEST_F(BrowserState, AQuestionClickedOutsideTheResultsViewsFillsNoQuestion) {
  browser.ListBox1Click(1);
  EXPECT_EQ(view.ResultsShown, 0);
  EXPECT_TRUE(browser.Screen().Question.Rows.empty());
}

TEST_F(BrowserState, AFileNamedWithDashesAndBracketsIsSavedInPlace) {
  const std::string odd = (dir / "Maths - [6e] - (copie).txt").string();
  { std::ofstream(odd, std::ios::binary) << "Titre\r\n1. Q ?\r\nOui\r\n"; }
  dialogs.OpenAnswers.push_back(odd);
  browser.fiOuvrirClick();
  EXPECT_EQ(browser.EditorFile(), odd);
  EXPECT_EQ(browser.Caption(), std::string(results::kCaptionStart) + " " + odd);
  view.Type("\nNon");
  EXPECT_TRUE(browser.fiEnregistrerClick());
  EXPECT_TRUE(dialogs.TextsOf("save").empty());
  EXPECT_EQ(Bytes(odd), "Titre\r\n1. Q ?\r\nOui\r\nNon\r\n");

  browser.fiImprimerClick(0, 0);
  EXPECT_EQ(printer.Titles, std::vector<std::string>{odd});
}

TEST_F(BrowserState, AFileNameEndingInASpaceIsSavedToThatFile) {
  const std::string spaced = (dir / "quiz - a ").string();
  { std::ofstream(spaced, std::ios::binary) << "Titre\r\n1. Q ?\r\nOui\r\n"; }
  dialogs.OpenAnswers.push_back(spaced);
  browser.fiOuvrirClick();
  view.Type("\nNon");
  EXPECT_TRUE(browser.fiEnregistrerClick());
  EXPECT_EQ(Bytes(spaced), "Titre\r\n1. Q ?\r\nOui\r\nNon\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "quiz - a"));
}

TEST_F(BrowserState, ADiscardedTextHasNoFileAndIsSavedThroughSaveAs) {
  dialogs.OpenAnswers.push_back(q);
  browser.fiOuvrirClick();
  view.Type("x");
  dialogs.QuestionAnswers.push_back(Choice::Non);
  browser.BoListeClick(0, 0);
  EXPECT_EQ(browser.EditorFile(), "");
  browser.fiNouveauClick();
  EXPECT_EQ(browser.EditorFile(), "");
  EXPECT_EQ(browser.Caption(), std::string(results::kCaptionStart) + " Nouveau questionnaire");
  view.Type("Titre\n1. Q ?\nOui");
  const std::string target = (dir / "neuf.txt").string();
  dialogs.SaveAnswers.push_back(target);
  EXPECT_TRUE(browser.fiEnregistrerClick());
  EXPECT_EQ(browser.EditorFile(), target);
  EXPECT_EQ(Bytes(target), "Titre\r\n1. Q ?\r\nOui\r\n");
}

TEST_F(BrowserState, APrintGoesWithoutItsNoticeWhileSeveralRowsAreSelected) {
  browser.BoApClick(1, 2);
  browser.SelectionSpan(1, 2);
  browser.ImprimeClick();
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
  browser.SelectionSpan(2, 2);
  browser.ImprimeClick();
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Envoi de bilan.qcm vers l'imprimante..."});
  EXPECT_EQ(printer.Titles, (std::vector<std::string>{"bilan.qcm", "bilan.qcm"}));
}

TEST_F(BrowserState, TheZoomHintStaysUntilAnotherTextReplacesIt) {
  browser.BoApClick(1, 2);
  browser.PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Status(3), "Page 1/1");
  browser.PageMouseMove();
  const std::string hint = browser.Status(3);
  EXPECT_NE(hint, "Page 1/1");
  browser.PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Status(3), hint);
  browser.ScrollBar1Change(0);
  EXPECT_EQ(browser.Status(3), "Page 1/1");
  browser.PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Status(3), "Page 1/1");
}

}  // namespace
