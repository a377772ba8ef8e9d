/*
 * Draws and handles the small custom controls: clickable labels, tick boxes, a tick column,
 * statement cells, gauges and an up/down pair. The marking widgets keep only what their setters
 * hand them and repaint when it changes. A click or key goes out as a signal and alters no mark,
 * so the receiver must pass new marks back in. The shapes of the marks come from the geometry
 * functions, scaled to the space at hand. The tick column and the statement delegate share one
 * grid line width, which keeps their rows level.
 */
#include "ui/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/geometry.h"
#include "ui/window_style.h"

namespace player::ui {
namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

QPolygon ToPolygon(const player::Points& pts) {
  QPolygon p;
  for (const auto& [x, y] : pts) p << QPoint(x, y);
  return p;
}

// A width of 0 would mean a hairline that ignores scaling, so at least 1 is used. Square caps
// extend each line by half its width beyond the end point.
QPen Pen(const QColor& c, int width) {
  QPen pen(c, std::max(1, width));
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

// Tells whether a press counts as a new click. With an interval of 400 ms, presses at 1000, 1300
// and 1500 give yes, no, yes: a refused press does not move last_, so 1500 is measured from 1000.
// The time check is needed besides the type check because the third press of a triple click
// arrives as an ordinary press.
bool DoubleClickGuard::Take(const QMouseEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) return false;
  const quint64 at = e->timestamp();
  // The values are unsigned, so a timestamp older than last_ would wrap to a huge difference; the
  // comparison keeps such a press out of the subtraction and accepts it.
  if (any_ && at >= last_ && at - last_ < static_cast<quint64>(QApplication::doubleClickInterval())) return false;
  any_ = true;
  last_ = at;
  return true;
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  Recolour();
}

void ClickLabel::SetHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  Recolour();
}

// Active and Inactive get the same colour, so the highlight looks alike whether or not the window
// has the focus. Disabled text is grey in either state.
void ClickLabel::Recolour() {
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::WindowText, highlighted_ ? QColor(Qt::yellow) : QColor(Qt::black));
  p.setColor(QPalette::Inactive, QPalette::WindowText, highlighted_ ? QColor(Qt::yellow) : QColor(Qt::black));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  setPalette(p);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
  // The signal goes out before the base class gets the event, so a slot must not delete the label
  // directly.
  if (e->button() == Qt::LeftButton && isEnabled() && guard_.Take(e)) emit clicked();
  QLabel::mousePressEvent(e);
}

// QWidget would pass a double click on to mousePressEvent; accepting it here ends it and keeps it
// from the parent.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void ClickLabel::enterEvent(QEnterEvent* e) {
  if (isEnabled()) SetHighlighted(true);
  QLabel::enterEvent(e);
}

void ClickLabel::changeEvent(QEvent* e) {
  // A label disabled under the pointer loses its highlight, so it does not come back yellow when
  // it is enabled again.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) SetHighlighted(false);
  QLabel::changeEvent(e);
}

TickBox::TickBox(QWidget* parent) : QWidget(parent) {
  SetSide(15);
  setCursor(Qt::PointingHandCursor);
}

void TickBox::SetSide(int side) { setFixedSize(side, side); }

void TickBox::SetMarks(player::BoxMarks marks, int pen_width) {
  if (marks == marks_ && pen_width == pen_) return;
  marks_ = marks;
  pen_ = pen_width;
  update();
}

// The three marks are independent flags and may overlap: green is drawn over black, and red over
// both.
void TickBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  // The empty-box picture: a white square in a grey frame.
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(96, 96, 96));
  // drawRect covers one pixel more than the size it is given, hence the - 1: in a box of 15, the
  // frame runs from pixel 0 to 14.
  p.drawRect(0, 0, w - 1, h - 1);
  if (w > 20) p.drawRect(1, 1, w - 3, h - 3);  // a large box keeps a visible frame
  if (marks_.Black) {
    p.setPen(Pen(Qt::black, pen_));
    p.drawPolyline(ToPolygon(player::CocherPoints(w, h)));
  }
  if (marks_.Green) {
    p.setPen(Pen(kGreen, pen_));
    p.drawPolyline(ToPolygon(player::CocheJustePoints(w, h)));
  }
  if (marks_.Red) {
    p.setPen(Pen(kRed, pen_));
    for (const auto& [a, b] : player::CocheFauxSegments(w, h)) p.drawLine(a.first, a.second, b.first, b.second);
  }
}

void TickBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && isEnabled() && guard_.Take(e)) emit clicked();
}

void TickBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

TickColumn::TickColumn(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  // Focus by Tab and by click; without it keyPressEvent would receive nothing.
  setFocusPolicy(Qt::StrongFocus);
  // A right click is turned into the signal customContextMenuRequested, for the owner to answer.
  setContextMenuPolicy(Qt::CustomContextMenu);
}

