/*
 * Turns the records of a result file into list rows of eight texts, and sorts such rows by a
 * chosen column. ReadRows formats each record with RowCells, then has ReadSortKeys parse the date,
 * mark and percentage back out of those texts into numbers, with a bit in KeysRead for each one
 * that succeeded. SortOrder relies on those bits and rearranges a list of row indices, leaving the
 * rows themselves in place.
 */
#include "reports/result_rows.h"

#include <algorithm>
#include <charconv>

#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/result_file.h"

namespace reports {

const std::array<quizdata::Cp1252String, kColumnCount>& HeaderTexts() {
  // The literal is split because a hex escape takes every hex digit that follows: "\xE9e" would be
  // read as one escape.
  static const std::array<quizdata::Cp1252String, kColumnCount> h = {"Date et heure", "Dur\xE9" "e", "Titre", "Groupe",
                                                          "Nom",           "Etat",         "Note",  "/100"};
  return h;
}

const std::array<SortKeyInfo, 7>& SortKeys() {
  static const std::array<SortKeyInfo, 7> k = {{
      {"Date et heure", "triDate", ColumnNumber(ListColumn::Date)},
      {"Dur\xE9" "e", "triDuree", ColumnNumber(ListColumn::Duration)},
      {"Titre", "triTitre", ColumnNumber(ListColumn::Title)},
      {"Groupe", "triGroupe", ColumnNumber(ListColumn::Group)},
      {"Nom", "triNom", ColumnNumber(ListColumn::Name)},
      {"Note", "triNote", ColumnNumber(ListColumn::Mark)},
      {"Pourcentage", "triPourcentage", ColumnNumber(ListColumn::Percent)},
  }};
  return k;
}

// The result is a position in SortKeys, not a column number: Titre is key 2, and Etat has no key.
// Names must match byte for byte.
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
          quizdata::RunStatusText(r),
          g.MarkText,
          std::to_string(g.Percent)};
}

namespace {

// The whole text must be a number: "12" is read, "12,5" and " 12" are not. A refused text can
// still leave its leading digits in v, so v counts only when the result is true.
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
  // "ab" gives 0x6162000000000000. The unsigned cast matters for accented letters, whose sign bit
  // would otherwise spread over the higher bytes.
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? static_cast<unsigned char>(s[i]) : 0u);
  return v;
}

}  // namespace

// Needs the cells filled in first. Bit 1 stands for the date, 2 for the mark and 4 for the
// percentage; a key whose bit is clear must not be used.
void ReadSortKeys(ListRow& row, const DateTimeTexts& texts) {
  unsigned read = 0;
  if (const std::optional<int64_t> d = texts.Parse(Cell(row.Cells, ListColumn::Date))) {
    row.DateKey = *d;
    read |= 1;
  }
  if (ReadInt(Cell(row.Cells, ListColumn::Mark), row.MarkKey)) read |= 2;
  if (ReadInt(Cell(row.Cells, ListColumn::Percent), row.PercentKey)) read |= 4;
  row.KeysRead = static_cast<uint8_t>(read);
}

FileRows ReadRows(const std::filesystem::path& file, const DateTimeTexts& texts) {
  FileRows out;
  // The hash of no records, which stays in place if the file is missing or reading throws.
  out.ReadHash = quizdata::RecordHash().Value();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    out.Outcome.Missing = true;
    return out;
  }
  try {
    quizdata::ResultFileReader reader(file);
    out.Rows.reserve(static_cast<size_t>(reader.RecordCount()));
    while (const quizdata::ResultRecord* record = reader.Next()) {
      ListRow row;
      row.Cells = RowCells(*record, texts);
      // Records are numbered from 1, in file order.
      row.Record = static_cast<int32_t>(out.Rows.size() + 1);
      ReadSortKeys(row, texts);
      out.Rows.push_back(std::move(row));
    }
    out.ReadHash = reader.ReadHash();
    // Leftover bytes after the last whole record are reported as a failure, but the rows already
    // read are kept, as they are after an IoError.
    if (reader.TailBytes() != 0) {
      out.Outcome.ReadFailed = true;
      out.Outcome.Error = "enregistrement incomplet en fin de fichier";
    }
  } catch (const quizdata::IoError& e) {
    out.Outcome.ReadFailed = true;
    out.Outcome.Error = e.what();
  }
  return out;
}

// order holds indices into rows and may cover only some of them. Both sorts are stable, so ties
// keep their previous order: sorting by date, then by name, leaves each name's rows in date order.
bool SortOrder(std::span<const ListRow> rows, std::vector<uint32_t>& order, ListColumn column) {
  std::vector<uint32_t> sorted;
  const uint8_t bit = column == ListColumn::Date      ? 1
                      : column == ListColumn::Mark    ? 2
                      : column == ListColumn::Percent ? 4
                                                      : 0;
  if (bit != 0) {
    std::vector<std::pair<int64_t, uint32_t>> keys;
    keys.reserve(order.size());
    for (uint32_t i : order) {
      const ListRow& r = rows[i];
      // One unread key refuses the whole sort; order is replaced only at the end, so it is still
      // unchanged here.
      if (!(r.KeysRead & bit)) return false;
      keys.emplace_back(bit == 1 ? r.DateKey : bit == 2 ? r.MarkKey : r.PercentKey, i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.reserve(keys.size());
    for (const auto& k : keys) sorted.push_back(k.second);
  } else {
    // std::string compares bytes as unsigned: upper case before lower case,
    // accented letters after "z", a prefix first.
    std::vector<std::pair<uint64_t, uint32_t>> keys;
    keys.reserve(order.size());
    for (uint32_t i : order) keys.emplace_back(Prefix(Cell(rows[i].Cells, column)), i);
    const ListRow* data = rows.data();
    std::stable_sort(keys.begin(), keys.end(), [data, column](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      // Equal prefixes need the full texts: "Question 10" and "Question 2" share their first eight
      // bytes, and the comparison puts "Question 10" first.
      return Cell(data[a.second].Cells, column) < Cell(data[b.second].Cells, column);
    });
    sorted.reserve(keys.size());
    for (const auto& k : keys) sorted.push_back(k.second);
  }
  order = std::move(sorted);
  return true;
}

}  // namespace reports
