#pragma once
// The browser's print preview and printing: the list, one student's result
// or a group laid out on the preview's page panels or on the printer's
// pages, the corrected copies of several rows, and the printer's setup.
#include <optional>
#include <string>

#include "model/print_preview.h"
#include "platform/interfaces.h"
#include "reports/corrected_copies.h"
#include "reports/print_document.h"
#include "reports/print_layout.h"

namespace results {

class BrowserFrame;
class ListPane;
class ResultFileSet;
class ResultsViews;

class BrowserPrinting {
 public:
  BrowserPrinting(ListPane& pane, const ResultFileSet& files, ResultsViews& views, BrowserFrame& frame,
                  platform::Dialogs& dialogs);

  // The printer stays the window's; its page gives the metrics (read again
  // after the setup dialog).
  void SetPrinter(platform::Printer* printer);
  platform::Printer* Printer() const { return printer_; }
  // "Aperçu": the preview of the list rows top..bottom from the list, else
  // of the result or group the results views show.
  void ShowPreview(int selection_top, int selection_bottom);
  // The preview area's size and its scroll bars' thickness.
  void PreviewResized(int area_width, int area_height, int bar_width, int bar_height);
  // A click on a page: the left button enlarges, the right one shrinks.
  void ZoomPage(bool left_button);
  // The pointer over a page: the zoom hint in the status bar.
  void PointerOverPage();
  void ScrollVertically(int position);
  void ScrollHorizontally(int position);
  // Draws the page the first panel (odd pages) or the second one shows.
  void DrawPreviewPage(platform::Canvas& canvas, bool second_panel) const;
  // "Imprimer" in the preview: the pages previewed, to the printer.
  void PrintPreviewed();
  // "Imprimer plusieurs résultats individuels": each row's corrected copy,
  // to the printer one by one or all into one PDF file.
  void PrintSeveralResults(int selection_top, int selection_bottom);
  // "Op&tions d'impression": the printer setup dialog.
  void PrinterOptions();

  const PrintPreview& Preview() const { return preview_; }
  const reports::PrintDocument& Document() const { return document_; }
  const reports::PageMetrics& Metrics() const { return preview_.Metrics(); }

 private:
  void ReadPageMetrics();
  int PreviewLines() const;
  void PrintSeveral(int selection_top, int selection_bottom, const std::optional<std::string>& pdf);
  // A row's copy as qcm pdf makes it, its questionnaire searched for as the
  // individual view does; nothing, after saying why, when it cannot be made.
  std::optional<reports::CorrectedCopy> CorrectedCopyOf(int row);
  std::string PrintedFileName() const;

  ListPane& pane_;
  const ResultFileSet& files_;
  ResultsViews& views_;
  BrowserFrame& frame_;
  platform::Dialogs& dialogs_;
  platform::Printer* printer_ = nullptr;
  PrintPreview preview_;
  reports::PrintDocument document_;
  reports::ListPrint list_print_;
  int area_width_ = 0, area_height_ = 0, bar_width_ = 0, bar_height_ = 0;
};

}  // namespace results
