/*
 * Builds the player's dialogs for names, countdown and comment, and its floating picture window.
 * The two names dialogs share one cycle: Ask has Prepare lay out the rows for the request, runs
 * the dialog modally and reads Fields, while OkClick keeps it open until the names are complete.
 * The countdown keeps its fields and arrows in step and reports through OnOk. The picture window
 * stays up or closes according to its pinned state, which a click on the picture toggles.
 */
#include "ui/dialogs.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

#include "model/countdown.h"
#include "ui/widgets.h"

namespace playerui {
namespace {

constexpr int kCaptionHeight = 16;
constexpr int kFieldHeight = 24;
// 16 + 24 = 40 pixels. The model's height functions receive this same value, so the dialog's size
// follows the rows placed here.
constexpr int kRowHeight = kCaptionHeight + kFieldHeight;
constexpr int kDialogWidth = 300;

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <typename T>
T* Named(T* w, const char* name) {
  // The object name lets the widget be found by name; returning the same type lets creation,
  // naming and assignment share one line.
  w->setObjectName(name);
  return w;
}

// Places a row (caption above its field) at y and gives the next free y.
int PlaceRow(QLabel* caption, QLineEdit* field, int y, bool shown, const QColor& colour) {
  caption->setVisible(shown);
  field->setVisible(shown);
  // A hidden row uses no height, so the next one moves up into its place.
  if (!shown) return y;
  QPalette p = caption->palette();
  // A label draws its text with the WindowText role, a line edit with Text, hence the two
  // palettes.
  p.setColor(QPalette::WindowText, colour);
  caption->setPalette(p);
  QPalette fp = field->palette();
  fp.setColor(QPalette::Text, colour);
  field->setPalette(fp);
  caption->setGeometry(12, y, kDialogWidth - 24, kCaptionHeight);
  // The field is 22 pixels high in its 24, which leaves a gap of 2 before the next caption.
  field->setGeometry(12, y + kCaptionHeight, kDialogWidth - 24, kFieldHeight - 2);
  return y + kRowHeight;
}

}  // namespace

UpperEdit::UpperEdit(QWidget* parent) : QLineEdit(parent) {
  // textEdited fires for the user's edits only, so the setText below does not call this handler
  // again.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
    const QString upper = t.toUpper();
    if (upper == t) return;
    // setText sends the cursor to the end. Typing "b" inside "AC" gives "AbC" with the cursor at
    // 2; without the restore it would jump to 3.
    const int at = cursorPosition();
    setText(upper);
    setCursorPosition(at);
  });
}

// ---- names dialogs ----

NamesDialog::NamesDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

// Called by the derived constructors after they create their fields, so the buttons come last in
// the default Tab order.
void NamesDialog::MakeButtons() {
  ok_ = Named(new QPushButton("&OK", this), "OK");
  cancel_ = Named(new QPushButton("&Annuler", this), "Annuler");
  ok_->setDefault(true);
  // OK goes to OkClick instead of accept, so that incomplete names can hold the dialog open.
  connect(ok_, &QPushButton::clicked, this, &NamesDialog::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void NamesDialog::PlaceButtons(int width, int height) {
  setFixedSize(width, height);
  // Both buttons are measured from the right and bottom edges. At a width of 300, OK covers x 110
  // to 190 and Annuler 200 to 288.
  ok_->setGeometry(width - 190, height - 40, 80, 26);
  cancel_->setGeometry(width - 100, height - 40, 88, 26);
}

std::optional<player::NameFields> NamesDialog::Ask(const player::NameRequest& r) {
  // Must come before exec: it stores the request that OkClick checks and empties the fields of the
  // previous use.
  Prepare(r);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Fields();
}

void NamesDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Done at every showing, since the dialog can be reused and the focus may have stayed on a
  // button. The derived constructor must have created Edit1_.
  Edit1_->setFocus();
}

void NamesDialog::OkClick() {
  // Nothing is reported on refusal; the dialog stays up with the typed text intact.
  if (!player::NameFieldsComplete(request_, Fields())) return;
  accept();
}

// ---- one student ----

TNomUn::TNomUn(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomUn");
  label1_ = Named(new QLabel("NOM", this), "label1");
  Label3_ = Named(new QLabel("PRENOM", this), "Label3");
  Label2_ = Named(new QLabel("GROUPE", this), "Label2");
  Edit1_ = Named(new UpperEdit(this), "Edit1");
  Edit2_ = Named(new UpperEdit(this), "Edit2");
  Edit3_ = Named(new UpperEdit(this), "Edit3");
  MakeButtons();
}

void TNomUn::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  label1_->setText(Q(r.NameLabel));
  Label3_->setText(Q(r.FirstNameLabel));
  Label2_->setText(Q(r.GroupLabel));
  // Hidden fields are cleared too, because Fields reads all three whether shown or not.
  for (QLineEdit* e : {Edit1_, Edit2_, Edit3_}) e->clear();
  const QColor black(Qt::black);
  int y = PlaceRow(label1_, Edit1_, 10, true, black);
  // The name row ends at y = 50. With first names shown the group row starts at 90, otherwise it
  // takes 50.
  y = PlaceRow(Label3_, Edit2_, y, r.FirstNameRows, black);
  PlaceRow(Label2_, Edit3_, y, r.GroupRows, black);
  PlaceButtons(kDialogWidth, player::OneStudentDialogHeight(r, kRowHeight));
}

