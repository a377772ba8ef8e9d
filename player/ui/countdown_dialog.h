#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;

namespace player::ui {

class UpDown;

// "Chronomètre": the countdown per question. Not modal; "&OK" asks the
// engine, which refuses a countdown of no time.
class CountdownDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CountdownDialog(QWidget* parent = nullptr);
  void Open(int minutes, int seconds);
  std::function<bool(int minutes, int seconds)> OnOk;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SyncFromArrows();
  QLineEdit *minutes_field_, *seconds_field_;
  UpDown *minutes_spin_, *seconds_spin_;
};

}  // namespace player::ui
