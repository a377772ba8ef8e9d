/*
 * Builds a fixed-size modal box that shows one read-only text and closes with OK. The constructor
 * sets up the widgets once; each call of Show replaces the text and blocks in exec until the user
 * dismisses the box.
 */
#include "ui/comment_dialog.h"

#include <QPushButton>
#include <QTextEdit>

#include "ui/window_style.h"

namespace player::ui {

using style::Named;

CommentDialog::CommentDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TCommentaire");
  setWindowTitle("Commentaire");
  setModal(true);
  // CustomizeWindowHint drops the default title bar buttons, leaving the caption alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(360, 180);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);
  Commenter_ = Named(new QTextEdit(this), "Commenter");
  Commenter_->setGeometry(12, 12, 336, 116);
  Commenter_->setFrameShape(QFrame::NoFrame);
  Commenter_->setReadOnly(true);
  Commenter_->setEnabled(false);
  // Dark on the grey in every group: the box is disabled, so it is drawn with the Disabled colours.
  QPalette cp = Commenter_->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    cp.setColor(group, QPalette::Base, QColor(192, 192, 192));
    cp.setColor(group, QPalette::Text, Qt::black);
  }
  Commenter_->setPalette(cp);
  QFont f = Commenter_->font();
  // Sized in pixels like the fixed geometry, so the text keeps its proportion to the box.
  f.setPixelSize(16);
  f.setBold(true);
  Commenter_->setFont(f);
  OK_ = Named(new QPushButton("OK", this), "OK");
  OK_->setGeometry(140, 140, 80, 28);
  OK_->setDefault(true);
  connect(OK_, &QPushButton::clicked, this, &QDialog::accept);
}

void CommentDialog::Show(const QString& text) {
  Commenter_->setPlainText(text);
  // Focus goes back to the button at each showing, so the keyboard can dismiss the box at once.
  OK_->setFocus();
  exec();
}

}  // namespace player::ui
