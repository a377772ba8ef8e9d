/*
 * Connects the printer's questions and error messages to the application's dialogs and offers a
 * printer setup dialog.
 */
#include "ui/browser_printer.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace results::ui {

// The folder is copied into the callback, but dialogs is captured by reference and must outlive
// this printer. The user is told about the PDF file only when no printer is installed.
BrowserPrinter::BrowserPrinter(platform::Dialogs& dialogs, const std::filesystem::path& folder) {
  AskPdfFile = [&dialogs, folder = folder.string()](const std::string& proposed,
                                                     bool no_printer) -> std::optional<std::string> {
    if (no_printer)
      dialogs.Information("Aucune imprimante n'est installée : l'impression sera enregistrée dans un fichier PDF.");
    return dialogs.SaveFile("Enregistrer l'impression", "Documents PDF|*.pdf", folder, proposed);
  };
  ReportError = [&dialogs](const std::string& message) { dialogs.Error(message); };
}

// The dialog works directly on the printer's own device, so what is chosen in it applies to later
// prints. Selection, page range and current page are switched off because they concern one print
// job and not the setup.
void BrowserPrinter::Setup(QWidget* parent) {
  QPrintDialog dialog(&Device(), parent);
  dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
  dialog.setWindowTitle(QStringLiteral("Options d'impression"));
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // A setup: its button chooses, it does not print.
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  dialog.exec();
  SetupChosen();
}

}  // namespace results::ui
