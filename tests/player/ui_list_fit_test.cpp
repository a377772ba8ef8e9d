// A statement list at every length, type size and window size: each statement
// shows whole, in readable type, and its tick cell stays beside it, in the
// drawing as in the click.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "model/geometry.h"
#include "player_fakes.h"
#include "ui/player_window.h"
#include "ui/widgets.h"
#include "ui/window_style.h"
#include "ui_support.h"

namespace {

using namespace playertest;

// A statement of about `length` characters, words of French.
std::string Statement(int index, int length) {
  static const char* words[] = {"la",      "rivi\xE8re", "traverse", "une",   "ville", "ancienne",
                                "au",      "bord",       "de",       "mer",   "sous",  "le",
                                "soleil",  "d'hiver",    "et",       "les",   "monts", "lointains"};
  std::string s = std::to_string(index + 1) + ")";
  for (int w = index; static_cast<int>(s.size()) < length; ++w) s += std::string(" ") + words[w % 18];
  return s;
}

std::vector<std::string> TenStatements(int length) {
  std::vector<std::string> lines = {"Liste longue", "1. Cochez les phrases justes."};
  for (int i = 0; i < 10; ++i) lines.push_back(std::string(i % 2 ? "F- " : "V- ") + Statement(i, length));
  lines.push_back("");
  return lines;
}

TEST(PlayerWindowList, EveryStatementShowsWholeBesideItsTickCell) {
  const int lengths[] = {12, 100, 300};
  const char* fonts[] = {"Trsgrandepolice1", "Grandepolice1", "Moyennepolice1", "Petitepolice1"};
  enum class Size { Default, Maximized, Small };
  const Size sizes[] = {Size::Default, Size::Maximized, Size::Small};
  QFont petite(player::ui::style::kSerif);
  petite.setPointSize(10);
  const int smallest_pixels = QFontInfo(petite).pixelSize();
  for (const int length : lengths)
    for (const char* font : fonts)
      for (const Size size : sizes) {
        SCOPED_TRACE(std::string(font) + ", " + std::to_string(length) + " characters, " +
                     (size == Size::Default ? "580x430" : size == Size::Maximized ? "maximized" : "320x260"));
        Window w;
        if (size == Size::Maximized) w.W.showMaximized();
        if (size == Size::Small) w.W.resize(320, 260);
        QApplication::processEvents();
        w.Trigger(font);
        w.Open(w.H.Write("l.txt", TenStatements(length)), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
        auto* grid = w.Find<QTableWidget>("StringGrid1");
        auto* ticks = w.Find<player::ui::TickColumn>("DrawGrid1");
        ASSERT_EQ(grid->rowCount(), 10);
        EXPECT_EQ(grid->textElideMode(), Qt::ElideNone);
        EXPECT_GE(QFontInfo(grid->font()).pixelSize(), smallest_pixels) << "type below the small font";
        for (int r = 0; r < 10; ++r) {
          grid->scrollToItem(grid->item(r, 0));
          QApplication::processEvents();
          const QRect cell = grid->visualRect(grid->model()->index(r, 0));
          if (cell.height() <= grid->viewport()->height()) {
            EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "statement " << r + 1 << " out of sight";
          } else {
            // Only the smallest window leaves a 300-character statement less
            // room than it needs in the small type: it is read by scrolling.
            EXPECT_TRUE(size == Size::Small && length == 300) << "statement " << r + 1 << " taller than the list";
            EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
          }
          // Wrapped in the room the cell gives its text, the statement fits whole.
          const QRect room = player::ui::StatementDelegate::TextRect(cell);
          const int text_h = QFontMetrics(grid->font())
                                 .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap,
                                               grid->item(r, 0)->text())
                                 .height();
          EXPECT_LE(text_h, room.height()) << "statement " << r + 1 << " cut off";
          // The tick cell spans the statement's row, in the tick column's own coordinates.
          const QPoint top = ticks->mapFromGlobal(grid->viewport()->mapToGlobal(cell.topLeft()));
          EXPECT_EQ(ticks->RowTop(r), top.y()) << r + 1;
          EXPECT_EQ(ticks->RowHeight(r) + player::kGridLineWidth, cell.height()) << r + 1;
          const int mid = top.y() + cell.height() / 2;
          ASSERT_TRUE(ticks->rect().contains(QPoint(ticks->width() / 2, mid))) << r + 1;
          QTest::mouseClick(ticks, Qt::LeftButton, {}, QPoint(ticks->width() / 2, mid));
          for (int k = 0; k < 10; ++k)
            EXPECT_EQ(grid->item(k, 2)->text(), k <= r ? "V" : "") << "after clicking beside " << r + 1;
          const QRect band(0, top.y() + 1, ticks->width(), cell.height() - 2);
          EXPECT_GT(PixelsLike(ticks, kBlack, band.intersected(ticks->rect())), 0) << "tick not drawn beside " << r + 1;
        }
      }
}

}  // namespace
