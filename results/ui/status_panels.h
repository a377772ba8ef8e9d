#pragma once
// The four panels of the window's status bar "StatusBar1". The last one runs
// to the end of the bar, so that the reasons and hints it shows are read
// whole, and repeats its text in its tool tip.
#include <array>
#include <string>

class QLabel;
class QStatusBar;

namespace results::ui {

class StatusPanels {
 public:
  explicit StatusPanels(QStatusBar* bar);
  // panel: 0 to 3; text: UTF-8.
  void SetText(int panel, const std::string& text);

 private:
  std::array<QLabel*, 4> labels_{};
};

}  // namespace results::ui
