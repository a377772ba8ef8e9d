/*
 * Prepares corrected copies from rows of the result list and prints them as one document.
 * CorrectedCopyOfRow reads the row's record and its questionnaire and returns header and laid-out
 * content as a value, or a message in error. PrintCorrectedCopies then needs no file access for
 * the copies: it opens the printer or a PDF, lays out each copy in turn and closes the document.
 */
#include "model/corrected_copies.h"

#include <climits>
#include <span>

#include "model/print_layout.h"
#include "model/question_list.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"

namespace results {

std::optional<CorrectedCopy> CorrectedCopyOfRow(const ResultList& list, int row,
                                                const std::filesystem::path& result_file, std::string& error) {
  // Rows count from 1, since row 0 is the list's header.
  if (row < 1 || row > list.RowCount()) {
    error = "Ligne " + std::to_string(row) + " absente de la liste.";
    return std::nullopt;
  }
  quizdata::ResultRecord record;
  try {
    const int32_t position = list.RowToRecord(row);
    // A span over the single position reads just this record; the callback copies it so that it
    // outlives the read.
    quizdata::ReadRecordsAt(result_file, std::span(&position, 1),
                            [&](int32_t, const quizdata::ResultRecord& r) { record = r; });
    const quizdata::Cp1252String stored = record.QuestionnairePath();
    const std::optional<std::filesystem::path> file =
        ExistingQuestionnaire(QuestionnaireLocation(stored, result_file.parent_path()), {});
    if (!file) {
      error = NotFoundMessage(quizdata::Cp1252ToUtf8(stored));
      return std::nullopt;
    }
    const QuestionList questions = ReadQuestionList(*file);
    return CorrectedCopy{IndividualHeader(record, list.Texts(), list.Cell(row, 6), list.Cell(row, 7)),
                         BuildIndividualDocument(TextLines(questions.FileBytes), record)};
  } catch (const quizdata::IoError& e) {
    // A failed read of the result file or of the questionnaire ends here, as text for the caller.
    error = e.what();
    return std::nullopt;
  }
}

bool PrintCorrectedCopies(platform::Printer& printer, const std::vector<CorrectedCopy>& copies,
                          const std::string& title, const std::string& pdf_file) {
  // An empty pdf_file means the printer itself. When the document cannot be started, nothing is
  // drawn and EndDoc is not called.
  if (pdf_file.empty() ? !printer.BeginDoc(title) : !printer.BeginPdf(pdf_file, title)) return false;
  const PageMetrics metrics = MetricsForPage(printer.PageWidth(), printer.PageHeight());
  const PrintSurface surface = PaperSurface(metrics, printer.PageWidth(), printer.PageHeight());
  const NewPage new_page = [&printer] { printer.NewPage(); };
  for (size_t i = 0; i < copies.size(); ++i) {
    // The first copy uses the page the document opens with. Three copies therefore take two page
    // breaks here, besides those the layout requests through new_page.
    if (i > 0) printer.NewPage();
    IndividualLayout(printer.PageCanvas(), metrics, surface, copies[i].Document, copies[i].Header, INT_MAX, 0,
                     new_page);
  }
  printer.EndDoc();
  return true;
}

}  // namespace results
