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
  Edit1_ = Named(new QLineEdit(group), "Edit1");
  Edit2_ = Named(new QLineEdit(group), "Edit2");
  Edit1_->setGeometry(14, 46, 50, 24);
  Edit2_->setGeometry(114, 46, 50, 24);
  UpDown1_ = Named(new UpDown(group), "UpDown1");
  UpDown2_ = Named(new UpDown(group), "UpDown2");
  UpDown1_->setGeometry(65, 46, 17, 22);
  UpDown2_->setGeometry(165, 46, 17, 22);
  auto* ok = Named(new QPushButton("&OK", this), "OK");
  auto* cancel = Named(new QPushButton("&Annuler", this), "Annuler");
  ok->setGeometry(30, 110, 80, 26);
  cancel->setGeometry(120, 110, 88, 26);
  Edit1_->installEventFilter(this);
  Edit2_->installEventFilter(this);
  connect(UpDown1_, &UpDown::valueChanged, this, [this] { SyncFromArrows(); });
  connect(UpDown2_, &UpDown::valueChanged, this, [this] {
    const player::CountdownValue v = player::SecondsArrowMoved({UpDown1_->Value(), UpDown2_->Value()});
    UpDown1_->SetValue(v.Minutes);
    UpDown2_->SetValue(v.Seconds);
    SyncFromArrows();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    const int m = player::CountdownFieldValue(Edit1_->text().toStdString());
    const int s = player::CountdownFieldValue(Edit2_->text().toStdString());
    if (OnOk && OnOk(m, s)) close();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void CountdownDialog::SyncFromArrows() {
  Edit1_->setText(QString::number(UpDown1_->Value()));
  Edit2_->setText(QString::number(UpDown2_->Value()));
}

void CountdownDialog::Open(int minutes, int seconds) {
  UpDown1_->SetValue(minutes);
  UpDown2_->SetValue(seconds);
  SyncFromArrows();
  show();
  raise();
  activateWindow();
}

bool CountdownDialog::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    const bool press = e->type() == QEvent::KeyPress;
    if (press) edit->event(e);  // let the key in first, then filter the field
    const std::string text = edit->text().toStdString();
    std::string filtered;
    if (press)
      filtered = edit == Edit2_ ? player::SecondsWhileTyping(text) : text;
    else
      filtered = player::FilterCountdownField(text);
    if (filtered != text) edit->setText(QString::fromStdString(filtered));
    if (!press) {
      UpDown1_->SetValue(player::CountdownFieldValue(Edit1_->text().toStdString()));
      UpDown2_->SetValue(player::CountdownFieldValue(Edit2_->text().toStdString()));
    }
    return press;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace player::ui
