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
  UpperEdit* name_field_ = nullptr;  // Edit1: the (first) student's name

 private:
  void AcceptWhenComplete();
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
  // Captions label1, Label3, Label2; fields Edit2 (given name), Edit3 (group).
  QLabel *name_caption_, *given_name_caption_, *group_caption_;
  UpperEdit *given_name_field_, *group_field_;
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
  QLabel *name_caption_, *given_name_caption_, *group_caption_, *second_name_caption_, *second_given_name_caption_, *second_group_caption_;
  // Fields edit2, Edit5 above; edit4, edit3, Edit6 below; captions as their fields.
  UpperEdit *given_name_field_, *group_field_;
  UpperEdit *second_name_field_, *second_given_name_field_, *second_group_field_;
};

}  // namespace player::ui
