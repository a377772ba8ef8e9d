#include "model/tutorial_placement.h"

#include <algorithm>
#include <cstdint>

namespace results {

WindowRect TutorialPlacement(WindowRect main_window, WindowRect screen) {
  // 2w/5 never ends in a half, so rounding to nearest needs no tie rule.
  const int64_t w = std::max(0, main_window.Width);
  const int width = static_cast<int>((4 * w + 5) / 10);
  const int64_t main_right = int64_t{main_window.Left} + main_window.Width;
  const int64_t screen_right = int64_t{screen.Left} + screen.Width;
  int64_t left;
  if (width < int64_t{main_window.Left} - screen.Left) {
    left = int64_t{main_window.Left} - width;
  } else if (main_right + width < screen_right) {
    left = main_right;
  } else {
    left = screen_right - width;
  }
  return {static_cast<int>(left), main_window.Top, width, main_window.Height};
}

}  // namespace results
