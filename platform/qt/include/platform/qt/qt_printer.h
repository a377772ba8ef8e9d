#pragma once
#include <QPainter>
#include <QPrinter>

#include <memory>

#include "platform/interfaces.h"
#include "platform/qt/qt_canvas.h"

namespace platform::qt {

// The system's printer, or a PDF file when one is named.
class QtPrinter : public Printer {
 public:
  explicit QtPrinter(const QString& pdf_file = {});
  ~QtPrinter() override;

  int PageWidth() override;
  int PageHeight() override;
  Canvas& PageCanvas() override { return canvas_; }
  bool BeginDoc(const std::string& title) override;
  void NewPage() override;
  void EndDoc() override;

  QPrinter& Device() { return printer_; }

 private:
  QPrinter printer_;
  QPainter painter_;
  QtCanvas canvas_;
};

}  // namespace platform::qt
