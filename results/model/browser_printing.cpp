/*
 * Builds, pages, draws and prints the preview, and prints the corrected copies of several rows.
 * ShowPreview copies list rows into list_print_ or builds document_ from the loaded result or
 * group, then sets the frame's mode; layout, drawing and printing all choose between the two by
 * that mode. The preview sizes are stored at each resize so that a new preview or a zoom can be
 * laid out without them. PrintPreviewed therefore needs ShowPreview first, while
 * PrintSeveralResults works from the list and the result file alone.
 */
#include "model/browser_printing.h"

#include <algorithm>
#include <climits>
#include <span>
#include <tuple>

#include "model/browser_frame.h"
#include "model/file_exists.h"
#include "model/list_pane.h"
#include "model/result_file_set.h"
#include "model/results_views.h"
#include "quizdata/text.h"

namespace results {
namespace {

// Decides whether panel 3 may show a page count and whether there is anything to print.
bool IsPreview(ViewMode mode) {
  return mode == ViewMode::PreviewList || mode == ViewMode::PreviewIndividual || mode == ViewMode::PreviewGroup;
}

// A print's title: the name of a file as the caption shows it.
std::string FileNameOf(const std::string& shown) {
  // Only the last part of the path is kept: " tests/quiz.qcm" gives "quiz.qcm". With no caption
  // file the title is empty.
  return std::filesystem::path(quizdata::Trim(shown)).filename().string();
}

}  // namespace

BrowserPrinting::BrowserPrinting(ListPane& pane, const ResultFileSet& files, ResultsViews& views, BrowserFrame& frame,
                                 platform::Dialogs& dialogs)
    : pane_(pane), files_(files), views_(views), frame_(frame), dialogs_(dialogs) {}

// May be given null: the preview then keeps its metrics, and PrintPreviewed returns at once.
void BrowserPrinting::SetPrinter(platform::Printer* printer) {
  printer_ = printer;
  ReadPageMetrics();
}

void BrowserPrinting::ReadPageMetrics() {
  if (printer_) preview_.SetPaper(printer_->PageWidth(), printer_->PageHeight());
}

void BrowserPrinting::ShowPreview(int selection_top, int selection_bottom) {
  // Must be read before SwitchTo, which changes the frame's mode.
  const bool from_list = frame_.Mode() == ViewMode::List;
  // Brings up the preview's panel. The mode given is provisional; SetMode below puts the exact one
  // once the kind of print is known.
  frame_.SwitchTo(ViewMode::PreviewIndividual);
  // After SwitchTo, which sets the commands for the view; done earlier, this could be undone by
  // it.
  if (from_list) frame_.Enable(Command::ResultsView, false);
  document_.clear();
  frame_.SetStatusText(3, "");
  ViewMode mode = ViewMode::PreviewIndividual;
  if (from_list) {
    mode = ViewMode::PreviewList;
    const ResultList& list = pane_.List();
    list_print_ = reports::ListPrint();
    // The titles are the list's row 0, copied by column number so that they line up with the cells
    // copied below.
    for (size_t c = 0; c < reports::kColumnCount; ++c) list_print_.Titles[c] = list.Cell(0, static_cast<int>(c));
    // Both ends are held within the data rows: 0 to 12 in a list of 10 rows prints 1 to 10.
    const int top = std::max(selection_top, 1), bottom = std::min(selection_bottom, list.RowCount());
    for (int row = top; row <= bottom; ++row) {
      auto& cells = list_print_.Rows.emplace_back();
      for (size_t c = 0; c < reports::kColumnCount; ++c) cells[c] = list.Cell(row, static_cast<int>(c));
      // The print has room for eight characters of date: "15/12/26", never a cut "15/12/20".
      const reports::ListRow& shown = list.Row(row);
      // Bit 0 of KeysRead tells that DateKey was read. Without it the cell keeps the text copied
      // from the list, since there is no key to shorten.
      if (shown.KeysRead & 1) reports::Cell(cells, reports::ListColumn::Date) = reports::ShortDate(shown.DateKey);
    }
    std::tie(list_print_.ColumnWidths, list_print_.ListWidth) = frame_.View().ListColumnWidths();
  } else if (selection_bottom <= selection_top) {
    // Uses the questions and the record the results views hold at this moment, so a result must
    // have been shown before.
    document_ = reports::BuildIndividualDocument(reports::TextLines(views_.Questions().FileBytes), views_.CurrentRecord());
  } else {
    mode = ViewMode::PreviewGroup;
    document_ = reports::BuildGroupDocument(reports::TextLines(views_.Questions().FileBytes), views_.Stats());
  }
  // Mode and name are set before the layout, because PreviewLines and the page status both depend
  // on the frame's mode.
  frame_.SetMode(mode);
  frame_.NameView(mode);
  PreviewResized(area_width_, area_height_, bar_width_, bar_height_);
}

// Rows for the list, document lines otherwise. A mode that did not match the data built would page
// the wrong one.
int BrowserPrinting::PreviewLines() const {
  return frame_.Mode() == ViewMode::PreviewList ? static_cast<int>(list_print_.Rows.size())
                                                : DocumentLineCount(document_);
}

void BrowserPrinting::PreviewResized(int area_width, int area_height, int bar_width, int bar_height) {
  area_width_ = area_width;
  area_height_ = area_height;
  bar_width_ = bar_width;
  bar_height_ = bar_height;
  // Lays out before the status is asked for, so the text speaks of the new pages.
  preview_.LayOut(PreviewLines(), area_width, area_height, bar_width, bar_height);
  if (IsPreview(frame_.Mode()) && !frame_.ZoomHintShown()) frame_.SetStatusText(3, preview_.PageStatus());
  frame_.View().ShowPreview();
}

void BrowserPrinting::ZoomPage(bool left_button) {
  if (left_button) preview_.Enlarge();
  else preview_.Shrink();
  // Goes back through PreviewResized rather than only redrawing: enlarging or shrinking changes
  // the layout, and with it perhaps the page status.
  PreviewResized(area_width_, area_height_, bar_width_, bar_height_);
}

void BrowserPrinting::PointerOverPage() {
  if (!frame_.ZoomHintShown()) frame_.ShowZoomHint();
}

void BrowserPrinting::ScrollVertically(int position) {
  preview_.ScrollVertically(position);
  // Replaces the zoom hint on purpose of the scroll: the pages seen may have changed. The
  // horizontal scroll has no such line, as it stays on the same pages.
  frame_.SetStatusText(3, preview_.PageStatus());
  frame_.View().ShowPreview();
}

void BrowserPrinting::ScrollHorizontally(int position) {
  preview_.ScrollHorizontally(position);
  frame_.View().ShowPreview();
}

// Draws from stored state and changes none of it, so a panel can be repainted as often as needed.
void BrowserPrinting::DrawPreviewPage(platform::Canvas& canvas, bool second_panel) const {
  const PreviewGeometry& g = preview_.Geometry();
  const int page = second_panel ? preview_.EvenPage() : preview_.OddPage();
  if (page < 1 || page > g.PageCount) return;  // a panel beyond the last page stays blank
  const reports::PageMetrics& m = preview_.Metrics();
  const auto& header = views_.Screen().Header;
  switch (frame_.Mode()) {
    case ViewMode::PreviewList: {
      // A list page is cut by row count; DocumentSpan below needs only the page number.
      const PageSpan span = preview_.ListSpan(page, static_cast<int>(list_print_.Rows.size()));
      reports::ListLayout(canvas, m, g.Surface, list_print_, span.Last, span.First);
      break;
    }
    case ViewMode::PreviewIndividual: {
      const PageSpan span = preview_.DocumentSpan(page);
      // Last comes before First in the layout calls. Exchanging them would ask for a span that
      // ends before it starts.
      reports::IndividualLayout(canvas, m, g.Surface, document_, header, span.Last, span.First);
      break;
    }
    case ViewMode::PreviewGroup: {
      const PageSpan span = preview_.DocumentSpan(page);
      reports::GroupLayout(canvas, m, g.Surface, document_, header, views_.Stats().Records, span.Last, span.First);
      break;
    }
    default: break;
  }
}

std::string BrowserPrinting::PrintedFileName() const {
  return FileNameOf(frame_.CaptionFile().value_or(std::string()));
}

void BrowserPrinting::PrintPreviewed() {
  if (!printer_ || !IsPreview(frame_.Mode())) return;
  if (!frame_.PrintQuietly()) dialogs_.Information("Envoi de " + PrintedFileName() + " vers l'imprimante...");
  // A printer that cannot start (or a PDF file not chosen) has said why.
  if (!printer_->BeginDoc(PrintedFileName())) return;
  // The page as the printer has it now: the preview was cut from the same page.
  const reports::PageMetrics m = reports::MetricsForPage(printer_->PageWidth(), printer_->PageHeight());
  // Metrics and surface are taken from the same page size, or the text would be scaled for another
  // sheet.
  const reports::PrintSurface s = reports::PaperSurface(m, printer_->PageWidth(), printer_->PageHeight());
  platform::Canvas& canvas = printer_->PageCanvas();
  // Lets the layouts start a page without knowing the printer. It is used only before EndDoc,
  // while the document is open.
  const reports::NewPage new_page = [this] { printer_->NewPage(); };
  const auto& header = views_.Screen().Header;
  switch (frame_.Mode()) {
    case ViewMode::PreviewList: reports::ListPages(canvas, m, s, list_print_, new_page); break;
    case ViewMode::PreviewIndividual:
      // INT_MAX and 0 set no bound on the lines, so every page is printed whatever page the
      // preview shows.
      reports::IndividualLayout(canvas, m, s, document_, header, INT_MAX, 0, new_page);
      break;
    case ViewMode::PreviewGroup:
      reports::GroupLayout(canvas, m, s, document_, header, views_.Stats().Records, INT_MAX, 0, new_page);
      break;
    default: break;
  }
  // Reached from each case of the switch, the default included, so a document begun is ended.
  printer_->EndDoc();
}

void BrowserPrinting::PrintSeveralResults(int selection_top, int selection_bottom) {
  const ResultList& list = pane_.List();
  BrowserView& view = frame_.View();
  std::string message = "Impression des questionnaires : ";
  // Names are stored in Windows-1252 and converted for the message, which is UTF-8.
  for (int row = selection_top; row <= selection_bottom && row <= list.RowCount(); ++row)
    message += quizdata::Cp1252ToUtf8(list.Cell(row, reports::ListColumn::Name)) + " ; ";
  // One row stays selected while the questions are asked. The closing SelectRows brings the user's
  // selection back, whatever was answered.
  view.SelectRows(selection_top, selection_top);
  if (dialogs_.Question(message, false) == platform::Choice::Oui) {
    // One PDF of every copy, or each copy sent to the printer in turn.
    const platform::Choice destination = dialogs_.Question(
        "Réunir ces copies corrigées dans un seul fichier PDF, chaque élève sur une nouvelle page ?\n"
        "Non : les envoyer une par une à l'imprimante.",
        true);
    std::optional<std::string> pdf;
    if (destination == platform::Choice::Oui)
      pdf = dialogs_.SaveFile("Enregistrer les copies corrigées", "Documents PDF|*.pdf",
                              files_.FolderOf(files_.CurrentResultFile()).string(), "copies-corrigees.pdf");
    // pdf is empty both for Non and for a cancelled file dialog; testing the answer as well keeps
    // a cancelled PDF from going to the printer.
    if (destination == platform::Choice::Non || pdf) PrintSeveral(selection_top, selection_bottom, pdf);
  }
  view.SelectRows(selection_top, selection_bottom);
}

// Checks the result file before each row, since it can disappear during a long run. Each failure
// is told here, so callers only need to test for an empty result.
std::optional<reports::CorrectedCopy> BrowserPrinting::CorrectedCopyOf(int row) {
  const std::string& file = files_.CurrentResultFile();
  if (!FileExists(file)) {
    dialogs_.Information(reports::NotFoundMessage(file));
    return std::nullopt;
  }
  reports::CopyError error;
  // The search is the results views' own, so the user is asked in the same words as when a single
  // result is opened.
  std::optional<reports::CorrectedCopy> copy =
      reports::CorrectedCopyOfRow(pane_.List().Row(row), pane_.List().Texts(), file, error,
                                  [this](const std::string& shown) { return views_.SearchedQuestionnaire(shown); });
  if (!copy && error.QuestionnaireMissing) dialogs_.Information(error.Message);
  else if (!copy) dialogs_.Error(error.Message);
  return copy;
}

void BrowserPrinting::PrintSeveral(int selection_top, int selection_bottom, const std::optional<std::string>& pdf) {
  const ResultList& list = pane_.List();
  std::vector<reports::CorrectedCopy> copies;
  std::vector<std::string> missed;
  // Rows 0 to 4 are handled as 1 to 4, and a bottom past the list stops at its last row.
  for (int row = std::max(selection_top, 1); row <= selection_bottom && row <= list.RowCount(); ++row) {
    // The selection follows the work, so a message about a failure appears with its row selected.
    frame_.View().SelectRows(row, row);
    std::optional<reports::CorrectedCopy> copy = CorrectedCopyOf(row);
    // A row whose record or questionnaire could not be read has no copy of its own.
    if (!copy) {
      missed.push_back(quizdata::Cp1252ToUtf8(list.Cell(row, reports::ListColumn::Name)));
      continue;
    }
    if (pdf) {
      // Kept for the single PDF made after the loop. The copy is moved, so it must not be used
      // again in this pass.
      copies.push_back(std::move(*copy));
    } else if (printer_) {
      // To the printer each copy is a document of its own, named by its questionnaire.
      reports::PrintCorrectedCopies(*printer_, std::span(&*copy, 1), FileNameOf(copy->Questionnaire));
    }
  }
  // One call for all copies gives one document; the printer object is needed even though the
  // output is a file.
  if (pdf && !copies.empty() && printer_)
    reports::PrintCorrectedCopies(*printer_, copies, reports::CorrectedCopiesTitle(files_.CurrentResultFile()), *pdf);
  if (!missed.empty()) {
    std::string text = "Ces résultats n'ont pas été imprimés, faute de leur questionnaire ou de leur "
                       "enregistrement :";
    for (const std::string& name : missed) text += "\n" + name;
    dialogs_.Information(text);
  }
}

void BrowserPrinting::PrinterOptions() {
  frame_.View().PrinterSetup();
  // The dialog may have changed the paper or its orientation, so the page size is read again.
  ReadPageMetrics();
}

}  // namespace results
