// A statement list that does not fit its area: each tick cell stays beside its
// statement, in the drawing as in the click, and every statement can be read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "player_fakes.h"
#include "ui/player_window.h"
#include "ui/widgets.h"
#include "ui_support.h"

namespace {

using namespace playertest;

// Ten statements, some long enough to wrap in a narrow window.
std::vector<std::string> TenStatements() {
  std::vector<std::string> lines = {"Liste longue", "1. Cochez les phrases justes."};
  const char* texts[] = {"Paris est en France", "Le Rhin se jette dans la mer du Nord apr\xE8s avoir long\xE9 la "
                         "fronti\xE8re", "Lyon est au bord de la mer", "Sept fois huit font cinquante-six",
                         "La Loire est le plus long fleuve de France", "Un triangle a quatre c\xF4t\xE9s",
                         "L'eau bout \xE0 cent degr\xE9s au niveau de la mer", "Berlin est en Espagne",
                         "Le soleil se l\xE8ve \xE0 l'est", "Douze est un nombre impair"};
  for (int i = 0; i < 10; ++i) lines.push_back(std::string(i % 2 ? "F- " : "V- ") + texts[i]);
  lines.push_back("");
  return lines;
}

TEST(PlayerWindowList, TickCellsFaceTheirStatementsAtEveryFontAndSize) {
  const char* fonts[] = {"Trsgrandepolice1", "Grandepolice1", "Moyennepolice1", "Petitepolice1"};
  const QSize sizes[] = {{580, 430}, {320, 260}};
  for (const char* font : fonts)
    for (const QSize size : sizes) {
      SCOPED_TRACE(std::string(font) + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
      Window w;
      w.W.resize(size);
      w.Trigger(font);
      w.Open(w.H.Write("l.txt", TenStatements()), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
      auto* grid = w.Find<QTableWidget>("StringGrid1");
      auto* ticks = w.Find<player::ui::TickColumn>("DrawGrid1");
      ASSERT_EQ(grid->rowCount(), 10);
      for (int r = 0; r < 10; ++r) {
        grid->scrollToItem(grid->item(r, 0));
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(r, 0));
        EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "statement " << r + 1 << " out of sight";
        const int text_h = QFontMetrics(grid->font())
                               .boundingRect(QRect(0, 0, cell.width() - 8, 100000), Qt::TextWordWrap,
                                             grid->item(r, 0)->text())
                               .height();
        EXPECT_LE(text_h, cell.height()) << "statement " << r + 1 << " cut off";
        // Beside the statement's middle, in the tick column's own coordinates.
        const QPoint mid = ticks->mapFromGlobal(grid->viewport()->mapToGlobal(cell.center()));
        ASSERT_TRUE(ticks->rect().contains(QPoint(ticks->width() / 2, mid.y()))) << r + 1;
        QTest::mouseClick(ticks, Qt::LeftButton, {}, QPoint(ticks->width() / 2, mid.y()));
        for (int k = 0; k < 10; ++k)
          EXPECT_EQ(grid->item(k, 2)->text(), k <= r ? "V" : "") << "after clicking beside " << r + 1;
        const QRect band(0, mid.y() - cell.height() / 2 + 1, ticks->width(), cell.height() - 2);
        EXPECT_GT(PixelsLike(ticks, kBlack, band.intersected(ticks->rect())), 0) << "tick not drawn beside " << r + 1;
      }
    }
}

}  // namespace
