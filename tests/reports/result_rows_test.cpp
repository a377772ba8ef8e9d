// The rows of a result list as both programs make them: one a record in
// file order, and the order the browser's sort gives.
#include "reports/result_rows.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/records.h"

using namespace testsupport;
using reports::ListColumn;
using reports::ListRow;

namespace {

TEST(ReadRows, EachRecordItsRowInFileOrderWithItsKeysRead) {
  TempDir dir;
  // The later run is written first, so file order and date order differ: a reader that sorted its
  // rows would fail the Record and name checks below.
  Rec late;
  late.Name = "DURAND";
  late.Start = 46001.25;
  late.Right = 2;
  Write(dir / "r.qcm", {Make(late), Make(Rec{})});
  const reports::DateTimeTexts texts = French();
  const reports::FileRows read = reports::ReadRows(dir / "r.qcm", texts);
  EXPECT_FALSE(read.Outcome.Missing);
  EXPECT_FALSE(read.Outcome.ReadFailed);
  ASSERT_EQ(read.Rows.size(), 2u);
  EXPECT_EQ(read.Rows[0].Record, 1);
  EXPECT_EQ(read.Rows[1].Record, 2);
  EXPECT_EQ(read.Rows[0].Cells, reports::RowCells(Make(late), texts));
  EXPECT_EQ(reports::Cell(read.Rows[0].Cells, ListColumn::Name), "DURAND");
  for (const ListRow& row : read.Rows) EXPECT_EQ(row.KeysRead, 7) << reports::Cell(row.Cells, ListColumn::Name);
  EXPECT_LT(read.Rows[1].DateKey, read.Rows[0].DateKey);
  // A fresh RecordHash is the value for no record at all, so a different one shows that the
  // records read went into the hash. The missing file in the next test keeps that starting value.
  EXPECT_NE(read.ReadHash, quizdata::RecordHash().Value());
}

TEST(ReadRows, AMissingFileHasNoRowsAndACutOneKeepsItsWholeRecords) {
  TempDir dir;
  const reports::FileRows none = reports::ReadRows(dir / "none.qcm", French());
  EXPECT_TRUE(none.Outcome.Missing);
  EXPECT_TRUE(none.Rows.empty());
  EXPECT_EQ(none.ReadHash, quizdata::RecordHash().Value());

  // Two whole records, then 1000 stray bytes that do not make a third. The appending stream sits
  // in its own block so that it is closed, and its bytes written, before ReadRows opens the file.
  Write(dir / "cut.qcm", Names({"A", "B"}));
  { std::ofstream(dir / "cut.qcm", std::ios::binary | std::ios::app) << std::string(1000, 'x'); }
  const reports::FileRows cut = reports::ReadRows(dir / "cut.qcm", French());
  EXPECT_TRUE(cut.Outcome.ReadFailed);
  ASSERT_EQ(cut.Rows.size(), 2u);
  EXPECT_EQ(reports::Cell(cut.Rows[1].Cells, ListColumn::Name), "B");
}

// Rows whose column holds the given cells; a row's other cells all read back.
std::vector<ListRow> RowsOf(ListColumn column, const std::vector<std::string>& cells) {
  std::vector<ListRow> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    ListRow r;
    // These defaults can all be read back as sort keys, so only the cell replaced next can stop a
    // sort.
    r.Cells = {"01/01/2025 10:00:00", "00:10:00", "T", "G", "N", "Fini", "10", "50"};
    reports::Cell(r.Cells, column) = cells[i];
    r.Record = static_cast<int32_t>(i + 1);
    // Called after the cell is replaced, because the keys are taken from the cells' texts;
    // earlier, they would describe the default values.
    reports::ReadSortKeys(r, French());
    rows.push_back(r);
  }
  return rows;
}

TEST(SortOrder, StableOnTheRowsGivenAndUnchangedWhenACellDoesNotReadBack) {
  struct Case {
    const char* what;
    ListColumn column;
    std::vector<std::string> cells;
    // Both hold indexes into the rows, from 0, whereas Record counts from 1. order is what
    // SortOrder receives, sorted what it must leave there.
    std::vector<uint32_t> order, sorted;
    bool sorts;
  };
  // Marks compare as numbers: 9 comes before 12, though "12" comes first as text, and rows 0 and
  // 2, both 12, keep their order. Titles compare as unsigned bytes: "Zoo" (0x5A) before "ab", and
  // 0xE9 last; with signed chars it would come first. With {0, 2} only marks 3 and 1 are sorted,
  // giving {2, 0}, and row 1 is not brought in.
  const Case cases[] = {
      {"marks, the two 12 in their order", ListColumn::Mark, {"12", "9", "12", "15"}, {0, 1, 2, 3}, {1, 0, 2, 3}, true},
      {"texts by their bytes", ListColumn::Title, {"abc", "\xE9t\xE9", "Zoo", "ab"}, {0, 1, 2, 3}, {2, 3, 0, 1}, true},
      {"only the rows listed", ListColumn::Mark, {"3", "2", "1"}, {0, 2}, {2, 0}, true},
      {"a mark that does not read back", ListColumn::Mark, {"12", "x", "3"}, {0, 1, 2}, {0, 1, 2}, false},
      {"a date that does not read back", ListColumn::Date, {"hier", "01/01/2025"}, {1, 0}, {1, 0}, false},
  };
  for (const Case& c : cases) {
    const std::vector<ListRow> rows = RowsOf(c.column, c.cells);
    // SortOrder rearranges the vector it is given, so each case works on a copy.
    std::vector<uint32_t> order = c.order;
    EXPECT_EQ(reports::SortOrder(rows, order, c.column), c.sorts) << c.what;
    EXPECT_EQ(order, c.sorted) << c.what;
  }
}

TEST(HeaderTexts, EachColumnItsTitle) {
  const auto& titles = reports::HeaderTexts();
  EXPECT_EQ(reports::Cell(titles, ListColumn::Date), "Date et heure");
  // Cut after \xE9, or the "e" that follows would be taken as one more hex digit.
  EXPECT_EQ(reports::Cell(titles, ListColumn::Duration), "Dur\xE9" "e");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Title), "Titre");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Group), "Groupe");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Name), "Nom");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Status), "Etat");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Mark), "Note");
  EXPECT_EQ(reports::Cell(titles, ListColumn::Percent), "/100");
}

TEST(SortKeys, EachKeyNamesItsColumnAndItsMenuEntry) {
  // Asserted, not just expected, since the next line relies on entry 4 being this key.
  ASSERT_EQ(reports::SortKeyIndex("Nom"), 4);
  EXPECT_EQ(reports::SortKeys()[4].Column, reports::ColumnNumber(ListColumn::Name));
  EXPECT_EQ(reports::SortKeyIndex("Pourcentage"), 6);
  // The title is reached through the key's Column, not with 6 itself: a key's place in SortKeys is
  // not to be taken for a column number.
  EXPECT_EQ(reports::HeaderTexts()[static_cast<size_t>(reports::SortKeys()[6].Column)], "/100");
  EXPECT_STREQ(reports::SortKeys()[0].Entry, "triDate");
  EXPECT_FALSE(reports::SortKeyIndex("Classe"));
}

}  // namespace
