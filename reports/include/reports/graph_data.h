#pragma once
// The rows of the answer graph, filled by the individual and group views.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaces.h"

namespace reports {

inline constexpr platform::Color kGreen{0, 0x80, 0};
inline constexpr platform::Color kRed{0xFF, 0, 0};
inline constexpr platform::Color kBlack{0, 0, 0};
inline constexpr int kGraphRows = 10;

struct GraphRow {
  std::string Text;  // UTF-8, the label under the bar
  platform::Color Colour = kBlack;
  int32_t Count = 0;     // the bar's value
  std::string Names;     // UTF-8 tool tip: each student's name followed by ";"
  bool operator==(const GraphRow&) const = default;
};

struct GraphData {
  // The graph panel's size: filled by whoever lays the graph out.
  int Width = 0, Height = 0;
  std::vector<GraphRow> Rows;  // the rows to draw, at most kGraphRows
  int32_t ScaleMax = 1;        // the value that fills the whole bar height: 1, or records + 1
  int32_t ScaleMin = 0;        // the zero line's label
  bool operator==(const GraphData&) const = default;
};

}  // namespace reports
