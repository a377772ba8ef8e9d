#include "ui/names_dialogs.h"

#include <QPushButton>

#include "model/names.h"
#include "ui/window_style.h"

namespace player::ui {

using style::Named;

namespace {

constexpr int kCaptionHeight = 16;
constexpr int kFieldHeight = 24;
constexpr int kRowHeight = kCaptionHeight + kFieldHeight;
constexpr int kDialogWidth = 300;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Places a row (caption above its field) at y and gives the next free y.
int PlaceRow(QLabel* caption, QLineEdit* field, int y, bool shown, const QColor& colour) {
  caption->setVisible(shown);
  field->setVisible(shown);
  if (!shown) return y;
  QPalette p = caption->palette();
  p.setColor(QPalette::WindowText, colour);
  caption->setPalette(p);
  QPalette fp = field->palette();
  fp.setColor(QPalette::Text, colour);
  field->setPalette(fp);
  caption->setGeometry(12, y, kDialogWidth - 24, kCaptionHeight);
  field->setGeometry(12, y + kCaptionHeight, kDialogWidth - 24, kFieldHeight - 2);
  return y + kRowHeight;
}

}  // namespace

UpperEdit::UpperEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // Each side of the cursor on its own, so that the cursor stays just after what was typed.
    const auto recordable = [](const QString& s) {
      return QString::fromStdString(player::RecordableName(s.toStdString()));
    };
    const int at = cursorPosition();
    const QString before = recordable(typed.left(at));
    const QString text = before + recordable(typed.mid(at));
    if (text == typed) return;
    setText(text);
    setCursorPosition(static_cast<int>(before.size()));
  });
}

// ---- names dialogs ----

NamesDialog::NamesDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

void NamesDialog::MakeButtons() {
  ok_ = Named(new QPushButton("&OK", this), "OK");
  cancel_ = Named(new QPushButton("&Annuler", this), "Annuler");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &NamesDialog::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void NamesDialog::PlaceButtons(int width, int height) {
  setFixedSize(width, height);
  ok_->setGeometry(width - 190, height - 40, 80, 26);
  cancel_->setGeometry(width - 100, height - 40, 88, 26);
}

std::optional<player::NameFields> NamesDialog::Ask(const player::NameRequest& r) {
  Prepare(r);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Fields();
}

void NamesDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Edit1_->setFocus();
}

void NamesDialog::OkClick() {
  if (!player::NameFieldsComplete(request_, Fields())) return;
  accept();
}

// ---- one student ----

OneStudentNamesDialog::OneStudentNamesDialog(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomUn");
  label1_ = Named(new QLabel("NOM", this), "label1");
  Label3_ = Named(new QLabel("PRENOM", this), "Label3");
  Label2_ = Named(new QLabel("GROUPE", this), "Label2");
  Edit1_ = Named(new UpperEdit(this), "Edit1");
  Edit2_ = Named(new UpperEdit(this), "Edit2");
  Edit3_ = Named(new UpperEdit(this), "Edit3");
  MakeButtons();
}

void OneStudentNamesDialog::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  label1_->setText(Q(r.NameLabel));
  Label3_->setText(Q(r.FirstNameLabel));
  Label2_->setText(Q(r.GroupLabel));
  for (QLineEdit* e : {Edit1_, Edit2_, Edit3_}) e->clear();
  const QColor black(Qt::black);
  int y = PlaceRow(label1_, Edit1_, 10, true, black);
  y = PlaceRow(Label3_, Edit2_, y, r.FirstNameRows, black);
  PlaceRow(Label2_, Edit3_, y, r.GroupRows, black);
  PlaceButtons(kDialogWidth, player::OneStudentDialogHeight(r, kRowHeight));
}

player::NameFields OneStudentNamesDialog::Fields() const {
  player::NameFields f;
  f.Name1 = Edit1_->text().toStdString();
  f.FirstName1 = Edit2_->text().toStdString();
  f.Group1 = Edit3_->text().toStdString();
  return f;
}

// ---- two students ----

TwoStudentsNamesDialog::TwoStudentsNamesDialog(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomJoueur");
  upper_ = Named(new QWidget(this), "Haut");
  lower_ = Named(new QWidget(this), "Bas");
  bar_ = Named(new QWidget(this), "Separation");
  bar_->setAutoFillBackground(true);
  QPalette bp = bar_->palette();
  bp.setColor(QPalette::Window, QColor(128, 128, 128));
  bar_->setPalette(bp);
  label1_ = Named(new QLabel("NOM", upper_), "label1");
  Label2_ = Named(new QLabel("PRENOM", upper_), "Label2");
  Label5_ = Named(new QLabel("GROUPE", upper_), "Label5");
  Edit1_ = Named(new UpperEdit(upper_), "Edit1");
  edit2_ = Named(new UpperEdit(upper_), "edit2");
  Edit5_ = Named(new UpperEdit(upper_), "Edit5");
  Label3_ = Named(new QLabel("NOM", lower_), "Label3");
  Label4_ = Named(new QLabel("PRENOM", lower_), "Label4");
  Label6_ = Named(new QLabel("GROUPE", lower_), "Label6");
  edit4_ = Named(new UpperEdit(lower_), "edit4");
  edit3_ = Named(new UpperEdit(lower_), "edit3");
  Edit6_ = Named(new UpperEdit(lower_), "Edit6");
  MakeButtons();
  setTabOrder(Edit1_, edit2_);
  setTabOrder(edit2_, Edit5_);
  setTabOrder(Edit5_, edit4_);
  setTabOrder(edit4_, edit3_);
  setTabOrder(edit3_, Edit6_);
}

void TwoStudentsNamesDialog::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  for (QLabel* l : {label1_, Label3_}) l->setText(Q(r.NameLabel));
  for (QLabel* l : {Label2_, Label4_}) l->setText(Q(r.FirstNameLabel));
  for (QLabel* l : {Label5_, Label6_}) l->setText(Q(r.GroupLabel));
  for (QLineEdit* e : {Edit1_, edit2_, Edit5_, edit4_, edit3_, Edit6_}) e->clear();
  const QColor green(0, 128, 0), blue(0, 0, 255);
  int y = PlaceRow(label1_, Edit1_, 10, true, green);
  y = PlaceRow(Label2_, edit2_, y, r.FirstNameRows, green);
  PlaceRow(Label5_, Edit5_, y, r.GroupRows, green);
  y = PlaceRow(Label3_, edit4_, 10, true, blue);
  y = PlaceRow(Label4_, edit3_, y, r.FirstNameRows, blue);
  PlaceRow(Label6_, Edit6_, y, r.GroupRows, blue);
  const int half = player::TwoStudentsHalfHeight(r, kRowHeight);
  const int height = player::TwoStudentsDialogHeight(r, kRowHeight);
  upper_->setGeometry(0, 0, kDialogWidth, half);
  bar_->setGeometry(0, half, kDialogWidth, 6);
  lower_->setGeometry(0, half + 6, kDialogWidth, half);
  PlaceButtons(kDialogWidth, height);
}

player::NameFields TwoStudentsNamesDialog::Fields() const {
  player::NameFields f;
  f.Name1 = Edit1_->text().toStdString();
  f.FirstName1 = edit2_->text().toStdString();
  f.Group1 = Edit5_->text().toStdString();
  f.Name2 = edit4_->text().toStdString();
  f.FirstName2 = edit3_->text().toStdString();
  f.Group2 = Edit6_->text().toStdString();
  return f;
}

}  // namespace player::ui