// For a new list: drops the row heights, scroll offset and current row of the previous one.
// SetRows, in contrast, keeps them and suits a change of marks within the same list.
void TickColumn::StartList(const std::vector<player::RowMarks>& rows) {
  rows_ = rows;
  heights_.clear();
  current_ = 0;
  offset_ = 0;
  update();
}

void TickColumn::SetRows(const std::vector<player::RowMarks>& rows, int pen_width) {
  if (rows == rows_ && pen_width == pen_) return;
  rows_ = rows;
  pen_ = pen_width;
  // If the list has shrunk past the current row, the first row takes over, without a
  // currentRowChanged signal.
  if (current_ >= static_cast<int>(rows_.size())) current_ = 0;
  update();
}

void TickColumn::SetRowHeights(std::vector<int> heights) {
  if (heights == heights_) return;
  heights_ = std::move(heights);
  update();
}

void TickColumn::SetOffset(int offset) {
  if (offset == offset_) return;
  offset_ = offset;
  update();
}

// A height handed in by SetRowHeights wins; rows without one get a height worked out from the
// widget's height and the number of rows. The grid line is not included.
int TickColumn::RowHeight(int row) const {
  if (row >= 0 && row < static_cast<int>(heights_.size())) return heights_[row];
  return player::ListRowHeight(height(), static_cast<int>(std::max<size_t>(rows_.size(), 1)));
}

// Adds up the rows above with their grid lines, then takes off the scrolling. With heights 40 and
// 60 and a line of g pixels, row 2 starts at 100 + 2g - offset. The result is negative for a row
// that begins above the visible part.
int TickColumn::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < row; ++r) y += RowHeight(r) + player::kGridLineWidth;
  return y - offset_;
}

int TickColumn::RowAt(int y) const {
  if (y + offset_ < 0) return -1;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const int top = RowTop(r);
    // The grid line under a row belongs to that row, so there is no dead strip between two rows.
    // Below the last row the result is -1.
    if (y >= top && y < top + RowHeight(r) + player::kGridLineWidth) return r;
  }
  return -1;
}

void TickColumn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const int g = player::kGridLineWidth;
  const int w = width();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const int top = RowTop(r), h = RowHeight(r);
    // Rows wholly outside the widget are skipped; RowTop already accounts for the scrolling.
    if (top + h + g < 0 || top > height()) continue;
    p.fillRect(0, top, w, h, Qt::white);
    p.fillRect(0, top + h, w, g, QColor(160, 160, 160));
    // A tall row (a statement of several lines) keeps its mark square, in its middle.
    const int mark_h = std::min(h, w);
    p.save();
    // In a column 40 wide, a row 100 high gets a mark area of 40 that begins 30 pixels below the
    // row's top.
    p.translate(0, top + (h - mark_h) / 2);
    const player::RowMarks& m = rows_[r];
    // Marks are drawn from the state, so a repaint keeps them.
    if (m.Ticked) {
      p.setPen(Pen(Qt::black, pen_));
      p.drawPolyline(ToPolygon(player::MarquagePoints(w, mark_h, g, 0, 0)));
    }
    if (m.Green) {
      p.setPen(Pen(kGreen, pen_));
      p.drawPolyline(ToPolygon(player::MarquagePoints(w, mark_h, g, 0, 2)));
    }
    if (m.Red) {
      p.setPen(Pen(kRed, pen_));
      for (const auto& [a, b] : player::MarquageFauxSegments(w, mark_h, g, 0, 2))
        p.drawLine(a.first, a.second, b.first, b.second);
    }
    p.restore();
  }
  // The keyboard's row, outlined while the column has the focus.
  if (hasFocus() && current_ < static_cast<int>(rows_.size())) {
    QPen focus(QColor(0, 0, 128), 2, Qt::DashLine);
    p.setPen(focus);
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset because the pen is two pixels wide and straddles its path; this keeps
    // the outline within the row and off the grid line.
    p.drawRect(QRect(1, RowTop(current_) + 1, w - 3, RowHeight(current_) - 3));
  }
}

void TickColumn::SetCurrentRow(int row) {
  // std::clamp needs a lower bound no greater than the upper one, which an empty list would break
  // with 0 and -1.
  if (rows_.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  if (row == current_) return;
  current_ = row;
  update();
  emit currentRowChanged(row);
}

// Up on the first row and Down on the last do nothing, as SetCurrentRow clamps. Space sends the
// same signal as a mouse click. Other keys go to QWidget, which leaves them to the parent.
void TickColumn::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Up)
    SetCurrentRow(current_ - 1);
  else if (e->key() == Qt::Key_Down)
    SetCurrentRow(current_ + 1);
  else if (e->key() == Qt::Key_Space && current_ < static_cast<int>(rows_.size()) && isEnabled())
    emit rowClicked(current_);
  else
    return QWidget::keyPressEvent(e);
}

