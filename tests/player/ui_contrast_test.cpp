// Texts on the grey boxes read at the contrast ratio a text needs (4.5:1),
// measured on what is drawn, not on the palette asked for.
#include <gtest/gtest.h>

#include <QHash>
#include <QTableWidget>
#include <QTextEdit>
#include <cmath>

#include "ui/comment_dialog.h"
#include "ui/start_menu_dialogs.h"
#include "ui_support.h"

namespace {

using namespace playertest;

double Luminance(QColor c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double ContrastRatio(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour of an area is its background. The glyphs are the
// pixels that stand out from it (not a selection's slight gradient); the
// commonest of them is their full colour, their edges blending into many.
struct Drawn {
  QColor Background, Text;
  int TextPixels = 0;
};

QRgb Commonest(const QHash<QRgb, int>& counts) {
  QRgb best = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(best)) best = it.key();
  return best;
}

Drawn ColoursIn(const QImage& img, QRect area) {
  QHash<QRgb, int> all;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++all[img.pixel(x, y) | 0xFF000000u];
  const QColor background(Commonest(all));
  QHash<QRgb, int> standing_out;
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (ContrastRatio(QColor(it.key()), background) > 1.2) standing_out.insert(it.key(), it.value());
  const QRgb text = Commonest(standing_out);
  return {background, QColor(text), standing_out.value(text)};
}

void ExpectLegible(const QImage& img, QRect area) {
  const Drawn d = ColoursIn(img, area);
  EXPECT_GT(d.TextPixels, 20) << "no text drawn";
  EXPECT_GE(ContrastRatio(d.Text, d.Background), 4.5)
      << d.Text.name().toStdString() << " on " << d.Background.name().toStdString();
}

TEST(Contrast, CommentBoxReads) {
  QWidget parent;
  parent.show();
  player::ui::CommentDialog dialog(&parent);
  const auto modal = WhenModal([](QWidget* d) {
    auto* box = d->findChild<QTextEdit*>("Commenter");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEnabled());  // drawn with the Disabled colours
    ExpectLegible(box->grab().toImage(), box->rect());
    static_cast<QDialog*>(d)->accept();
  });
  dialog.Show(QString::fromUtf8("Bonne réponse : Rome est la capitale de l'Italie."));
  ExpectModalHandled(modal);
}

TEST(Contrast, StartListRowsReadSelectedOrNot) {
  QWidget parent;
  parent.show();
  player::ui::StartListDialog list(&parent);
  const auto modal = WhenModal([](QWidget* d) {
    auto* grid = d->findChild<QTableWidget*>("tableau");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->item(0, 0)->isSelected());
    ASSERT_FALSE(grid->item(1, 0)->isSelected());
    const QImage img = grid->viewport()->grab().toImage();
    for (int row : {0, 1}) {
      SCOPED_TRACE(row == 0 ? "selected row" : "other row");
      ExpectLegible(img, grid->visualItemRect(grid->item(row, 0)).adjusted(3, 3, -3, -3));
    }
    static_cast<QDialog*>(d)->reject();
  });
  list.Run({"Les capitales", "Les fleuves de France"});
  ExpectModalHandled(modal);
}

}  // namespace
