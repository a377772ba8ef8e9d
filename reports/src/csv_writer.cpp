#include "reports/csv_writer.h"

#include <charconv>

namespace reports {

bool StartsLikeAFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

CsvWriter::CsvWriter(const CsvForm& form, std::string& out) : form_(form), out_(out) { out_ += form_.Start; }

CsvWriter& CsvWriter::Text(std::string_view utf8) {
  Field(utf8, true);
  return *this;
}

CsvWriter& CsvWriter::Value(std::string_view text) {
  Field(text, false);
  return *this;
}

CsvWriter& CsvWriter::Integer(long long n) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  return Value(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

void CsvWriter::EndRow() {
  out_ += form_.RowEnd;
  in_row_ = false;
}

void CsvWriter::Field(std::string_view text, bool guard) {
  if (in_row_) out_ += form_.Separator;
  in_row_ = true;
  // The apostrophe is what a spreadsheet itself puts before a text that
  // would otherwise be computed.
  const bool guarded = guard && StartsLikeAFormula(text);
  // A plain loop: find_first_of looks each character up in the set with a
  // call of its own, which long typed answers made a good part of an export.
  bool special = false;
  for (const char ch : text) special |= ch == form_.Separator || ch == '"' || ch == '\r' || ch == '\n';
  if (!special) {
    if (guarded) out_ += '\'';
    out_ += text;
    return;
  }
  out_ += '"';
  if (guarded) out_ += '\'';
  for (const char ch : text) {
    if (ch == '"') out_ += '"';
    out_ += ch;
  }
  out_ += '"';
}

}  // namespace reports
