#pragma once
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace player::ui {

// The question's picture at full size, floating over the window.
// A click pins it; a second click unpins and closes it.
class PictureWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PictureWindow(QWidget* parent = nullptr);
  // Shown with its right edge at right_edge and its top at top.
  void ShowPicture(const QPixmap& picture, int right_edge, int top);
  // The mouse left for the question or the answers: closes unless pinned.
  void CloseUnlessPinned();
  bool Pinned() const { return pinned_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QLabel* picture_;
  bool pinned_ = false;
};

}  // namespace player::ui
