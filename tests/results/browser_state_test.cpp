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
  // The view is built before the browser that takes it, so this pointer can only be set
  // afterwards. The view does not own the browser.
  results::Browser* Model = nullptr;
  std::string Text;
  // The brackets make the shown text differ from the browser's own. Code that compared the
  // window's text with a view name would no longer find a match.
  void SetStatus(int i, const std::string& t) override { Status[i] = "[" + t + "]"; }
  void SetCaption(const std::string& c) override { Caption = c + " - [fenêtre]"; }
  // Filling the editor reports a change, just as typing does. The browser therefore hears
  // TextChanged while it loads a file itself and must not take that for the user's work.
  void SetEditorText(const std::string& text) override {
    Text = text;
    Model->Editor().TextChanged();
  }
  std::string EditorText() override { return Text; }
  // Typing appends at the end of the text, then reports the change, so the browser reads the new
  // text if it asks for it during the call.
  void Type(const std::string& s) {
    Text += s;
    Model->Editor().TextChanged();
  }
};

// The view, dialogs and printer are declared before the browser that uses them, so they are built
// first and destroyed after it.
struct BrowserState : ::testing::Test {
  TempDir dir;
  DecoratingView view;
  fakes::FakeDialogs dialogs;
  fakes::FakePrinter printer;
  results::Browser browser{view, view, dialogs, dir.path(), French()};
  std::string q = (dir / "q.txt").string();
  std::string file = (dir / "bilan.qcm").string();

  void SetUp() override {
    // This must come before anything can fill the editor, since SetEditorText calls through the
    // pointer.
    view.Model = &browser;
    { std::ofstream(q, std::ios::binary) << "Titre\r\n1. Choix\r\nBon\r\nMauvais\r\n2. Autre\r\nA\r\nB\r\n"; }
    // The two records differ on question 1 only: ANNE has it wrong and BOB right.
    Write(file, {Answered("ANNE", q, {{st::WrongChoice2}, {st::RightChoice}}),
                 Answered("BOB", q, {{st::RightChoice}, {st::RightChoice}})});
    browser.Start();
    browser.Printing().SetPrinter(&printer);
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.Files().OpenWithDialog();
    // What the dialogs recorded during the opening is dropped, so each test sees only the calls it
    // causes.
    dialogs.Calls.clear();
  }
};

TEST_F(BrowserState, TheStatusTextFollowsTheViewAndTheWindowsTextDoesNotSteerIt) {
  EXPECT_EQ(browser.Frame().Status(1), results::ViewModeName(results::ViewMode::List));
  browser.ShowResults(1, 1);
  EXPECT_EQ(browser.Frame().Status(1), "Individuel");
  EXPECT_EQ(view.Status[1], "[Individuel]");
  // The count is taken just before the click, so the check below proves that one click redraws the
  // results exactly once.
  const int shown = view.ResultsShown;
  browser.Views().SelectQuestion(1);
  EXPECT_EQ(view.ResultsShown, shown + 1);
  EXPECT_EQ(browser.Views().CurrentQuestion(), 1);
  EXPECT_EQ(view.Results->QuestionIndex, 1);
  EXPECT_FALSE(view.Results->Question.Rows.empty());

  // The group view is entered from the list again, with two rows this time. More than one row
  // gives "Global" where a single one gave "Individuel".
  browser.ShowList(1, 2);
  browser.ShowResults(1, 2);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Group);
  EXPECT_EQ(browser.Frame().Status(1), "Global");
  browser.Views().ShowGraph();
  EXPECT_TRUE(view.Results->GraphShown);
  EXPECT_EQ(view.Results->TableColumns, 3);
  // Picking a question must also work while the graph is up, with the group's view named in
  // decorated text.
  browser.Views().SelectQuestion(0);
  EXPECT_EQ(view.Results->QuestionIndex, 0);
  EXPECT_FALSE(view.Results->Question.Rows.empty());
}

// SetUp leaves the browser in the list, where no results are on screen. The click must neither
// draw them nor leave rows behind for a later display.
TEST_F(BrowserState, AQuestionClickedOutsideTheResultsViewsFillsNoQuestion) {
  browser.Views().SelectQuestion(1);
  EXPECT_EQ(view.ResultsShown, 0);
  EXPECT_TRUE(browser.Views().Screen().Question.Rows.empty());
}

