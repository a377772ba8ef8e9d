#pragma once
// The player's dialogs: the two names dialogs, the countdown setting and the
// comment box.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "model/names.h"

class QPushButton;
class QTextEdit;

namespace playerui {

class UpDown;

// A field that turns what is typed into upper case.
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
class TNomUn : public NamesDialog {
  Q_OBJECT
 public:
  explicit TNomUn(QWidget* parent = nullptr);
  void Prepare(const player::NameRequest& request) override;
  player::NameFields Fields() const override;

 private:
  QLabel *label1_, *Label3_, *Label2_;
  UpperEdit *Edit2_, *Edit3_;
};

// The names of two students: the first in the upper half (green), the
// second in the lower half (blue).
class TNomJoueur : public NamesDialog {
  Q_OBJECT
 public:
  explicit TNomJoueur(QWidget* parent = nullptr);
  void Prepare(const player::NameRequest& request) override;
  player::NameFields Fields() const override;

 private:
  QWidget *upper_, *lower_, *bar_;
  QLabel *label1_, *Label2_, *Label5_, *Label3_, *Label4_, *Label6_;
  UpperEdit *edit2_, *Edit5_, *edit4_, *edit3_, *Edit6_;
};

// "Chronomètre": the countdown per question. Not modal; "&OK" asks the
// engine, which refuses a countdown of no time.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);
  void Open(int minutes, int seconds);
  std::function<bool(int minutes, int seconds)> OnOk;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SyncFromArrows();
  QLineEdit *Edit1_, *Edit2_;
  UpDown *UpDown1_, *UpDown2_;
};

// "Commentaire": the comment of the chosen answer.
class TCommentaire : public QDialog {
  Q_OBJECT
 public:
  explicit TCommentaire(QWidget* parent = nullptr);
  void Show(const QString& text);

 private:
  QTextEdit* Commenter_;
  QPushButton* OK_;
};

}  // namespace playerui

namespace playerui {

// `TForm2`: the question's picture at full size, floating over the window.
// A click pins it; a second click unpins and closes it.
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  // Shown with its right edge at right_edge and its top at top.
  void ShowPicture(const QPixmap& picture, int right_edge, int top);
  // The mouse left for the question or the answers: closes unless pinned.
  void CloseUnlessPinned();
  bool Pinned() const { return pinned_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QLabel* Image1_;
  bool pinned_ = false;
};

}  // namespace playerui
