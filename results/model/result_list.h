#pragma once
// The browser's result list: its rows (made as reports::ReadRows makes
// them), the record behind each row (RowToRecord), the sort, the filter and
// the deletions with their one-level undo. Rows are numbered 1..n as in the
// grid, row 0 being the header.
//
// The filter hides rows without removing them: RowCount, Row, Cell and the
// deletions address the rows shown, numbered 1..n in list order, so that
// whatever acts on the list (results, prints, export, deletions) acts on
// what the teacher sees; RecordOrder and the write-back cover every row.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "quizdata/text.h"
#include "reports/date_texts.h"
#include "reports/result_rows.h"

namespace results {

// Which rows the list shows: those whose name, group or title hold every word
// of Text (accents and case ignored, see FoldForSearch) and whose date falls
// from FromDay to ToDay.
struct ListFilter {
  quizdata::Cp1252String Text = {};  // words parted by spaces; none: every row
  // Days from 1 January 1970, both included (a row's day is that of its
  // "Date et heure" cell); none: open on that side.
  std::optional<int64_t> FromDay = {}, ToDay = {};

  bool Active() const;
  bool operator==(const ListFilter&) const = default;
};

class ResultList {
 public:
  // Without texts, dates are written "JJ/MM/AAAA hh:mm:ss" as the qcm tool does.
  explicit ResultList(reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric());

  // Rebuilds the rows from a result file; RowToRecord becomes the identity
  // and the modified mark and the undo are cleared. The filter stays.
  reports::LoadOutcome Load(const std::filesystem::path& file);
  // No row, as for a missing file: what a file that is not a result file lists.
  void Clear();

  // The rows shown.
  int RowCount() const { return static_cast<int>(Shown().size()); }
  // Every row of the list, shown or hidden by the filter.
  int TotalRowCount() const { return static_cast<int>(order_.size()); }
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
  // Row 1..n shown, with its record's position and its cells.
  const reports::ListRow& Row(int row) const { return rows_[Shown()[static_cast<size_t>(row - 1)]]; }
  // The shown row of a record's position; nothing when it is hidden or deleted.
  std::optional<int> RowOfRecord(int32_t record) const;
  // The records of every row, hidden ones too, in list order: what a write-back writes.
  std::vector<int32_t> RecordOrder() const;
  // Every row, hidden ones too, in list order, each with whether the filter shows it.
  void ForEachRow(const std::function<void(const reports::ListRow& row, bool shown)>& each) const;

  // Shows only the rows the filter lets through (an empty filter shows all).
  void SetFilter(ListFilter filter);
  const ListFilter& Filter() const { return filter_; }
  bool Filtered() const { return filter_.Active(); }
  // The first and last days (as ListFilter counts them) of the rows' dates,
  // hidden rows included; nothing without a readable date.
  std::optional<std::pair<int64_t, int64_t>> DaySpan() const;

  // Stable ascending sort on a column by its comparison (date, text or
  // integer). False, with the rows unchanged, when a date or mark cell
  // cannot be read back.
  bool Sort(int column);

  // Removes shown rows t..u (clamped to the rows there are); records the undo.
  void DeleteRows(int t, int u);
  // Removes every shown row whose cell in column equals text exactly; ask(row)
  // decides for each match when given (rows are renumbered as they go).
  void DeleteMatching(int column, const quizdata::Cp1252String& text, const std::function<bool(int row)>& ask = {});
  bool CanUndo() const { return undo_.has_value(); }
  void Undo();

  // "Liste Modifiée": deletions not yet written to the file.
  bool Modified() const { return modified_; }
  // The file now holds the rows in list order.
  void MarkSaved();

  // Counts every change of the rows shown, so views know when to re-read them.
  uint64_t Revision() const { return revision_; }

  const reports::DateTimeTexts& Texts() const { return texts_; }
  // For tests: rows built elsewhere.
  void SetRows(std::vector<reports::ListRow> rows);

 private:
  void Snapshot();
  // The rows shown, as indices into rows_ in list order.
  const std::vector<uint32_t>& Shown() const { return filter_.Active() ? shown_ : order_; }
  // Derives shown_ from order_ and the filter, after either changed.
  void Refilter();
  // Removes from order_ the rows marked.
  void EraseMarked(const std::vector<bool>& marked);

  reports::DateTimeTexts texts_;
  // Rows stay where they were made; sorting and deleting move indices only,
  // so a sort or an undo of thousands of rows copies no text.
  std::vector<reports::ListRow> rows_;
  std::vector<uint32_t> order_;
  // The rows of order_ the filter lets through; unused while no filter is set.
  std::vector<uint32_t> shown_;
  ListFilter filter_;
  std::optional<std::vector<uint32_t>> undo_;
  bool modified_ = false;
  uint64_t revision_ = 0;
  uint64_t read_hash_ = 0;
};

}  // namespace results
