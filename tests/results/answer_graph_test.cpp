// Where the answer graph's elements go, and the panes' proportions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/answer_graph.h"

using reports::GraphData;
using reports::GraphRow;
using results::Rect;

namespace {

// 6 pixels a character, lines 13 high; a label wraps into as many lines as
// its width holds characters.
class FakeMetrics : public results::TextMetrics {
 public:
  // The width counts bytes, not letters, so the 6 pixels a character hold only for ASCII texts
  // such as the ones used here.
  int Width(const std::string& text) const override { return 6 * static_cast<int>(text.size()); }
  int WrappedHeight(const std::string& text, int width) const override {
    // A width under 6 still counts as one character a line, which keeps the division below away
    // from zero.
    const int per_line = std::max(width / 6, 1);
    const int chars = static_cast<int>(text.size());
    // The division rounds up: 60 characters at 24 a line give (60 + 23) / 24 = 3 lines, 39 pixels.
    // An empty text still takes one line.
    return 13 * std::max(1, (chars + per_line - 1) / per_line);
  }
  int LineHeight() const override { return 13; }
};

// Rows come out as R1, R2 and so on, with a count of 0 and no names. The scale's maximum is passed
// apart and never derived from the counts, so a test that looks at bar heights sets the counts
// itself.
GraphData Data(int rows, int32_t scale_max, int width = 600, int height = 300) {
  GraphData d;
  d.Width = width;
  d.Height = height;
  d.ScaleMax = scale_max;
  for (int i = 0; i < rows; ++i) d.Rows.push_back({"R" + std::to_string(i + 1), reports::kGreen, 0, ""});
  return d;
}

// An empty result stands for "nothing to draw". The other tests dereference the layout without a
// check, which is valid only because they pass at least one row.
TEST(AnswerGraph, NoRowsNoLayout) {
  EXPECT_FALSE(results::LayoutAnswerGraph(Data(0, 1), FakeMetrics()).has_value());
}

TEST(AnswerGraph, OneRowIsOneFullBarWithoutSeparator) {
  GraphData d = Data(1, 1);
  d.Rows[0].Count = 1;
  d.Rows[0].Names = "ANNE;";
  const auto g = *results::LayoutAnswerGraph(d, FakeMetrics());
  // O2 "1" is 6 wide: plot width 600 - 18 = 582, left 12; gap 100, bar 582 - 100.
  // Label height 13: plot height round(300 - 15.6) - 20 = 264.
  EXPECT_EQ(g.PlotArea, (Rect{12, 20, 582, 264}));
  ASSERT_EQ(g.Bars.size(), 1u);
  EXPECT_EQ(g.Bars[0].Box, (Rect{12 + 50, 20, 482, 264}));
  EXPECT_EQ(g.Bars[0].Tooltip, "ANNE;");
  EXPECT_EQ(g.Bars[0].Colour, reports::kGreen);
  ASSERT_EQ(g.Labels.size(), 1u);
  EXPECT_EQ(g.Labels[0].Box, (Rect{12, 284, 582, 13}));
  EXPECT_EQ(g.Labels[0].Text, "R1");
  EXPECT_TRUE(g.Separators.empty());
  // Shape1 ends at the plot's left edge (6 + 6 = 12) on the plot's last pixel row, 20 + 264 - 1 =
  // 283; Shape2 starts one pixel lower, where the labels begin.
  EXPECT_EQ(g.Shape1, (Rect{6, 283, 6, 1}));
  EXPECT_EQ(g.Shape2, (Rect{12, 284, 1, 6}));  // 13 / 2 = 6.5 -> 6
  // The zero is centred on Shape1's row: half of 13, cut to 6, puts its top at 277.
  EXPECT_EQ(g.Zero.Box, (Rect{2, 283 - 6, 6, 13}));
  EXPECT_EQ(g.Zero.Text, "0");
}

TEST(AnswerGraph, TenRowsTenBarsNineSeparators) {
  GraphData d = Data(10, 21, 1000, 400);
  for (int i = 0; i < 10; ++i) d.Rows[static_cast<size_t>(i)].Count = i;
  const auto g = *results::LayoutAnswerGraph(d, FakeMetrics());
  // O2 "21" 12 wide: plot 1000 - 36 = 964 at 24; gap 10, bar round(96.4) - 10 = 86.
  EXPECT_EQ(g.PlotArea.Left, 24);
  EXPECT_EQ(g.PlotArea.Width, 964);
  const int h = g.PlotArea.Height;
  EXPECT_EQ(h, 400 - 16 - 20);  // labels one line: round(400 - 15.6) = 384
  ASSERT_EQ(g.Bars.size(), 10u);
  ASSERT_EQ(g.Labels.size(), 10u);
  ASSERT_EQ(g.Separators.size(), 9u);
  for (int k = 0; k < 10; ++k) {
    const Rect& bar = g.Bars[static_cast<size_t>(k)].Box;
    // Columns advance by the rounded bar plus the gap, 86 + 10 = 96, not by the exact 96.4. Ten of
    // them end at 24 + 960 = 984, four pixels short of the plot's right edge at 988.
    EXPECT_EQ(bar.Left, 24 + 5 + k * 96) << k;
    EXPECT_EQ(bar.Width, 86);
    // The expected height is rounded once from the exact product, halves to even. With h = 364,
    // row 1 gives 17.33, so 17, and row 9 gives 156; a count of 0 gives a bar of no height.
    const int height = static_cast<int>(std::nearbyint(k * h / 21.0));
    EXPECT_EQ(bar.Height, height) << k;
    EXPECT_EQ(bar.Top + bar.Height, 20 + h) << k;  // standing on the bottom
    EXPECT_EQ(g.Labels[static_cast<size_t>(k)].Box.Left, 24 + k * 96) << k;
    EXPECT_EQ(g.Labels[static_cast<size_t>(k)].Box.Width, 96);
  }
  // A separator stands at the left edge of each label but the first, hence one fewer than the
  // rows. Its 17 pixels straddle the plot's bottom edge.
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(g.Separators[static_cast<size_t>(k)].Left, g.Labels[static_cast<size_t>(k) + 1].Box.Left);
    EXPECT_EQ(g.Separators[static_cast<size_t>(k)].Top, 20 + h - 8);  // 17 / 2 = 8.5 -> 8
    EXPECT_EQ(g.Separators[static_cast<size_t>(k)].Height, 17);
  }
}

