#pragma once
// The results as a spreadsheet: one row per record with the list's columns,
// then for each question the answer given and its item score; written as
// CSV for a French spreadsheet (";" between fields, decimal comma, UTF-8
// with a byte order mark, CR LF rows) or as an OpenDocument spreadsheet.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "reports/date_texts.h"

namespace reports {

enum class SheetFormat { Csv, Ods };

// The format a file name asks for by its extension (".csv", ".ods", any
// case); nothing for another one.
std::optional<SheetFormat> SheetFormatOfName(const std::filesystem::path& file);
// For a save dialog: the ODS first, as it keeps numbers typed.
inline constexpr const char* kSpreadsheetFilter = "Classeur OpenDocument|*.ods|CSV (point-virgule)|*.csv";

// One cell: a number (written typed in ODS, with a decimal comma in CSV) or a
// text (UTF-8); neither: an empty cell.
struct SheetCell {
  std::string Text;
  std::optional<double> Number;
  bool Empty() const { return !Number && Text.empty(); }
  bool operator==(const SheetCell&) const = default;
};

// The answer given to question number (1..100), as the sheet shows it: for
// a choice question the answer line in the file ("1" is the right one), for
// a list one character a statement ("V" ticked and true, "X" ticked and
// false, "v" true left unticked, "." false left unticked), "passé" or
// "temps" for a skip or a time-out, for an open question the typed text.
// Empty when the record has nothing there or stopped before it.
SheetCell AnswerGiven(const quizdata::ResultRecord& record, int number);

// The highest question number the record holds something for, before its
// first 98 or 99 (0: none).
int LastQuestion(const quizdata::ResultRecord& record);

// "Q<n> réponse", "Q<n> score".
std::string AnswerTitle(int number);
std::string ScoreTitle(int number);

// The header row: the list's column titles, then two per question 1..questions.
std::vector<SheetCell> SheetHeader(int questions);
// A record's row: the list's cells (the mark and percentage as numbers), then
// per question its answer given and item score.
std::vector<SheetCell> SheetRow(const quizdata::ResultRecord& record, int questions, const DateTimeTexts& texts);

// Rows to file bytes. CSV: fields with ";", '"', CR or LF quoted (quotes
// doubled); numbers with a decimal comma. ODS: the zip archive. Throws
// quizdata::IoError when the archive cannot be made.
std::string CsvBytes(std::span<const std::vector<SheetCell>> rows);
std::string OdsBytes(std::span<const std::vector<SheetCell>> rows);

// The whole sheet of records (header included), as file bytes.
std::string SpreadsheetBytes(std::span<const quizdata::ResultRecord> records, SheetFormat format,
                             const DateTimeTexts& texts);

// Exports the records at positions (1-based, in that order: the listed or
// selected rows) of result_file to out, through a scratch file renamed into
// place, so a failed export leaves no half-written file and an existing
// file whole. The sheet is written as it is made, whatever the number of
// records. An out that exists and is not a regular file (a pipe, a device)
// or that is result_file itself is refused before anything is written.
// Throws quizdata::IoError (French message).
void ExportSpreadsheet(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                       SheetFormat format, const std::filesystem::path& out, const DateTimeTexts& texts);

}  // namespace reports
