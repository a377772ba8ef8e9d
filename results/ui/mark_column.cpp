/*
 * Paints a column of ticks and crosses that scrolls in step with the answer lines beside it.
 * SetMarks and SetScroll store what they are given and ask for a repaint. paintEvent then redraws
 * the grid and the strokes from those stored values, shifting the painter up by the scroll so that
 * rows keep plain coordinates.
 */
#include "ui/mark_column.h"

#include <QPainter>
#include <QScreen>

#include "ui/results_grids.h"

namespace results::ui {

MarkColumn::MarkColumn(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void MarkColumn::SetMarks(std::vector<reports::Mark> marks) {
  marks_ = std::move(marks);
  update();
}

void MarkColumn::SetScroll(int pixels) {
  scroll_ = pixels;
  update();
}

void MarkColumn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.translate(0, -scroll_);
  const int w = width();
  const int screen_width = screen() ? screen()->geometry().width() : 1024;
  // The grid only as far as the answer lines go.
  const int rows = std::max<int>(1, static_cast<int>(marks_.size()));
  // A row takes kLineRow plus one grid line, and bottom is where the last horizontal line falls.
  // With no marks, rows is 1 and one empty cell is still drawn.
  const int bottom = rows * (kLineRow + kGridLine) - kGridLine;
  p.setPen(palette().color(QPalette::Mid));
  for (int r = 1; r <= rows; ++r) p.drawLine(0, r * (kLineRow + kGridLine) - kGridLine, w, r * (kLineRow + kGridLine) - kGridLine);
  p.drawLine(w - kGridLine, 0, w - kGridLine, bottom);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (size_t r = 0; r < marks_.size(); ++r) {
    const reports::Mark& mark = marks_[r];
    if (mark.Kind == reports::MarkKind::None) continue;
    // The cell is narrower than the widget by the grid line drawn down the right edge.
    const reports::MarkStrokes strokes =
        reports::MarkGeometry(mark, reports::MarkCellSize{w - kGridLine, kLineRow, kGridLine}, static_cast<int>(r), 0,
                              screen_width);
    p.setPen(QPen(QColor(mark.Colour.R, mark.Colour.G, mark.Colour.B), strokes.PenWidth, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    for (const auto& line : strokes.Lines) {
      QPolygon poly;
      for (const auto& [x, y] : line) poly << QPoint(x, y);
      p.drawPolyline(poly);
    }
  }
}

}  // namespace results::ui
