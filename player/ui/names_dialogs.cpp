/*
 * Asks for the names of one or two students in modal dialogs that are built once and refilled for
 * each request. `Ask` drives the cycle: `Prepare` stores the request, sets the labels, empties the
 * fields and lays out the rows, then the modal loop runs, and `Fields` reads the texts back if OK
 * was accepted. OK checks the fields against the stored `request_`, so a `Prepare` that failed to
 * set it would check against the previous request.
 */
#include "ui/names_dialogs.h"

#include <QPushButton>

#include "model/names.h"
#include "ui/window_style.h"

namespace player::ui {

using style::Named;
using style::Q;

namespace {

constexpr int kCaptionHeight = 16;
constexpr int kFieldHeight = 24;
// 16 + 24 = 40 pixels. The same value goes to the model's height functions, so the dialog height
// follows the rows placed here.
constexpr int kRowHeight = kCaptionHeight + kFieldHeight;
constexpr int kDialogWidth = 300;

// Places a row (caption above its field) at y and gives the next free y.
int PlaceRow(QLabel* caption, QLineEdit* field, int y, bool shown, const QColor& colour) {
  caption->setVisible(shown);
  field->setVisible(shown);
  // A hidden row takes no space: from y = 10 the name row returns 50, and with the given name
  // hidden the group row also starts at 50 instead of 90.
  if (!shown) return y;
  QPalette p = caption->palette();
  p.setColor(QPalette::WindowText, colour);
  caption->setPalette(p);
  QPalette fp = field->palette();
  fp.setColor(QPalette::Text, colour);
  field->setPalette(fp);
  caption->setGeometry(12, y, kDialogWidth - 24, kCaptionHeight);
  // The 2 pixels taken off are the gap between rows: for y = 10 the field covers 26 to 47 and the
  // next caption starts at 50.
  field->setGeometry(12, y + kCaptionHeight, kDialogWidth - 24, kFieldHeight - 2);
  return y + kRowHeight;
}

}  // namespace

// Listens to `textEdited`, which Qt emits for user edits but not for `setText`, so the correction
// below does not trigger itself again.
UpperEdit::UpperEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // Each side of the cursor on its own, so that the cursor stays just after what was typed.
    const auto recordable = [](const QString& s) {
      return QString::fromStdString(player::RecordableName(s.toStdString()));
    };
    // Read before `setText`, which moves the cursor to the end.
    const int at = cursorPosition();
    const QString before = recordable(typed.left(at));
    const QString text = before + recordable(typed.mid(at));
    // Leaving unchanged text alone also keeps the undo history, which `setText` would clear.
    if (text == typed) return;
    setText(text);
    // Uses the length of the converted left part, not `at`, because conversion may change the
    // length: if five characters before the cursor became four, the cursor goes to 4.
    setCursorPosition(static_cast<int>(before.size()));
  });
}

// ---- names dialogs ----

NamesDialog::NamesDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

void NamesDialog::MakeButtons() {
  ok_ = Named(new QPushButton("&OK", this), "OK");
  cancel_ = Named(new QPushButton("&Annuler", this), "Annuler");
  // Enter in a field then presses OK, and so runs the same completeness check as a click.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &NamesDialog::AcceptWhenComplete);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Buttons are measured from the bottom right corner. At width 300, OK spans x 110 to 190 and
// Annuler 200 to 288, which leaves the same 12 pixel margin as the rows.
void NamesDialog::PlaceButtons(int width, int height) {
  setFixedSize(width, height);
  ok_->setGeometry(width - 190, height - 40, 80, 26);
  cancel_->setGeometry(width - 100, height - 40, 88, 26);
}

// `Prepare` must come before `exec`, since the OK check reads the `request_` it stores. Escape and
// the window's close button count as cancelling too.
std::optional<player::NameFields> NamesDialog::Ask(const player::NameRequest& r) {
  Prepare(r);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Fields();
}

// Runs at every showing, because a reused dialog would otherwise keep the focus where it was last
// time. The derived constructor must have set `name_field_`, which is null in the base.
void NamesDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  name_field_->setFocus();
}

void NamesDialog::AcceptWhenComplete() {
  // An incomplete form just stays open with its text intact; no message is shown here.
  if (!player::NameFieldsComplete(request_, Fields())) return;
  accept();
}

// ---- one student ----

OneStudentNamesDialog::OneStudentNamesDialog(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomUn");
  name_caption_ = Named(new QLabel("NOM", this), "label1");
  given_name_caption_ = Named(new QLabel("PRENOM", this), "Label3");
  group_caption_ = Named(new QLabel("GROUPE", this), "Label2");
  name_field_ = Named(new UpperEdit(this), "Edit1");
  given_name_field_ = Named(new UpperEdit(this), "Edit2");
  group_field_ = Named(new UpperEdit(this), "Edit3");
  MakeButtons();
}

void OneStudentNamesDialog::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  name_caption_->setText(Q(r.NameLabel));
  given_name_caption_->setText(Q(r.FirstNameLabel));
  group_caption_->setText(Q(r.GroupLabel));
  for (QLineEdit* e : {name_field_, given_name_field_, group_field_}) e->clear();
  const QColor black(Qt::black);
  // The name row is unconditional; only the given name and group rows depend on the request.
  int y = PlaceRow(name_caption_, name_field_, 10, true, black);
  y = PlaceRow(given_name_caption_, given_name_field_, y, r.FirstNameRows, black);
  PlaceRow(group_caption_, group_field_, y, r.GroupRows, black);
  PlaceButtons(kDialogWidth, player::OneStudentDialogHeight(r, kRowHeight));
}

