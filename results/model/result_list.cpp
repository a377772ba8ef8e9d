#include "model/result_list.h"

#include <algorithm>
#include <numeric>

#include "model/search_text.h"
#include "quizdata/result_file.h"

namespace results {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The day (from 1 January 1970) of a time in seconds, before 1970 too.
int64_t DayOfSeconds(int64_t seconds) {
  return seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

// The filter's words, folded once; a row passes when each one is found in
// its name, group or title (folded the same way) and its day is in range.
class RowFilterTest {
 public:
  explicit RowFilterTest(const ListFilter& filter) : from_(filter.FromDay), to_(filter.ToDay) {
    const quizdata::Cp1252String folded = FoldForSearch(filter.Text);
    size_t at = 0;
    while (at < folded.size()) {
      const size_t end = std::min(folded.find(' ', at), folded.size());
      if (end > at) words_.push_back(folded.substr(at, end - at));
      at = end + 1;
    }
  }

  bool Passes(const reports::ListRow& row) {
    using reports::ListColumn;
    if (from_ || to_) {
      if (!(row.KeysRead & 1)) return false;  // a date that cannot be read is in no range
      const int64_t day = DayOfSeconds(row.DateKey);
      if ((from_ && day < *from_) || (to_ && day > *to_)) return false;
    }
    if (words_.empty()) return true;
    // One buffer for the three cells; the separator keeps a word from
    // straddling two of them.
    haystack_.clear();
    for (ListColumn c : {ListColumn::Name, ListColumn::Group, ListColumn::Title}) {
      AppendFoldedForSearch(haystack_, reports::Cell(row.Cells, c));
      haystack_ += '\n';
    }
    return std::ranges::all_of(words_, [this](const quizdata::Cp1252String& w) {
      return haystack_.find(w) != quizdata::Cp1252String::npos;
    });
  }

 private:
  std::vector<quizdata::Cp1252String> words_;
  std::optional<int64_t> from_, to_;
  quizdata::Cp1252String haystack_;
};

}  // namespace

bool ListFilter::Active() const {
  return FromDay || ToDay || Text.find_first_not_of(' ') != quizdata::Cp1252String::npos;
}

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
  Refilter();
  return read.Outcome;
}

void ResultList::Clear() {
  rows_.clear();
  order_.clear();
  undo_.reset();
  modified_ = false;
  read_hash_ = quizdata::RecordHash().Value();
  Refilter();
  ++revision_;
}

const quizdata::Cp1252String& ResultList::Cell(int row, int column) const {
  if (row == 0) return reports::HeaderTexts()[static_cast<size_t>(column)];
  return Row(row).Cells[static_cast<size_t>(column)];
}

std::optional<int> ResultList::RowOfRecord(int32_t record) const {
  const std::vector<uint32_t>& shown = Shown();
  for (size_t i = 0; i < shown.size(); ++i)
    if (rows_[shown[i]].Record == record) return static_cast<int>(i + 1);
  return std::nullopt;
}

void ResultList::SetFilter(ListFilter filter) {
  const std::vector<uint32_t> before = Shown();
  filter_ = std::move(filter);
  Refilter();
  if (Shown() != before) ++revision_;
}

void ResultList::ForEachRow(const std::function<void(const reports::ListRow& row, bool shown)>& each) const {
  // The rows shown are those of order_ the filter let through, in the same order.
  size_t next_shown = 0;
  for (const uint32_t i : order_) {
    const bool shown = !filter_.Active() || (next_shown < shown_.size() && shown_[next_shown] == i);
    if (shown && filter_.Active()) ++next_shown;
    each(rows_[i], shown);
  }
}

void ResultList::Refilter() {
  shown_.clear();
  if (!filter_.Active()) {
    shown_.shrink_to_fit();
    return;
  }
  RowFilterTest test(filter_);
  for (uint32_t i : order_)
    if (test.Passes(rows_[i])) shown_.push_back(i);
}

std::optional<std::pair<int64_t, int64_t>> ResultList::DaySpan() const {
  std::optional<std::pair<int64_t, int64_t>> span;
  for (uint32_t i : order_) {
    const reports::ListRow& row = rows_[i];
    if (!(row.KeysRead & 1)) continue;
    const int64_t day = DayOfSeconds(row.DateKey);
    if (!span) span.emplace(day, day);
    span->first = std::min(span->first, day);
    span->second = std::max(span->second, day);
  }
  return span;
}

void ResultList::EraseMarked(const std::vector<bool>& marked) {
  std::erase_if(order_, [&marked](uint32_t r) { return marked[r]; });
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
    Refilter();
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
  if (!Filtered()) {
    order_.erase(order_.begin() + (t - 1), order_.begin() + u);
  } else {
    // Shown rows are scattered through the list: the rows hidden between them stay.
    std::vector<bool> marked(rows_.size(), false);
    for (int row = t; row <= u; ++row) marked[shown_[static_cast<size_t>(row - 1)]] = true;
    EraseMarked(marked);
    Refilter();
  }
  ++revision_;
}

void ResultList::DeleteMatching(int column, const quizdata::Cp1252String& text, const std::function<bool(int)>& ask) {
  Snapshot();
  const size_t col = static_cast<size_t>(column);
  // Without a filter the shown rows are the list itself; with one, the rows
  // removed from the shown ones are marked and then removed from the list.
  std::vector<uint32_t>& shown = Filtered() ? shown_ : order_;
  std::vector<bool> marked(Filtered() ? rows_.size() : 0, false);
  const auto remove_at = [&](size_t i) {
    if (Filtered()) marked[shown[i]] = true;
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
  };
  if (!ask) {
    std::erase_if(shown, [&](uint32_t r) {
      if (rows_[r].Cells[col] != text) return false;
      if (Filtered()) marked[r] = true;
      return true;
    });
  } else {
    size_t i = 0;
    while (i < shown.size()) {
      if (rows_[shown[i]].Cells[col] == text && ask(static_cast<int>(i + 1))) {
        remove_at(i);
        ++revision_;
      } else {
        ++i;
      }
    }
  }
  if (Filtered()) EraseMarked(marked);
  ++revision_;
}

void ResultList::Undo() {
  if (!undo_) return;
  order_ = std::move(*undo_);
  undo_.reset();
  Refilter();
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
  Refilter();  // the shown rows' indices moved with the rows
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
  Refilter();
  undo_.reset();
  modified_ = false;
  ++revision_;
}

}  // namespace results