// A row that was not asked for gives an empty string, thanks to the clearing in Prepare.
player::NameFields TNomUn::Fields() const {
  player::NameFields f;
  f.Name1 = Edit1_->text().toStdString();
  f.FirstName1 = Edit2_->text().toStdString();
  f.Group1 = Edit3_->text().toStdString();
  return f;
}

// ---- two students ----

TNomJoueur::TNomJoueur(QWidget* parent) : NamesDialog(parent) {
  setObjectName("TNomJoueur");
  upper_ = Named(new QWidget(this), "Haut");
  lower_ = Named(new QWidget(this), "Bas");
  bar_ = Named(new QWidget(this), "Separation");
  // A plain child widget does not paint its Window colour unless this is set, and the bar would
  // not show.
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
  // The numbering is crossed in the lower half: edit4_ holds the second student's name and edit3_
  // the first name. Prepare, Fields and the Tab order all follow this.
  edit4_ = Named(new UpperEdit(lower_), "edit4");
  edit3_ = Named(new UpperEdit(lower_), "edit3");
  Edit6_ = Named(new UpperEdit(lower_), "Edit6");
  MakeButtons();
  // Each call puts the second widget right after the first, so the chain must be built in order:
  // the upper student's three fields, then the lower one's.
  setTabOrder(Edit1_, edit2_);
  setTabOrder(edit2_, Edit5_);
  setTabOrder(Edit5_, edit4_);
  setTabOrder(edit4_, edit3_);
  setTabOrder(edit3_, Edit6_);
}

void TNomJoueur::Prepare(const player::NameRequest& r) {
  request_ = r;
  setWindowTitle(Q(r.Caption));
  for (QLabel* l : {label1_, Label3_}) l->setText(Q(r.NameLabel));
  for (QLabel* l : {Label2_, Label4_}) l->setText(Q(r.FirstNameLabel));
  for (QLabel* l : {Label5_, Label6_}) l->setText(Q(r.GroupLabel));
  for (QLineEdit* e : {Edit1_, edit2_, Edit5_, edit4_, edit3_, Edit6_}) e->clear();
  // Green marks the first student's rows and blue the second's.
  const QColor green(0, 128, 0), blue(0, 0, 255);
  int y = PlaceRow(label1_, Edit1_, 10, true, green);
  y = PlaceRow(Label2_, edit2_, y, r.FirstNameRows, green);
  PlaceRow(Label5_, Edit5_, y, r.GroupRows, green);
  // Starts again at 10 because positions are relative to the lower panel, not to the dialog.
  y = PlaceRow(Label3_, edit4_, 10, true, blue);
  y = PlaceRow(Label4_, edit3_, y, r.FirstNameRows, blue);
  PlaceRow(Label6_, Edit6_, y, r.GroupRows, blue);
  // Both halves have the same height, with a bar of 6 pixels between them. A half of 130 puts the
  // bar at 130 and the lower panel at 136.
  const int half = player::TwoStudentsHalfHeight(r, kRowHeight);
  const int height = player::TwoStudentsDialogHeight(r, kRowHeight);
  upper_->setGeometry(0, 0, kDialogWidth, half);
  bar_->setGeometry(0, half, kDialogWidth, 6);
  lower_->setGeometry(0, half + 6, kDialogWidth, half);
  PlaceButtons(kDialogWidth, height);
}

player::NameFields TNomJoueur::Fields() const {
  player::NameFields f;
  f.Name1 = Edit1_->text().toStdString();
  f.FirstName1 = edit2_->text().toStdString();
  f.Group1 = Edit5_->text().toStdString();
  // The second student's name comes from edit4_ and the first name from edit3_, matching the
  // labels beside them.
  f.Name2 = edit4_->text().toStdString();
  f.FirstName2 = edit3_->text().toStdString();
  f.Group2 = Edit6_->text().toStdString();
  return f;
}

