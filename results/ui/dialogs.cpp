/*
 * Builds three dialogs in code. TEffacer shows a search criterion without blocking, reports the
 * choice through signals and places its controls by hand. TForm4 edits two lists of file names on
 * two tabs: SetLists fills them, and StartFiles, DeleteFiles and KeepChecked read the result from
 * the widgets, which hold the only copy. TForm2 is a plain about box. No file or row is deleted
 * here: such requests leave as signals.
 */
#include "dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/interfaces.h"

namespace results {

TEffacer::TEffacer(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TEffacer"));
  setWindowTitle(QStringLiteral("Effacer selon un critère"));
  setModal(false);
  // Set while the dialog is hidden, so Qt delays the resize event until the first show.
  // FormActivate reads the labels, boxes and buttons created below and must not run before they
  // exist.
  resize(380, 170);
  QFont bold = font();
  bold.setBold(true);
  field_label_ = new QLabel(QStringLiteral("Champ du critère"), this);
  field_label_->setFont(bold);
  text_label_ = new QLabel(QStringLiteral("Texte recherché"), this);
  text_label_->setFont(bold);
  edit2_ = new QLineEdit(this);
  edit2_->setObjectName(QStringLiteral("Edit2"));
  edit2_->setReadOnly(true);
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setReadOnly(true);
  tout_ = new QPushButton(QStringLiteral("&Toutes les lignes"), this);
  tout_->setObjectName(QStringLiteral("Tout"));
  une_ = new QPushButton(QStringLiteral("&Une par une"), this);
  une_->setObjectName(QStringLiteral("BitBtn2"));
  annuler_ = new QPushButton(QStringLiteral("&Annuler"), this);
  annuler_->setObjectName(QStringLiteral("BitBtn1"));
  tout_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  une_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  annuler_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  // The two delete buttons are wired signal to signal and leave the dialog open, so the criterion
  // stays readable through Searched while the receiver works.
  connect(tout_, &QPushButton::clicked, this, &TEffacer::ToutClicked);
  connect(une_, &QPushButton::clicked, this, &TEffacer::UneParUneClicked);
  connect(annuler_, &QPushButton::clicked, this, &TEffacer::close);
}

void TEffacer::SetCriterion(const QString& field, const QString& text) {
  edit2_->setText(field);
  edit1_->setText(text);
}

QString TEffacer::Searched() const { return edit1_->text(); }

// Size hints can change while the dialog is hidden, with the font or style for instance, so the
// controls are placed again at each show and not just when the size changes.
void TEffacer::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TEffacer::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormActivate();
}

// Emitted on hiding, not on a button's click, so a close by Escape or from code is reported as
// well.
void TEffacer::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  emit Closed();
}

// Lays out two columns by hand: labels and boxes on the left, buttons on the right, with equal
// gaps before, between and after them. At 470 wide the gap is 170 / 3 = 56 and the buttons start
// at 282; integer division leaves the odd pixels at the right.
void TEffacer::FormActivate() {
  const int w = width(), h = height();
  const int box_w = 170, button_w = 130;
  const int label_h = field_label_->sizeHint().height(), edit_h = edit1_->sizeHint().height();
  const int button_h = tout_->sizeHint().height();
  const int gap = (w - box_w - button_w) / 3;
  // Four controls make five gaps, three buttons make four. With a height of 220, labels of 15 and
  // boxes of 25, the left gap is 120 / 5 = 24 and the tops are 24, 63, 112 and 151, leaving 44
  // below: one gap and the 20 held back.
  const int left_gap = (h - 2 * label_h - 2 * edit_h - 20) / 5;
  const int right_gap = (h - 3 * button_h - 20) / 4;
  int y = left_gap;
  field_label_->setGeometry(gap, y, box_w, label_h);
  y += label_h + left_gap;
  edit2_->setGeometry(gap, y, box_w, edit_h);
  y += edit_h + left_gap;
  text_label_->setGeometry(gap, y, box_w, label_h);
  y += label_h + left_gap;
  edit1_->setGeometry(gap, y, box_w, edit_h);
  const int x = 2 * gap + box_w;
  y = right_gap;
  for (QPushButton* b : {tout_, une_, annuler_}) {
    b->setGeometry(x, y, button_w, button_h);
    y += button_h + right_gap;
  }
}

