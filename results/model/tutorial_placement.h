#pragma once
// Where the tutorial window goes beside the main window.

namespace results {

struct WindowRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const WindowRect&) const = default;
};

// Width: the main window's width / 2.5. To the main window's left when that
// leaves room, else to its right when the screen has room there, else against
// the screen's right edge; same top and height as the main window.
WindowRect TutorialPlacement(WindowRect main_window, WindowRect screen);

}  // namespace results
