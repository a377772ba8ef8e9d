#pragma once
// The rows of a result list as both programs show them: the cells of a
// record, the column titles, the sort keys and the order a sort gives.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/text.h"
#include "reports/date_texts.h"

namespace reports {

// The list's columns, in the order of HeaderTexts() and of a row's cells, on
// screen and in print; the browser's grid numbers them from 0 in this order.
enum class ListColumn { Date, Duration, Title, Group, Name, Status, Mark, Percent };
inline constexpr int kColumnCount = static_cast<int>(ListColumn::Percent) + 1;

// The grid's number of a column.
constexpr int ColumnNumber(ListColumn column) { return static_cast<int>(column); }
// A column's cell among a row's cells (ListRow::Cells, RowCells()), or its title among HeaderTexts().
template <typename Cells>
constexpr auto& Cell(Cells& cells, ListColumn column) {
  return cells[static_cast<size_t>(column)];
}

const std::array<quizdata::Cp1252String, kColumnCount>& HeaderTexts();

struct SortKeyInfo {
  const char* Name;   // Windows-1252, as in the settings file
  const char* Entry;  // the menu entry's objectName
  int Column;         // the grid's number of the column sorted on
};
// The seven keys in menu order.
const std::array<SortKeyInfo, 7>& SortKeys();
// Index into SortKeys() of a key name, or nothing.
std::optional<int> SortKeyIndex(const quizdata::Cp1252String& name);

struct ListRow {
  std::array<quizdata::Cp1252String, kColumnCount> Cells;
  int32_t Record = 0;  // 1-based position of the row's record in the file
  // The date and integer cells as read back when the row is made: its cells
  // never change while it lives.
  int64_t DateKey = 0;
  int32_t MarkKey = 0, PercentKey = 0;
  uint8_t KeysRead = 0;  // bit 0 date, bit 1 mark, bit 2 percentage; unset: unreadable
};

// The cells of one record's row.
std::array<quizdata::Cp1252String, kColumnCount> RowCells(const quizdata::ResultRecord& record,
                                                          const DateTimeTexts& texts);
// Reads the date, mark and percentage cells back into the row's keys.
void ReadSortKeys(ListRow& row, const DateTimeTexts& texts);

struct LoadOutcome {
  bool Missing = false;     // no such file
  bool ReadFailed = false;  // stopped on a record it could not read (rows so far kept)
  std::string Error;        // why, for the log of a test; the user sees the list's message
};

struct FileRows {
  std::vector<ListRow> Rows;  // file order: row i holds record i + 1
  // The hash of the records read (see quizdata::RecordHash); that of no
  // record when the file is missing or a record could not be read.
  uint64_t ReadHash = 0;
  LoadOutcome Outcome;
};

// A row for each whole record of a file, keys read.
FileRows ReadRows(const std::filesystem::path& file, const DateTimeTexts& texts);

// Stable ascending sort of order (indices into rows) on a column by its
// comparison (date, text or integer). False, with order unchanged, when a
// date or mark cell cannot be read back.
bool SortOrder(std::span<const ListRow> rows, std::vector<uint32_t>& order, ListColumn column);
// The same on the column the grid numbers so.
inline bool SortOrder(std::span<const ListRow> rows, std::vector<uint32_t>& order, int column) {
  return SortOrder(rows, order, static_cast<ListColumn>(column));
}

}  // namespace reports
