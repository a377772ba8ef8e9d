#pragma once
// Corrected copies: the individual print of several students, made from
// each one's row in one way for the browser's print and for qcm pdf.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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
  std::string Questionnaire;  // UTF-8, as the record names it
};

// Why a row has no copy.
struct CopyError {
  std::string Message;                // French
  bool QuestionnaireMissing = false;  // found nowhere, rather than unreadable
};

// Asked, with the questionnaire's name as the record stores it (UTF-8), for
// another file when it is not where the record says; empty: none.
using FindQuestionnaire = std::function<std::filesystem::path(const std::string& stored)>;

// The copy of one row of a list read from result_file, its dates written
// with texts, as the browser's individual print makes it; nothing, with the
// reason in error, when the record or its questionnaire cannot be read.
std::optional<CorrectedCopy> CorrectedCopyOfRow(const ListRow& row, const DateTimeTexts& texts,
                                                const std::filesystem::path& result_file, CopyError& error,
                                                const FindQuestionnaire& find = {});

// "Copies corrigées – " and the result file's name: the title of the document
// of every copy.
std::string CorrectedCopiesTitle(const std::filesystem::path& result_file);

// Every copy in one document through the individual layout, each from a new
// page: into pdf_file when one is given, else to the printer. False when the
// document could not start (the printer has said why).
bool PrintCorrectedCopies(platform::Printer& printer, std::span<const CorrectedCopy> copies,
                          const std::string& title, const std::string& pdf_file = {});

}  // namespace reports
