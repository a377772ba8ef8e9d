#include "result_list.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/result_file.h"

namespace results {

const std::array<std::string, kColumnCount>& HeaderTexts() {
  static const std::array<std::string, kColumnCount> h = {"Date et heure", "Dur\xE9" "e", "Titre", "Groupe",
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

std::optional<int> SortKeyIndex(const std::string& name) {
  for (size_t i = 0; i < SortKeys().size(); ++i)
    if (name == SortKeys()[i].Name) return static_cast<int>(i);
  return std::nullopt;
}

std::array<std::string, kColumnCount> RowCells(const quizdata::ResultRecord& r, const DateTimeTexts& texts) {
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

LoadOutcome ResultList::Load(const std::filesystem::path& file) {
  LoadOutcome out;
  rows_.clear();
  undo_.reset();
  modified_ = false;
  ++revision_;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    out.Missing = true;
    return out;
  }
  try {
    quizdata::ResultFileReader reader(file);
    rows_.reserve(static_cast<size_t>(reader.RecordCount()));
    quizdata::ResultRecord record;
    while (reader.Next(record)) {
      ListRow row;
      row.Cells = RowCells(record, texts_);
      row.Record = static_cast<int32_t>(rows_.size() + 1);
      rows_.push_back(std::move(row));
    }
    if (reader.TailBytes() != 0) {
      out.ReadFailed = true;
      out.Error = "enregistrement incomplet en fin de fichier";
    }
  } catch (const quizdata::IoError& e) {
    out.ReadFailed = true;
    out.Error = e.what();
  }
  return out;
}

const std::string& ResultList::Cell(int row, int column) const {
  if (row == 0) return HeaderTexts()[static_cast<size_t>(column)];
  return rows_[static_cast<size_t>(row - 1)].Cells[static_cast<size_t>(column)];
}

std::vector<int32_t> ResultList::RecordOrder() const {
  std::vector<int32_t> v;
  v.reserve(rows_.size());
  for (const ListRow& r : rows_) v.push_back(r.Record);
  return v;
}

namespace {

bool ReadInt(const std::string& s, int32_t& v) {
  const char* end = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end && !s.empty();
}

}  // namespace

bool ResultList::Sort(int column) {
  if (rows_.empty()) return true;
  // Read the date or integer cells back once.
  const uint8_t bit = column == 0 ? 1 : column == 6 ? 2 : column == 7 ? 4 : 0;
  if (bit != 0) {
    for (ListRow& r : rows_) {
      if (r.KeysRead & bit) continue;
      const std::string& cell = r.Cells[static_cast<size_t>(column)];
      if (bit == 1) {
        const std::optional<int64_t> v = texts_.Parse(cell);
        if (!v) return false;
        r.DateKey = *v;
      } else if (!ReadInt(cell, bit == 2 ? r.MarkKey : r.PercentKey)) {
        return false;
      }
      r.KeysRead = static_cast<uint8_t>(r.KeysRead | bit);
    }
  }
  std::vector<uint32_t> order(rows_.size());
  std::iota(order.begin(), order.end(), 0u);
  const ListRow* rows = rows_.data();
  const size_t col = static_cast<size_t>(column);
  switch (column) {
    case 0:
      std::stable_sort(order.begin(), order.end(),
                       [rows](uint32_t a, uint32_t b) { return rows[a].DateKey < rows[b].DateKey; });
      break;
    case 6:
      std::stable_sort(order.begin(), order.end(),
                       [rows](uint32_t a, uint32_t b) { return rows[a].MarkKey < rows[b].MarkKey; });
      break;
    case 7:
      std::stable_sort(order.begin(), order.end(),
                       [rows](uint32_t a, uint32_t b) { return rows[a].PercentKey < rows[b].PercentKey; });
      break;
    default:
      // std::string compares bytes as unsigned: upper case before lower case,
      // accented letters after "z", a prefix first.
      std::stable_sort(order.begin(), order.end(),
                       [rows, col](uint32_t a, uint32_t b) { return rows[a].Cells[col] < rows[b].Cells[col]; });
  }
  bool moved = false;
  for (size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != i;
  if (!moved) return true;
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  for (uint32_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
  ++revision_;
  return true;
}

void ResultList::Snapshot() {
  undo_ = rows_;
  modified_ = true;
}

void ResultList::DeleteRows(int t, int u) {
  if (t > u) std::swap(t, u);
  t = std::max(t, 1);
  u = std::min(u, RowCount());
  // Nothing left to remove: a further deletion must not replace the undo.
  if (t > u) return;
  Snapshot();
  rows_.erase(rows_.begin() + (t - 1), rows_.begin() + u);
  ++revision_;
}

void ResultList::DeleteMatching(int column, const std::string& text, const std::function<bool(int)>& ask) {
  Snapshot();
  const size_t col = static_cast<size_t>(column);
  if (!ask) {
    std::erase_if(rows_, [&](const ListRow& r) { return r.Cells[col] == text; });
    ++revision_;
    return;
  }
  // One by one the rows must stay whole while the user looks at them.
  size_t i = 0;
  while (i < rows_.size()) {
    if (rows_[i].Cells[col] == text && ask(static_cast<int>(i + 1))) {
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
      ++revision_;
    } else {
      ++i;
    }
  }
  ++revision_;
}

void ResultList::Undo() {
  if (!undo_) return;
  rows_ = std::move(*undo_);
  undo_.reset();
  ++revision_;
}

void ResultList::MarkSaved() {
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i].Record = static_cast<int32_t>(i + 1);
  modified_ = false;
  undo_.reset();
  ++revision_;
}

void ResultList::SetRows(std::vector<ListRow> rows) {
  rows_ = std::move(rows);
  undo_.reset();
  modified_ = false;
  ++revision_;
}

}  // namespace results
