#pragma once
// A pupil's progress drawn: the line chart of the pupil's percentages beside
// the class averages, the same on screen and on paper, and the printed pages
// (the table, then the chart).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaces.h"
#include "reports/print_layout.h"
#include "reports/pupil_progress.h"

namespace reports {

// One result on the chart.
struct ChartPoint {
  std::string Label;  // UTF-8, under the point: "12/09/25"
  double Percent = 0;
  double ClassAverage = 0;
  bool HasClassAverage = true;
};
std::vector<ChartPoint> ChartPointsOf(const PupilProgress& progress);

struct ChartArea {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Where everything goes, from the area and the font's pixel height alone, so
// that a window can place what it lays over the points without drawing.
struct ChartGeometry {
  ChartArea Plot;  // 0 % at its bottom, 100 % at its top
  std::vector<std::pair<int, int>> Pupil, Class;  // one per point, evenly spaced in date order
  int Marker = 1;  // half the side of a point's square
};
ChartGeometry ProgressChartGeometry(const ChartArea& area, std::span<const ChartPoint> points, int font_height);

struct ChartLook {
  std::string Font;
  int FontHeight = 12;         // pixels
  std::string PupilLegend;     // UTF-8: the pupil's name
  std::optional<size_t> Selected;  // a point ringed (the window's current row)
};

// The scale (0 to 100 %), the class averages (orange line, hollow squares),
// the pupil's percentages (blue line, filled squares) and the dates under
// the points, as many as fit; the legend above. Markers differ in shape as
// well as in colour, so a black and white print tells the lines apart.
void DrawProgressChart(platform::Canvas& canvas, const ChartArea& area, std::span<const ChartPoint> points,
                       const ChartLook& look);

// What a progress print shows, UTF-8.
struct ProgressPrint {
  std::string Title;     // "Progression de DUPONT JEAN, groupe 4A"
  std::string Subtitle;  // the result file and the summary
  ProgressCells Headers;
  std::vector<ProgressCells> Rows;
  std::vector<ChartPoint> Points;
  std::string PupilLegend;
  std::string Note;  // what the class average is
};
// subtitle: the line under the title.
ProgressPrint ProgressPrintOf(const PupilProgress& progress, const std::string& subtitle,
                              const std::string& decimal_separator);

// The print's pages between 15 mm margins in 11-point type: the title, the
// table (its headers again on each new page; a title too long for its column
// cut with "..."), then the chart as wide as the text, on a new page when
// less than its height is left, and the note under it.
void ProgressPages(platform::Canvas& canvas, int page_width, int page_height, int dots_per_inch,
                   const ProgressPrint& print, const NewPage& new_page);

// The whole print as one document: into pdf_file when one is given, else to
// the printer. False when it could not start (the printer has said why).
bool PrintProgress(platform::Printer& printer, const ProgressPrint& print, const std::string& title,
                   const std::string& pdf_file = {});

}  // namespace reports
