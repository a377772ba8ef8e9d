// The progress window's model on a listed class: its print and PDF, and a
// result file gone since it was listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"
#include "model/progress_view.h"
#include "support/class_runs.h"

namespace {

struct ProgressViewOfAClass : ::testing::Test {
  testsupport::TempDir dir;
  testing_results::RecordingView view;
  fakes::FakeDialogs dialogs;
  fakes::FakePrinter printer;
  results::Browser browser{view, view, dialogs, dir.path(), reports::DateTimeTexts::FrenchNumeric()};
  results::ProgressView progress{browser.List(), browser.Files(), dialogs};

  void SetUp() override {
    testsupport::Write((dir / "classe.qcm").string(), testsupport::ClassRunRecords());
    browser.Start();
    dialogs.OpensAnswers.push_back(std::vector<std::string>{(dir / "classe.qcm").string()});
    browser.Files().OpenWithDialog();
    ASSERT_EQ(browser.List().RowCount(), static_cast<int>(testsupport::ClassRuns().size()));
  }
};

TEST_F(ProgressViewOfAClass, PrintedOrSavedAsAPdfWhereTheUserSaysEachTime) {
  EXPECT_FALSE(progress.ChooseRow(0));
  EXPECT_FALSE(progress.ChooseTyped("  ", "4A"));
  EXPECT_FALSE(progress.HasPupil());
  progress.Print(&printer);  // nobody chosen: nothing printed
  EXPECT_TRUE(printer.Canvas.Ops.empty());
  ASSERT_TRUE(progress.ChooseTyped("dupont jean", "4a"));
  ASSERT_EQ(progress.Progress().Rows.size(), 4u);

  struct Step {
    const char* What;
    bool Pdf;
    std::optional<std::string> Chosen;  // the file the user names; nothing: cancelled
    const char* Begins;                 // the document begun, or nullptr
  };
  const std::string file = (dir / "dupont.pdf").string();
  const Step steps[] = {
      {"to the printer", false, std::nullopt, "begin Progression DUPONT JEAN"},
      {"a PDF cancelled", true, std::nullopt, nullptr},
      {"a PDF named", true, file, nullptr},
      {"another PDF, asked again", true, file, nullptr},
  };
  for (const Step& s : steps) {
    printer.Canvas.Ops.clear();
    const size_t asked = dialogs.TextsOf("save").size();
    if (s.Pdf) {
      dialogs.SaveAnswers.push_back(s.Chosen);
      progress.SavePdf(&printer);
      EXPECT_EQ(dialogs.TextsOf("save").size(), asked + 1) << s.What;
      EXPECT_EQ(dialogs.TextsOf("save").back(), "Enregistrer la progression en PDF") << s.What;
    } else {
      progress.Print(&printer);
      EXPECT_EQ(dialogs.TextsOf("save").size(), asked) << s.What;
    }
    const std::string begun = s.Begins ? s.Begins : s.Chosen ? "begin pdf " + *s.Chosen + " Progression DUPONT JEAN" : "";
    if (begun.empty()) {
      EXPECT_TRUE(printer.Canvas.Ops.empty()) << s.What;
      continue;
    }
    ASSERT_FALSE(printer.Canvas.Ops.empty()) << s.What;
    EXPECT_EQ(printer.Canvas.Ops.front(), begun) << s.What;
    EXPECT_EQ(printer.Canvas.Ops.back(), "end") << s.What;
  }
}

// The list's rows still name the records of a file removed since: the
// questionnaire paths cannot be read, which is said once, and each class
// average then takes the rows of the same title.
// A filter on the pupil's name leaves the pupil alone in the list: the class
// averages are still the class's, hidden rows included.
TEST_F(ProgressViewOfAClass, AFilterOnThePupilKeepsTheClassInTheAverages) {
  ASSERT_TRUE(progress.ChooseTyped("DUPONT JEAN", "4A"));
  const auto unfiltered = progress.Cells();
  browser.List().SetFilter({"dupont jean"});
  ASSERT_LT(browser.List().RowCount(), browser.List().TotalRowCount());
  progress.Refresh();
  ASSERT_EQ(progress.Progress().Rows.size(), unfiltered.size());
  for (size_t i = 0; i < unfiltered.size(); ++i) EXPECT_EQ(progress.Cells()[i][6], unfiltered[i][6]) << i;
  // A filter that hides some of the pupil's rows leaves them out of the progress.
  browser.List().SetFilter({"capitales"});
  progress.Refresh();
  EXPECT_LT(progress.Progress().Rows.size(), unfiltered.size());
}

TEST_F(ProgressViewOfAClass, AFileGoneSinceItWasListedIsSaidOnceAndAveragesGoByTitle) {
  std::filesystem::remove(dir / "classe.qcm");
  ASSERT_TRUE(progress.ChooseTyped("DUPONT JEAN", "4A"));
  const auto errors = dialogs.TextsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Les moyennes de la classe sont calculées par titre de questionnaire seulement."),
            std::string::npos)
      << errors[0];
  ASSERT_EQ(progress.Progress().Rows.size(), 4u);
  // Capitales with the other questionnaire of that title: (50 + 70 + 20 + 80 + 100 + 10) / 6.
  EXPECT_EQ(progress.Cells()[1][6], "55,0");
  progress.Refresh();
  EXPECT_EQ(dialogs.TextsOf("error").size(), 1u);
}

}  // namespace
