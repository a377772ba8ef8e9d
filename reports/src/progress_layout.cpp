/*
 * Turns a pupil's results into a printed report: a title, a table that can run over several pages,
 * and a line chart that sets them against the class averages. ProgressPrintOf gathers the texts
 * and points, PrintProgress opens the printer or a PDF file, and ProgressPages lays everything out
 * from top to bottom with a running y. ProgressChartGeometry computes the chart's positions, which
 * DrawProgressChart then paints. Widths are measured on the canvas in its current font, so the
 * font must be set before text is measured, wrapped or cut.
 */
#include "reports/progress_layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "reports/text_print.h"

namespace reports {
namespace {

constexpr platform::Color kChartPupil{0x1F, 0x5F, 0xAF};
constexpr platform::Color kChartClass{0xD9, 0x6C, 0x00};
constexpr platform::Color kChartGrid{0xD0, 0xD0, 0xD0};
constexpr platform::Color kChartAxis{0x40, 0x40, 0x40};
constexpr platform::Color kChartInk{0, 0, 0};

int ChartRound(double v) { return static_cast<int>(std::lround(v)); }

// Canvas y grows downwards, so the value is taken off the plot's bottom edge: with Top 20 and
// Height 200, 75 % gives 70. Clamping keeps values outside 0..100 on the plot's edge.
int ChartY(const ChartArea& plot, double percent) {
  return plot.Top + plot.Height - ChartRound(std::clamp(percent, 0.0, 100.0) * plot.Height / 100.0);
}

// The longest beginning of text, with "...", no wider than width.
std::string ProgressFitted(platform::Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  size_t characters = 0;
  // Counts characters, not bytes, because Utf8Prefix cuts by characters.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  while (characters > 0) {
    --characters;
    std::string cut = Utf8Prefix(text, characters) + "...";
    if (canvas.TextWidth(cut) <= width) return cut;
  }
  // Reached when not even the dots fit; they are returned all the same, so the result can then be
  // wider than width.
  return "...";
}

}  // namespace

// Points keep the order of the rows. A row without class results still gets a point, but its flag
// keeps the average from being drawn.
std::vector<ChartPoint> ChartPointsOf(const PupilProgress& progress) {
  std::vector<ChartPoint> points;
  points.reserve(progress.Rows.size());
  for (const ProgressRow& row : progress.Rows)
    points.push_back({ProgressDateLabel(row), static_cast<double>(row.Row.PercentKey), row.ClassAverage,
                      row.ClassResults > 0});
  return points;
}

// Margins grow with the font: at height 10 the plot starts 36 from the left and 20 from the top.
// Each point sits in the middle of an equal slot, so four points on a plot 360 wide starting at 36
// have x 81, 171, 261 and 351. Pupil and Class get one entry per point, so an index means the same
// point in both.
ChartGeometry ProgressChartGeometry(const ChartArea& area, std::span<const ChartPoint> points, int font_height) {
  const double f = std::max(font_height, 1);
  ChartGeometry g;
  // Room above for the legend, left for the scale ("100 %"), below for the dates.
  const int above = ChartRound(2.0 * f), left = ChartRound(3.6 * f), below = ChartRound(1.9 * f),
            right = ChartRound(0.8 * f);
  g.Plot = {area.Left + left, area.Top + above, std::max(area.Width - left - right, 1),
            std::max(area.Height - above - below, 1)};
  g.Marker = std::max(2, ChartRound(f / 4));
  // Counting at least one slot avoids a division by zero when there are no points.
  const double slot = static_cast<double>(g.Plot.Width) / static_cast<double>(std::max<size_t>(points.size(), 1));
  for (size_t i = 0; i < points.size(); ++i) {
    const int x = g.Plot.Left + ChartRound(slot * (static_cast<double>(i) + 0.5));
    g.Pupil.emplace_back(x, ChartY(g.Plot, points[i].Percent));
    g.Class.emplace_back(x, ChartY(g.Plot, points[i].ClassAverage));
  }
  return g;
}

