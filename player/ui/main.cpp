#include <QApplication>

#include "player/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Testivo");
  playerui::TForm1 window;
  window.show();
  return QApplication::exec();
}
