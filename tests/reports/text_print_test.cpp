// The questionnaire's text on paper: lines too wide go on below.
#include "reports/text_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fakes.h"

namespace {

TEST(TextPrint, LongLinesGoOnBelowBetweenWords) {
  fakes::RecordingCanvas canvas;  // 7 pixels a character
  EXPECT_EQ(reports::WrapLine(canvas, "un deux trois quatre", 70),
            (std::vector<std::string>{"un deux ", "trois ", "quatre"}));
  EXPECT_EQ(reports::WrapLine(canvas, "abcdefghijklmnop", 35), (std::vector<std::string>{"abcde", "fghij", "klmno", "p"}));
  EXPECT_EQ(reports::WrapLine(canvas, "", 35), std::vector<std::string>{""});
  EXPECT_EQ(reports::WrapLine(canvas, "été", 7), (std::vector<std::string>{"é", "t", "é"}));
}

}  // namespace
