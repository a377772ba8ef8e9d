#pragma once
// "Effacer selon un critère": shown without blocking the main window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace results::ui {

class DeleteByCriterionDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DeleteByCriterionDialog(QWidget* parent = nullptr);
  // The column's header and the cell's text of the criterion.
  void SetCriterion(const QString& field, const QString& text);
  QString Searched() const;

 signals:
  void DeleteAllClicked();         // "&Toutes les lignes"
  void DeleteOneByOneClicked();    // "&Une par une"
  void Closed();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void SpreadControls();  // evenly, whatever the dialog's size

  QLabel* field_label_;
  QLabel* text_label_;
  QLineEdit* field_edit_;  // Edit2
  QLineEdit* text_edit_;   // Edit1
  QPushButton* all_button_;
  QPushButton* one_by_one_button_;
  QPushButton* cancel_button_;
};

}  // namespace results::ui
