#pragma once
// The print preview's arithmetic: page panels sized by the zoom, pages
// counted, and two panels leapfrogging down a scroll range so that the odd
// page always sits in the first panel and the even page in the second.
#include <string>

#include "reports/print_layout.h"

namespace results {

struct PreviewPanel {
  int Left = 0, Top = 0;
  bool Shown = true;
};

struct PreviewGeometry {
  int PageWidth = 0, PageHeight = 0;  // both panels
  PreviewPanel Odd, Even;             // "PanPage" (pages 1, 3, ...) and "PanPageB" (2, 4, ...)
  reports::PrintSurface Surface;               // what the layouts draw on a panel
  int PageCount = 1;
  int VerticalMax = 1, HorizontalMax = 1;
  int VerticalPage = 1, HorizontalPage = 1, SmallStep = 1;
  int VerticalBarHeight = 0, HorizontalBarWidth = 0;
};

// Lines of a page: document lines, or list rows (row 0 the title row).
struct PageSpan {
  int First = 0, Last = -1;
};

class PrintPreview {
 public:
  PrintPreview() { SetPaper(4960, 7016); }  // A4 at 600 dpi until a printer says otherwise

  static constexpr int kMinZoom = 2, kMaxZoom = 8, kFirstZoom = 6;

  // The printer's page (its printable area) in device pixels: the panels'
  // proportions, and the printed lines per page the preview cuts pages at.
  void SetPaper(int page_width, int page_height);
  const reports::PageMetrics& Metrics() const { return metrics_; }
  const reports::PrintSurface& Paper() const { return paper_; }

  // Zoom level 2 (pages 1024 pixels wide) to 8 (256 pixels); kept between
  // previews. A left click enlarges the pages, a right click shrinks them;
  // each says whether the level changed.
  int ZoomLevel() const { return zoom_; }
  bool Enlarge();
  bool Shrink();

  // Lays the panels out for `lines` lines (document lines, or selected rows
  // for the list) in a preview area of the given size whose scroll bars
  // take bar_width on the right and bar_height at the bottom. Both scroll
  // positions go back to 0.
  void LayOut(int lines, int area_width, int area_height, int bar_width, int bar_height);
  const PreviewGeometry& Geometry() const { return geometry_; }

  void ScrollVertically(int position);
  void ScrollHorizontally(int position);
  int VerticalPosition() const { return vertical_; }
  int HorizontalPosition() const { return horizontal_; }
  // "Page s/n": the page at the top of the view.
  std::string PageStatus() const;

  // The page numbers the two panels show at the current position.
  int OddPage() const;
  int EvenPage() const;
  PageSpan DocumentSpan(int page) const;
  PageSpan ListSpan(int page, int rows) const;

 private:
  double Gap() const { return geometry_.PageHeight * metrics_.PageGap(); }
  // Whole pages (with their gaps) scrolled past the top of the view.
  int PagesAbove() const;
  reports::PageMetrics metrics_;
  reports::PrintSurface paper_;
  PreviewGeometry geometry_;
  int zoom_ = 0;  // 0 until the first layout
  int vertical_ = 0, horizontal_ = 0;
  int shown_page_ = 1;
};

// Lines the preview counts for a document: up to its "fin" line.
int DocumentLineCount(const reports::PrintDocument& doc);

}  // namespace results
