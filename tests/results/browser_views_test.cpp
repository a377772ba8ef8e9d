// What each view offers the user: the commands enabled and the panel shown.
#include <gtest/gtest.h>

#include <functional>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"

using namespace testing_results;
using results::Command;
using results::CommandSet;
using results::ViewMode;

namespace {

using C = Command;

// Offered in every view.
const CommandSet kHelpAndQuit = {C::Quit,         C::LiteralView, C::GraphView, C::AnalysisView, C::Tutorial,
                                 C::HelpContents, C::HelpIndex,   C::About};

struct Views : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  results::Browser browser{view, view, dialogs, dir.path(), French()};

  // The path is queued first because the fake dialog hands it over during the call. The file then
  // goes through the same command a user would choose.
  void Open(const std::string& file) {
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    browser.Files().OpenWithDialog();
  }
  // The model and the window are told the same.
  CommandSet Offered() const {
    // The set is rebuilt by asking the frame about every command number, then compared with what
    // the window last received. A command changed in the frame but not passed on to the window
    // fails here, whatever the step expects.
    CommandSet model;
    for (int c = 0; c < results::kCommandCount; ++c)
      model.Set(static_cast<Command>(c), browser.Frame().Enabled(static_cast<Command>(c)));
    EXPECT_EQ(model, view.Enabled);
    return model;
  }
};

// Whole sets are compared, so a command left enabled by mistake fails as surely as one that is
// missing. A new command has to be added to the set of each view that offers it.
TEST_F(Views, EachStepOffersWhatWorksThere) {
  const CommandSet prints = {C::PreviewView, C::Print, C::PrintOptions};
  const CommandSet open = {C::NewQuestionnaire, C::OpenQuestionnaire, C::ImportQuestionBank};
  const CommandSet list = kHelpAndQuit | prints | open |
                          CommandSet{C::ResultsView, C::QuestionnaireView, C::ResultFilesMenu, C::ManageResultFiles, C::Export,
                                     C::DeleteRows, C::DeleteByCriterion, C::SortMenu, C::PupilProgress};
  // Without records, whatever acts on rows goes: results, export, sorting, deleting and printing.
  // Opening another file stays, so the user is not stuck.
  const CommandSet empty = kHelpAndQuit | open | CommandSet{C::ResultFilesMenu, C::ManageResultFiles, C::PrintOptions};
  // The clipboard is empty: nothing to paste.
  const CommandSet editor =
      kHelpAndQuit | open |
      CommandSet{C::ListView, C::CloseQuestionnaire, C::SaveQuestionnaire, C::SaveQuestionnaireAs, C::Print,
                 C::PrintOptions, C::Cut, C::Copy, C::WordWrap, C::CheckQuestionnaire};
  const CommandSet results_view = kHelpAndQuit | prints | CommandSet{C::ListView};
  // This is the preview reached from results, hence the ResultsView command that leads back to
  // them.
  const CommandSet preview = kHelpAndQuit | CommandSet{C::ListView, C::ResultsView, C::Print};
  { std::ofstream(dir / "q.txt") << "1. Q\nBon\nMauvais\nfin\n"; }
  const std::string q = dir / "q.txt";
  // Three records let the deletion step remove one and still leave a list with rows, so the drop
  // to the empty set is not triggered there.
  Write(dir / "r.qcm", {Answered("A", q, {{1}}), Answered("B", q, {{2}}), Answered("C", q, {{1}})});
  { std::ofstream(dir / "vide.qcm", std::ios::binary); }
  struct Case {
    const char* step;
    std::function<void(Views&)> act;
    CommandSet offered;
  };
  // Steps run in order on one browser.
  const Case cases[] = {
      // Nothing listed yet: no result to show.
      {"start", [](Views& t) { t.browser.Start(); }, kHelpAndQuit | open | CommandSet{C::ResultFilesMenu, C::ManageResultFiles, C::DeleteRows, C::DeleteByCriterion, C::SortMenu, C::PrintOptions}},
      {"a file with records", [](Views& t) { t.Open(t.dir / "r.qcm"); }, list},
      {"several rows selected", [](Views& t) { t.browser.Pane().SelectionSpan(1, 2); }, list | CommandSet{C::PrintSeveral}},
      {"a row deleted", [](Views& t) { t.browser.Pane().DeleteRows(1, 1); },
       list | CommandSet{C::UndoDelete, C::PrintSeveral}},
      {"the deletion undone", [](Views& t) { t.browser.Pane().UndoDelete(); }, list | CommandSet{C::PrintSeveral}},
      {"one result", [](Views& t) { t.browser.ShowResults(1, 1); }, results_view},
      {"back to the list", [](Views& t) { t.browser.ShowList(1, 3); }, list | CommandSet{C::PrintSeveral}},
      {"a group", [](Views& t) { t.browser.ShowResults(1, 2); }, results_view},
      {"the graph", [](Views& t) { t.browser.Views().ShowGraph(); }, results_view},
      {"the group's preview", [](Views& t) { t.browser.ShowPreview(1, 2); }, preview},
      {"back to the group", [](Views& t) { t.browser.ShowResults(1, 2); }, results_view},
      {"the list's preview",
       [](Views& t) {
         // The list is shown first because a preview offers a way back to where it came from.
         // Opened from the list, it offers ListView but not ResultsView.
         t.browser.ShowList(1, 1);
         t.browser.ShowPreview(1, 1);
       },
       kHelpAndQuit | CommandSet{C::ListView, C::Print}},
      {"back to the list again", [](Views& t) { t.browser.ShowList(1, 1); }, list},
      {"the row's questionnaire", [](Views& t) { t.browser.ShowQuestionnaire(); }, editor},
      {"back from the editor", [](Views& t) { t.browser.ShowList(1, 1); }, list},
      {"an empty file",
       [](Views& t) {
         t.dialogs.QuestionAnswers.push_back(platform::Choice::Non);
         t.Open(t.dir / "vide.qcm");
       },
       empty},
      {"a missing file", [](Views& t) { t.Open(t.dir / "absent.qcm"); }, empty},
      {"a file with records again", [](Views& t) { t.Open(t.dir / "r.qcm"); }, list},
  };
  // Each step starts from the state the last one left, so after a failure the later steps may fail
  // too; the first one named is the one to look into. Inserting or moving a step changes what the
  // following ones test.
  for (const Case& c : cases) {
    // The steps capture nothing and receive the fixture here, which is how they reach its browser,
    // folder and dialogs.
    c.act(*this);
    EXPECT_EQ(Offered(), c.offered) << c.step;
  }
}

TEST_F(Views, AnEmptyFileKeepsTheShownPanelAndTheViewName) {
  browser.Start();
  EXPECT_EQ(view.Panel, results::Panel::List);
  EXPECT_EQ(view.Status[1], "Liste");
  // The recorded panel is emptied so that any later panel change would fill it again. Still empty
  // after the opening, it proves that the window was not told to switch, which comparing with List
  // could not show.
  view.Panel.reset();
  { std::ofstream(dir / "vide.qcm", std::ios::binary); }
  Open(dir / "vide.qcm");
  EXPECT_FALSE(view.Panel.has_value());
  // The mode stays List although no rows are left: an empty file changes which commands are
  // offered, not the view.
  EXPECT_EQ(browser.Frame().Mode(), ViewMode::List);
  EXPECT_EQ(view.Status[1], "Liste");
  EXPECT_EQ(browser.List().RowCount(), 0);
}

}  // namespace
