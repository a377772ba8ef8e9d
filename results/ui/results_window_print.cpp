// The window's side of printing: the preview panel, the printer and its setup dialog.
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPrintDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "ui/preview_panel.h"
#include "ui/result_table_model.h"
#include "ui/results_window.h"

namespace results::ui {

// Needs browser_ and panels_. The page goes both into the stack and into the slot of its Panel
// value, so that code holding a Panel can find its widget.
void ResultsWindow::BuildPreview() {
  preview_panel_ = new PreviewPanel(*browser_, panels_);
  panels_->addWidget(preview_panel_);
  panel_widgets_[static_cast<size_t>(Panel::Preview)] = preview_panel_;
}

// Gives the printer its two ways back to the user, then hands it to the model.
void ResultsWindow::BuildPrinter() {
  printer_ = std::make_unique<platform::qt::QtPrinter>();
  // Tells the user about the PDF first, then returns the dialog's answer as it is, an empty one
  // included.
  printer_->AskPdfFile = [this]() -> std::optional<std::string> {
    services_.Dialogs.Information(
        "Aucune imprimante n'est install\u00e9e : l'impression sera enregistr\u00e9e dans un fichier PDF.");
    return services_.Dialogs.SaveFile("Enregistrer l'impression", "Documents PDF|*.pdf",
                                      browser_->Files().ProgramFolder().string(), "impression.pdf");
  };
  printer_->ReportError = [this](const std::string& message) { services_.Dialogs.Error(message); };
  // The model gets a plain pointer while printer_ keeps ownership, so the printer must not be
  // replaced without calling SetPrinter again.
  browser_->Printing().SetPrinter(printer_.get());
}

// The check lets the model ask for a preview before BuildPreview has made the panel.
void ResultsWindow::ShowPreview() {
  if (preview_panel_) preview_panel_->Apply();
}

// The second value is the width of the grid's visible area, in the same pixels as the columns, so
// the two can be compared.
std::pair<std::array<int, reports::kListColumns>, int> ResultsWindow::ListColumnWidths() {
  std::array<int, reports::kListColumns> widths{};
  for (size_t c = 0; c < reports::kListColumns; ++c) widths[c] = grid_->columnWidth(static_cast<int>(c));
  return {widths, grid_->viewport()->width()};
}

// Rows count from 1 and both ends are included: 3 and 5 select the table's rows 2 to 4. The
// refresh comes first so that the bounds are checked against the current list; a range that does
// not fit leaves the selection alone.
void ResultsWindow::SelectRows(int top, int bottom) {
  table_->Refresh();
  if (top < 1 || bottom > table_->rowCount() || bottom < top) return;
  // NoUpdate moves the current cell without selecting it, and the range is then selected in one
  // step.
  grid_->selectionModel()->setCurrentIndex(table_->index(top - 1, 0), QItemSelectionModel::NoUpdate);
  grid_->selectionModel()->select(
      QItemSelection(table_->index(top - 1, 0), table_->index(bottom - 1, table_->columnCount() - 1)),
      QItemSelectionModel::ClearAndSelect);
}

void ResultsWindow::PrinterSetup() {
  QPrintDialog dialog(&printer_->Device(), this);
  dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
  dialog.setWindowTitle(QStringLiteral("Options d'impression"));
  // Selection, page range and current page belong to a single print job, so the setup does not
  // offer them.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // A setup: its button chooses, it does not print.
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  dialog.exec();
  // Runs after exec, when the dialog has already written its choices to the printer's device.
  printer_->KeepDrawingSetup();
}

}  // namespace results::ui
