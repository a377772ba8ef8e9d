// qcm-pdf: the corrected copies of "qcm pdf", drawn without a window by the
// browser's individual print layout. qcm checks the words and starts it as
// "qcm-pdf FICHIER.qcm SORTIE.pdf [N...]".
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_date_time_formats.h"
#include "platform/qt/qt_printer.h"
#include "reports/corrected_copies.h"
#include "reports/result_rows.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "qcm : %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The toolkit's notes about the desktop session are no concern of a script.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  // Nothing is shown: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) return Fail("usage : qcm pdf FICHIER.qcm [N...] -o SORTIE.pdf");
  const std::string file = argv[1], out = argv[2];

  // The browser's texts for dates and times: the copies read as its prints do.
  const reports::DateTimeTexts texts(platform::qt::QtDateTimeFormats().Patterns());
  const reports::FileRows read = reports::ReadRows(file, texts);
  if (read.Outcome.Missing) return Fail("le fichier " + file + " est introuvable");
  if (read.Outcome.ReadFailed) return Fail("le fichier " + file + " ne se lit pas en entier");
  const int count = static_cast<int>(read.Rows.size());
  if (count == 0) return Fail("le fichier " + file + " ne contient aucun résultat");

  std::vector<int> rows;  // the rows in file order: row N is record N
  for (int i = 3; i < argc; ++i) {
    const long n = std::strtol(argv[i], nullptr, 10);
    if (n < 1 || n > count)
      return Fail("pas d'enregistrement " + std::string(argv[i]) + " : le fichier en a " + std::to_string(count));
    rows.push_back(static_cast<int>(n));
  }
  if (rows.empty())
    for (int row = 1; row <= count; ++row) rows.push_back(row);

  std::vector<reports::CorrectedCopy> copies;
  int missed = 0;
  for (int row : rows) {
    reports::CopyError error;
    if (auto copy = reports::CorrectedCopyOfRow(read.Rows[static_cast<size_t>(row - 1)], texts, file, error)) {
      copies.push_back(std::move(*copy));
    } else {
      ++missed;
      std::fprintf(stderr, "qcm : enregistrement %d laissé de côté : %s\n", row, error.Message.c_str());
    }
  }
  if (copies.empty()) return Fail("aucune copie à écrire");

  platform::qt::QtPrinter printer;
  std::string failure;
  printer.ReportError = [&failure](const std::string& message) { failure = message; };
  if (!reports::PrintCorrectedCopies(printer, copies, reports::CorrectedCopiesTitle(file), out) || !failure.empty())
    return Fail(failure.empty() ? "le fichier " + out + " n'a pas pu être écrit" : failure);
  std::printf("%zu copie(s) écrite(s) dans %s\n", copies.size(), out.c_str());
  return missed == 0 ? 0 : 2;
}
