/*
 * Draws a bar for each mark from 0 to 20, with lines for the mean and the median, and tells the
 * count under the pointer in a tooltip. SetMarks stores the figures, writes the screen reader's
 * text and asks for a repaint. Painting and hit testing both cut the rectangle from Plot into 21
 * equal slots, so bars and tooltips agree. An absent median stands for no data: legend, chart and
 * tooltips then show nothing.
 */
#include "ui/mark_histogram.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace results::ui {
namespace {

const QColor kBar(0x4A, 0x7E, 0xBB);
const QColor kMean(0xC0, 0x20, 0x20);
const QColor kMedian(0x20, 0x80, 0x30);

// One decimal, dropped when it is zero: 12.0 gives "12", and 12.34 gives "12,3" with a comma as
// separator. The ".0" must go before the replacement, since it is found by its dot.
QString Number(double v, const QString& separator) {
  QString text = QString::number(v, 'f', 1);
  if (text.endsWith(QLatin1String(".0"))) text.chop(2);
  return text.replace(QLatin1Char('.'), separator);
}

}  // namespace

MarkHistogram::MarkHistogram(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("HistoNotes"));
  setMinimumHeight(90);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAccessibleName(QStringLiteral("Répartition des notes"));
}

void MarkHistogram::SetMarks(const std::array<int32_t, 21>& counts, double mean, std::optional<double> median,
                             const QString& decimal_separator) {
  counts_ = counts;
  mean_ = mean;
  median_ = median;
  separator_ = decimal_separator;
  // What a screen reader says: the marks and their records, then the legend.
  QStringList parts;
  for (size_t m = 0; m < counts_.size(); ++m)
    if (counts_[m] > 0) parts << QStringLiteral("%1 /20 : %2").arg(m).arg(counts_[m]);
  // Legend reads the mean, the median and the separator from the fields, so they must be stored
  // before this.
  setAccessibleDescription(parts.join(QStringLiteral(" ; ")) + QStringLiteral(". ") + Legend());
  update();
}

QString MarkHistogram::Legend() const {
  if (!median_) return QString();
  return QStringLiteral("moyenne %1 · médiane %2").arg(Number(mean_, separator_), Number(*median_, separator_));
}

QRect MarkHistogram::Plot() const {
  const QFontMetrics m(font());
  // Room for the legend above and the marks below.
  return rect().adjusted(6, m.height() + 6, -6, -(m.height() + 4));
}

// The middle of a mark's slot, fractions allowed. In a plot 210 pixels wide a slot is 10, so mark
// 12 lies 125 pixels from the left, and a mean of 12.5 lies 130 pixels in, on the border between
// bars 12 and 13.
double MarkHistogram::XOf(double mark) const {
  const QRect plot = Plot();
  const double slot = plot.width() / 21.0;
  return plot.left() + slot * (mark + 0.5);
}

// The height within the widget hardly matters: a point over an empty part of a slot, or on the
// labels below, still gives that slot's mark. A plot with no width has its right edge left of its
// left one, so the test returns before the division.
int MarkHistogram::MarkAt(QPoint p) const {
  const QRect plot = Plot();
  if (p.x() < plot.left() || p.x() > plot.right() || p.y() > rect().bottom()) return -1;
  const int mark = static_cast<int>((p.x() - plot.left()) / (plot.width() / 21.0));
  return std::clamp(mark, 0, 20);
}

void MarkHistogram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect plot = Plot();
  const QFontMetrics m(font());
  if (!median_) return;
  // At least 1, so that counts of zero throughout don't lead to a division by zero.
  const int most = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
  const double slot = plot.width() / 21.0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBar);
  for (int mark = 0; mark <= 20; ++mark) {
    const int n = counts_[static_cast<size_t>(mark)];
    if (n == 0) continue;
    // The tallest bar leaves room for its count above it.
    const int scale = std::max(1, plot.height() - m.height() - 2);
    // A mark somebody got keeps at least one pixel: 1 record against a highest count of 300, on a
    // scale of 100, would otherwise round down to 0.
    const int h = std::max(1, static_cast<int>(scale * static_cast<double>(n) / most));
    // QRect's bottom is its last pixel row, hence the + 1 that sets the bar's foot on the plot's
    // lower edge.
    const QRectF bar(plot.left() + slot * mark + 1, plot.bottom() - h + 1, std::max(1.0, slot - 2), h);
    painter.drawRect(bar);
    // The count over its bar, where the bar is wide and the plot tall enough for it.
    const QString count = QString::number(n);
    if (m.horizontalAdvance(count) <= slot && plot.height() > 2 * m.height()) {
      painter.setPen(Qt::black);
      painter.drawText(QPointF(bar.center().x() - m.horizontalAdvance(count) / 2.0, bar.top() - 2), count);
      painter.setPen(Qt::NoPen);
    }
  }
  painter.setPen(Qt::black);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  for (int mark = 0; mark <= 20; mark += 5) {
    const QString label = QString::number(mark);
    painter.drawText(QPointF(XOf(mark) - m.horizontalAdvance(label) / 2.0, plot.bottom() + m.ascent() + 3), label);
  }
  // The mean and the median as lines across the bars, each in its colour, named in the legend.
  const auto mark_line = [&](double value, const QColor& colour, Qt::PenStyle style) {
    painter.setPen(QPen(colour, 2, style));
    const int x = static_cast<int>(XOf(value));
    painter.drawLine(x, plot.top(), x, plot.bottom());
  };
  mark_line(mean_, kMean, Qt::SolidLine);
  mark_line(*median_, kMedian, Qt::DashLine);
  const QString mean_text = QStringLiteral("moyenne %1").arg(Number(mean_, separator_));
  const QString median_text = QStringLiteral("médiane %1").arg(Number(*median_, separator_));
  painter.setPen(kMean);
  painter.drawText(QPointF(plot.left(), m.ascent() + 2), mean_text);
  painter.setPen(kMedian);
  painter.drawText(QPointF(plot.left() + m.horizontalAdvance(mean_text + QStringLiteral("   ")), m.ascent() + 2),
                   median_text);
}

// Tooltips are answered here because their text depends on the position within the widget. The
// plural "s" comes from 2 upwards, so 0 and 1 stay singular.
bool MarkHistogram::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int mark = median_ ? MarkAt(help->pos()) : -1;
    if (mark >= 0) {
      const int n = counts_[static_cast<size_t>(mark)];
      QToolTip::showText(help->globalPos(), QStringLiteral("%1 /20 : %2 résultat%3").arg(mark).arg(n).arg(n > 1 ? "s" : ""),
                         this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace results::ui
