#include "platform/qt/qt_printer.h"

namespace platform::qt {

QtPrinter::QtPrinter(const QString& pdf_file) : printer_(QPrinter::HighResolution) {
  if (!pdf_file.isEmpty()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdf_file);
  }
}

QtPrinter::~QtPrinter() {
  if (painter_.isActive()) painter_.end();
}

int QtPrinter::PageWidth() { return printer_.width(); }
int QtPrinter::PageHeight() { return printer_.height(); }

bool QtPrinter::BeginDoc(const std::string& title) {
  printer_.setDocName(QString::fromStdString(title));
  if (!painter_.begin(&printer_)) return false;
  canvas_.SetPainter(&painter_);
  return true;
}

void QtPrinter::NewPage() { printer_.newPage(); }

void QtPrinter::EndDoc() {
  if (painter_.isActive()) painter_.end();
  canvas_.SetPainter(nullptr);
}

}  // namespace platform::qt
