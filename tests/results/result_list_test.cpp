#include "model/result_list.h"

#include <gtest/gtest.h>

#include <random>

#include "helpers.h"

using namespace testing_results;
using reports::ListRow;
using results::ResultList;

namespace {

// A list whose rows hold the given cells in one column; records 1..n.
ResultList ListOf(int column, const std::vector<std::string>& cells) {
  ResultList list(French());
  std::vector<ListRow> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    ListRow r;
    r.Cells = {"01/01/2025 10:00:00", "00:10:00", "T", "G", "N", "Fini", "10", "50"};
    r.Cells[static_cast<size_t>(column)] = cells[i];
    r.Record = static_cast<int32_t>(i + 1);
    rows.push_back(r);
  }
  list.SetRows(rows);
  return list;
}

std::vector<int32_t> Records(const ResultList& l) { return l.RecordOrder(); }

TEST(ResultListLoad, FillsEveryColumnFromTheRecords) {
  TempDir dir;
  Rec a;
  a.Name = "DUBOIS L\xC9O";
  a.Group = "6A";
  a.Title = "Conjugaison : le pr\xE9sent";
  a.Start = quizdata::OleFromParts({2025, 3, 14, 9, 5, 7, 0});
  a.Minutes = 10;
  a.Right = 3;
  a.Count = 4;
  auto stopped = Make(a);
  stopped.SetStatus(4, quizdata::status::StoppedHere);  // before the first 99
  Rec b;
  b.Right = 0;  // 99 at entry 1: nothing answered, still finished
  Rec c;
  c.Count = 0;  // open questions only
  auto never_ended = Make(c);
  for (int k = 1; k <= 100; ++k) never_ended.SetStatus(k, 0);  // no 98 and no 99 at all
  Write(dir / "r.qcm", {stopped, Make(b), never_ended});

  ResultList list(French());
  const auto outcome = list.Load(dir / "r.qcm");
  EXPECT_FALSE(outcome.Missing);
  EXPECT_FALSE(outcome.ReadFailed);
  ASSERT_EQ(list.RowCount(), 3);
  const std::array<std::string, 8> first = {"14/03/2025 09:05:07", "00:10:00", "Conjugaison : le pr\xE9sent", "6A",
                                            "DUBOIS L\xC9O", "Inac.", "15", "75"};
  for (int col = 0; col < 8; ++col) EXPECT_EQ(list.Cell(1, col), first[static_cast<size_t>(col)]) << col;
  EXPECT_EQ(list.Cell(2, 5), "Fini");
  EXPECT_EQ(list.Cell(3, 5), "Fini");
  EXPECT_EQ(list.Cell(3, 6), "0");
  EXPECT_EQ(list.Cell(3, 7), "0");
  EXPECT_EQ(list.Cell(0, 1), "Dur\xE9" "e");
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ResultListLoad, ListsFilesLongerThan255Records) {
  TempDir dir;
  std::vector<quizdata::ResultRecord> many(300, Make(Rec{}));
  Write(dir / "many.qcm", many);
  ResultList list(French());
  list.Load(dir / "many.qcm");
  EXPECT_EQ(list.RowCount(), 300);
  EXPECT_EQ(list.RowToRecord(300), 300);
}

TEST(ResultListLoad, PartialLastRecordKeepsTheWholeOnesAndTouchesNothing) {
  TempDir dir;
  Write(dir / "cut.qcm", Names({"A", "B"}));
  {
    std::ofstream out(dir / "cut.qcm", std::ios::binary | std::ios::app);
    out << std::string(1000, 'x');
  }
  const std::string before = Bytes(dir / "cut.qcm");
  ResultList list(French());
  const auto outcome = list.Load(dir / "cut.qcm");
  EXPECT_TRUE(outcome.ReadFailed);
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Bytes(dir / "cut.qcm"), before);
}