// Rows hidden by the request still get read, but they come back empty because `Prepare` cleared
// them. The second student's fields keep their defaults.
player::NameFields OneStudentNamesDialog::Fields() const {
  player::NameFields f;
  f.Name1 = name_field_->text().toStdString();
  f.FirstName1 = given_name_field_->text().toStdString();
  f.Group1 = group_field_->text().toStdString();
  return f;
}

// ---- two students ----

TwoStudentsNamesDialog::TwoStudentsNamesDialog(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomJoueur");
  // Each half is its own parent widget, so both students' rows can use the same local coordinates.
  upper_ = Named(new QWidget(this), "Haut");
  lower_ = Named(new QWidget(this), "Bas");
  bar_ = Named(new QWidget(this), "Separation");
  // Without this a plain child widget would not paint its palette's window colour and the bar
  // would not be seen.
  bar_->setAutoFillBackground(true);
  QPalette bp = bar_->palette();
  bp.setColor(QPalette::Window, QColor(128, 128, 128));
  bar_->setPalette(bp);
  name_caption_ = Named(new QLabel("NOM", upper_), "label1");
  given_name_caption_ = Named(new QLabel("PRENOM", upper_), "Label2");
  group_caption_ = Named(new QLabel("GROUPE", upper_), "Label5");
  name_field_ = Named(new UpperEdit(upper_), "Edit1");
  given_name_field_ = Named(new UpperEdit(upper_), "edit2");
  group_field_ = Named(new UpperEdit(upper_), "Edit5");
  second_name_caption_ = Named(new QLabel("NOM", lower_), "Label3");
  second_given_name_caption_ = Named(new QLabel("PRENOM", lower_), "Label4");
  second_group_caption_ = Named(new QLabel("GROUPE", lower_), "Label6");
  second_name_field_ = Named(new UpperEdit(lower_), "edit4");
  second_given_name_field_ = Named(new UpperEdit(lower_), "edit3");
  second_group_field_ = Named(new UpperEdit(lower_), "Edit6");
  MakeButtons();
  // Tab goes through the first student's three fields, then the second's. Each call starts from
  // the field where the previous one ended; Qt relinks the chain at each call, so their order
  // matters.
  setTabOrder(name_field_, given_name_field_);
  setTabOrder(given_name_field_, group_field_);
  setTabOrder(group_field_, second_name_field_);
  setTabOrder(second_name_field_, second_given_name_field_);
  setTabOrder(second_given_name_field_, second_group_field_);
}

void TwoStudentsNamesDialog::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  for (QLabel* l : {name_caption_, second_name_caption_}) l->setText(Q(r.NameLabel));
  for (QLabel* l : {given_name_caption_, second_given_name_caption_}) l->setText(Q(r.FirstNameLabel));
  for (QLabel* l : {group_caption_, second_group_caption_}) l->setText(Q(r.GroupLabel));
  for (QLineEdit* e : {name_field_, given_name_field_, group_field_, second_name_field_, second_given_name_field_, second_group_field_}) e->clear();
  const QColor green(0, 128, 0), blue(0, 0, 255);
  int y = PlaceRow(name_caption_, name_field_, 10, true, green);
  y = PlaceRow(given_name_caption_, given_name_field_, y, r.FirstNameRows, green);
  PlaceRow(group_caption_, group_field_, y, r.GroupRows, green);
  // y starts again at 10 because these fields are placed relative to `lower_`, not to the dialog.
  y = PlaceRow(second_name_caption_, second_name_field_, 10, true, blue);
  y = PlaceRow(second_given_name_caption_, second_given_name_field_, y, r.FirstNameRows, blue);
  PlaceRow(second_group_caption_, second_group_field_, y, r.GroupRows, blue);
  // With a half of 130, the bar starts at 130 and the lower half at 136, ending at 266. The
  // buttons sit 40 above the bottom, so they clear the lower half only if the total is at least 2
  // * half + 46.
  const int half = player::TwoStudentsHalfHeight(r, kRowHeight);
  const int height = player::TwoStudentsDialogHeight(r, kRowHeight);
  upper_->setGeometry(0, 0, kDialogWidth, half);
  bar_->setGeometry(0, half, kDialogWidth, 6);
  lower_->setGeometry(0, half + 6, kDialogWidth, half);
  PlaceButtons(kDialogWidth, height);
}

// The digit in each result field follows the half, 1 for the upper and 2 for the lower; the
// widgets' object names do not follow that order.
player::NameFields TwoStudentsNamesDialog::Fields() const {
  player::NameFields f;
  f.Name1 = name_field_->text().toStdString();
  f.FirstName1 = given_name_field_->text().toStdString();
  f.Group1 = group_field_->text().toStdString();
  f.Name2 = second_name_field_->text().toStdString();
  f.FirstName2 = second_given_name_field_->text().toStdString();
  f.Group2 = second_group_field_->text().toStdString();
  return f;
}

}  // namespace player::ui
