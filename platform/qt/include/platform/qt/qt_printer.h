#pragma once
#include <QPainter>
#include <QPrinter>

#include <functional>
#include <optional>
#include <string>

#include "platform/interfaces.h"
#include "platform/qt/qt_canvas.h"

namespace platform::qt {

// The system's printer, or a PDF file when one is named. Pages are drawn
// at 600 dots per inch from the printable area's corner, whatever the
// device; the page's width and height are the printable area's.
class QtPrinter : public Printer {
 public:
  explicit QtPrinter(const QString& pdf_file = {});
  ~QtPrinter() override;

  int PageWidth() override;
  int PageHeight() override;
  int DotsPerInch() override;
  Canvas& PageCanvas() override { return canvas_; }
  bool BeginDoc(const std::string& title) override;
  bool BeginPdf(const std::string& file, const std::string& title) override;
  void NewPage() override;
  void EndDoc() override;

  QPrinter& Device() { return printer_; }
  // Every print from now on goes to this PDF file.
  void PrintToFile(const QString& pdf_file);
  // 600 dots per inch from the printable area's corner again, after a dialog changed the device.
  void KeepDrawingSetup();
  // After the setup dialog: a PDF chosen there is asked for at each print,
  // so that one print never overwrites another.
  void SetupChosen();

  // Where the pages of a print go when they go to a PDF file the user names
  // (proposed: a name from what is printed; no_printer: none is installed).
  // Nothing: the print is cancelled.
  std::function<std::optional<std::string>(const std::string& proposed, bool no_printer)> AskPdfFile;
  // Says in French why a print could not start.
  std::function<void(const std::string&)> ReportError;

 private:
  bool Begin(const std::string& title);
  bool pdf_each_print_ = false;
  // The output a one-document PDF replaced, given back by EndDoc.
  std::optional<std::pair<QPrinter::OutputFormat, QString>> restore_;
  // A one-document PDF is written beside its file and renamed over it whole.
  QString pdf_scratch_, pdf_target_;
  QPrinter printer_;
  QPainter painter_;
  QtCanvas canvas_;
};

}  // namespace platform::qt