TEST(AnswerGraph, AWrappedLabelRaisesThePlotsBottom) {
  GraphData d = Data(4, 1, 600, 300);
  // O2 "1": plot 582; gap 25, bar round(145.5) = 146 (halves to even) - 25 = 121; labels 146 wide = 24 characters.
  d.Rows[2].Text = std::string(60, 'x');  // three lines: 39 high
  const auto g = *results::LayoutAnswerGraph(d, FakeMetrics());
  EXPECT_EQ(g.Bars[0].Box.Width, 121);
  EXPECT_EQ(g.Labels[2].Box.Height, 39);
  EXPECT_EQ(g.Labels[0].Box.Height, 13);
  // The tallest label sets the bottom for the whole plot: 300 - 46.8 = 253.2, so 253, less the top
  // margin of 20 leaves 233. With one-line labels it would be 264.
  EXPECT_EQ(g.PlotArea.Height, static_cast<int>(std::nearbyint(300 - 1.2 * 39)) - 20);
  EXPECT_EQ(g.Labels[2].Box.Top, 20 + g.PlotArea.Height);
  EXPECT_EQ(g.Shape2.Height, 6);  // half the first label's height
}

// In these cases the step equals a tenth of the maximum rounded up: 2.1 becomes 3, 1.1 becomes 2,
// 30.1 becomes 31. Multiples above the maximum are not shown.
TEST(AnswerGraph, ScaleSteps) {
  struct Case {
    int32_t scale_max;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {1, {"1"}},
      {21, {"3", "6", "9", "12", "15", "18", "21"}},
      {11, {"2", "4", "6", "8", "10"}},
      {301, {"31", "62", "93", "124", "155", "186", "217", "248", "279"}},  // step 31, no wrap
  };
  for (const Case& c : cases) {
    const auto g = *results::LayoutAnswerGraph(Data(2, c.scale_max), FakeMetrics());
    std::vector<std::string> shown;
    // All nine entries are filled in even when hidden, so their texts can be read as numbers and
    // their places checked. With a maximum of 1, the hidden 2 lies far above the plot.
    for (int k = 0; k < 9; ++k) {
      const auto& u = g.Scale[static_cast<size_t>(k)];
      const auto& v = g.Ticks[static_cast<size_t>(k)];
      EXPECT_EQ(u.Shown, v.Shown);
      if (u.Shown) shown.push_back(u.Text);
      // Each tick at its value's height; its label centred on it.
      const int value = std::stoi(u.Text);
      // For a maximum of 21 and a plot 264 high, the value 3 rises 37.7 pixels, rounded to 38, so
      // its tick is at 284 - 38 = 246.
      EXPECT_EQ(v.Box.Top, g.PlotArea.Top + g.PlotArea.Height -
                               static_cast<int>(std::nearbyint(double(value) * g.PlotArea.Height / c.scale_max)));
      EXPECT_EQ(u.Box.Top, v.Box.Top - 6);
      EXPECT_EQ(u.Box.Left, 2);
      EXPECT_EQ(v.Box.Left, g.Shape2.Left - 3);  // 17 / 6 = 2.8 -> 3
      EXPECT_EQ(v.Box.Width, 17);
    }
    EXPECT_EQ(shown, c.shown) << c.scale_max;
  }
  // ScaleMax 1: V1 at the plot's top edge.
  const auto one = *results::LayoutAnswerGraph(Data(1, 1), FakeMetrics());
  EXPECT_EQ(one.Ticks[0].Box.Top, one.PlotArea.Top);
}

TEST(PaneRatios, SizeFromTheRatioAndTheRatioFromAMove) {
  struct SizeCase {
    int panel, ratio, size;
  };
  // The ratio is twice the panel over the pane, so 6 means a third, 4 a half and 3 two thirds. A
  // ratio of 0 must not divide: it gives a third, like 6.
  const SizeCase sizes[] = {{900, 6, 300}, {900, 4, 450}, {900, 3, 600}, {1000, 6, 333}, {500, 6, 167}, {100, 0, 33}};
  for (const SizeCase& c : sizes) EXPECT_EQ(results::PaneSize(c.panel, c.ratio), c.size) << c.panel << "/" << c.ratio;

  struct MoveCase {
    int panel, pane;
    std::optional<int> ratio;
  };
  // The way back rounds 2 x panel / pane to a whole number: 2000 / 333 = 6.006 gives 6, and 2000 /
  // 11 = 181.8 gives 182.
  const MoveCase moves[] = {
      {1000, 500, 4},   // half: 4
      {1000, 333, 6},
      {1000, 400, 5},
      {1000, 440, 5},   // 4.55 -> 5: the pane snaps to 400 on the next resize
      {1000, 11, 182},
      {1000, 10, std::nullopt},  // 10 pixels or less: kept
      {1000, 0, std::nullopt},
  };
  for (const MoveCase& c : moves) EXPECT_EQ(results::RatioAfterMove(c.panel, c.pane), c.ratio) << c.pane;
  EXPECT_EQ(results::PaneSize(1200, *results::RatioAfterMove(1000, 500)), 600);  // half stays half
}

}  // namespace
