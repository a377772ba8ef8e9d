#include "model/result_list.h"

#include <algorithm>
#include <numeric>

#include "quizdata/result_file.h"

namespace results {

ResultList::ResultList(reports::DateTimeTexts texts) : texts_(std::move(texts)) {}

reports::LoadOutcome ResultList::Load(const std::filesystem::path& file) {
  rows_.clear();
  order_.clear();
  undo_.reset();
  modified_ = false;
  ++revision_;
  reports::FileRows read = reports::ReadRows(file, texts_);
  rows_ = std::move(read.Rows);
  read_hash_ = read.ReadHash;
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  return read.Outcome;
}

void ResultList::Clear() {
  rows_.clear();
  order_.clear();
  undo_.reset();
  modified_ = false;
  read_hash_ = quizdata::RecordHash().Value();
  ++revision_;
}

const quizdata::Cp1252String& ResultList::Cell(int row, int column) const {
  if (row == 0) return reports::HeaderTexts()[static_cast<size_t>(column)];
  return Row(row).Cells[static_cast<size_t>(column)];
}

std::vector<int32_t> ResultList::RecordOrder() const {
  std::vector<int32_t> v;
  v.reserve(order_.size());
  for (uint32_t i : order_) v.push_back(rows_[i].Record);
  return v;
}

bool ResultList::Sort(int column) {
  if (order_.empty()) return true;
  std::vector<uint32_t> sorted = order_;
  if (!reports::SortOrder(rows_, sorted, column)) return false;
  if (sorted != order_) {
    order_ = std::move(sorted);
    ++revision_;
  }
  return true;
}

void ResultList::Snapshot() {
  undo_ = order_;
  modified_ = true;
}

void ResultList::DeleteRows(int t, int u) {
  if (t > u) std::swap(t, u);
  t = std::max(t, 1);
  u = std::min(u, RowCount());
  // Nothing left to remove: a further deletion must not replace the undo.
  if (t > u) return;
  Snapshot();
  order_.erase(order_.begin() + (t - 1), order_.begin() + u);
  ++revision_;
}

void ResultList::DeleteMatching(int column, const quizdata::Cp1252String& text, const std::function<bool(int)>& ask) {
  Snapshot();
  const size_t col = static_cast<size_t>(column);
  if (!ask) {
    std::erase_if(order_, [&](uint32_t r) { return rows_[r].Cells[col] == text; });
    ++revision_;
    return;
  }
  size_t i = 0;
  while (i < order_.size()) {
    if (rows_[order_[i]].Cells[col] == text && (!ask || ask(static_cast<int>(i + 1)))) {
      order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
      ++revision_;
    } else {
      ++i;
    }
  }
  ++revision_;
}

void ResultList::Undo() {
  if (!undo_) return;
  order_ = std::move(*undo_);
  undo_.reset();
  ++revision_;
}

void ResultList::MarkSaved() {
  // The file now holds the listed rows in list order: they become records 1..n.
  std::vector<reports::ListRow> kept;
  kept.reserve(order_.size());
  for (uint32_t i : order_) kept.push_back(std::move(rows_[i]));
  rows_ = std::move(kept);
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i].Record = static_cast<int32_t>(i + 1);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  modified_ = false;
  undo_.reset();
  ++revision_;
}

std::vector<const reports::ListRow*> ResultList::DeletedRows() const {
  std::vector<bool> kept(rows_.size(), false);
  for (uint32_t i : order_) kept[i] = true;
  std::vector<const reports::ListRow*> out;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!kept[i]) out.push_back(&rows_[i]);
  return out;
}

void ResultList::SetRows(std::vector<reports::ListRow> rows) {
  rows_ = std::move(rows);
  for (reports::ListRow& r : rows_) reports::ReadSortKeys(r, texts_);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  undo_.reset();
  modified_ = false;
  ++revision_;
}

}  // namespace results
