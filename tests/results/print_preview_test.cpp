// The preview's page panels: zoom, page count, scroll range and the two
// panels leapfrogging so that odd pages stay in the first one.
#include <gtest/gtest.h>

#include "model/print_preview.h"

using namespace results;

namespace {

PrintPreview A4Preview() {
  PrintPreview p;
  p.SetPaper(4960, 7016);
  return p;
}

}  // namespace

TEST(PrintPreview, ZoomGoesFromTenTwentyFourToTwoFiftySixPixelPages) {
  PrintPreview p = A4Preview();
  EXPECT_EQ(p.ZoomLevel(), 0);
  p.LayOut(10, 800, 600, 16, 16);
  EXPECT_EQ(p.ZoomLevel(), 6);
  EXPECT_EQ(p.Geometry().PageWidth, 341);
  while (p.Enlarge()) {
  }
  EXPECT_EQ(p.ZoomLevel(), 2);
  const int widths[] = {1024, 683, 512, 410, 341, 293, 256};
  for (int level = 2; level <= 8; ++level) {
    p.LayOut(10, 800, 600, 16, 16);
    EXPECT_EQ(p.Geometry().PageWidth, widths[level - 2]) << level;
    EXPECT_EQ(p.Geometry().PageHeight, reports::RoundEven(widths[level - 2] * 7016.0 / 4960)) << level;
    EXPECT_EQ(p.Shrink(), level < 8);
  }
  EXPECT_EQ(p.ZoomLevel(), 8);
  // The level is kept for the next preview.
  p.LayOut(3, 800, 600, 16, 16);
  EXPECT_EQ(p.ZoomLevel(), 8);
}

TEST(PrintPreview, OnePageHidesTheSecondPanel) {
  PrintPreview p = A4Preview();
  p.LayOut(1, 800, 600, 16, 16);
  EXPECT_EQ(p.Geometry().PageCount, 1);
  EXPECT_FALSE(p.Geometry().Even.Shown);
  EXPECT_EQ(p.PageStatus(), "Page 1/1");
  p.LayOut(0, 800, 600, 16, 16);
  EXPECT_EQ(p.Geometry().PageCount, 1);
}

// Three pages: 1 and 2 in view at the top, then page 3 back in the first
// panel once scrolled to; each panel shows its own page's lines.
TEST(PrintPreview, ThreePagesLeapfrogThroughTheTwoPanels) {
  PrintPreview p = A4Preview();
  p.LayOut(10, 800, 600, 16, 16);
  const PreviewGeometry& g = p.Geometry();
  const int per_page = g.Surface.LinesPerPage;
  p.LayOut(2 * per_page + 1, 800, 600, 16, 16);
  ASSERT_EQ(g.PageCount, 3);
  EXPECT_TRUE(g.Even.Shown);
  const double gap = g.PageHeight * p.Metrics().PageGap();
  EXPECT_EQ(g.VerticalMax, reports::RoundEven((gap + g.PageHeight) * 3 + gap - (600 - 16)));
  EXPECT_EQ(g.Odd.Top, reports::RoundEven(gap));
  EXPECT_EQ(g.Even.Top, reports::RoundEven(gap + g.Odd.Top + g.PageHeight));
  EXPECT_EQ(p.OddPage(), 1);
  EXPECT_EQ(p.EvenPage(), 2);
  EXPECT_EQ(p.DocumentSpan(1).First, 0);
  EXPECT_EQ(p.DocumentSpan(1).Last, per_page - 1);
  EXPECT_EQ(p.DocumentSpan(2).First, per_page);

  // Page 2 at the top: page 3 comes into the first panel, under it.
  const int page2 = reports::RoundEven(gap + (gap + g.PageHeight));
  p.ScrollVertically(page2);
  EXPECT_EQ(p.PageStatus(), "Page 2/3");
  EXPECT_EQ(p.EvenPage(), 2);
  EXPECT_EQ(p.OddPage(), 3);
  EXPECT_LT(g.Even.Top, g.Odd.Top);
  EXPECT_EQ(g.Odd.Top, reports::RoundEven(gap + g.Even.Top + g.PageHeight));

  const int page3 = reports::RoundEven(gap + 2 * (gap + g.PageHeight));
  p.ScrollVertically(page3);
  EXPECT_EQ(p.PageStatus(), "Page 3/3");
  EXPECT_EQ(p.OddPage(), 3);
  EXPECT_LT(g.Odd.Top, g.Even.Top);
  EXPECT_NEAR(g.Odd.Top, 0, 1);

  // The list's pages: the title row and L rows, then L rows, then 1.
  EXPECT_EQ(p.ListSpan(1, 2 * per_page + 1).First, 0);
  EXPECT_EQ(p.ListSpan(1, 2 * per_page + 1).Last, per_page);
  EXPECT_EQ(p.ListSpan(2, 2 * per_page + 1).First, per_page + 1);
  EXPECT_EQ(p.ListSpan(3, 2 * per_page + 1).First, 2 * per_page + 1);
  EXPECT_EQ(p.ListSpan(3, 2 * per_page + 1).Last, 2 * per_page + 1);

  p.ScrollHorizontally(10);
  EXPECT_EQ(g.Odd.Left, reports::RoundEven(g.PageWidth * p.Metrics().PageGap() - 10));
  EXPECT_EQ(g.Even.Left, g.Odd.Left);
}

// Open answers make a document longer than the questionnaire: the preview
// counts the document's lines, so its last page can be reached.
TEST(PrintPreview, CountsTheDocumentsLinesUpToFin) {
  reports::PrintDocument doc(7);
  doc.push_back({.Text = "fin"});
  doc.push_back({.Text = "apr\xE8s"});
  EXPECT_EQ(DocumentLineCount(doc), 7);
  EXPECT_EQ(DocumentLineCount({}), 0);
}
