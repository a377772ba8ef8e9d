#pragma once
// The panels of the window's status bar "StatusBar1". The fourth one runs
// to the end of the bar, so that the reasons and hints it shows are read
// whole, and repeats its text in its tool tip. A fifth one, at the right
// end, counts the rows a filter shows ("12 / 30 lignes"); it is hidden while
// it has nothing to say, so that the bar looks as it does without a filter.
#include <array>
#include <string>

class QLabel;
class QStatusBar;

namespace results::ui {

class StatusPanels {
 public:
  explicit StatusPanels(QStatusBar* bar);
  // panel: 0 to 4; text: UTF-8.
  void SetText(int panel, const std::string& text);

 private:
  std::array<QLabel*, 5> labels_{};
};

}  // namespace results::ui
