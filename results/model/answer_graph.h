#pragma once
// Where every element of the answer graph goes, and the proportions of the
// results screen's panes. The widget measures texts and paints the result.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reports/graph_data.h"

namespace results {

// Text measures of the graph's font.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual int Width(const std::string& text) const = 0;
  // Height of the text wrapped to width (one line at least).
  virtual int WrappedHeight(const std::string& text, int width) const = 0;
  virtual int LineHeight() const = 0;
};

struct Rect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const Rect&) const = default;
};

struct GraphText {
  Rect Box;
  std::string Text;
  bool Shown = false;
  bool operator==(const GraphText&) const = default;
};

struct GraphLine {
  Rect Box;
  bool Shown = false;
  bool operator==(const GraphLine&) const = default;
};

struct GraphBar {
  Rect Box;  // in the graph panel, like every rectangle here
  platform::Color Colour = reports::kBlack;
  std::string Tooltip;
  bool operator==(const GraphBar&) const = default;
};

struct GraphLayout {
  Rect PlotArea;                      // Panel6
  std::vector<GraphBar> Bars;         // one per row
  std::vector<GraphText> Labels;      // Q1.. under the bars, centred, wrapped
  std::vector<Rect> Separators;       // M1.. between neighbouring labels
  std::array<GraphLine, 9> Ticks;     // V1..V9
  std::array<GraphText, 9> Scale;     // U1..U9
  GraphText Zero;                     // O1, right-aligned
  Rect Shape1;                        // zero tick left of the plot area
  Rect Shape2;                        // tick below the plot area's bottom-left corner
  bool operator==(const GraphLayout&) const = default;
};

inline constexpr int kSeparatorHeight = 17;  // M1..M9 are 1 x 17
inline constexpr int kTickWidth = 17;        // V1..V9 are 17 x 1

// Nothing without rows (the graph keeps its last layout).
std::optional<GraphLayout> LayoutAnswerGraph(const reports::GraphData& data, const TextMetrics& metrics);

// Splitter ratios: a pane's size is the panel's size * 2 / ratio.
inline constexpr int kInitialPaneRatio = 6;
struct PaneRatios {
  int Splitter1 = kInitialPaneRatio;  // left pane width
  int Splitter3 = kInitialPaneRatio;  // ListFichier height
  int Splitter4 = kInitialPaneRatio;  // ListBox1 height
};
int PaneSize(int panel_size, int ratio);
// The new ratio after a splitter move; nothing when the pane is 10 pixels or less.
std::optional<int> RatioAfterMove(int panel_size, int pane_size);

}  // namespace results
