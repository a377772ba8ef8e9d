#include "model/result_list.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/result_file.h"

namespace results {

const std::array<quizdata::Cp1252String, kColumnCount>& HeaderTexts() {
  static const std::array<quizdata::Cp1252String, kColumnCount> h = {"Date et heure", "Dur\xE9" "e", "Titre", "Groupe",
                                                          "Nom",           "Etat",         "Note",  "/100"};
  return h;
}

const std::array<SortKeyInfo, 7>& SortKeys() {
  static const std::array<SortKeyInfo, 7> k = {{{"Date et heure", "triDate", 0},
                                                {"Dur\xE9" "e", "triDuree", 1},
                                                {"Titre", "triTitre", 2},
                                                {"Groupe", "triGroupe", 3},
                                                {"Nom", "triNom", 4},
                                                {"Note", "triNote", 6},
                                                {"Pourcentage", "triPourcentage", 7}}};
  return k;
}

std::optional<int> SortKeyIndex(const quizdata::Cp1252String& name) {
  for (size_t i = 0; i < SortKeys().size(); ++i)
    if (name == SortKeys()[i].Name) return static_cast<int>(i);
  return std::nullopt;
}

std::array<quizdata::Cp1252String, kColumnCount> RowCells(const quizdata::ResultRecord& r,
                                                          const DateTimeTexts& texts) {
  const quizdata::GradeResult g = quizdata::GradeRecord(r, quizdata::kBrowserEntryLimit, r.QuestionCount());
  return {texts.DateTime(r.StartTime()),
          texts.Duration(r.StartTime(), r.EndTime()),
          r.Title(),
          r.Group(),
          r.StudentName(),
          quizdata::RunState(r),
          g.MarkText,
          std::to_string(g.Percent)};
}

ResultList::ResultList(DateTimeTexts texts) : texts_(std::move(texts)) {}

namespace {

bool ReadInt(const quizdata::Cp1252String& s, int32_t& v) {
  const char* end = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end && !s.empty();
}

// The first eight bytes, big-endian, zero-padded: ordering these agrees with
// the byte order of the texts wherever they differ.
uint64_t Prefix(const quizdata::Cp1252String& s) {
  uint64_t v = 0;
  const size_t n = std::min<size_t>(8, s.size());
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? static_cast<unsigned char>(s[i]) : 0u);
  return v;
}

}  // namespace

void ResultList::ReadKeys(ListRow& row) const {
  unsigned read = 0;
  if (const std::optional<int64_t> d = texts_.Parse(row.Cells[0])) {
    row.DateKey = *d;
    read |= 1;
  }
  if (ReadInt(row.Cells[6], row.MarkKey)) read |= 2;
  if (ReadInt(row.Cells[7], row.PercentKey)) read |= 4;
  row.KeysRead = static_cast<uint8_t>(read);
}

LoadOutcome ResultList::Load(const std::filesystem::path& file) {
  LoadOutcome out;
  rows_.clear();
  order_.clear();
  undo_.reset();
  modified_ = false;
  ++revision_;
  read_hash_ = quizdata::RecordHash().Value();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    out.Missing = true;
    return out;
  }
  try {
    quizdata::ResultFileReader reader(file);
    rows_.reserve(static_cast<size_t>(reader.RecordCount()));
    while (const quizdata::ResultRecord* record = reader.Next()) {
      ListRow row;
      row.Cells = RowCells(*record, texts_);
      row.Record = static_cast<int32_t>(rows_.size() + 1);
      ReadKeys(row);
      rows_.push_back(std::move(row));
    }
    read_hash_ = reader.ReadHash();
    if (reader.TailBytes() != 0) {
      out.ReadFailed = true;
      out.Error = "enregistrement incomplet en fin de fichier";
    }
  } catch (const quizdata::IoError& e) {
    out.ReadFailed = true;
    out.Error = e.what();
  }
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  return out;
}

const quizdata::Cp1252String& ResultList::Cell(int row, int column) const {
  if (row == 0) return HeaderTexts()[static_cast<size_t>(column)];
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
  std::vector<uint32_t> sorted;
  const uint8_t bit = column == 0 ? 1 : column == 6 ? 2 : column == 7 ? 4 : 0;
  if (bit != 0) {
    std::vector<std::pair<int64_t, uint32_t>> keys;
    keys.reserve(order_.size());
    for (uint32_t i : order_) {
      const ListRow& r = rows_[i];
      if (!(r.KeysRead & bit)) return false;
      keys.emplace_back(bit == 1 ? r.DateKey : bit == 2 ? r.MarkKey : r.PercentKey, i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.reserve(keys.size());
    for (const auto& k : keys) sorted.push_back(k.second);
  } else {
    // std::string compares bytes as unsigned: upper case before lower case,
    // accented letters after "z", a prefix first.
    const size_t col = static_cast<size_t>(column);
    std::vector<std::pair<uint64_t, uint32_t>> keys;
    keys.reserve(order_.size());
    for (uint32_t i : order_) keys.emplace_back(Prefix(rows_[i].Cells[col]), i);
    const ListRow* rows = rows_.data();
    std::stable_sort(keys.begin(), keys.end(), [rows, col](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return rows[a.second].Cells[col] < rows[b.second].Cells[col];
    });
    sorted.reserve(keys.size());
    for (const auto& k : keys) sorted.push_back(k.second);
  }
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
  std::vector<ListRow> kept;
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

std::vector<const ListRow*> ResultList::DeletedRows() const {
  std::vector<bool> kept(rows_.size(), false);
  for (uint32_t i : order_) kept[i] = true;
  std::vector<const ListRow*> out;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!kept[i]) out.push_back(&rows_[i]);
  return out;
}

void ResultList::SetRows(std::vector<ListRow> rows) {
  rows_ = std::move(rows);
  for (ListRow& r : rows_) ReadKeys(r);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  undo_.reset();
  modified_ = false;
  ++revision_;
}

}  // namespace results
