// The tutorial beside the editor: where its window goes, and that its example
// page is a questionnaire a class can run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "model/rtf_reader.h"
#include "model/tutorial_placement.h"
#include "quizdata/questionnaire_check.h"
#include "quizdata/text.h"
#include "support/temp_dir.h"

using results::TutorialPlacement;
using results::WindowRect;

namespace {

// parent_path() drops the last component of QCM_SAMPLES, so the tutorial folder is its sibling.
// With a slash at the end of the macro, only that slash would go and the result would be a folder
// inside the samples.
std::filesystem::path TutorialFolder() { return std::filesystem::path(QCM_SAMPLES).parent_path() / "tutorial"; }

// Rectangles read left, top, width, height. In these rows the tutorial is two fifths as wide as
// the main window and shares its top and height: a main width of 400 gives 160, so a left edge at
// 500 puts the tutorial at 340.
TEST(TutorialPlacement, LeftElseRightElseAgainstTheScreenEdge) {
  struct Case {
    const char* What;
    // Free room is measured from the screen's own left edge: with a screen starting at 1920, a
    // main window at 2000 leaves 80, less than the 240 needed, so the tutorial goes to the right
    // at 2600.
    WindowRect Main, Screen, Expected;
  };
  const WindowRect screen{0, 0, 1024, 768};
  const Case cases[] = {
      {"fits on the left", {500, 50, 400, 600}, screen, {340, 50, 160, 600}},
      {"left edge exactly its width: not on the left", {160, 0, 400, 600}, screen, {560, 0, 160, 600}},
      {"not on the left but on the right", {100, 10, 500, 700}, screen, {600, 10, 200, 700}},
      {"neither: against the screen's right edge", {100, 0, 800, 700}, screen, {704, 0, 320, 700}},
      {"main window wider than the screen", {0, 0, 2000, 768}, screen, {224, 0, 800, 768}},
      {"width rounds down", {600, 0, 1001, 500}, {0, 0, 4000, 1000}, {200, 0, 400, 500}},
      {"width rounds up", {600, 0, 1004, 500}, {0, 0, 4000, 1000}, {198, 0, 402, 500}},
      {"second screen: the left room is counted from its edge", {2000, 0, 600, 800}, {1920, 0, 1280, 1024},
       {2600, 0, 240, 800}},
      {"second screen, room on the left", {2500, 5, 600, 800}, {1920, 0, 1280, 1024}, {2260, 5, 240, 800}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TutorialPlacement(c.Main, c.Screen), c.Expected) << c.What;
  }
}

// The example page, copied as plain text into a file, is read as the player reads a questionnaire.
TEST(TutorialPages, ExampleIsAQuestionnaireThatPlays) {
  const auto page = results::ReadRtfFile(TutorialFolder() / "Exemple.rtf");
  ASSERT_TRUE(page);
  const quizdata::Cp1252Conversion text = quizdata::Utf8ToCp1252(page->PlainText("\r\n"));
  ASSERT_TRUE(text.Ok());

  testsupport::TempDir dir;
  const auto file = dir / "exemple.txt";
  // Binary mode keeps the CR LF line ends unchanged. The unnamed stream closes at the end of this
  // statement, so the whole text is on disk before the check reads it.
  std::ofstream(file, std::ios::binary) << text.Bytes;
  // The first question names this picture, so it has to lie beside the questionnaire.
  std::filesystem::copy_file(std::filesystem::path(QCM_SAMPLES) / "italie.bmp", dir / "italie.bmp");

  const quizdata::QuestionnaireReport report = quizdata::CheckQuestionnaire(file);
  EXPECT_TRUE(report.Warnings.empty()) << (report.Warnings.empty() ? "" : report.Warnings.front());
  EXPECT_EQ(report.Title, "G\xE9ographie de l'Europe");
  EXPECT_TRUE(report.Settings.CorrectionWithComment);
  EXPECT_TRUE(report.Settings.Chrono);
  EXPECT_EQ(report.Settings.CountdownLength(), 90);
  EXPECT_TRUE(report.Settings.GroupRowsShown);
  EXPECT_EQ(report.RealCount, static_cast<int>(report.Questions.size()));

  std::set<quizdata::QuestionKind> kinds;
  for (const quizdata::Question& q : report.Questions) {
    kinds.insert(q.Kind);
    if (q.Kind == quizdata::QuestionKind::TwoChoice || q.Kind == quizdata::QuestionKind::ThreeChoice) {
      for (const quizdata::Answer& a : q.Answers) EXPECT_FALSE(a.Text.empty()) << "question " << q.Number;
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
  // An assertion that stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(report.Questions.empty());
  EXPECT_EQ(report.Questions.front().PictureName, "italie.bmp");
  EXPECT_FALSE(report.Questions.front().Answers.front().Comment.empty());
}

}  // namespace
