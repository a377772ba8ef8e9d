/*
 * Lets the user set minutes and seconds by typing or with arrows, then offers them to the OnOk
 * callback. The fields and the arrows hold the same pair: an arrow move rewrites the fields
 * through SyncFromArrows, and a key release in a field updates the arrows through eventFilter. OK
 * reads the fields, not the arrows. The dialog is not modal, so Open returns at once and the
 * result comes only through OnOk.
 */
#include "ui/countdown_dialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/countdown.h"
#include "ui/widgets.h"
#include "ui/window_style.h"

namespace player::ui {

using style::Named;

CountdownDialog::CountdownDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TForm3");
  setWindowTitle(QString::fromUtf8("Chronomètre"));
  setModal(false);
  setFixedSize(230, 150);
  auto* group = Named(new QGroupBox("Minutage", this), "GroupBox1");
  group->setGeometry(10, 6, 210, 90);
  auto* minute = Named(new QLabel("Minute", group), "Label1");
  auto* seconde = Named(new QLabel("Seconde", group), "Label2");
  minute->setGeometry(14, 24, 80, 18);
  seconde->setGeometry(114, 24, 80, 18);
  minutes_field_ = Named(new QLineEdit(group), "Edit1");
  seconds_field_ = Named(new QLineEdit(group), "Edit2");
  minutes_field_->setGeometry(14, 46, 50, 24);
  seconds_field_->setGeometry(114, 46, 50, 24);
  minutes_spin_ = Named(new UpDown(group), "UpDown1");
  seconds_spin_ = Named(new UpDown(group), "UpDown2");
  minutes_spin_->setGeometry(65, 46, 17, 22);
  seconds_spin_->setGeometry(165, 46, 17, 22);
  auto* ok = Named(new QPushButton("&OK", this), "OK");
  auto* cancel = Named(new QPushButton("&Annuler", this), "Annuler");
  ok->setGeometry(30, 110, 80, 26);
  cancel->setGeometry(120, 110, 88, 26);
  minutes_field_->installEventFilter(this);
  seconds_field_->installEventFilter(this);
  connect(minutes_spin_, &UpDown::valueChanged, this, [this] { SyncFromArrows(); });
  // Moving the seconds can change the minutes too, so both values go through SecondsArrowMoved and
  // both are written back before the fields are refreshed.
  connect(seconds_spin_, &UpDown::valueChanged, this, [this] {
    const player::CountdownValue v = player::SecondsArrowMoved({minutes_spin_->Value(), seconds_spin_->Value()});
    minutes_spin_->SetValue(v.Minutes);
    seconds_spin_->SetValue(v.Seconds);
    SyncFromArrows();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    const int m = player::CountdownFieldValue(minutes_field_->text().toStdString());
    const int s = player::CountdownFieldValue(seconds_field_->text().toStdString());
    // The dialog stays open when OnOk is unset or answers false, so the user can correct the
    // values.
    if (OnOk && OnOk(m, s)) close();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void CountdownDialog::SyncFromArrows() {
  minutes_field_->setText(QString::number(minutes_spin_->Value()));
  seconds_field_->setText(QString::number(seconds_spin_->Value()));
}

void CountdownDialog::Open(int minutes, int seconds) {
  minutes_spin_->SetValue(minutes);
  seconds_spin_->SetValue(seconds);
  // Replaces any text left in the fields by an earlier opening, without relying on the arrows to
  // signal a change.
  SyncFromArrows();
  show();
  // An already open dialog may lie behind other windows, and show alone would leave it there.
  raise();
  activateWindow();
}

bool CountdownDialog::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    const bool press = e->type() == QEvent::KeyPress;
    // Calling event directly bypasses the installed filters, so this function is not entered again
    // for the same key.
    if (press) edit->event(e);  // let the key in first, then filter the field
    const std::string text = edit->text().toStdString();
    std::string filtered;
    if (press)
      filtered = edit == seconds_field_ ? player::SecondsWhileTyping(text) : text;
    else
      filtered = player::FilterCountdownField(text);
    // Text is set only when it differs, because setText moves the cursor to the end.
    if (filtered != text) edit->setText(QString::fromStdString(filtered));
    if (!press) {
      minutes_spin_->SetValue(player::CountdownFieldValue(minutes_field_->text().toStdString()));
      seconds_spin_->SetValue(player::CountdownFieldValue(seconds_field_->text().toStdString()));
    }
    // A press was already delivered above, and passing it on would insert the character twice. A
    // release still goes on to the field.
    return press;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace player::ui
