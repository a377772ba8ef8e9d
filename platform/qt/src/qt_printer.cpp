#include "platform/qt/qt_printer.h"

#include <sys/stat.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinterInfo>

#include <filesystem>

#include "platform/qt/atomic_file_device.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"

namespace platform::qt {

QtPrinter::QtPrinter(const QString& pdf_file) : printer_(QPrinter::HighResolution) {
  printer_.setPageSize(QPageSize(QPageSize::A4));
  // Printers cannot ink the paper's edge. A printer keeps at least its own
  // unprintable margins; a PDF gets these (the page layout carries them
  // from one output to the next, and the setup dialog may change them).
  printer_.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  if (!pdf_file.isEmpty()) PrintToFile(pdf_file);
  KeepDrawingSetup();
}

void QtPrinter::PrintToFile(const QString& pdf_file) {
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(pdf_file);
  pdf_each_print_ = false;
  KeepDrawingSetup();
}

// A change of output rebuilds the device: the resolution and the page's
// origin (the printable area's corner) are set again each time.
void QtPrinter::KeepDrawingSetup() {
  printer_.setResolution(600);
  printer_.setFullPage(false);
}

QtPrinter::~QtPrinter() {
  if (painter_.isActive()) painter_.end();
  // Unfinished: the scratch file goes with the device.
  pdf_writer_.reset();
  pdf_file_.reset();
}

QPagedPaintDevice& QtPrinter::Drawn() {
  if (pdf_writer_) return *pdf_writer_;
  return printer_;
}

int QtPrinter::PageWidth() { return Drawn().width(); }
int QtPrinter::PageHeight() { return Drawn().height(); }
int QtPrinter::DotsPerInch() { return pdf_writer_ ? pdf_writer_->resolution() : printer_.resolution(); }

void QtPrinter::SetupChosen() {
  pdf_each_print_ = printer_.outputFormat() == QPrinter::PdfFormat;
  KeepDrawingSetup();
}

void QtPrinter::Report(const std::string& message) {
  if (ReportError) ReportError(message);
}

bool QtPrinter::BeginDoc(const std::string& title) {
  const bool to_named_file = printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
  if (to_named_file && !pdf_each_print_) return BeginPdf(printer_.outputFileName().toStdString(), title);
  const bool no_printer = !to_named_file && QPrinterInfo::availablePrinterNames().isEmpty();
  if (pdf_each_print_ || no_printer) {
    // Named after what is printed: "bilan.qcm" proposes "bilan.pdf".
    const std::string stem = std::filesystem::path(title).stem().string();
    const std::optional<std::string> pdf =
        AskPdfFile ? AskPdfFile((stem.empty() ? std::string("impression") : stem) + ".pdf", no_printer) : std::nullopt;
    if (!pdf) return false;
    return BeginPdf(*pdf, title);
  }
  return Begin(title);
}

bool QtPrinter::BeginPdf(const std::string& file, const std::string& title) {
  // A pipe or a device would be replaced by a plain file: refused before anything is opened.
  if (struct stat st {}; ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Report("Le fichier " + file + " n'est pas un fichier ordinaire : l'impression n'y sera pas enregistrée.");
    return false;
  }
  // What killed prints left beside the file goes first.
  quizdata::RemoveStaleScratchFiles(file);
  try {
    pdf_file_ = std::make_unique<AtomicFileDevice>(file);
  } catch (const quizdata::IoError& e) {
    Report(std::string(e.what()) + "\nLe fichier " + file + " n'a pas été écrit.");
    return false;
  }
  pdf_target_ = file;
  // The printer's page set-up: its paper, its margins, drawn from the printable area's corner.
  pdf_writer_ = std::make_unique<QPdfWriter>(pdf_file_.get());
  QPageLayout layout = printer_.pageLayout();
  layout.setMode(QPageLayout::StandardMode);
  pdf_writer_->setPageLayout(layout);
  pdf_writer_->setResolution(600);
  pdf_writer_->setTitle(QString::fromStdString(title));
  if (!painter_.begin(pdf_writer_.get())) {
    Report("L'impression n'a pas pu commencer (" + file + ").");
    pdf_writer_.reset();
    pdf_file_.reset();
    pdf_target_.clear();
    return false;
  }
  canvas_.SetPainter(&painter_);
  return true;
}

bool QtPrinter::Begin(const std::string& title) {
  printer_.setDocName(QString::fromStdString(title));
  if (!painter_.begin(&printer_)) {
    Report("L'impression n'a pas pu commencer (" +
           (printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName()).toStdString() +
           ").");
    return false;
  }
  canvas_.SetPainter(&painter_);
  return true;
}

void QtPrinter::NewPage() {
  if (pdf_writer_) pdf_writer_->newPage();
  else printer_.newPage();
}

void QtPrinter::EndDoc() {
  const bool ended = painter_.isActive() && painter_.end();
  canvas_.SetPainter(nullptr);
  if (!pdf_file_) return;
  // The writer has handed over its last bytes once the painter ended.
  pdf_writer_.reset();
  if (!ended) Report("Le fichier " + pdf_target_ + " n'a pas pu être écrit.");
  else if (!pdf_file_->Commit()) Report(pdf_file_->Failure() + "\nLe fichier " + pdf_target_ + " n'a pas été écrit.");
  // Uncommitted, the scratch file is removed with the device.
  pdf_file_.reset();
  pdf_target_.clear();
}

}  // namespace platform::qt
