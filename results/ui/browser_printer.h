#pragma once
// Where the browser prints: the system's printer or, with none installed, a
// PDF file the user names; why a print could not start is shown.
#include <filesystem>

#include "platform/interfaces.h"
#include "platform/qt/qt_printer.h"

class QWidget;

namespace results::ui {

class BrowserPrinter : public platform::qt::QtPrinter {
 public:
  // folder: where the PDF file is first offered.
  BrowserPrinter(platform::Dialogs& dialogs, const std::filesystem::path& folder);
  // The printer setup dialog "PrinterSetupDialog1".
  void Setup(QWidget* parent);
};

}  // namespace results::ui
