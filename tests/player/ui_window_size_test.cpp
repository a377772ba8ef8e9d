// The window's size during a run, the navigation labels at every width and the
// gauges' percentage.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "ui_support.h"

namespace {

using namespace playertest;

TEST(PlayerWindowSize, MaximizedWindowStaysMaximizedThroughTheRun) {
  Window w;
  w.Trigger("Maxi1");
  ASSERT_TRUE(w.W.isMaximized());
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  ASSERT_TRUE(w.Find("Memo2")->isVisible());
  EXPECT_TRUE(w.W.isMaximized());
  // Pinned minimum = maximum is what makes a window manager drop the maximized state.
  EXPECT_NE(w.W.minimumSize(), w.W.maximumSize());
  // Leaving the maximized state mid-question is refused.
  w.W.showNormal();
  QTest::qWait(50);
  EXPECT_TRUE(w.W.isMaximized());
  w.Click("Coche1");
  w.Click("Suite");
  EXPECT_TRUE(w.W.isMaximized());
  w.H.Dialogs.OkCancelAnswers = {true};
  w.Trigger("Fermer1");
  // Idle again: the size is free.
  w.W.showNormal();
  QTest::qWait(50);
  EXPECT_FALSE(w.W.isMaximized());
}

TEST(PlayerWindowSize, NormalWindowIsPinnedDuringAQuestion) {
  Window w;
  w.W.resize(500, 400);
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  EXPECT_EQ(w.W.minimumSize(), w.W.maximumSize());
}

TEST(PlayerWindowSize, NavigationLabelsNeverOverlap) {
  for (const int width : {320, 360, 400, 450, 580, 800}) {
    SCOPED_TRACE(width);
    Window w;
    w.W.resize(width, 300);
    w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
    auto* skip = w.Find<QLabel>("SSRep");
    auto* next = w.Find<QLabel>("Suite");
    ASSERT_TRUE(skip->isVisible() && next->isVisible());
    EXPECT_LT(skip->geometry().right() + 4, next->geometry().left())
        << skip->width() << " " << next->width() << " " << w.W.width() << " " << skip->font().pixelSize();
    EXPECT_GE(skip->x(), 0);
    EXPECT_LE(next->geometry().right(), w.Find("Panel4")->width());
    // Whole text shown.
    EXPECT_GE(skip->width(), skip->sizeHint().width());
    EXPECT_GE(next->width(), next->sizeHint().width());
  }
}

// Where the percentage crosses the fill it is drawn light, so it reads on the dark colour.
TEST(PlayerWindowSize, GaugePercentageContrastsWithTheFill) {
  Window w;
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  w.Click("Coche1");
  w.Trigger("Pourcentage1");
  auto* gauge = w.Find<QProgressBar>("Gauge1");
  ASSERT_TRUE(gauge->isVisible());
  gauge->setValue(50);
  const QImage img = gauge->grab().toImage();
  const QRect fill(1, 1, gauge->width() / 2 - 2, gauge->height() - 2);
  const QRect empty(gauge->width() / 2 + 2, 1, gauge->width() / 2 - 3, gauge->height() - 2);
  int dark_in_fill = 0, light_in_fill = 0, dark_in_empty = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      const bool dark = c.red() < 60 && c.green() < 60 && c.blue() < 60;
      const bool light = c.red() > 200 && c.green() > 200 && c.blue() > 200;
      if (fill.contains(x, y)) {
        dark_in_fill += dark;
        light_in_fill += light;
      } else if (empty.contains(x, y)) {
        dark_in_empty += dark;
      }
    }
  EXPECT_EQ(dark_in_fill, 0);      // no black text on the blue
  EXPECT_GT(light_in_fill, 0);     // the text's part over the fill is there, light
  EXPECT_GT(dark_in_empty, 0);     // and black over the white
}

}  // namespace
