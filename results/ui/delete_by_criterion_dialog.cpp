/*
 * Shows a search criterion in two read-only boxes, beside three buttons, and passes the user's
 * choice on through signals; it deletes nothing itself. SetCriterion fills the boxes and Searched
 * reads the text back from its box, so no second copy is kept. No layout manages the controls:
 * SpreadControls places them again at each show and resize.
 */
#include "ui/delete_by_criterion_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace results::ui {

DeleteByCriterionDialog::DeleteByCriterionDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TEffacer"));
  setWindowTitle(QStringLiteral("Effacer selon un critère"));
  setModal(false);
  // Qt holds back a hidden widget's resize event until it is shown, so SpreadControls does not run
  // here, while the control pointers are still unset.
  resize(380, 170);
  QFont bold = font();
  bold.setBold(true);
  field_label_ = new QLabel(QStringLiteral("Champ du critère"), this);
  field_label_->setFont(bold);
  text_label_ = new QLabel(QStringLiteral("Texte recherché"), this);
  text_label_->setFont(bold);
  field_edit_ = new QLineEdit(this);
  field_edit_->setObjectName(QStringLiteral("Edit2"));
  field_edit_->setReadOnly(true);
  text_edit_ = new QLineEdit(this);
  text_edit_->setObjectName(QStringLiteral("Edit1"));
  text_edit_->setReadOnly(true);
  all_button_ = new QPushButton(QStringLiteral("&Toutes les lignes"), this);
  all_button_->setObjectName(QStringLiteral("Tout"));
  one_by_one_button_ = new QPushButton(QStringLiteral("&Une par une"), this);
  one_by_one_button_->setObjectName(QStringLiteral("BitBtn2"));
  cancel_button_ = new QPushButton(QStringLiteral("&Annuler"), this);
  cancel_button_->setObjectName(QStringLiteral("BitBtn1"));
  all_button_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  one_by_one_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  cancel_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  // The first two buttons only forward their click: the dialog stays open until something else
  // closes it. The third closes it, which ends in hideEvent.
  connect(all_button_, &QPushButton::clicked, this, &DeleteByCriterionDialog::DeleteAllClicked);
  connect(one_by_one_button_, &QPushButton::clicked, this, &DeleteByCriterionDialog::DeleteOneByOneClicked);
  connect(cancel_button_, &QPushButton::clicked, this, &DeleteByCriterionDialog::close);
}

void DeleteByCriterionDialog::SetCriterion(const QString& field, const QString& text) {
  field_edit_->setText(field);
  text_edit_->setText(text);
}

QString DeleteByCriterionDialog::Searched() const { return text_edit_->text(); }

void DeleteByCriterionDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  SpreadControls();
}

void DeleteByCriterionDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  SpreadControls();
}

// Cancel, Escape and the title bar's button all end in a hide, so Closed is emitted from here
// rather than from each of them. It does not tell which one it was.
void DeleteByCriterionDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  emit Closed();
}

// Heights follow the font through the size hints, widths are fixed. At 380 wide the gap is (380 -
// 170 - 130) / 3 = 26, so the buttons start at 2 * 26 + 170 = 222.
void DeleteByCriterionDialog::SpreadControls() {
  const int w = width(), h = height();
  const int box_w = 170, button_w = 130;
  const int label_h = field_label_->sizeHint().height(), edit_h = text_edit_->sizeHint().height();
  const int button_h = all_button_->sizeHint().height();
  const int gap = (w - box_w - button_w) / 3;
  // The 20 is kept out of the sharing and stays at the bottom. With labels of 16 and boxes of 22
  // in a height of 170, the gap is 74 / 5 = 14 and the tops are 14, 44, 80 and 110.
  const int left_gap = (h - 2 * label_h - 2 * edit_h - 20) / 5;
  const int right_gap = (h - 3 * button_h - 20) / 4;
  int y = left_gap;
  field_label_->setGeometry(gap, y, box_w, label_h);
  y += label_h + left_gap;
  field_edit_->setGeometry(gap, y, box_w, edit_h);
  y += edit_h + left_gap;
  text_label_->setGeometry(gap, y, box_w, label_h);
  y += label_h + left_gap;
  text_edit_->setGeometry(gap, y, box_w, edit_h);
  const int x = 2 * gap + box_w;
  y = right_gap;
  for (QPushButton* b : {all_button_, one_by_one_button_, cancel_button_}) {
    b->setGeometry(x, y, button_w, button_h);
    y += button_h + right_gap;
  }
}

}  // namespace results::ui
