/*
 * Computes the rectangles of the answer graph from its data and the measured texts, without
 * painting anything. Text widths fix the side margins, the tallest wrapped label fixes the plot's
 * height, and bars, labels, ticks and scale texts are then placed from the plot's bottom edge. The
 * pane functions convert between a pane's size and its whole-number ratio.
 */
#include "model/answer_graph.h"

#include <algorithm>

#include "reports/individual_view.h"

namespace results {
namespace {

int Half(int v) { return reports::RoundEven(v / 2.0); }

}  // namespace

std::optional<GraphLayout> LayoutAnswerGraph(const reports::GraphData& data, const TextMetrics& metrics) {
  const int n = std::min(static_cast<int>(data.Rows.size()), reports::kGraphRows);
  if (n < 1) return std::nullopt;
  // A scale of 0 or less has no height to share; it draws as 1.
  const int32_t scale_max = std::max<int32_t>(data.ScaleMax, 1);
  GraphLayout g;
  // With 5 rows and a plot 500 wide, the gap is 20, a bar 80 and a label 100, so the labels touch
  // and each bar is centred over its own.
  const int gap = reports::RoundEven(100.0 / n);
  const std::string zero_text = std::to_string(data.ScaleMin);
  const int o1_width = metrics.Width(zero_text);
  const int o2_width = metrics.Width(std::to_string(data.ScaleMax));
  const int line_height = metrics.LineHeight();

  Rect& plot = g.PlotArea;
  plot.Width = data.Width - 3 * o2_width;
  const int bar_width = std::max(reports::RoundEven(static_cast<double>(plot.Width) / n) - gap, 0);
  const int label_width = bar_width + gap;
  int label_height = 0;
  std::vector<int> heights(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    heights[static_cast<size_t>(k)] = metrics.WrappedHeight(data.Rows[static_cast<size_t>(k)].Text, label_width);
    label_height = std::max(label_height, heights[static_cast<size_t>(k)]);
  }
  // The labels take 1.2 times the tallest one's height, and 20 pixels stay free above: 300 high
  // with labels of 50 leaves 220.
  plot.Height = std::max(reports::RoundEven(data.Height - 1.2 * label_height) - 20, 0);
  plot.Top = 20;
  plot.Left = 2 * o2_width;
  const int bottom = plot.Top + plot.Height;

  for (int k = 0; k < n; ++k) {
    const reports::GraphRow& row = data.Rows[static_cast<size_t>(k)];
    const int left_in_plot = Half(gap) + k * (bar_width + gap);
    const int height = std::max(reports::RoundEven(static_cast<double>(row.Count) * plot.Height / scale_max), 0);
    g.Bars.push_back({{plot.Left + left_in_plot, plot.Top + plot.Height - height, bar_width, height}, row.Colour, row.Names});
    g.Labels.push_back({{plot.Left + left_in_plot - Half(gap), bottom, label_width, heights[static_cast<size_t>(k)]},
                        row.Text, true});
  }
  for (int k = 1; k < n; ++k)
    g.Separators.push_back({g.Labels[static_cast<size_t>(k)].Box.Left, bottom - Half(kSeparatorHeight), 1, kSeparatorHeight});

  g.Shape1 = {plot.Left - o1_width, bottom - 1, o1_width, 1};
  g.Shape2 = {plot.Left, bottom, 1, Half(heights[0])};

  // A scale of 20 gives steps of 3: 3 to 18 are shown, while 21 to 27 are placed but hidden.
  const int64_t step = reports::RoundEven(scale_max / 10.0) + 1;
  for (int k = 1; k <= 9; ++k) {
    const int64_t value = k * step;
    const bool shown = scale_max >= value;
    const int top = bottom - reports::RoundEven(static_cast<double>(value) * plot.Height / scale_max);
    const std::string text = std::to_string(value);
    g.Ticks[static_cast<size_t>(k - 1)] = {{g.Shape2.Left - reports::RoundEven(kTickWidth / 6.0), top, kTickWidth, 1},
                                           shown};
    g.Scale[static_cast<size_t>(k - 1)] = {{2, top - Half(line_height), metrics.Width(text), line_height}, text, shown};
  }
  g.Zero = {{2, g.Shape1.Top - Half(line_height), o1_width, line_height}, zero_text, true};
  return g;
}

// A panel of 600 with ratio 6 gives a pane of 200.
int PaneSize(int panel_size, int ratio) {
  if (ratio <= 0) ratio = kInitialPaneRatio;
  return reports::RoundEven(static_cast<double>(panel_size) / ratio * 2);
}

std::optional<int> RatioAfterMove(int panel_size, int pane_size) {
  if (pane_size <= 10) return std::nullopt;
  // At least 1, because PaneSize would take 0 for the initial ratio.
  return std::max(reports::RoundEven(panel_size * 2.0 / pane_size), 1);
}

}  // namespace results
