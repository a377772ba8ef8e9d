#pragma once
// The one writer of every CSV the suite makes (qcm list --csv, the
// spreadsheet export): the separator, the quoting and the guard that keeps
// a pupil's typed text from running as a formula when a teacher opens the
// file in a spreadsheet.
#include <string>
#include <string_view>

namespace reports {

struct CsvForm {
  char Separator;
  std::string_view RowEnd;
  std::string_view Start;  // bytes before the first row
};

// RFC 4180: "," between fields, LF rows, no byte order mark (qcm list --csv).
inline constexpr CsvForm kPlainCsv{',', "\n", ""};
// What a French spreadsheet opens as it is: ";" between fields, CR LF rows,
// UTF-8 with a byte order mark (the spreadsheet export).
inline constexpr CsvForm kFrenchSpreadsheetCsv{';', "\r\n", "\xEF\xBB\xBF"};

// True when a spreadsheet would take a text starting so for a formula or a
// number: "=", "+", "-", "@", a tab or a carriage return first.
bool StartsLikeAFormula(std::string_view text);

// Appends rows to out, which the caller may empty between rows to send
// them on: an export of thousands of rows is never held whole.
class CsvWriter {
 public:
  // Appends the form's start (its byte order mark) to out.
  CsvWriter(const CsvForm& form, std::string& out);

  // A text somebody typed or chose (a name, a group, a title, an answer, a
  // column title): one that starts like a formula gets a leading
  // apostrophe, so the spreadsheet keeps it as text; quoted when it holds
  // the separator, a quote or a line end, its quotes doubled.
  CsvWriter& Text(std::string_view utf8);
  // A value the suite wrote itself (a number, a count, a date, a duration,
  // a state): never guarded, quoted only when it holds what a field cannot.
  CsvWriter& Value(std::string_view text);
  CsvWriter& Integer(long long n);
  // Ends the row (an empty row if no field was written).
  void EndRow();

 private:
  void Field(std::string_view text, bool guard);

  CsvForm form_;
  std::string& out_;
  bool in_row_ = false;
};

}  // namespace reports
