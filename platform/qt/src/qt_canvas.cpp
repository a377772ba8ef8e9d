/*
 * Draws with whatever painter is set; without one it draws nothing and measures 0. Pen and brush
 * go straight to the painter and the text colour waits for TextOut. The font lives only in the
 * painter, so SetFont must come before the text is drawn or measured, and again after a change of
 * painter.
 */
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QPolygon>

namespace platform::qt {
namespace {

QColor Q(Color c) { return QColor(c.R, c.G, c.B); }
QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void QtCanvas::SetPen(Color color, int width) {
  pen_ = QPen(Q(color), width);
  if (painter_) painter_->setPen(pen_);
}

void QtCanvas::SetBrush(std::optional<Color> color) {
  brush_ = color ? QBrush(Q(*color)) : QBrush(Qt::NoBrush);
  if (painter_) painter_->setBrush(brush_);
}

void QtCanvas::SetFont(const std::string& family, int pixel_height, bool bold) {
  if (!painter_) return;
  QFont f(Text(family));
  // QFont takes only pixel sizes above zero, so 0 or a negative height becomes 1.
  f.setPixelSize(pixel_height > 0 ? pixel_height : 1);
  f.setBold(bold);
  painter_->setFont(f);
}

void QtCanvas::SetFontColor(Color color) { font_color_ = Q(color); }

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  if (!painter_) return;
  // Text is placed by its top-left corner, like the pen position of a canvas.
  const QFontMetrics m(painter_->font(), painter_->device());
  // Text is drawn with the painter's pen, so the line pen is saved here and put back afterwards.
  painter_->save();
  painter_->setPen(font_color_);
  // drawText wants the baseline: y 100 with an ascent of 12 draws at 112.
  painter_->drawText(x, y + m.ascent(), Text(text));
  painter_->restore();
}

void QtCanvas::Line(int x1, int y1, int x2, int y2) {
  if (painter_) painter_->drawLine(x1, y1, x2, y2);
}

void QtCanvas::Polyline(const std::vector<std::pair<int, int>>& points) {
  if (!painter_) return;
  QPolygon p;
  for (auto [x, y] : points) p << QPoint(x, y);
  painter_->drawPolyline(p);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  // With a one-pixel pen, drawRect covers one pixel more than the width it is given, so 0 to 10
  // passes 9 and outlines pixels 0 to 9.
  if (painter_) painter_->drawRect(left, top, right - left - 1, bottom - top - 1);
}

void QtCanvas::FillRect(int left, int top, int right, int bottom, Color color) {
  if (painter_) painter_->fillRect(left, top, right - left, bottom - top, Q(color));
}

int QtCanvas::TextWidth(const std::string& text) {
  if (!painter_) return 0;
  return QFontMetrics(painter_->font(), painter_->device()).horizontalAdvance(Text(text));
}

int QtCanvas::TextHeight(const std::string& text) {
  if (!painter_) return 0;
  return QFontMetrics(painter_->font(), painter_->device()).boundingRect(Text(text)).height();
}

}  // namespace platform::qt
