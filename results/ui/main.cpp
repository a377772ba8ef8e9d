// ovrix: the teacher's results browser.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "platform/qt/qt_date_time_formats.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_services.h"
#include "model/result_file_set.h"
#include "ui/results_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ovrix"));
  // The folder current at start holds the settings and the default result
  // file; the player and the help are the ones installed with this program.
  const QString folder = QDir::currentPath();
  const QString beside = QCoreApplication::applicationDirPath();
  const auto data = [&](const char* name) {
    return platform::qt::DataFile(QString::fromLatin1(name), QStringLiteral("ovrix"), folder);
  };
  // "--donnees": where the program finds its help and tutorial, for whoever installs it.
  if (QApplication::arguments().contains(QStringLiteral("--donnees"))) {
    bool all = true;
    for (const auto& [label, name] : {std::pair{"aide", "ovrix.html"}, std::pair{"tutoriel", "Regles.rtf"},
                                      std::pair{"exemple", "Exemple.rtf"}}) {
      const QString path = data(name);
      const bool found = QFileInfo(path).isFile();
      all = all && found;
      std::printf("%s : %s%s\n", label, found ? "" : "introuvable, ", qPrintable(path));
    }
    return all ? 0 : 1;
  }
  platform::qt::InstallFrenchTranslations(app);

  platform::qt::QtDialogs dialogs;
  platform::qt::QtHelp help(data("ovrix.html"));
  platform::qt::QtShell shell;
  const platform::qt::QtDateTimeFormats formats;
  results::ui::ResultsWindow window({dialogs, help, shell}, folder.toStdString(),
                                    QDir(beside).filePath(QStringLiteral("testivo")).toStdString(),
                                    reports::DateTimeTexts(formats.Patterns()));
  dialogs.SetParent(&window);
  // "ovrix FILE.qcm" (a result file opened from the desktop) opens it in place of the start files.
  if (const std::string file = platform::qt::FileArgument(QApplication::arguments()); !file.empty())
    window.Model().Files().OpenAtStart(file);
  window.show();
  return app.exec();
}
