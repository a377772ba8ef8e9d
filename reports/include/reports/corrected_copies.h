#pragma once
// Corrected copies: the individual print of several students, one document,
// each student from a new page.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "reports/date_texts.h"
#include "reports/individual_view.h"
#include "reports/print_document.h"
#include "reports/result_rows.h"

namespace reports {

struct CorrectedCopy {
  std::vector<HeaderRow> Header;  // the header grid's rows, as the individual view fills it
  PrintDocument Document;
};

// The copy of one row of a list read from result_file, its dates written
// with texts, as the browser's individual print makes it; nothing, with the
// French reason in error, when the record or its questionnaire cannot be read.
std::optional<CorrectedCopy> CorrectedCopyOfRow(const ListRow& row, const DateTimeTexts& texts,
                                                const std::filesystem::path& result_file, std::string& error);

// Every copy in one document through the individual layout, each from a new
// page: into pdf_file when one is given, else to the printer. False when the
// document could not start (the printer has said why).
bool PrintCorrectedCopies(platform::Printer& printer, const std::vector<CorrectedCopy>& copies,
                          const std::string& title, const std::string& pdf_file = {});

}  // namespace reports
