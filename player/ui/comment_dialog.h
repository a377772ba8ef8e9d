#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

namespace player::ui {

// "Commentaire": the comment of the chosen answer.
class CommentDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CommentDialog(QWidget* parent = nullptr);
  void Show(const QString& text);

 private:
  QTextEdit* Commenter_;
  QPushButton* OK_;
};

}  // namespace player::ui
