#include <QApplication>

#include "platform/qt/qt_services.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Testivo");
  platform::qt::InstallFrenchTranslations(app);
  playerui::TForm1 window;
  window.show();
  return QApplication::exec();
}