void DrawProgressChart(platform::Canvas& canvas, const ChartArea& area, std::span<const ChartPoint> points,
                       const ChartLook& look) {
  const int f = std::max(look.FontHeight, 1);
  const ChartGeometry g = ProgressChartGeometry(area, points, f);
  const ChartArea& plot = g.Plot;
  const int thin = std::max(1, f / 24), m = g.Marker;
  canvas.SetFont(look.Font, f, false);
  canvas.SetFontColor(kChartAxis);
  // Without a brush, Rectangle draws outlines. The class markers and the selection ring rely on
  // this to stay hollow, while the pupil's markers are filled by FillRect.
  canvas.SetBrush(std::nullopt);
  // The scale: a line every 25 %, its value at its left.
  for (int v = 0; v <= 100; v += 25) {
    const int y = ChartY(plot, v);
    canvas.SetPen(v == 0 ? kChartAxis : kChartGrid, thin);
    canvas.Line(plot.Left, y, plot.Left + plot.Width, y);
    const std::string text = std::to_string(v) + " %";
    // Right-aligned against the scale by subtracting the measured width, and raised by half the
    // font height to centre it on its line.
    canvas.TextOut(plot.Left - ChartRound(0.4 * f) - canvas.TextWidth(text), y - f / 2, text);
  }
  canvas.SetPen(kChartAxis, thin);
  canvas.Line(plot.Left, plot.Top, plot.Left, plot.Top + plot.Height);

  // The extra 1 at right and bottom makes the marker 2m + 1 wide around its point: with m = 3, x =
  // 50 runs from 47 to 54, the right edge excluded.
  const auto square = [m](const std::pair<int, int>& p) {
    return std::array<int, 4>{p.first - m, p.second - m, p.first + m + 1, p.second + m + 1};
  };
  // The class averages under the pupil's line, which stays readable over them.
  std::vector<std::pair<int, int>> averages;
  // Points without an average are left out, so the line joins their neighbours directly. A single
  // average has no line but still gets its marker.
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].HasClassAverage) averages.push_back(g.Class[i]);
  canvas.SetPen(kChartClass, std::max(1, f / 8));
  if (averages.size() > 1) canvas.Polyline(averages);
  for (const auto& p : averages) {
    const auto [l, t, r, b] = square(p);
    canvas.Rectangle(l, t, r, b);
  }
  canvas.SetPen(kChartPupil, std::max(2, f / 5));
  if (g.Pupil.size() > 1) canvas.Polyline(g.Pupil);
  for (const auto& p : g.Pupil) {
    const auto [l, t, r, b] = square(p);
    canvas.FillRect(l, t, r, b, kChartPupil);
  }
  // A selected index beyond the points is ignored. The ring reaches more than twice as far out as
  // the marker, which leaves a gap between them.
  if (look.Selected && *look.Selected < g.Pupil.size()) {
    const auto& p = g.Pupil[*look.Selected];
    const int ring = 2 * m + thin + 1;
    canvas.SetPen(kChartInk, std::max(1, f / 10));
    canvas.Rectangle(p.first - ring, p.second - ring, p.first + ring + 1, p.second + ring + 1);
  }
  // The dates under the points, each where it does not run into the one before.
  canvas.SetFontColor(kChartAxis);
  int free_from = INT_MIN;
  for (size_t i = 0; i < points.size(); ++i) {
    const int w = canvas.TextWidth(points[i].Label);
    const int x = g.Pupil[i].first - w / 2;
    // A skipped label does not move free_from, so the next is still compared with the last one
    // drawn. With font height 10, a label 40 wide centred at 81 covers 61 to 101 and blocks starts
    // before 107.
    if (x < free_from) continue;
    canvas.TextOut(x, plot.Top + plot.Height + ChartRound(0.4 * f), points[i].Label);
    free_from = x + w + ChartRound(0.6 * f);
  }
  // The legend: each line's marker and what it is.
  const int legend_y = area.Top + ChartRound(0.3 * f), centre = legend_y + f / 2;
  int x = plot.Left;
  canvas.FillRect(x, centre - m, x + 2 * m + 1, centre + m + 1, kChartPupil);
  x += 2 * m + ChartRound(0.5 * f);
  canvas.SetFontColor(kChartInk);
  canvas.TextOut(x, legend_y, look.PupilLegend);
  x += canvas.TextWidth(look.PupilLegend) + ChartRound(1.5 * f);
  canvas.SetPen(kChartClass, std::max(1, f / 8));
  canvas.Rectangle(x, centre - m, x + 2 * m + 1, centre + m + 1);
  x += 2 * m + ChartRound(0.5 * f);
  canvas.TextOut(x, legend_y, "moyenne de la classe");
}

// Turns the data into ready texts and points, so that ProgressPages needs nothing but the result.
// The name is converted because the canvas texts are UTF-8.
ProgressPrint ProgressPrintOf(const PupilProgress& progress, const std::string& subtitle,
                              const std::string& decimal_separator) {
  ProgressPrint print;
  print.Title = "Progression de " + PupilText(progress.Of);
  print.Subtitle = subtitle;
  print.Headers = ProgressHeaders();
  for (const ProgressRow& row : progress.Rows) print.Rows.push_back(ProgressRowCells(row, decimal_separator));
  print.Points = ChartPointsOf(progress);
  print.PupilLegend = quizdata::Cp1252ToUtf8(progress.Of.Name);
  print.Note = ClassAverageNote();
  return print;
}

