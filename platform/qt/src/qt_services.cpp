/*
 * Small services built on Qt: starting detached programs, finding data files, the beep, the clock,
 * random draws, the file argument and the French texts. They work independently of one another.
 */
#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTranslator>

#include "quizdata/oledate.h"

namespace platform::qt {

bool QtShell::Start(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), args);
}

// The first candidate that is an ordinary file wins, so a copy in the start folder hides one
// beside the program. When none exists the start folder's path is still returned: a result does
// not prove the file is there.
QString DataFile(const QString& name, const QString& program, const QString& start_folder) {
  const QDir beside(QCoreApplication::applicationDirPath());
  const QString candidates[] = {QDir(start_folder).filePath(name), beside.filePath(name),
                                beside.filePath(QStringLiteral("../share/%1/%2").arg(program, name))};
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return QDir::cleanPath(c);
  return candidates[0];
}

void QtSound::Beep() { QApplication::beep(); }

double SystemClock::Now() { return quizdata::OleNow(); }

int32_t StdRandom::Next(int32_t n) {
  // The distribution needs a lower bound no greater than its upper one, so n = 0 must not reach
  // it.
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int32_t>(0, n - 1)(engine_);
}

}  // namespace platform::qt

namespace platform::qt {

std::string FileArgument(const QStringList& arguments) {
  // Entry 0 is the program itself.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].startsWith(QLatin1String("--")))
      return QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString();
  return {};
}

void InstallFrenchTranslations(QApplication& app) {
  // French formats and MIME type comments even where the system speaks another language.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // Installing a translator does not transfer ownership; the application as parent keeps it alive
  // after this function returns.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace platform::qt
