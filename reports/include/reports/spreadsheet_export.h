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
#include <utility>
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

// What a cell's Number holds: a plain number, or a start date-time or a
// duration in days (as the records store them), which the ODS types as a
// date or a time and the CSV writes as its Text.
enum class SheetValue { Number, DateTime, Duration };

// One cell: a number (written typed in ODS, with a decimal comma in CSV), a
// date or a duration (typed in ODS, Text as the list shows it) or a text
// (UTF-8); none: an empty cell.
struct SheetCell {
  SheetCell() = default;
  SheetCell(std::string text, std::optional<double> number, SheetValue kind = SheetValue::Number)
      : Text(std::move(text)), Number(number), Kind(kind) {}

  std::string Text;
  std::optional<double> Number;
  SheetValue Kind = SheetValue::Number;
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
// A record's row: the list's cells (the start a date, the duration a
// duration, the mark and percentage numbers), then per question its answer
// given and item score.
std::vector<SheetCell> SheetRow(const quizdata::ResultRecord& record, int questions, const DateTimeTexts& texts);

// Rows to file bytes. CSV (through reports::CsvWriter): fields with ";",
// '"', CR or LF quoted (quotes doubled), texts that would start a formula
// kept as text; numbers with a decimal comma. ODS: the zip archive, dates
// and durations typed, each column as wide as its content, the first row
// frozen. Throws quizdata::IoError when the archive cannot be made.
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
