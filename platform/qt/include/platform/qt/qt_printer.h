#pragma once
#include <QPainter>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/interfaces.h"
#include "platform/qt/qt_canvas.h"

class QPdfWriter;

namespace platform::qt {

class AtomicFileDevice;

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
  // The PDF is written through a scratch file and replaces the file only once
  // whole; an existing file that is not a regular one (a pipe, a device) is
  // refused. EndDoc says in French when the file could not be written.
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
  // Says in French why a print could not start, or why its PDF could not be written.
  std::function<void(const std::string&)> ReportError;

 private:
  bool Begin(const std::string& title);
  void Report(const std::string& message);
  // The device pages are drawn on: the PDF being written, else the printer.
  QPagedPaintDevice& Drawn();
  bool pdf_each_print_ = false;
  QPrinter printer_;
  // A PDF document: drawn by Qt's PDF writer onto a device that writes the
  // file through a scratch file, every write checked.
  std::unique_ptr<AtomicFileDevice> pdf_file_;
  std::unique_ptr<QPdfWriter> pdf_writer_;
  std::string pdf_target_;
  QPainter painter_;
  QtCanvas canvas_;
};

}  // namespace platform::qt
