// The browser's print preview and printing: the list, one student's result
// or a group, laid out on the preview's page panels or on the printer's pages.
#include <algorithm>
#include <climits>
#include <span>
#include <tuple>

#include "model/browser.h"
#include "quizdata/text.h"

namespace results {
namespace {

// Gates the page count in status panel 3 and the printing itself. In the other modes panel 3 keeps
// its own text and ImprimeClick does nothing.
bool IsPreview(ViewMode mode) {
  return mode == ViewMode::PreviewList || mode == ViewMode::PreviewIndividual || mode == ViewMode::PreviewGroup;
}

// A print's title: the name of a file as the caption shows it.
std::string FileNameOf(const std::string& shown) {
  // Trimmed before the path is split, or blanks around the shown name would end up in the title.
  // "copies/quiz.qcm " gives "quiz.qcm", and an empty name stays empty.
  return std::filesystem::path(quizdata::Trim(shown)).filename().string();
}

}  // namespace

void Browser::SetPrinter(platform::Printer* printer) {
  printer_ = printer;
  ReadPageMetrics();
}

void Browser::ReadPageMetrics() {
  // Without a printer, or with a page size of zero, the metrics preview_ already holds stay in
  // use.
  if (printer_ && printer_->PageWidth() > 0 && printer_->PageHeight() > 0)
    preview_.SetMetrics(reports::MetricsForPage(printer_->PageWidth(), printer_->PageHeight()));
}

// The view left behind decides what is laid out: the list gives its selected rows, another view
// gives the result or group already loaded in record_ or stats_. Nothing is read from the result
// file here.
void Browser::BoApClick(int selection_top, int selection_bottom) {
  // Read before SetViewMode replaces view_mode_; afterwards the origin could no longer be told.
  const bool from_list = view_mode_ == ViewMode::List;
  SetViewMode(ViewMode::PreviewIndividual);
  if (from_list) Enable(Command::ResultsView, false);
  // The editor's lines are the file's lines while a print is laid out; the
  // editor wraps again when it is next opened.
  if (wrap_checked_) ProgramChange(false, [this] { view_.SetEditorWordWrap(false); });
  // Cleared for a list preview too, so that Document never holds the lines of an earlier result
  // beside the list's rows.
  document_.clear();
  SetEditorState(EditorState::Unchanged);
  SetStatusText(3, "");
  if (from_list) {
    view_mode_ = ViewMode::PreviewList;
    NameView(view_mode_);
    list_print_ = reports::ListPrint();
    // Row 0 of the list holds the column titles, which is why the rows printed start at 1.
    for (size_t c = 0; c < reports::kListColumns; ++c) list_print_.Titles[c] = list_.Cell(0, static_cast<int>(c));
    // A selection of 0 to 9 in a list of 6 rows becomes 1 to 6. If nothing is left between the
    // bounds, the print has titles and no rows.
    const int top = std::max(selection_top, 1), bottom = std::min(selection_bottom, list_.RowCount());
    for (int row = top; row <= bottom; ++row) {
      auto& cells = list_print_.Rows.emplace_back();
      for (size_t c = 0; c < reports::kListColumns; ++c) cells[c] = list_.Cell(row, static_cast<int>(c));
    }
    std::tie(list_print_.ColumnWidths, list_print_.ListWidth) = view_.ListColumnWidths();
  } else if (selection_bottom <= selection_top) {
    // Rows 4 to 4 are one student's result; rows 4 to 6 go to the group branch below.
    view_mode_ = ViewMode::PreviewIndividual;
    NameView(view_mode_);
    document_ = reports::BuildIndividualDocument(reports::TextLines(questions_.FileBytes), record_);
  } else {
    view_mode_ = ViewMode::PreviewGroup;
    NameView(view_mode_);
    document_ = reports::BuildGroupDocument(reports::TextLines(questions_.FileBytes), stats_);
  }
  // Last, because the layout counts lines from view_mode_ and from the rows or document just
  // built. The sizes are those of the latest resize.
  PreviewResized(area_width_, area_height_, bar_width_, bar_height_);
}

// The list's length is its rows, titles not counted; the other previews count the lines of
// document_. view_mode_ must therefore match what was built.
int Browser::PreviewLines() const {
  return view_mode_ == ViewMode::PreviewList ? static_cast<int>(list_print_.Rows.size())
                                             : DocumentLineCount(document_);
}

// The sizes are kept because BoApClick and PageMouseDown lay the pages out again without being
// given any.
void Browser::PreviewResized(int area_width, int area_height, int bar_width, int bar_height) {
  area_width_ = area_width;
  area_height_ = area_height;
  bar_width_ = bar_width;
  bar_height_ = bar_height;
  preview_.LayOut(PreviewLines(), area_width, area_height, bar_width, bar_height);
  // Comes after LayOut, which may change the page count. While the zoom hint is up it stays, so a
  // click that zooms does not wipe out the hint.
  if (IsPreview(view_mode_) && !zoom_hint_shown_) SetStatusText(3, preview_.PageStatus());
  view_.ShowPreview();
}

void Browser::PageMouseDown(bool left_button) {
  if (left_button) preview_.Enlarge();
  else preview_.Shrink();
  // A new zoom changes how the pages fit the area, so the whole layout is redone with the stored
  // sizes.
  PreviewResized(area_width_, area_height_, bar_width_, bar_height_);
}

void Browser::PageMouseMove() {
  // Pointer moves come in streams; once the hint is up the following ones do nothing.
  if (!zoom_hint_shown_) ShowZoomHint();
}

void Browser::ScrollBar1Change(int position) {
  preview_.ScrollVertically(position);
  // Scrolling down can bring other pages into view, so the status is written even over the zoom
  // hint. ScrollBar2Change moves sideways on the same pages and leaves it alone.
  SetStatusText(3, preview_.PageStatus());
  view_.ShowPreview();
}

void Browser::ScrollBar2Change(int position) {
  preview_.ScrollHorizontally(position);
  view_.ShowPreview();
}

void Browser::DrawPreviewPage(platform::Canvas& canvas, bool second_panel) const {
  const PreviewGeometry& g = preview_.Geometry();
  const int page = second_panel ? preview_.EvenPage() : preview_.OddPage();
  if (page < 1 || page > g.PageCount) return;  // a panel beyond the last page stays blank
  const reports::PageMetrics& m = preview_.Metrics();
  switch (view_mode_) {
    case ViewMode::PreviewList: {
      const PageSpan span = preview_.ListSpan(page, static_cast<int>(list_print_.Rows.size()));
      // The layouts take the last line before the first, here and in the two cases below.
      // ImprimeClick passes INT_MAX and 0 in the same order.
      reports::ListLayout(canvas, m, g.Surface, list_print_, span.Last, span.First);
      break;
    }
    case ViewMode::PreviewIndividual: {
      const PageSpan span = preview_.DocumentSpan(page);
      reports::IndividualLayout(canvas, m, g.Surface, document_, screen_.Header, span.Last, span.First);
      break;
    }
    case ViewMode::PreviewGroup: {
      const PageSpan span = preview_.DocumentSpan(page);
      reports::GroupLayout(canvas, m, g.Surface, document_, screen_.Header, stats_.Records, span.Last, span.First);
      break;
    }
    default: break;
  }
}

std::string Browser::PrintedFileName() const { return FileNameOf(caption_file_.value_or(std::string())); }

void Browser::ImprimeClick() {
  // Only what a preview has laid out can be printed: list_print_ and document_ are filled by
  // BoApClick.
  if (!printer_ || !IsPreview(view_mode_)) return;
  if (!print_quietly_)
    dialogs_.Information("Envoi de " + PrintedFileName() + " vers l'imprimante...");
  // A printer that cannot start (or a PDF file not chosen) has said why.
  if (!printer_->BeginDoc(PrintedFileName())) return;
  const reports::PageMetrics& m = preview_.Metrics();
  // The same metrics as the preview, but on a surface measured from the printer's page instead of
  // the panel's.
  const reports::PrintSurface s = reports::PaperSurface(m, printer_->PageWidth(), printer_->PageHeight());
  platform::Canvas& canvas = printer_->PageCanvas();
  const reports::NewPage new_page = [this] { printer_->NewPage(); };
  switch (view_mode_) {
    case ViewMode::PreviewList: reports::ListPages(canvas, m, s, list_print_, new_page); break;
    case ViewMode::PreviewIndividual:
      // From 0 to INT_MAX is the whole document. The layout calls new_page where a page is full,
      // whereas the preview draws one page's span and passes no callback.
      reports::IndividualLayout(canvas, m, s, document_, screen_.Header, INT_MAX, 0, new_page);
      break;
    case ViewMode::PreviewGroup:
      reports::GroupLayout(canvas, m, s, document_, screen_.Header, stats_.Records, INT_MAX, 0, new_page);
      break;
    default: break;
  }
  // Closes the document BeginDoc opened. No return may be added between the two without ending the
  // document first.
  printer_->EndDoc();
}

void Browser::fiImprimerClick(int selection_top, int selection_bottom) {
  if (view_mode_ == ViewMode::Questionnaire) {
    PrintEditorText();
    return;
  }
  // From the list or a results view the preview is built first, because printing works from its
  // data. A preview already open is printed as it stands.
  if (view_mode_ == ViewMode::List || view_mode_ == ViewMode::Group || view_mode_ == ViewMode::Individual)
    BoApClick(selection_top, selection_bottom);
  if (!IsPreview(view_mode_)) return;
  ImprimeClick();
  // Printing leaves view_mode_ alone, so it still tells which kind of view to go back to, with the
  // same selection.
  if (view_mode_ == ViewMode::PreviewList) BoListeClick(selection_top, selection_bottom);
  else BoResClick(selection_top, selection_bottom);
}

void Browser::fiImprimerplusieursClick(int selection_top, int selection_bottom) {
  std::string message = "Impression des questionnaires : ";
  for (int row = selection_top; row <= selection_bottom && row <= list_.RowCount(); ++row)
    message += quizdata::Cp1252ToUtf8(list_.Cell(row, 4)) + " ; ";
  // The selection shrinks to its first row during the questions; PrintSeveral then moves it row by
  // row, and the last line of this method restores it.
  view_.SelectRows(selection_top, selection_top);
  if (dialogs_.Question(message, false) == platform::Choice::Oui) {
    // One PDF of every copy, or each copy sent to the printer in turn.
    const platform::Choice destination = dialogs_.Question(
        "R\u00e9unir ces copies corrig\u00e9es dans un seul fichier PDF, chaque \u00e9l\u00e8ve sur une nouvelle page ?\n"
        "Non : les envoyer une par une \u00e0 l'imprimante.",
        true);
    std::optional<std::string> pdf;
    if (destination == platform::Choice::Oui)
      pdf = dialogs_.SaveFile("Enregistrer les copies corrig\u00e9es", "Documents PDF|*.pdf",
                              FolderOf(current_file_).string(), "copies-corrigees.pdf");
    // Three ways out: Non prints each copy, Oui with a file name makes the PDF, and Oui with the
    // file dialog cancelled prints nothing.
    if (destination == platform::Choice::Non || pdf) PrintSeveral(selection_top, selection_bottom, pdf);
  }
  view_.SelectRows(selection_top, selection_bottom);
}

std::optional<reports::CorrectedCopy> Browser::CorrectedCopyOf(int row) {
  if (!Exists(current_file_)) {
    dialogs_.Information(reports::NotFoundMessage(current_file_));
    return std::nullopt;
  }
  reports::CopyError error;
  // The search callback may ask the user to locate the questionnaire, so one call can open dialogs
  // in the middle of a run over several rows.
  std::optional<reports::CorrectedCopy> copy =
      reports::CorrectedCopyOfRow(list_.Row(row), list_.Texts(), current_file_, error,
                                  [this](const std::string& shown) { return SearchedQuestionnaire(shown); });
  // A questionnaire not found is told as information, any other failure as an error. Either way
  // the caller gets nothing and goes on with the next row.
  if (!copy && error.QuestionnaireMissing) dialogs_.Information(error.Message);
  else if (!copy) dialogs_.Error(error.Message);
  return copy;
}

void Browser::PrintSeveral(int selection_top, int selection_bottom, const std::optional<std::string>& pdf) {
  std::vector<reports::CorrectedCopy> copies;
  std::vector<std::string> missed;
  // Row 0 is the titles, so a selection of 0 to 3 handles rows 1 to 3.
  for (int row = std::max(selection_top, 1); row <= selection_bottom && row <= list_.RowCount(); ++row) {
    view_.SelectRows(row, row);
    std::optional<reports::CorrectedCopy> copy = CorrectedCopyOf(row);
    // A row whose record or questionnaire could not be read has no copy of its own.
    if (!copy) {
      missed.push_back(quizdata::Cp1252ToUtf8(list_.Cell(row, 4)));
      continue;
    }
    if (pdf) {
      // Copies for a PDF are held until the loop ends, since they go into one file; those for the
      // printer leave at once.
      copies.push_back(std::move(*copy));
    } else if (printer_) {
      // To the printer each copy is a document of its own, named by its questionnaire.
      reports::PrintCorrectedCopies(*printer_, std::span(&*copy, 1), FileNameOf(copy->Questionnaire));
    }
  }
  // The PDF is drawn through the printer object as well, so one must be set. When every row
  // failed, no file is made.
  if (pdf && !copies.empty() && printer_)
    reports::PrintCorrectedCopies(*printer_, copies, reports::CorrectedCopiesTitle(current_file_), *pdf);
  // Each failure had its own message when it happened; this one gathers the names once the run is
  // over.
  if (!missed.empty()) {
    std::string text = "Ces r\u00e9sultats n'ont pas \u00e9t\u00e9 imprim\u00e9s, faute de leur questionnaire ou de leur "
                       "enregistrement :";
    for (const std::string& name : missed) text += "\n" + name;
    dialogs_.Information(text);
  }
}

void Browser::fiOptionsClick() {
  view_.PrinterSetup();
  ReadPageMetrics();
}

}  // namespace results
