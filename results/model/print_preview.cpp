/*
 * Computes where a print preview places its pages and which lines they hold. SetPaper prepares the
 * paper surface, LayOut scales it to the zoom, counts pages and returns to the top, and the scroll
 * methods then move two panels. These panels are reused: one shows the top page and the other the
 * next, and each keeps to odd or even page numbers. A change of paper or zoom reaches the geometry
 * only through the next LayOut.
 */
#include "model/print_preview.h"

#include <algorithm>
#include <cmath>

namespace results {

void PrintPreview::SetPaper(int page_width, int page_height) {
  // A size that is not positive is ignored and the previous paper stays.
  if (page_width <= 0 || page_height <= 0) return;
  metrics_ = reports::MetricsForPage(page_width, page_height);
  paper_ = reports::PaperSurface(metrics_, page_width, page_height);
}

bool PrintPreview::Enlarge() {
  // zoom_ divides the page size, so a lower value makes a larger page.
  if (zoom_ <= kMinZoom) return false;
  --zoom_;
  return true;
}

bool PrintPreview::Shrink() {
  if (zoom_ >= kMaxZoom) return false;
  ++zoom_;
  return true;
}

void PrintPreview::LayOut(int lines, int area_width, int area_height, int bar_width, int bar_height) {
  if (zoom_ == 0) zoom_ = kFirstZoom;
  // zoom_ counts halves: 2 gives a page width of 1024, 4 gives 512.
  const double z = zoom_ / 2.0;
  const reports::PageMetrics& m = metrics_;
  PreviewGeometry g;
  g.VerticalBarHeight = std::max(area_height - bar_height, 0);
  g.HorizontalBarWidth = std::max(area_width - bar_width, 0);
  g.PageWidth = reports::RoundEven(1024 / z);
  g.PageHeight = reports::RoundEven(g.PageWidth * m.Ratio());
  g.Odd.Top = reports::RoundEven(g.PageHeight * m.PageGap());
  g.Odd.Left = reports::RoundEven(g.PageWidth * m.PageGap());
  g.Even.Left = g.Odd.Left;
  g.Even.Top = reports::RoundEven(g.PageHeight * m.PageGap() + g.Odd.Top + g.PageHeight);

  // The printed page scaled down: a panel's font height, once rounded, would
  // cut pages elsewhere than the print at each zoom.
  g.Surface = reports::ScaledSurface(paper_, g.PageWidth);

  const int per_page = g.Surface.LinesPerPage;
  // Rounds up, with one page at least: at 50 lines per page, 101 lines need 3 pages and 0 lines
  // still give 1. per_page must not be 0.
  g.PageCount = std::max((std::max(lines, 0) + per_page - 1) / per_page, 1);
  g.Even.Shown = g.PageCount > 1;

  const double gap = g.PageHeight * m.PageGap();
  // Each page has a gap above it and the last one also has a gap below.
  const double tall = (gap + g.PageHeight) * g.PageCount + gap;
  g.VerticalMax = g.VerticalBarHeight >= tall ? 1 : reports::RoundEven(tall - g.VerticalBarHeight);
  const double wide = 2 * m.PageGap() * g.PageWidth + g.PageWidth;
  g.HorizontalMax = g.HorizontalBarWidth >= wide ? 1 : reports::RoundEven(wide - g.HorizontalBarWidth);
  g.VerticalPage = reports::RoundEven(g.PageHeight / 10.0);
  g.HorizontalPage = reports::RoundEven(g.PageWidth / 10.0);
  g.SmallStep = std::max(reports::RoundEven(g.Surface.LineHeight), 1);
  geometry_ = g;
  vertical_ = 0;
  horizontal_ = 0;
  shown_page_ = 1;
}

void PrintPreview::ScrollVertically(int position) {
  // Must be set before PagesAbove is called, which reads it.
  vertical_ = position;
  const double h = geometry_.PageHeight, gap = Gap();
  const double at = (position - gap) / (gap + h);
  const int top_page = PagesAbove() + 1;
  // The number changes about halfway through a page, before the panels swap: with a gap of 10 and
  // a height of 90, position 70 gives 0.6, so page 2 is announced while page 1 is still the top
  // panel.
  shown_page_ = std::clamp(reports::RoundEven(at) + 1, 1, geometry_.PageCount);
  PreviewPanel& first = top_page % 2 == 1 ? geometry_.Odd : geometry_.Even;
  PreviewPanel& second = top_page % 2 == 1 ? geometry_.Even : geometry_.Odd;
  first.Top = reports::RoundEven(gap - position + (gap + h) * (top_page - 1));
  second.Top = reports::RoundEven(gap + first.Top + h);
}

void PrintPreview::ScrollHorizontally(int position) {
  horizontal_ = position;
  geometry_.Odd.Left = reports::RoundEven(geometry_.PageWidth * metrics_.PageGap() - position);
  geometry_.Even.Left = geometry_.Odd.Left;
}

std::string PrintPreview::PageStatus() const {
  return "Page " + std::to_string(shown_page_) + "/" + std::to_string(geometry_.PageCount);
}

int PrintPreview::PagesAbove() const {
  // Truncating toward zero keeps the result at 0 while position is still inside the first gap,
  // where the quotient is negative.
  return static_cast<int>(std::trunc((vertical_ - Gap()) / (Gap() + geometry_.PageHeight)));
}

int PrintPreview::OddPage() const {
  const int d = PagesAbove();
  // With one page above, page 2 is on top and the odd panel holds page 3; with two above, it holds
  // page 3 as the top page.
  return d % 2 != 0 ? d + 2 : d + 1;
}

int PrintPreview::EvenPage() const {
  const int d = PagesAbove();
  return d % 2 != 0 ? d + 1 : d + 2;
}

PageSpan PrintPreview::DocumentSpan(int page) const {
  const int per_page = geometry_.Surface.LinesPerPage;
  // Lines count from 0: at 50 per page, page 2 spans 50 to 99. The end is not cut to the
  // document's length.
  return {(page - 1) * per_page, page * per_page - 1};
}

PageSpan PrintPreview::ListSpan(int page, int rows) const {
  const int per_page = geometry_.Surface.LinesPerPage;
  // Page 1 also takes row 0: at 50 per page the spans are 0 to 50, then 51 to 100, cut at rows.
  return {page == 1 ? 0 : (page - 1) * per_page + 1, std::min(page * per_page, rows)};
}

int DocumentLineCount(const reports::PrintDocument& doc) {
  // The end mark itself is not counted; without one, every line is.
  const auto end =
      std::find_if(doc.begin(), doc.end(), [](const reports::PrintLine& l) { return l.Text == reports::kDocumentEnd; });
  return static_cast<int>(end - doc.begin());
}

}  // namespace results
