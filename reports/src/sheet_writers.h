#pragma once
// The spreadsheet's two writers: the CSV's rows through the suite's one CSV
// writer, and the OpenDocument archive around its content.xml, row by row.
// Both take a row whole (its cells) or as set aside before the header could
// be written (its text, then a number of empty cells).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/csv_writer.h"
#include "reports/spreadsheet_export.h"
#include "zip_writer.h"

namespace reports::sheet {

// Where a file's bytes go, in order, as they are made.
using zip::ByteSink;

// Text gathered into writes of a good size: an export of thousands of
// records goes out as it is made, never held whole.
class SinkBuffer {
 public:
  explicit SinkBuffer(ByteSink sink) : sink_(std::move(sink)) { text_.reserve(kFlushAt + kFlushAt / 4); }
  std::string& Text() { return text_; }
  // Once a row is complete.
  void MaybeFlush() {
    if (text_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    if (text_.empty()) return;
    sink_(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  ByteSink sink_;
  std::string text_;
};

// A row's cells as CSV fields, without the row's end: the form the rows are
// set aside in before the header can be written.
void AppendCsvCells(std::string& out, std::span<const SheetCell> cells);

// The export's rows through the suite's one CSV writer.
class SheetCsvWriter {
 public:
  explicit SheetCsvWriter(ByteSink sink) : out_(std::move(sink)) { out_.Text() += kFrenchSpreadsheetCsv.Start; }
  void Row(std::span<const SheetCell> cells) {
    AppendCsvCells(out_.Text(), cells);
    EndRow();
  }
  // A row's fields as AppendCsvCells wrote them, then empty ones.
  void Row(std::string_view fields, size_t empty_after) {
    out_.Text() += fields;
    out_.Text().append(empty_after, kFrenchSpreadsheetCsv.Separator);
    EndRow();
  }
  void Finish() { out_.Flush(); }

 private:
  void EndRow() {
    out_.Text() += kFrenchSpreadsheetCsv.RowEnd;
    out_.MaybeFlush();
  }
  SinkBuffer out_;
};

// A row's start and cells, but for its last run of empty cells, which is
// left for the row's end to write (with the empty cells that may follow):
// how many they are.
size_t AppendOdsCells(std::string& out, std::span<const SheetCell> cells);

// Widths in characters, column by column, widened to the cells'.
void Widen(std::vector<size_t>& widths, std::span<const SheetCell> cells);

// The spreadsheet's content.xml, row by row, its columns as wide as the
// widths measured (in characters) on the same rows.
class OdsContentWriter {
 public:
  OdsContentWriter(ByteSink sink, std::span<const size_t> widths);
  void Row(std::span<const SheetCell> cells);
  // A row's start and cells as AppendOdsCells wrote them (appended to the
  // row's start already written, when empty), then empty cells.
  void Row(std::string_view cells, size_t empty_after);
  void Finish();

 private:
  SinkBuffer out_;
  bool rows_written_ = false;
};

// The archive around the content.xml that content writes.
void WriteOdsArchive(const ByteSink& out, const std::filesystem::path& spool_folder,
                     const std::function<void(const ByteSink&)>& content);

}  // namespace reports::sheet
