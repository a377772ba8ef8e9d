/*
 * Turns the drawing calls of platform::Canvas into calls on a borrowed QPainter, which may be null
 * and may be swapped between drawings. The pen, brush and text colour are also kept here; the text
 * colour needs its own field because a QPainter has one pen for both lines and text.
 */
#pragma once
#include <QPainter>

#include "platform/interfaces.h"

namespace platform::qt {

// Draws on whatever the painter is open on: a widget, a printer or an image.
class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(QPainter* painter = nullptr) : painter_(painter) {}
  // Only the pointer changes: a new painter gets a pen or brush at the next SetPen or SetBrush,
  // not here.
  void SetPainter(QPainter* painter) { painter_ = painter; }

  void SetPen(Color color, int width) override;
  void SetBrush(std::optional<Color> color) override;
  void SetFont(const std::string& family, int pixel_height, bool bold) override;
  void SetFontColor(Color color) override;
  void TextOut(int x, int y, const std::string& text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Polyline(const std::vector<std::pair<int, int>>& points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom, Color color) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

 private:
  QPainter* painter_;
  QPen pen_{Qt::black};
  QColor font_color_{Qt::black};
  QBrush brush_{Qt::NoBrush};
};

}  // namespace platform::qt
