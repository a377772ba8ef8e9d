/*
 * Paints an answer graph from a layout computed by the model. SetData and each resize run
 * Relayout, which passes the rows, the widget's size and the font's measures to LayoutAnswerGraph;
 * painting and the tool tips then read only the stored layout. Measuring and drawing share one
 * font and the same wrapping flags, so that texts fit the boxes reserved for them.
 */
#include "ui/answer_graph_widget.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/utf8_text.h"

namespace results::ui {
namespace {

QRect R(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }
QColor C(platform::Color c) { return {c.R, c.G, c.B}; }
// Used both to measure a label and to draw it; changing one use alone would let labels overflow
// their boxes.
constexpr int kWrap = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

int QtGraphMetrics::Width(const std::string& text) const { return QFontMetrics(font_).horizontalAdvance(Q(text)); }

// The bounding height of 100000 leaves the text free to wrap as far as it needs. A width below 1
// is raised to 1, and an empty text still counts as one line.
int QtGraphMetrics::WrappedHeight(const std::string& text, int width) const {
  const QFontMetrics m(font_);
  return std::max(m.height(), m.boundingRect(QRect(0, 0, std::max(width, 1), 100000), kWrap, Q(text)).height());
}

int QtGraphMetrics::LineHeight() const { return QFontMetrics(font_).height(); }

QFont AnswerGraphWidget::GraphFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  // A size in pixels keeps the text in step with a layout that is also in pixels, whatever the
  // screen's resolution in points.
  f.setPixelSize(9);
  return f;
}

AnswerGraphWidget::AnswerGraphWidget(QWidget* parent) : QWidget(parent), font_(GraphFont()) {
  setObjectName(QStringLiteral("Graph"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFont(font_);
}

void AnswerGraphWidget::SetData(const reports::GraphData& rows) {
  data_ = rows;
  Relayout();
  update();
}

// Works on a copy, so data_ keeps the rows as they were given. When no layout comes back, the
// previous one is kept.
void AnswerGraphWidget::Relayout() {
  reports::GraphData d = data_;
  d.Width = width();
  d.Height = height();
  if (auto layout = LayoutAnswerGraph(d, QtGraphMetrics(font_))) layout_ = std::move(layout);
}

void AnswerGraphWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

// Where boxes overlap, the first bar in layout order wins.
int AnswerGraphWidget::BarAt(QPoint p) const {
  if (!layout_) return -1;
  for (size_t k = 0; k < layout_->Bars.size(); ++k)
    if (R(layout_->Bars[k].Box).contains(p)) return static_cast<int>(k);
  return -1;
}

bool AnswerGraphWidget::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int bar = BarAt(help->pos());
    if (bar >= 0 && !layout_->Bars[static_cast<size_t>(bar)].Tooltip.empty())
      QToolTip::showText(help->globalPos(), Q(layout_->Bars[static_cast<size_t>(bar)].Tooltip), this);
    else
      QToolTip::hideText();
    // The event is handled even without a bar under the pointer, so the base class does not show a
    // tip of its own.
    return true;
  }
  return QWidget::event(e);
}

void AnswerGraphWidget::paintEvent(QPaintEvent*) {
  if (!layout_) return;
  const GraphLayout& g = *layout_;
  QPainter p(this);
  p.setFont(font_);
  const QColor ink = palette().color(QPalette::WindowText);
  // The plot area, with the bars inside it.
  const QRect plot = R(g.PlotArea);
  p.setPen(ink);
  p.setBrush(palette().color(QPalette::Window));
  // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence the -1
  // on both.
  p.drawRect(plot.adjusted(0, 0, -1, -1));
  // The clip holds for the bars alone; restore lifts it so that the labels and scale outside the
  // plot can be drawn.
  p.save();
  p.setClipRect(plot);
  for (const GraphBar& bar : g.Bars) {
    if (bar.Box.Height <= 0 || bar.Box.Width <= 0) continue;
    p.fillRect(R(bar.Box), C(bar.Colour));
  }
  p.restore();
  for (const GraphText& label : g.Labels)
    if (label.Shown) p.drawText(R(label.Box), kWrap, Q(label.Text));
  for (const Rect& m : g.Separators) p.fillRect(R(m), ink);
  for (const GraphLine& tick : g.Ticks)
    if (tick.Shown) p.fillRect(R(tick.Box), ink);
  for (const GraphText& u : g.Scale)
    if (u.Shown) p.drawText(R(u.Box), Qt::AlignLeft | Qt::AlignVCenter, Q(u.Text));
  if (g.Zero.Shown) p.drawText(R(g.Zero.Box), Qt::AlignRight | Qt::AlignVCenter, Q(g.Zero.Text));
  p.fillRect(R(g.Shape1), ink);
  p.fillRect(R(g.Shape2), ink);
}

}  // namespace results::ui