// ---- countdown ----

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName("TForm3");
  setWindowTitle(QString::fromUtf8("Chronom\xC3\xA8tre"));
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
  // Key events of both fields pass through eventFilter first, which cleans the text and updates
  // the arrows.
  Edit1_->installEventFilter(this);
  Edit2_->installEventFilter(this);
  connect(UpDown1_, &UpDown::valueChanged, this, [this] { SyncFromArrows(); });
  connect(UpDown2_, &UpDown::valueChanged, this, [this] {
    // The model works on the pair, since a step of the seconds may carry into the minutes.
    const player::CountdownValue v = player::SecondsArrowMoved({UpDown1_->Value(), UpDown2_->Value()});
    UpDown1_->SetValue(v.Minutes);
    UpDown2_->SetValue(v.Seconds);
    SyncFromArrows();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // Read from the fields, so a value typed and not yet copied to the arrows still counts.
    const int m = player::CountdownFieldValue(Edit1_->text().toStdString());
    const int s = player::CountdownFieldValue(Edit2_->text().toStdString());
    if (OnOk && OnOk(m, s)) close();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Overwrites both fields, including a half-typed value in the one whose arrow did not move.
void TForm3::SyncFromArrows() {
  Edit1_->setText(QString::number(UpDown1_->Value()));
  Edit2_->setText(QString::number(UpDown2_->Value()));
}

void TForm3::Open(int minutes, int seconds) {
  UpDown1_->SetValue(minutes);
  UpDown2_->SetValue(seconds);
  // The fields are refreshed even if the arrows already held these values, which removes leftover
  // typing.
  SyncFromArrows();
  show();
  raise();
  activateWindow();
}

bool TForm3::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    const bool press = e->type() == QEvent::KeyPress;
    // This direct call does not pass through the event filters, so it cannot recurse into this
    // function.
    if (press) edit->event(e);  // let the key in first, then filter the field
    const std::string text = edit->text().toStdString();
    std::string filtered;
    if (press)
      filtered = edit == Edit2_ ? player::SecondsWhileTyping(text) : text;
    else
      filtered = player::FilterCountdownField(text);
    if (filtered != text) edit->setText(QString::fromStdString(filtered));
    // The arrows follow on the release, once the text has had its full filtering.
    if (!press) {
      UpDown1_->SetValue(player::CountdownFieldValue(Edit1_->text().toStdString()));
      UpDown2_->SetValue(player::CountdownFieldValue(Edit2_->text().toStdString()));
    }
    // True stops the press that the field has already handled; otherwise the character would go in
    // twice.
    return press;
  }
  return QDialog::eventFilter(watched, e);
}

// ---- comment ----

TCommentaire::TCommentaire(QWidget* parent) : QDialog(parent) {
  setObjectName("TCommentaire");
  setWindowTitle("Commentaire");
  setModal(true);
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
  // Disabled as well as read-only, so the text takes no focus and cannot be selected.
  Commenter_->setEnabled(false);
  QPalette cp = Commenter_->palette();
  // A disabled box is drawn with the Disabled colours; setting all three groups keeps it the same
  // in any state.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    cp.setColor(group, QPalette::Base, QColor(192, 192, 192));
    cp.setColor(group, QPalette::Text, Qt::white);
  }
  Commenter_->setPalette(cp);
  QFont f = Commenter_->font();
  f.setPixelSize(16);
  f.setBold(true);
  Commenter_->setFont(f);
  OK_ = Named(new QPushButton("OK", this), "OK");
  OK_->setGeometry(140, 140, 80, 28);
  OK_->setDefault(true);
  connect(OK_, &QPushButton::clicked, this, &QDialog::accept);
}

void TCommentaire::Show(const QString& text) {
  Commenter_->setPlainText(text);
  // The button takes the focus again at each showing, ready for the keyboard.
  OK_->setFocus();
  exec();
}

}  // namespace playerui

namespace playerui {

namespace {
const char* const kPinHint = "cliquer pour fixer";
// The literal is split because a hex escape takes in every hex digit after it: the "d" of "duire"
// would otherwise join \xA9.
const char* const kUnpinHint = "cliquer pour r\xC3\xA9" "duire";
}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TForm2");
  Image1_ = new QLabel(this);
  Image1_->setObjectName("Image1");
  Image1_->setAlignment(Qt::AlignCenter);
  Image1_->setCursor(Qt::PointingHandCursor);
  Image1_->setToolTip(QString::fromUtf8(kPinHint));
  // The label fills the window, so presses on it are caught here before they can reach the
  // window's own handler.
  Image1_->installEventFilter(this);
}

void TForm2::ShowPicture(const QPixmap& picture, int right_edge, int top) {
  // A null picture changes nothing: a window already up keeps its present image.
  if (picture.isNull()) return;
  Image1_->setPixmap(picture);
  Image1_->setGeometry(0, 0, picture.width(), picture.height());
  setFixedSize(picture.size());
  // Aligned by the right edge: with right_edge 800 and a picture 200 wide, the window starts at x
  // = 600.
  move(right_edge - picture.width(), top);
  show();
  raise();
}

void TForm2::CloseUnlessPinned() {
  // A pinned picture survives this call and goes away when the user clicks it.
  if (pinned_ || !isVisible()) return;
  close();
}

bool TForm2::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Image1_ && e->type() == QEvent::MouseButtonPress) {
    // The first click pins the picture; the next one unpins it and closes the window.
    pinned_ = !pinned_;
    Image1_->setToolTip(QString::fromUtf8(pinned_ ? kUnpinHint : kPinHint));
    if (!pinned_) close();
    // Consumes the press. Passed on, it would travel from the label to mousePressEvent and close
    // the picture just pinned.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// Closes without looking at pinned_. A plain press on the picture is consumed by eventFilter and
// does not arrive here.
void TForm2::mousePressEvent(QMouseEvent*) { close(); }

}  // namespace playerui