TEST(ResultListLoad, GarbageListsWhatItCanAndNeverCrashesTheSort) {
  TempDir dir;
  std::mt19937 rng(2024);
  std::string junk(quizdata::kRecordSize * 5 / 2, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  std::ofstream(dir / "junk.qcm", std::ios::binary) << junk;
  ResultList list(French());
  const auto outcome = list.Load(dir / "junk.qcm");
  EXPECT_TRUE(outcome.ReadFailed);
  ASSERT_EQ(list.RowCount(), 2);
  for (int column : {0, 1, 2, 3, 4, 6, 7}) EXPECT_TRUE(list.Sort(column)) << column;
  EXPECT_EQ(Bytes(dir / "junk.qcm"), junk);
}

TEST(ResultListLoad, MissingAndEmptyFiles) {
  TempDir dir;
  ResultList list(French());
  EXPECT_TRUE(list.Load(dir / "none.qcm").Missing);
  Write(dir / "empty.qcm", {});
  const auto outcome = list.Load(dir / "empty.qcm");
  EXPECT_FALSE(outcome.Missing);
  EXPECT_FALSE(outcome.ReadFailed);
  EXPECT_EQ(list.RowCount(), 0);
}

TEST(ResultListSort, IntegersAreStableAndTextIsByteOrder) {
  auto marks = ListOf(6, {"12", "9", "12", "15"});
  ASSERT_TRUE(marks.Sort(6));
  EXPECT_EQ(Column(marks, 6), (std::vector<std::string>{"9", "12", "12", "15"}));
  EXPECT_EQ(Records(marks), (std::vector<int32_t>{2, 1, 3, 4}));  // the two 12 in their order

  auto titles = ListOf(2, {"abc", "\xE9t\xE9", "Zoo", "ab", "zz"});
  ASSERT_TRUE(titles.Sort(2));
  // Upper case first, accented letters after "z", a prefix before its longer text.
  EXPECT_EQ(Column(titles, 2), (std::vector<std::string>{"Zoo", "ab", "abc", "zz", "\xE9t\xE9"}));
}

TEST(ResultListSort, DurationIsTextAndDateIsItsValue) {
  const ResultList base(reports::DateTimeTexts::Fixed("dd/MM/yyyy", "H:mm:ss"));
  ResultList durations = base;
  std::vector<ListRow> rows(2);
  rows[0].Cells = {"01/01/2025 10:00:00", "9:00:00", "T", "G", "N", "Fini", "1", "1"};
  rows[1].Cells = {"01/01/2025 10:00:00", "10:00:00", "T", "G", "N", "Fini", "1", "1"};
  rows[0].Record = 1;
  rows[1].Record = 2;
  durations.SetRows(rows);
  ASSERT_TRUE(durations.Sort(1));
  EXPECT_EQ(Column(durations, 1), (std::vector<std::string>{"10:00:00", "9:00:00"}));

  // As text "01/02" comes before "02/01"; as dates January comes first.
  auto dates = ListOf(0, {"01/02/2025 9:00:00", "02/01/2025", "02/01/2025 23:59:59", "02/01/2024 10:00:00"});
  ResultList typed = base;
  std::vector<ListRow> drows;
  for (int i = 1; i <= dates.RowCount(); ++i) {
    ListRow r;
    for (int c = 0; c < 8; ++c) r.Cells[static_cast<size_t>(c)] = dates.Cell(i, c);
    r.Record = i;
    drows.push_back(r);
  }
  typed.SetRows(drows);
  ASSERT_TRUE(typed.Sort(0));
  EXPECT_EQ(Records(typed), (std::vector<int32_t>{4, 2, 3, 1}));
}

TEST(ResultListSort, EqualKeysKeepThePreviousKeysOrder) {
  TempDir dir;
  std::vector<quizdata::ResultRecord> recs;
  for (auto [name, group] : {std::pair{"DURAND", "4B"}, {"ARNAUD", "4A"}, {"COLIN", "4B"}, {"BLANC", "4A"}}) {
    Rec r;
    r.Name = name;
    r.Group = group;
    recs.push_back(Make(r));
  }
  Write(dir / "g.qcm", recs);
  ResultList list(French());
  list.Load(dir / "g.qcm");
  ASSERT_TRUE(list.Sort(4));
  ASSERT_TRUE(list.Sort(3));
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"ARNAUD", "BLANC", "COLIN", "DURAND"}));
  EXPECT_EQ(Records(list), (std::vector<int32_t>{2, 4, 3, 1}));
}

TEST(ResultListSort, UnreadableMarkLeavesTheRowsAlone) {
  auto list = ListOf(6, {"12", "x", "3"});
  EXPECT_FALSE(list.Sort(6));
  EXPECT_EQ(Column(list, 6), (std::vector<std::string>{"12", "x", "3"}));
}

TEST(ResultListDelete, RowsTwoToFourThenUndo) {
  auto list = ListOf(4, {"A", "B", "C", "D", "E", "F"});
  list.DeleteRows(2, 4);
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A", "E", "F"}));
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 5, 6}));
  ASSERT_TRUE(list.CanUndo());
  list.Undo();
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(list.CanUndo());
  EXPECT_TRUE(list.Modified());  // an undo leaves the mark
}

TEST(ResultListDelete, NothingLeftToDeleteKeepsTheUndo) {
  auto list = ListOf(4, {"A"});
  list.DeleteRows(1, 1);
  list.DeleteRows(1, 1);  // only the header is left
  list.Undo();
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A"}));
}

TEST(ResultListDelete, ByCriterionMatchesExactly) {
  auto all = ListOf(3, {"6A", "6a", "5A", "6A", "6A "});
  all.DeleteMatching(3, "6A");
  EXPECT_EQ(Column(all, 3), (std::vector<std::string>{"6a", "5A", "6A "}));
  EXPECT_EQ(Records(all), (std::vector<int32_t>{2, 3, 5}));

  auto one_by_one = ListOf(3, {"6A", "6A", "5A", "6A"});
  std::vector<int> asked;
  std::vector<bool> answers = {false, true, true};
  one_by_one.DeleteMatching(3, "6A", [&](int row) {
    asked.push_back(row);
    return answers[asked.size() - 1];
  });
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Records(one_by_one), (std::vector<int32_t>{1, 3}));
}

}  // namespace
