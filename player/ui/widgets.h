#pragma once
// Small controls of the player window: labels used as buttons, the tick
// boxes, the list's tick column and the up-down arrows of the countdown.
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <vector>

#include "model/screen.h"

class QToolButton;

namespace player::ui {

// A label that acts as a button; yellow under the mouse while enabled.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
  void SetHighlighted(bool on);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Recolour();
  bool highlighted_ = false;
};

// A 15 x 15 tick box: the empty-box picture and the marks over it.
class TickBox : public QWidget {
  Q_OBJECT
 public:
  explicit TickBox(QWidget* parent = nullptr);
  void SetMarks(player::BoxMarks marks, int pen_width);
  player::BoxMarks Marks() const { return marks_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  player::BoxMarks marks_;
  int pen_ = 2;
};

// The tick column of a statement list, one row per statement. Its rows have
// the statements' pitch and follow their scrolling, so a tick cell always
// stands beside its statement; drawing and clicking share RowTop and RowAt.
class TickColumn : public QWidget {
  Q_OBJECT
 public:
  explicit TickColumn(QWidget* parent = nullptr);
  void SetRows(const std::vector<player::RowMarks>& rows, int pen_width);
  // Row pitch (row and grid line) and the statements' scroll offset, in pixels.
  void SetPitch(int pitch);
  void SetOffset(int offset);
  int RowHeight() const;
  int RowTop(int row) const;
  // The row under y, or -1.
  int RowAt(int y) const;
  const std::vector<player::RowMarks>& Rows() const { return rows_; }
  // The row the keyboard is on: Up and Down move it, Space ticks it.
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
  int Pitch() const;
  std::vector<player::RowMarks> rows_;
  int pen_ = 3;
  int current_ = 0;
  int pitch_ = 0;  // 0: the rows share the column's height
  int offset_ = 0;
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