void ProgressPages(platform::Canvas& canvas, int page_width, int page_height, int dots_per_inch,
                   const ProgressPrint& print, const NewPage& new_page) {
  const auto points_to_pixels = [dots_per_inch](double points) { return ChartRound(dots_per_inch * points / 72.0); };
  // Millimetres become pixels through 25.4 mm per inch: 15 mm at 300 dots per inch is 177.
  const int margin = ChartRound(dots_per_inch * 15 / 25.4);
  const int font = points_to_pixels(kTextPrintPoints), title_font = points_to_pixels(14);
  const int line = ChartRound(font * 1.25);
  const int width = std::max(page_width - 2 * margin, 1), bottom = page_height - margin;
  const auto set_font = [&canvas](int pixels, bool bold) {
    canvas.SetFont(kTextPrintFont, pixels, bold);
    canvas.SetFontColor(kChartInk);
  };
  int y = margin;
  const auto next_page = [&] {
    if (new_page) new_page();
    y = margin;
  };

  set_font(title_font, true);
  for (const std::string& piece : WrapLine(canvas, print.Title, width)) {
    canvas.TextOut(margin, y, piece);
    y += ChartRound(title_font * 1.3);
  }
  set_font(font, false);
  for (const std::string& piece : WrapLine(canvas, print.Subtitle, width)) {
    canvas.TextOut(margin, y, piece);
    y += line;
  }
  y += line / 2;

  // Each column as wide as its widest cell, in type a point smaller than the text's so that
  // the seven columns fit an A4 page; the titles give way when the page is narrower still.
  constexpr size_t kTitleColumn = 1;
  const int table_font = points_to_pixels(kTextPrintPoints - 1), row_height = ChartRound(table_font * 1.3);
  const int gap = ChartRound(table_font * 0.6);
  std::array<int, kProgressColumns> widths{};
  // Titles are measured in bold and cells in regular type, as they are drawn later; measuring in
  // the wrong one would give columns that cut their own text.
  set_font(table_font, true);
  for (size_t c = 0; c < kProgressColumns; ++c) widths[c] = canvas.TextWidth(print.Headers[c]);
  set_font(table_font, false);
  for (const ProgressCells& row : print.Rows)
    for (size_t c = 0; c < kProgressColumns; ++c) widths[c] = std::max(widths[c], canvas.TextWidth(row[c]));
  int total = gap * static_cast<int>(kProgressColumns - 1);
  for (const int w : widths) total += w;
  // The title column alone gives up the excess: with 2000 needed and 1800 available it shrinks
  // from 500 to 300, but not below four font heights. ProgressFitted then shortens the texts that
  // no longer fit.
  if (total > width) {
    widths[kTitleColumn] = std::max(widths[kTitleColumn] - (total - width), 4 * table_font);
    total = width;
  }
  std::array<int, kProgressColumns> lefts{};
  for (size_t c = 1; c < kProgressColumns; ++c) lefts[c] = lefts[c - 1] + widths[c - 1] + gap;
  // Draws one row at y in the font the caller has set, then moves y down. Number columns are
  // right-aligned by the width of the text as cut.
  const auto cells_out = [&](const ProgressCells& cells) {
    for (size_t c = 0; c < kProgressColumns; ++c) {
      const std::string text = ProgressFitted(canvas, cells[c], widths[c]);
      const int x = margin + lefts[c] + (ProgressColumnIsNumber(c) ? widths[c] - canvas.TextWidth(text) : 0);
      canvas.TextOut(x, y, text);
    }
    y += row_height;
  };
  // Draws in bold but leaves the regular font set, which the rows that follow depend on, also
  // after a page break.
  const auto headers_out = [&] {
    set_font(table_font, true);
    cells_out(print.Headers);
    canvas.SetPen(kChartInk, std::max(1, table_font / 24));
    canvas.Line(margin, y - row_height / 8, margin + total, y - row_height / 8);
    y += row_height / 8;
    set_font(table_font, false);
  };
  headers_out();
  for (const ProgressCells& row : print.Rows) {
    // Tested before drawing, so a row is never split between pages, and the titles are repeated
    // above the rows that continue.
    if (y + row_height > bottom) {
      next_page();
      headers_out();
    }
    cells_out(row);
  }
  if (print.Points.empty()) return;

  // The chart, whole on one page, with the note under it.
  const int chart_height = std::min(ChartRound(width * 0.5), ChartRound(dots_per_inch * 90 / 25.4));
  set_font(font, false);
  // Wrapped before the chart is placed, because the number of lines decides whether chart and note
  // still fit on this page together.
  const std::vector<std::string> note = WrapLine(canvas, print.Note, width);
  const int note_height = line / 2 + line * static_cast<int>(note.size());
  y += line;
  if (y + chart_height + note_height > bottom && y > margin) next_page();
  DrawProgressChart(canvas, {margin, y, width, chart_height}, print.Points,
                    {kTextPrintFont, points_to_pixels(9), print.PupilLegend, std::nullopt});
  y += chart_height + line / 2;
  // DrawProgressChart has changed the font and its colour, so the note needs them set again, as it
  // was wrapped in this font.
  set_font(font, false);
  for (const std::string& piece : note) {
    canvas.TextOut(margin, y, piece);
    y += line;
  }
}

bool PrintProgress(platform::Printer& printer, const ProgressPrint& print, const std::string& title,
                   const std::string& pdf_file) {
  // An empty pdf_file chooses the printer. If the document cannot be started, nothing is drawn and
  // EndDoc is not called.
  if (pdf_file.empty() ? !printer.BeginDoc(title) : !printer.BeginPdf(pdf_file, title)) return false;
  ProgressPages(printer.PageCanvas(), printer.PageWidth(), printer.PageHeight(), printer.DotsPerInch(), print,
                [&printer] { printer.NewPage(); });
  printer.EndDoc();
  return true;
}

}  // namespace reports
