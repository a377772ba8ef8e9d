#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "platform/qt/qt_services.h"
#include "ui/player_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Testivo");
  // "--donnees": where the program finds its help, for whoever installs it.
  if (QApplication::arguments().contains(QStringLiteral("--donnees"))) {
    const QString help = platform::qt::DataFile(QStringLiteral("testivo.html"), QStringLiteral("testivo"), QDir::currentPath());
    const bool found = QFileInfo(help).isFile();
    std::printf("aide : %s%s\n", found ? "" : "introuvable, ", qPrintable(help));
    return found ? 0 : 1;
  }
  platform::qt::InstallFrenchTranslations(app);
  // "testivo FILE" (a questionnaire opened from the desktop) opens it at once.
  player::ui::PlayerPlatform platform;
  platform.OpenAtStart = platform::qt::FileArgument(QApplication::arguments());
  player::ui::PlayerWindow window(platform);
  window.show();
  return QApplication::exec();
}
