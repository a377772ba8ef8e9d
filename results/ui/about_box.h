#pragma once
// "A propos de Testivo".
#include <QDialog>

namespace results::ui {

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace results::ui
