// ovrix: the teacher's results browser.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/qt/qt_date_time_formats.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_services.h"
#include "ui/results_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ovrix"));
  platform::qt::InstallFrenchTranslations(app);
  // The folder current at start holds the settings and the default result
  // file; the player and the help are the ones installed beside this program.
  const QString folder = QDir::currentPath();
  const QString beside = QCoreApplication::applicationDirPath();
  QString help_file = QDir(folder).filePath(QStringLiteral("ovrix.html"));
  if (!QFileInfo::exists(help_file)) help_file = QDir(beside).filePath(QStringLiteral("ovrix.html"));

  platform::qt::QtDialogs dialogs;
  platform::qt::QtHelp help(help_file);
  platform::qt::QtShell shell;
  const platform::qt::QtDateTimeFormats formats;
  results::ui::ResultsWindow window({dialogs, help, shell}, folder.toStdString(),
                                    QDir(beside).filePath(QStringLiteral("testivo")).toStdString(),
                                    results::DateTimeTexts(formats.Patterns()));
  dialogs.SetParent(&window);
  window.show();
  return app.exec();
}
