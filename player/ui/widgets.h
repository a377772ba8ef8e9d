#pragma once
// Small controls of the player window: labels used as buttons, the tick
// boxes, the list's tick column and the up-down arrows of the countdown.
#include <QLabel>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

#include "model/screen.h"

class QMouseEvent;
class QToolButton;

namespace player::ui {

// Tells a click from the second click of a double click, which answering
// ignores: a validation and the step past its correction stay two acts, and a
// double click never answers the question that its first click brought up.
class DoubleClickGuard {
 public:
  // False for the second press of a double click, or one within the
  // double-click interval of the last press taken.
  bool Take(const QMouseEvent* e);

 private:
  quint64 last_ = 0;
  bool any_ = false;
};

// A label that acts as a button; yellow under the mouse while enabled. The
// second click of a double click is not a click of its own.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
  void SetHighlighted(bool on);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Recolour();
  bool highlighted_ = false;
  DoubleClickGuard guard_;
};

// A square tick box, 15 pixels or a line of the answers' type, whichever is
// larger: the empty-box picture and the marks over it.
class TickBox : public QWidget {
  Q_OBJECT
 public:
  explicit TickBox(QWidget* parent = nullptr);
  void SetSide(int side);
  void SetMarks(player::BoxMarks marks, int pen_width);
  player::BoxMarks Marks() const { return marks_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  player::BoxMarks marks_;
  int pen_ = 2;
  DoubleClickGuard guard_;
};

// The tick column of a statement list, one row per statement. Its rows have
// the statements' heights and follow their scrolling, so a tick cell always
// stands beside its statement; drawing and clicking share RowTop and RowAt.
class TickColumn : public QWidget {
  Q_OBJECT
 public:
  explicit TickColumn(QWidget* parent = nullptr);
  // A new list: its marks, and the keyboard back on its first statement.
  void StartList(const std::vector<player::RowMarks>& rows);
  void SetRows(const std::vector<player::RowMarks>& rows, int pen_width);
  // Each row's height (grid line excluded), as the statements have them;
  // empty: the rows share the column's height.
  void SetRowHeights(std::vector<int> heights);
  // The statements' scroll offset, in pixels.
  void SetOffset(int offset);
  int RowHeight(int row) const;
  int RowTop(int row) const;
  // The row under y, or -1.
  int RowAt(int y) const;
  const std::vector<player::RowMarks>& Rows() const { return rows_; }
  // The row the keyboard is on: Up and Down move it, Space ticks it, a click makes it current.
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);

 signals:
  void rowClicked(int row);
  void currentRowChanged(int row);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::vector<player::RowMarks> rows_;
  std::vector<int> heights_;
  int pen_ = 3;
  int current_ = 0;
  int offset_ = 0;
};

// Paints a statement wrapped over as many lines as it needs, never elided;
// the list is laid out by the same measure, so what is measured is what shows.
class StatementDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kMarginX = 6;
  static constexpr int kMarginY = 3;
  // The height a statement needs in a cell of the given width, grid line excluded.
  static int TextHeight(const QFont& font, int cell_width, const QString& text);
  static QRect TextRect(const QRect& cell);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A progress gauge drawn in one colour, with a percentage that stays
// readable: black over the empty part, white over the fill.
class GaugeBar : public QProgressBar {
  Q_OBJECT
 public:
  GaugeBar(const QColor& colour, QWidget* parent = nullptr);
  // The filled part, in the gauge's coordinates.
  QRect FillRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor colour_;
};

// Up-down arrows beside a field; 0 to 60, no wrapping.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr);
  int Value() const { return value_; }
  void SetValue(int v);
  void StepBy(int delta);

 signals:
  void valueChanged(int value);

 private:
  int value_ = 0;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace player::ui
