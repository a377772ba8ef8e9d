#include "platform/qt/qt_printer.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace platform::qt {

QtPrinter::QtPrinter(const QString& pdf_file) : printer_(QPrinter::HighResolution) {
  printer_.setPageSize(QPageSize(QPageSize::A4));
  if (!pdf_file.isEmpty()) PrintToFile(pdf_file);
  KeepDrawingSetup();
}

void QtPrinter::PrintToFile(const QString& pdf_file) {
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(pdf_file);
  pdf_instead_ = false;
  KeepDrawingSetup();
}

// A change of output rebuilds the device: the resolution and the page's
// origin are set again each time.
void QtPrinter::KeepDrawingSetup() {
  printer_.setResolution(600);
  printer_.setFullPage(true);
}

QtPrinter::~QtPrinter() {
  if (painter_.isActive()) painter_.end();
}

int QtPrinter::PageWidth() { return printer_.width(); }
int QtPrinter::PageHeight() { return printer_.height(); }
int QtPrinter::DotsPerInch() { return printer_.resolution(); }

bool QtPrinter::BeginDoc(const std::string& title) {
  const bool to_file = printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
  if (!to_file && QPrinterInfo::availablePrinterNames().isEmpty()) {
    const std::optional<std::string> pdf = AskPdfFile ? AskPdfFile() : std::nullopt;
    if (!pdf) return false;
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(*pdf));
    pdf_instead_ = true;
    KeepDrawingSetup();
  }
  printer_.setDocName(QString::fromStdString(title));
  if (!painter_.begin(&printer_)) {
    if (ReportError)
      ReportError("L'impression n'a pas pu commencer (" +
                  (printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName())
                      .toStdString() +
                  ").");
    ForgetPdfInstead();
    return false;
  }
  canvas_.SetPainter(&painter_);
  return true;
}

void QtPrinter::NewPage() { printer_.newPage(); }

void QtPrinter::EndDoc() {
  if (painter_.isActive()) painter_.end();
  canvas_.SetPainter(nullptr);
  ForgetPdfInstead();
}

// The next print asks again for its file: one print never overwrites another.
void QtPrinter::ForgetPdfInstead() {
  if (!pdf_instead_) return;
  pdf_instead_ = false;
  printer_.setOutputFileName(QString());
  printer_.setOutputFormat(QPrinter::NativeFormat);
  KeepDrawingSetup();
}

}  // namespace platform::qt
