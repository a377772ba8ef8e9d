#pragma once
// The browser's result list: its rows (made as reports::ReadRows makes
// them), the record behind each row (RowToRecord), the sort and the
// deletions with their one-level undo. Rows are numbered 1..n as in the
// grid, row 0 being the header.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "quizdata/text.h"
#include "reports/date_texts.h"
#include "reports/result_rows.h"

namespace results {

class ResultList {
 public:
  // Without texts, dates are written "JJ/MM/AAAA hh:mm:ss" as the qcm tool does.
  explicit ResultList(reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric());

  // Rebuilds the rows from a result file; RowToRecord becomes the identity
  // and the modified mark and the undo are cleared.
  reports::LoadOutcome Load(const std::filesystem::path& file);
  // No row, as for a missing file: what a file that is not a result file lists.
  void Clear();

  int RowCount() const { return static_cast<int>(order_.size()); }
  // Whole records the file held when it was loaded (or last written back).
  int32_t LoadedRecords() const { return static_cast<int32_t>(rows_.size()); }
  // The hash of those records as read (see quizdata::RecordHash): a save checks
  // that the file still holds them before writing the list back.
  uint64_t ReadHash() const { return read_hash_; }
  void SetReadHash(uint64_t hash) { read_hash_ = hash; }
  // The rows deleted since the list was read or saved, in file order.
  std::vector<const reports::ListRow*> DeletedRows() const;
  // row 0 gives the header.
  const quizdata::Cp1252String& Cell(int row, int column) const;
  const quizdata::Cp1252String& Cell(int row, reports::ListColumn column) const {
    return Cell(row, reports::ColumnNumber(column));
  }
  int32_t RowToRecord(int row) const { return Row(row).Record; }
  // Row 1..n, with its record's position and its cells.
  const reports::ListRow& Row(int row) const { return rows_[order_[static_cast<size_t>(row - 1)]]; }
  std::vector<int32_t> RecordOrder() const;

  // Stable ascending sort on a column by its comparison (date, text or
  // integer). False, with the rows unchanged, when a date or mark cell
  // cannot be read back.
  bool Sort(int column);

  // Removes rows t..u (clamped to the rows there are); records the undo.
  void DeleteRows(int t, int u);
  // Removes every row whose cell in column equals text exactly; ask(row)
  // decides for each match when given (rows are renumbered as they go).
  void DeleteMatching(int column, const quizdata::Cp1252String& text, const std::function<bool(int row)>& ask = {});
  bool CanUndo() const { return undo_.has_value(); }
  void Undo();

  // "Liste Modifiée": deletions not yet written to the file.
  bool Modified() const { return modified_; }
  // The file now holds the rows in list order.
  void MarkSaved();

  // Counts every change of rows, so views know when to re-read them.
  uint64_t Revision() const { return revision_; }

  const reports::DateTimeTexts& Texts() const { return texts_; }
  // For tests: rows built elsewhere.
  void SetRows(std::vector<reports::ListRow> rows);

 private:
  void Snapshot();

  reports::DateTimeTexts texts_;
  // Rows stay where they were made; sorting and deleting move indices only,
  // so a sort or an undo of thousands of rows copies no text.
  std::vector<reports::ListRow> rows_;
  std::vector<uint32_t> order_;
  std::optional<std::vector<uint32_t>> undo_;
  bool modified_ = false;
  uint64_t revision_ = 0;
  uint64_t read_hash_ = 0;
};

}  // namespace results
