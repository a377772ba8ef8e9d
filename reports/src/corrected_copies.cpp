/*
 * Makes the corrected copy of a listed record and prints a set of copies. CorrectedCopyOfRow reads
 * the record, finds and reads its questionnaire, and builds the header and document that
 * PrintCorrectedCopies later lays out on paper or in a PDF.
 */
#include "reports/corrected_copies.h"

#include <climits>
#include <span>

#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "reports/print_layout.h"
#include "reports/question_list.h"

namespace reports {

// Returns nothing on failure, with error filled in: its flag is true when the questionnaire was
// not found and false when a file could not be read, so the caller can tell them apart. On success
// error is left as it was.
std::optional<CorrectedCopy> CorrectedCopyOfRow(const ListRow& row, const DateTimeTexts& texts,
                                                const std::filesystem::path& result_file, CopyError& error,
                                                const FindQuestionnaire& find) {
  quizdata::ResultRecord record;
  try {
    quizdata::ReadRecordsAt(result_file, std::span(&row.Record, 1),
                            [&](int32_t, const quizdata::ResultRecord& r) { record = r; });
    const quizdata::Cp1252String stored = record.QuestionnairePath();
    const std::string shown = quizdata::Cp1252ToUtf8(stored);
    const std::filesystem::path location = QuestionnaireLocation(stored, result_file.parent_path());
    std::optional<std::filesystem::path> file = ExistingQuestionnaire(location, {});
    // The caller's search runs only once the recorded location has failed, and find may be empty.
    if (!file && find) file = ExistingQuestionnaire(location, find(shown));
    if (!file) {
      error = {NotFoundMessage(shown), true};
      return std::nullopt;
    }
    const QuestionList questions = ReadQuestionList(*file);
    return CorrectedCopy{IndividualHeader(record, texts, Cell(row.Cells, ListColumn::Mark),
                                          Cell(row.Cells, ListColumn::Percent)),
                         BuildIndividualDocument(TextLines(questions.FileBytes), record), shown};
  } catch (const quizdata::IoError& e) {
    error = {e.what(), false};
    return std::nullopt;
  }
}

std::string CorrectedCopiesTitle(const std::filesystem::path& result_file) {
  return "Copies corrigées – " + result_file.filename().string();
}

bool PrintCorrectedCopies(platform::Printer& printer, std::span<const CorrectedCopy> copies,
                          const std::string& title, const std::string& pdf_file) {
  // An empty pdf_file means the printer. Nothing is drawn or ended if the document cannot begin.
  if (pdf_file.empty() ? !printer.BeginDoc(title) : !printer.BeginPdf(pdf_file, title)) return false;
  const PageMetrics metrics = MetricsForPage(printer.PageWidth(), printer.PageHeight());
  const PrintSurface surface = PaperSurface(metrics, printer.PageWidth(), printer.PageHeight());
  const NewPage new_page = [&printer] { printer.NewPage(); };
  for (size_t i = 0; i < copies.size(); ++i) {
    // Breaking before each copy but the first avoids a blank page at either end; breaks inside a
    // copy go through new_page.
    if (i > 0) printer.NewPage();
    IndividualLayout(printer.PageCanvas(), metrics, surface, copies[i].Document, copies[i].Header, INT_MAX, 0,
                     new_page);
  }
  printer.EndDoc();
  return true;
}

}  // namespace reports