TEST_F(BrowserState, AFileNamedWithDashesAndBracketsIsSavedInPlace) {
  // The name contains the caption's own " - " and brackets, so a path cut back out of the caption
  // would come out wrong.
  const std::string odd = (dir / "Maths - [6e] - (copie).txt").string();
  { std::ofstream(odd, std::ios::binary) << "Titre\r\n1. Q ?\r\nOui\r\n"; }
  dialogs.OpenAnswers.push_back(odd);
  browser.Editor().OpenWithDialog();
  EXPECT_EQ(browser.Editor().File(), odd);
  EXPECT_EQ(browser.Frame().Caption(), std::string(results::kCaptionStart) + " " + odd);
  view.Type("\nNon");
  // Save must write straight to the opened path. The empty list of "save" texts below shows that
  // no name was asked for.
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_TRUE(dialogs.TextsOf("save").empty());
  // The typed line feed is written as a carriage return and line feed, and the last line gets its
  // ending too.
  EXPECT_EQ(Bytes(odd), "Titre\r\n1. Q ?\r\nOui\r\nNon\r\n");

  // With the editor open, the questionnaire is what gets printed, under the path the editor keeps
  // and not the decorated caption.
  browser.Print(0, 0);
  EXPECT_EQ(printer.Titles, std::vector<std::string>{odd});
}

TEST_F(BrowserState, AFileNameEndingInASpaceIsSavedToThatFile) {
  const std::string spaced = (dir / "quiz - a ").string();
  { std::ofstream(spaced, std::ios::binary) << "Titre\r\n1. Q ?\r\nOui\r\n"; }
  dialogs.OpenAnswers.push_back(spaced);
  browser.Editor().OpenWithDialog();
  view.Type("\nNon");
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_EQ(Bytes(spaced), "Titre\r\n1. Q ?\r\nOui\r\nNon\r\n");
  // A path trimmed on its way through the caption would have created this second file and left the
  // real one unchanged.
  EXPECT_FALSE(std::filesystem::exists(dir / "quiz - a"));
}

TEST_F(BrowserState, ADiscardedTextHasNoFileAndIsSavedThroughSaveAs) {
  dialogs.OpenAnswers.push_back(q);
  browser.Editor().OpenWithDialog();
  view.Type("x");
  // Non refuses to save the typed "x" when the list is shown, and the text is given up along with
  // its file name.
  dialogs.QuestionAnswers.push_back(Choice::Non);
  browser.ShowList(0, 0);
  // If the old path survived here, the Save further down would write the new questionnaire over
  // q.txt without asking.
  EXPECT_EQ(browser.Editor().File(), "");
  browser.Editor().New();
  EXPECT_EQ(browser.Editor().File(), "");
  EXPECT_EQ(browser.Frame().Caption(), std::string(results::kCaptionStart) + " Nouveau questionnaire");
  view.Type("Titre\n1. Q ?\nOui");
  const std::string target = (dir / "neuf.txt").string();
  dialogs.SaveAnswers.push_back(target);
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_EQ(browser.Editor().File(), target);
  EXPECT_EQ(Bytes(target), "Titre\r\n1. Q ?\r\nOui\r\n");
}

TEST_F(BrowserState, APrintGoesWithoutItsNoticeWhileSeveralRowsAreSelected) {
  browser.ShowPreview(1, 2);
  // The selection is set after the preview opens because a change of view withdraws the quiet
  // print, as the frame's own tests show.
  browser.Pane().SelectionSpan(1, 2);
  browser.Printing().PrintPreviewed();
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
  browser.Pane().SelectionSpan(2, 2);
  browser.Printing().PrintPreviewed();
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Envoi de bilan.qcm vers l'imprimante..."});
  // Both prints reached the printer: the selection decides only whether the notice appears.
  EXPECT_EQ(printer.Titles, (std::vector<std::string>{"bilan.qcm", "bilan.qcm"}));
}

TEST_F(BrowserState, TheZoomHintStaysUntilAnotherTextReplacesIt) {
  browser.ShowPreview(1, 2);
  browser.Printing().PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Frame().Status(3), "Page 1/1");
  browser.Printing().PointerOverPage();
  const std::string hint = browser.Frame().Status(3);
  EXPECT_NE(hint, "Page 1/1");
  // The same resize wrote "Page 1/1" a moment ago. While the hint is up it must leave the text
  // alone, or a mere layout pass would wipe the hint.
  browser.Printing().PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Frame().Status(3), hint);
  // Scrolling writes the page text even when asked to move by 0, and that ends the hint; later
  // resizes then write normally again.
  browser.Printing().ScrollVertically(0);
  EXPECT_EQ(browser.Frame().Status(3), "Page 1/1");
  browser.Printing().PreviewResized(800, 600, 16, 16);
  EXPECT_EQ(browser.Frame().Status(3), "Page 1/1");
}

}  // namespace