void TickColumn::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TickColumn::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TickColumn::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int row = RowAt(static_cast<int>(e->position().y()));
  if (row < 0) return;
  // The row becomes current first, so on a change currentRowChanged is sent before rowClicked.
  SetCurrentRow(row);
  emit rowClicked(row);
}

// Measures the wrapped text inside the side margins; the very tall rectangle leaves the height
// unlimited. Empty text still counts as one line. The grid line is not included, while TextRect
// takes one off its cell, so a row sized from this value must add kGridLineWidth.
int StatementDelegate::TextHeight(const QFont& font, int cell_width, const QString& text) {
  const QFontMetrics fm(font);
  const int width = std::max(1, cell_width - 2 * kMarginX);
  const int text_h = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
  return std::max(text_h, fm.height()) + 2 * kMarginY;
}

QRect StatementDelegate::TextRect(const QRect& cell) {
  // The cell holds the row and its grid line at the bottom.
  return QRect(cell.left() + kMarginX, cell.top() + kMarginY, std::max(1, cell.width() - 2 * kMarginX),
               std::max(1, cell.height() - player::kGridLineWidth - 2 * kMarginY));
}

// Paints everything itself without calling the style, so neither selection nor focus shows in the
// cell.
void StatementDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->fillRect(option.rect, option.palette.color(QPalette::Base));
  // The grid line the tick column draws too, so both columns' rows line up.
  const QRect& r = option.rect;
  // QRect::bottom() is the last row of pixels, not the one after it. In a cell from 0 to 51 with a
  // line of 2, bottom() + 1 - 2 gives 50, so the line covers 50 and 51.
  painter->fillRect(r.left(), r.bottom() + 1 - player::kGridLineWidth, r.width(), player::kGridLineWidth,
                    QColor(160, 160, 160));
  painter->setFont(option.font);
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(TextRect(option.rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

GaugeBar::GaugeBar(const QColor& colour, QWidget* parent) : QProgressBar(parent), colour_(colour) {}

// The part to be coloured, inside the one-pixel frame. A value of 25 in a range of 0 to 100 fills
// 50 of 200 pixels. The span is at least 1, so an empty range does not divide by zero, and a value
// below the minimum counts as no fill.
QRect GaugeBar::FillRect() const {
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  const double span = std::max(1, maximum() - minimum());
  const double part = std::clamp((value() - minimum()) / span, 0.0, 1.0);
  if (orientation() == Qt::Horizontal)
    return QRect(inside.left(), inside.top(), static_cast<int>(inside.width() * part + 0.5), inside.height());
  const int h = static_cast<int>(inside.height() * part + 0.5);
  // A vertical gauge grows upwards from the bottom: with an inside running from 1 to 98 and half
  // filled, h is 49 and the top is 50.
  return QRect(inside.left(), inside.bottom() - h + 1, inside.width(), h);
}

void GaugeBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRect fill = FillRect();
  p.fillRect(fill, colour_);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!isTextVisible()) return;
  const QString t = text();
  p.setFont(font());
  // The text is drawn twice in the same place with complementary clips, black off the fill and
  // white on it, so it stays readable where the edge of the fill crosses a letter.
  p.setClipRegion(QRegion(rect()).subtracted(QRegion(fill)));
  p.setPen(Qt::black);
  p.drawText(rect(), Qt::AlignCenter, t);
  p.setClipRect(fill);
  p.setPen(Qt::white);
  p.drawText(rect(), Qt::AlignCenter, t);
}

namespace style {

QProgressBar* Gauge(QWidget* parent, const char* name, const QColor& colour, Qt::Orientation o) {
  auto* g = new GaugeBar(colour, parent);
  g->setObjectName(name);
  g->setOrientation(o);
  g->setRange(0, 100);
  g->setValue(0);
  // Only a horizontal gauge shows its percentage. The parent owns the gauge.
  g->setTextVisible(o == Qt::Horizontal);
  g->setFormat("%p%");
  return g;
}

}  // namespace style

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setObjectName("up");
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setObjectName("down");
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(17, 11);
    // Holding a button down repeats clicked, and with it StepBy.
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

// Clamps to 0 to 60 and sends no signal, so setting the value from outside cannot loop back
// through valueChanged.
void UpDown::SetValue(int v) { value_ = std::clamp(v, 0, 60); }

void UpDown::StepBy(int delta) {
  const int v = std::clamp(value_ + delta, 0, 60);
  // At either end the step changes nothing and no signal is sent: from 60, a further step up stays
  // silent.
  if (v == value_) return;
  value_ = v;
  emit valueChanged(value_);
}

}  // namespace player::ui
