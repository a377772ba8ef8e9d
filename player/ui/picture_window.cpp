/*
 * Floats a picture at its natural size in a frameless window that stays on top. The owner shows it
 * and asks it to go when the mouse moves away; a press on the label, caught by the event filter,
 * toggles `pinned_`, which makes that request a no-op.
 */
#include "ui/picture_window.h"

#include <QMouseEvent>

namespace player::ui {

namespace {
const char* const kPinHint = "cliquer pour fixer";
const char* const kUnpinHint = "cliquer pour réduire";
}  // namespace

PictureWindow::PictureWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TForm2");
  picture_ = new QLabel(this);
  picture_->setObjectName("Image1");
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setCursor(Qt::PointingHandCursor);
  picture_->setToolTip(QString::fromUtf8(kPinHint));
  picture_->installEventFilter(this);
}

void PictureWindow::ShowPicture(const QPixmap& picture, int right_edge, int top) {
  if (picture.isNull()) return;
  picture_->setPixmap(picture);
  picture_->setGeometry(0, 0, picture.width(), picture.height());
  setFixedSize(picture.size());
  // The picture grows leftwards: a right edge of 570 and a width of 200 put the left side at 370.
  move(right_edge - picture.width(), top);
  show();
  raise();
}

void PictureWindow::CloseUnlessPinned() {
  if (pinned_ || !isVisible()) return;
  close();
}

bool PictureWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picture_ && e->type() == QEvent::MouseButtonPress) {
    pinned_ = !pinned_;
    picture_->setToolTip(QString::fromUtf8(pinned_ ? kUnpinHint : kPinHint));
    if (!pinned_) close();
    // Consumed here, since a press passed on to the window would close it at once.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void PictureWindow::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace player::ui
