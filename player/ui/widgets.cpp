#include "ui/widgets.h"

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

QPen Pen(const QColor& c, int width) {
  QPen pen(c, std::max(1, width));
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  Recolour();
}

void ClickLabel::SetHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  Recolour();
}

void ClickLabel::Recolour() {
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::WindowText, highlighted_ ? QColor(Qt::yellow) : QColor(Qt::black));
  p.setColor(QPalette::Inactive, QPalette::WindowText, highlighted_ ? QColor(Qt::yellow) : QColor(Qt::black));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  setPalette(p);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && isEnabled()) emit clicked();
  QLabel::mousePressEvent(e);
}

void ClickLabel::enterEvent(QEnterEvent* e) {
  if (isEnabled()) SetHighlighted(true);
  QLabel::enterEvent(e);
}

void ClickLabel::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange && !isEnabled()) SetHighlighted(false);
  QLabel::changeEvent(e);
}

TickBox::TickBox(QWidget* parent) : QWidget(parent) {
  setFixedSize(15, 15);
  setCursor(Qt::PointingHandCursor);
}

void TickBox::SetMarks(player::BoxMarks marks, int pen_width) {
  if (marks == marks_ && pen_width == pen_) return;
  marks_ = marks;
  pen_ = pen_width;
  update();
}

void TickBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  // The empty-box picture: a white square in a grey frame.
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(96, 96, 96));
  p.drawRect(0, 0, w - 1, h - 1);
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
  if (e->button() == Qt::LeftButton && isEnabled()) emit clicked();
}

TickColumn::TickColumn(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void TickColumn::SetRows(const std::vector<player::RowMarks>& rows, int pen_width) {
  if (rows.size() != rows_.size()) current_ = 0;
  if (rows == rows_ && pen_width == pen_) return;
  rows_ = rows;
  pen_ = pen_width;
  update();
}

void TickColumn::SetPitch(int pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  update();
}

void TickColumn::SetOffset(int offset) {
  if (offset == offset_) return;
  offset_ = offset;
  update();
}

int TickColumn::Pitch() const {
  if (pitch_ > 0) return pitch_;
  return player::ListRowHeight(height(), static_cast<int>(std::max<size_t>(rows_.size(), 1))) +
         player::kGridLineWidth;
}

int TickColumn::RowHeight() const { return Pitch() - player::kGridLineWidth; }

int TickColumn::RowTop(int row) const { return row * Pitch() - offset_; }

int TickColumn::RowAt(int y) const {
  const int pitch = Pitch();
  if (pitch <= 0 || y + offset_ < 0) return -1;
  const int row = (y + offset_) / pitch;
  return row < static_cast<int>(rows_.size()) ? row : -1;
}

void TickColumn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const int h = RowHeight();
  const int g = player::kGridLineWidth;
  const int w = width();
  p.translate(0, -offset_);
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const int y0 = r * (h + g);
    p.fillRect(0, y0, w, h, Qt::white);
    p.fillRect(0, y0 + h, w, g, QColor(160, 160, 160));
    const player::RowMarks& m = rows_[r];
    // Marks are drawn from the state, so a repaint keeps them.
    if (m.Ticked) {
      p.setPen(Pen(Qt::black, pen_));
      p.drawPolyline(ToPolygon(player::MarquagePoints(w, h, g, r, 0)));
    }
    if (m.Green) {
      p.setPen(Pen(kGreen, pen_));
      p.drawPolyline(ToPolygon(player::MarquagePoints(w, h, g, r, 2)));
    }
    if (m.Red) {
      p.setPen(Pen(kRed, pen_));
      for (const auto& [a, b] : player::MarquageFauxSegments(w, h, g, r, 2))
        p.drawLine(a.first, a.second, b.first, b.second);
    }
  }
  // The keyboard's row, outlined while the column has the focus.
  if (hasFocus() && current_ < static_cast<int>(rows_.size())) {
    QPen focus(QColor(0, 0, 128), 2, Qt::DashLine);
    p.setPen(focus);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, current_ * (h + g) + 1, w - 3, h - 3));
  }
}

void TickColumn::SetCurrentRow(int row) {
  if (rows_.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  if (row == current_) return;
  current_ = row;
  update();
  emit currentRowChanged(row);
}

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
  if (row >= 0) emit rowClicked(row);
}

GaugeBar::GaugeBar(const QColor& colour, QWidget* parent) : QProgressBar(parent), colour_(colour) {}

QRect GaugeBar::FillRect() const {
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  const double span = std::max(1, maximum() - minimum());
  const double part = std::clamp((value() - minimum()) / span, 0.0, 1.0);
  if (orientation() == Qt::Horizontal)
    return QRect(inside.left(), inside.top(), static_cast<int>(inside.width() * part + 0.5), inside.height());
  const int h = static_cast<int>(inside.height() * part + 0.5);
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
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void UpDown::SetValue(int v) { value_ = std::clamp(v, 0, 60); }

void UpDown::StepBy(int delta) {
  const int v = std::clamp(value_ + delta, 0, 60);
  if (v == value_) return;
  value_ = v;
  emit valueChanged(value_);
}

}  // namespace player::ui
