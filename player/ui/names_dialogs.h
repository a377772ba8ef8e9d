#pragma once
// The names dialogs: one student, or two taking turns.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "model/names.h"

class QPushButton;

namespace player::ui {

// A name field: what is typed turns into what the record will store
// (player::RecordableName), the cursor staying after the typed character.
class UpperEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit UpperEdit(QWidget* parent = nullptr);
};

// What both names dialogs share: the OK/Annuler buttons, the check of the
// compulsory fields on OK, and the focus on the first name field.
class NamesDialog : public QDialog {
 public:
  // Shows the dialog modally; nothing when cancelled.
  std::optional<player::NameFields> Ask(const player::NameRequest& request);
  virtual void Prepare(const player::NameRequest& request) = 0;
  virtual player::NameFields Fields() const = 0;

 protected:
  explicit NamesDialog(QWidget* parent);
  // Creates OK and Annuler; called once the fields exist.
  void MakeButtons();
  void PlaceButtons(int width, int height);
  void showEvent(QShowEvent* e) override;

  player::NameRequest request_;
  UpperEdit* Edit1_ = nullptr;

 private:
  void OkClick();
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

// The names of one student.
class OneStudentNamesDialog : public NamesDialog {
  Q_OBJECT
 public:
  explicit OneStudentNamesDialog(QWidget* parent = nullptr);
  void Prepare(const player::NameRequest& request) override;
  player::NameFields Fields() const override;

 private:
  QLabel *label1_, *Label3_, *Label2_;
  UpperEdit *Edit2_, *Edit3_;
};

// The names of two students: the first in the upper half (green), the
// second in the lower half (blue).
class TwoStudentsNamesDialog : public NamesDialog {
  Q_OBJECT
 public:
  explicit TwoStudentsNamesDialog(QWidget* parent = nullptr);
  void Prepare(const player::NameRequest& request) override;
  player::NameFields Fields() const override;

 private:
  QWidget *upper_, *lower_, *bar_;
  QLabel *label1_, *Label2_, *Label5_, *Label3_, *Label4_, *Label6_;
  UpperEdit *edit2_, *Edit5_, *edit4_, *edit3_, *Edit6_;
};

}  // namespace player::ui
