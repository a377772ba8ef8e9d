#pragma once
// Small controls of the player window: labels used as buttons, the tick
// boxes, the list's tick column and the up-down arrows of the countdown.
#include <QLabel>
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

// The tick column of a statement list, one row per statement.
class TickColumn : public QWidget {
  Q_OBJECT
 public:
  explicit TickColumn(QWidget* parent = nullptr);
  void SetRows(const std::vector<player::RowMarks>& rows, int pen_width);
  int RowHeight() const;
  const std::vector<player::RowMarks>& Rows() const { return rows_; }

 signals:
  void rowClicked(int row);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::vector<player::RowMarks> rows_;
  int pen_ = 3;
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