// The frame alone: the state it keeps and the texts it derives from it.
namespace {

struct Frame : ::testing::Test {
  static std::vector<reports::ListRow> Rows(int n) {
    std::vector<reports::ListRow> rows(static_cast<size_t>(n));
    // Record numbers count from 1 while the vector's indexes count from 0.
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)].Record = i + 1;
    return rows;
  }
  RecordingView view;
  results::ResultList list;
  // The frame works on this very list, not a copy: rows set later change what it offers. The list
  // must therefore be declared before it.
  results::BrowserFrame frame{view, list};
};

TEST_F(Frame, AListWithoutRowsOffersNoResultsNoPreviewNoPrint) {
  using results::Command;
  const std::vector<Command> need_rows = {Command::QuestionnaireView, Command::Export, Command::ResultsView,
                                          Command::PreviewView, Command::Print};
  frame.SwitchTo(results::ViewMode::List);
  for (Command c : need_rows) EXPECT_FALSE(frame.Enabled(c)) << static_cast<int>(c);
  EXPECT_EQ(view.Enabled.Has(Command::ResultsView), false);
  EXPECT_TRUE(frame.Enabled(Command::ResultFilesMenu));  // another file can still be opened
  list.SetRows(Rows(1));
  // Switching to the mode already shown is deliberate: it has the frame work out the commands
  // again from the new rows.
  frame.SwitchTo(results::ViewMode::List);
  for (Command c : need_rows) EXPECT_TRUE(frame.Enabled(c)) << static_cast<int>(c);
  EXPECT_EQ(view.Panel, results::Panel::List);
}

TEST_F(Frame, AViewChangeWithdrawsTheUndoAndTheQuietPrint) {
  list.SetRows(Rows(2));
  frame.SwitchTo(results::ViewMode::List);
  // Both flags are set after the switch to the list, because the switch itself would clear them.
  frame.SetUndoOffered(true);
  frame.SetPrintSeveral(true);
  EXPECT_TRUE(frame.Enabled(results::Command::UndoDelete));
  EXPECT_TRUE(frame.Enabled(results::Command::PrintSeveral));
  EXPECT_TRUE(frame.PrintQuietly());
  frame.SwitchTo(results::ViewMode::Individual);
  EXPECT_FALSE(frame.UndoOffered());
  EXPECT_FALSE(frame.PrintQuietly());
  // The window must hear of the withdrawal as well, or its menu would go on offering an undo the
  // frame no longer has.
  EXPECT_FALSE(view.Enabled.Has(results::Command::UndoDelete));
  EXPECT_FALSE(view.Enabled.Has(results::Command::PrintSeveral));
}

TEST_F(Frame, TextsAreComputedFromTheStateKept) {
  frame.NameView(results::ViewMode::Group);
  EXPECT_EQ(frame.NamedView(), results::ViewMode::Group);
  EXPECT_EQ(view.Status[1], "Global");
  frame.SetCaptionFile("/classe/bilan.qcm");
  EXPECT_EQ(view.Caption, "Accès aux résultats de Testivo - /classe/bilan.qcm");
  EXPECT_EQ(frame.CaptionFile(), "/classe/bilan.qcm");
  frame.SetCaptionFile(std::nullopt);
  // Without a file the caption keeps its dash but loses the space after it; the space comes with
  // the path.
  EXPECT_EQ(view.Caption, "Accès aux résultats de Testivo -");
  EXPECT_FALSE(frame.CaptionFile());
  frame.ShowZoomHint();
  EXPECT_TRUE(frame.ZoomHintShown());
  // Any text put in panel 3 ends the hint, so the flag cannot outlive the words it stands for.
  frame.SetStatusText(3, "Page 1/2");
  EXPECT_FALSE(frame.ZoomHintShown());
  frame.SetDeleteCaption(true);
  EXPECT_EQ(frame.DeleteCaption(), "&Supprimer la sélection");
  frame.SetDeleteCaption(false);
  EXPECT_EQ(frame.DeleteCaption(), "&Supprimer la ligne");
}

}  // namespace
