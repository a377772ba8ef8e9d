#include <QApplication>

#include "platform/qt/qt_services.h"
#include "ui/player_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Testivo");
  platform::qt::InstallFrenchTranslations(app);
  player::ui::PlayerWindow window;
  window.show();
  return QApplication::exec();
}