// Each page is built the same way: list, side buttons, then the page's layout. The clicks are
// connected at the end, once both lists exist.
TForm4::TForm4(platform::Dialogs& dialogs, platform::Help& help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), dialogs_(dialogs), help_(help) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QStringLiteral("Gestion des fichiers bilans"));
  setModal(true);
  resize(460, 320);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));

  // The button is first a child of the dialog. Installing the page's layout makes it a child of
  // that page, so it shows and hides with its tab.
  auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
  };
  const QString add_tip = QStringLiteral("ajouter un fichier dans la liste");
  const QString remove_tip = QStringLiteral("enlever un fichier bilan de la liste");

  // Created without a parent: addTab hands the page to the tab widget, which then owns it.
  auto* open_page = new QWidget;
  list1_ = new QListWidget(open_page);
  list1_->setObjectName(QStringLiteral("ListBox1"));
  auto* b3 = tool("SpeedButton3", QStyle::SP_FileDialogNewFolder, add_tip);
  auto* b4 = tool("SpeedButton4", QStyle::SP_TrashIcon, remove_tip);
  check_ = new QCheckBox(QStringLiteral("enregistrer le contenu des fichiers dans un fichier global"), open_page);
  check_->setObjectName(QStringLiteral("CheckBox1"));
  auto* open_buttons = new QVBoxLayout;
  open_buttons->addWidget(b3);
  open_buttons->addWidget(b4);
  open_buttons->addStretch();
  auto* open_row = new QHBoxLayout;
  open_row->addWidget(list1_);
  open_row->addLayout(open_buttons);
  auto* open_layout = new QVBoxLayout(open_page);
  open_layout->addLayout(open_row);
  open_layout->addWidget(check_);
  pages_->addTab(open_page, QStringLiteral("Bilans à ouvrir"));

  auto* delete_page = new QWidget;
  list2_ = new QListWidget(delete_page);
  list2_->setObjectName(QStringLiteral("ListBox2"));
  auto* b5 = tool("SpeedButton5", QStyle::SP_FileDialogNewFolder, add_tip);
  auto* b6 = tool("SpeedButton6", QStyle::SP_TrashIcon, remove_tip);
  auto* b_delete = new QPushButton(QStringLiteral("&Supprimer les fichiers"), delete_page);
  b_delete->setObjectName(QStringLiteral("BitBtn3"));
  b_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  auto* delete_buttons = new QVBoxLayout;
  delete_buttons->addWidget(b5);
  delete_buttons->addWidget(b6);
  delete_buttons->addStretch();
  auto* delete_row = new QHBoxLayout;
  delete_row->addWidget(list2_);
  delete_row->addLayout(delete_buttons);
  auto* delete_layout = new QVBoxLayout(delete_page);
  delete_layout->addLayout(delete_row);
  delete_layout->addWidget(b_delete, 0, Qt::AlignLeft);
  pages_->addTab(delete_page, QStringLiteral("Bilans à supprimer"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // The same object name belongs to Annuler in TEffacer, so a name identifies a button only within
  // its own dialog.
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  auto* aide = new QPushButton(QStringLiteral("&Aide"), this);
  aide->setObjectName(QStringLiteral("BitBtn4"));
  aide->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  bottom->addWidget(aide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(bottom);

  connect(b3, &QToolButton::clicked, this, [this] { Add(list1_); });
  connect(b4, &QToolButton::clicked, this, [this] { Remove(list1_); });
  connect(b5, &QToolButton::clicked, this, [this] { Add(list2_); });
  connect(b6, &QToolButton::clicked, this, [this] { Remove(list2_); });
  // Sends the list as it stands at the click, possibly empty. The entries stay in the list and the
  // dialog stays open; whoever receives the signal acts on the files and refreshes the lists
  // through SetLists if needed.
  connect(b_delete, &QPushButton::clicked, this, [this] { emit DeleteFilesClicked(DeleteFiles()); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Annuler does not restore the lists here: entries added or removed stay in the widgets until
  // SetLists is called again, so the caller must look at the dialog's result before reading them.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The tab is read at the click, not when connecting, so the help matches the page in view: 60
  // for the first, 70 for the other.
  connect(aide, &QPushButton::clicked, this, [this] { help_.Context(pages_->currentIndex() == 0 ? 60 : 70); });
}

// Replaces what both lists held, so repeated calls do not pile entries up.
void TForm4::SetLists(const QStringList& start, const QStringList& remove, bool keep) {
  list1_->clear();
  list1_->addItems(start);
  list2_->clear();
  list2_->addItems(remove);
  check_->setChecked(keep);
}

// Keeps the order shown and any duplicates; an empty list gives an empty result.
static QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QStringList TForm4::StartFiles() const { return Items(list1_); }
QStringList TForm4::DeleteFiles() const { return Items(list2_); }
bool TForm4::KeepChecked() const { return check_->isChecked(); }

// Serves both tabs, the caller passing the list to extend. No check is made for a file already
// listed, so picking it twice gives two entries.
void TForm4::Add(QListWidget* list) {
  const auto file = dialogs_.OpenFile("Ouverture", "fichier bilan|*.qcm|tous les fichiers|*.*", {});
  // No file chosen leaves the list as it was. The path is converted as UTF-8.
  if (file) list->addItem(QString::fromStdString(*file));
}

void TForm4::Remove(QListWidget* list) {
  // Nothing selected removes the first entry; an empty list has nothing to lose.
  if (list->count() == 0) return;
  const int row = list->currentRow() >= 0 ? list->currentRow() : 0;
  // takeItem only detaches the entry and hands over its ownership, so without the delete it would
  // leak.
  delete list->takeItem(row);
}

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QStringLiteral("A propos de Testivo"));
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  // A read-only line edit without a frame looks like a label, yet its text can be selected and
  // copied.
  auto* text = new QLineEdit(QStringLiteral("Testivo version 1.2"), this);
  text->setReadOnly(true);
  text->setFrame(false);
  // A line edit's size hint does not grow with its text, so the width is given here.
  text->setMinimumWidth(180);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addWidget(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace results
