#include "platform/qt/qt_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <filesystem>
#include <QPrinterInfo>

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
}

int QtPrinter::PageWidth() { return printer_.width(); }
int QtPrinter::PageHeight() { return printer_.height(); }
int QtPrinter::DotsPerInch() { return printer_.resolution(); }

void QtPrinter::SetupChosen() {
  pdf_each_print_ = printer_.outputFormat() == QPrinter::PdfFormat;
  KeepDrawingSetup();
}

bool QtPrinter::BeginDoc(const std::string& title) {
  const bool to_named_file = printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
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
  restore_ = std::make_pair(printer_.outputFormat(), printer_.outputFileName());
  pdf_target_ = QString::fromStdString(file);
  const QFileInfo target(pdf_target_);
  pdf_scratch_ = target.dir().filePath(QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(pdf_scratch_);
  KeepDrawingSetup();
  if (Begin(title)) return true;
  EndDoc();
  return false;
}

bool QtPrinter::Begin(const std::string& title) {
  printer_.setDocName(QString::fromStdString(title));
  if (!painter_.begin(&printer_)) {
    if (ReportError)
      ReportError("L'impression n'a pas pu commencer (" +
                  (!pdf_target_.isEmpty()                  ? pdf_target_
                   : printer_.outputFileName().isEmpty() ? printer_.printerName()
                                                         : printer_.outputFileName())
                      .toStdString() +
                  ").");
    return false;
  }
  canvas_.SetPainter(&painter_);
  return true;
}

void QtPrinter::NewPage() { printer_.newPage(); }

void QtPrinter::EndDoc() {
  const bool ended = painter_.isActive() && painter_.end();
  canvas_.SetPainter(nullptr);
  if (!pdf_scratch_.isEmpty()) {
    std::error_code ec;
    if (ended) std::filesystem::rename(pdf_scratch_.toStdString(), pdf_target_.toStdString(), ec);
    if (!ended || ec) {
      std::filesystem::remove(pdf_scratch_.toStdString(), ec);
      if (ReportError && ended) ReportError("Le fichier " + pdf_target_.toStdString() + " n'a pas pu être écrit.");
    }
    pdf_scratch_.clear();
    pdf_target_.clear();
  }
  if (restore_) {
    printer_.setOutputFormat(restore_->first);
    printer_.setOutputFileName(restore_->second);
    restore_.reset();
    KeepDrawingSetup();
  }
}

}  // namespace platform::qt
