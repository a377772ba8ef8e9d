/*
 * Checks the list of results as a model without a window: loading a result file, sorting, deleting
 * with one undo, filtering and the renumbering after a save. Rows come from files written to a
 * temporary folder or straight from SetRows, and each test builds its own lists. Rows count from
 * 1, with row 0 as the header, and a row keeps its record number while sorts, filters and
 * deletions move it. Most checks therefore compare two views: the cells of the rows shown, and
 * RecordOrder, which also lists the rows a filter hides. The folding of accents and case that the
 * text filter relies on is tested on its own before the filter tests.
 */
#include "model/result_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "helpers.h"
#include "model/search_text.h"

using namespace testing_results;
using reports::ListRow;
using results::ResultList;

namespace {

// A list whose rows hold the given cells in one column; records 1..n.
ResultList ListOf(int column, const std::vector<std::string>& cells) {
  // Every row gets the same cells except in the tested column, so that column alone can explain a
  // change of order. The column must be 0 to 7, as it indexes the eight cells unchecked.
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

// Gives the record numbers in their current row order. Lists start as 1, 2, 3 and so on, so the
// result reads as a permutation of the starting order.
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
  // Three right out of four give 15 out of 20 and 75 out of 100. The stop mark on the fourth entry
  // is what turns the state into "Inac." and must not change the mark.
  stopped.SetStatus(4, quizdata::status::StoppedHere);  // before the first 99
  Rec b;
  b.Right = 0;  // 99 at entry 1: nothing answered, still finished
  Rec c;
  c.Count = 0;  // open questions only
  auto never_ended = Make(c);
  // Clearing the first hundred entries leaves no end marker to find, so the search for one must
  // stop by itself and the record still counts as finished.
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
  // A record with no question to count shows 0 for both marks; the empty total must not end in a
  // division by zero.
  EXPECT_EQ(list.Cell(3, 6), "0");
  EXPECT_EQ(list.Cell(3, 7), "0");
  // Row 0 holds the headings. The literal is cut in two because the final "e" is a hexadecimal
  // digit and would otherwise be read as part of the escape.
  EXPECT_EQ(list.Cell(0, 1), "Dur\xE9" "e");
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ResultListLoad, ListsFilesLongerThan255Records) {
  TempDir dir;
  // 300 does not fit in one byte, so a row number or a count kept in a byte would wrap and give 44
  // rows.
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
    // The inner block closes the stream, so that the added bytes are in the file before it is read
    // back. They make up less than one record.
    std::ofstream out(dir / "cut.qcm", std::ios::binary | std::ios::app);
    out << std::string(1000, 'x');
  }
  const std::string before = Bytes(dir / "cut.qcm");
  ResultList list(French());
  const auto outcome = list.Load(dir / "cut.qcm");
  EXPECT_TRUE(outcome.ReadFailed);
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A", "B"}));
  // Loading must not repair or cut the damaged file: the bytes after the last whole record are
  // still there.
  EXPECT_EQ(Bytes(dir / "cut.qcm"), before);
}

TEST(ResultListLoad, GarbageListsWhatItCanAndNeverCrashesTheSort) {
  TempDir dir;
  // A fixed seed gives the same bytes at each run, so a failure can be reproduced.
  std::mt19937 rng(2024);
  // Two and a half records: two whole ones to list and a half that must raise ReadFailed.
  std::string junk(quizdata::kRecordSize * 5 / 2, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before Load opens it.
  std::ofstream(dir / "junk.qcm", std::ios::binary) << junk;
  ResultList list(French());
  const auto outcome = list.Load(dir / "junk.qcm");
  EXPECT_TRUE(outcome.ReadFailed);
  ASSERT_EQ(list.RowCount(), 2);
  // Sort returns false on a cell it cannot read, so success here means that Load made readable
  // dates and numbers even out of random bytes.
  for (int column : {0, 1, 2, 3, 4, 6, 7}) EXPECT_TRUE(list.Sort(column)) << column;
  EXPECT_EQ(Bytes(dir / "junk.qcm"), junk);
}

TEST(ResultListLoad, MissingAndEmptyFiles) {
  TempDir dir;
  ResultList list(French());
  EXPECT_TRUE(list.Load(dir / "none.qcm").Missing);
  // A file that exists with no record in it is a normal, empty list. It must not be confused with
  // a missing file or with a failed read.
  Write(dir / "empty.qcm", {});
  const auto outcome = list.Load(dir / "empty.qcm");
  EXPECT_FALSE(outcome.Missing);
  EXPECT_FALSE(outcome.ReadFailed);
  EXPECT_EQ(list.RowCount(), 0);
}

TEST(ResultListSort, IntegersAreStableAndTextIsByteOrder) {
  // As text "12" would come before "9"; the marks must be compared as numbers.
  auto marks = ListOf(6, {"12", "9", "12", "15"});
  ASSERT_TRUE(marks.Sort(6));
  EXPECT_EQ(Column(marks, 6), (std::vector<std::string>{"9", "12", "12", "15"}));
  EXPECT_EQ(Records(marks), (std::vector<int32_t>{2, 1, 3, 4}));  // the two 12 in their order

  // Bytes have to be compared as unsigned values: 'Z' is 0x5A, 'a' 0x61, 'z' 0x7A and the accented
  // letter 0xE9. As signed characters the accented letter would be negative and come first.
  auto titles = ListOf(2, {"abc", "\xE9t\xE9", "Zoo", "ab", "zz"});
  ASSERT_TRUE(titles.Sort(2));
  // Upper case first, accented letters after "z", a prefix before its longer text.
  EXPECT_EQ(Column(titles, 2), (std::vector<std::string>{"Zoo", "ab", "abc", "zz", "\xE9t\xE9"}));
}

TEST(ResultListSort, DurationIsTextAndDateIsItsValue) {
  // The hour is written without a leading zero on purpose. With two digits, text order and time
  // order would agree and the test could not tell them apart.
  const ResultList base(reports::DateTimeTexts::Fixed("dd/MM/yyyy", "H:mm:ss"));
  ResultList durations = base;
  std::vector<ListRow> rows(2);
  rows[0].Cells = {"01/01/2025 10:00:00", "9:00:00", "T", "G", "N", "Fini", "1", "1"};
  rows[1].Cells = {"01/01/2025 10:00:00", "10:00:00", "T", "G", "N", "Fini", "1", "1"};
  rows[0].Record = 1;
  rows[1].Record = 2;
  durations.SetRows(rows);
  ASSERT_TRUE(durations.Sort(1));
  // Ten hours come before nine because '1' is below '9'.
  EXPECT_EQ(Column(durations, 1), (std::vector<std::string>{"10:00:00", "9:00:00"}));

  // As text "01/02" comes before "02/01"; as dates January comes first.
  auto dates = ListOf(0, {"01/02/2025 9:00:00", "02/01/2025", "02/01/2025 23:59:59", "02/01/2024 10:00:00"});
  // The rows are copied into a list with the H:mm:ss format, since ListOf makes its lists with the
  // French one.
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
  // 2 January 2024 comes first, then 2 January 2025 without a time, which counts as midnight and
  // so precedes 23:59:59 on the same day, then 1 February.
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
  // To order by group and then by name, the name is sorted first and the group last. The second
  // sort must be stable: within 4A, ARNAUD stays before BLANC, and within 4B, COLIN before DURAND.
  ASSERT_TRUE(list.Sort(4));
  ASSERT_TRUE(list.Sort(3));
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"ARNAUD", "BLANC", "COLIN", "DURAND"}));
  EXPECT_EQ(Records(list), (std::vector<int32_t>{2, 4, 3, 1}));
}

TEST(ResultListSort, UnreadableMarkLeavesTheRowsAlone) {
  auto list = ListOf(6, {"12", "x", "3"});
  // One cell that is not a number refuses the whole sort. The rows must not be left half moved, so
  // the cells need checking before any row changes place.
  EXPECT_FALSE(list.Sort(6));
  EXPECT_EQ(Column(list, 6), (std::vector<std::string>{"12", "x", "3"}));
}

TEST(ResultListDelete, RowsTwoToFourThenUndo) {
  auto list = ListOf(4, {"A", "B", "C", "D", "E", "F"});
  // Both bounds are included and count from 1, so B, C and D go. The rows kept hold on to their
  // record numbers, which is why 5 follows 1.
  list.DeleteRows(2, 4);
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A", "E", "F"}));
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 5, 6}));
  ASSERT_TRUE(list.CanUndo());
  list.Undo();
  EXPECT_EQ(Records(list), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // There is a single step of undo, and it is used up once taken.
  EXPECT_FALSE(list.CanUndo());
  EXPECT_TRUE(list.Modified());  // an undo leaves the mark
}

TEST(ResultListDelete, NothingLeftToDeleteKeepsTheUndo) {
  auto list = ListOf(4, {"A"});
  list.DeleteRows(1, 1);
  // This call has no row to take. If it stored its empty result as the new undo step, "A" could no
  // longer be brought back.
  list.DeleteRows(1, 1);  // only the header is left
  list.Undo();
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"A"}));
}

TEST(ResultListDelete, ByCriterionMatchesExactly) {
  // The comparison is on the exact cell: another case or a trailing space is another group. The
  // text filter, in contrast, ignores case.
  auto all = ListOf(3, {"6A", "6a", "5A", "6A", "6A "});
  all.DeleteMatching(3, "6A");
  EXPECT_EQ(Column(all, 3), (std::vector<std::string>{"6a", "5A", "6A "}));
  EXPECT_EQ(Records(all), (std::vector<int32_t>{2, 3, 5}));

  auto one_by_one = ListOf(3, {"6A", "6A", "5A", "6A"});
  std::vector<int> asked;
  std::vector<bool> answers = {false, true, true};
  // Record 1 is kept, so the search moves on to row 2. Record 2 goes, the last "6A" moves up from
  // row 4 to row 3, and that is the row asked about next. The answers are indexed unchecked, so
  // there must be one for each matching row.
  one_by_one.DeleteMatching(3, "6A", [&](int row) {
    asked.push_back(row);
    return answers[asked.size() - 1];
  });
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Records(one_by_one), (std::vector<int32_t>{1, 3}));
}

// Accented capitals and small letters of Windows-1252 fold to plain small
// letters; what is not a letter stays as it is.
TEST(SearchFold, LettersLoseTheirAccentsAndCase) {
  // A ligature or a sharp s becomes two letters, so the folded text can be longer than the
  // original and a position in one is not a position in the other.
  const std::pair<std::string, std::string> cases[] = {
      {"\xC9L\xC8VE", "eleve"},                         // ÉLÈVE
      {"LEF\xC8VRE", "lefevre"},                        // LEFÈVRE
      {"\xE9\xE8\xEA\xEB \xC9\xC8\xCA\xCB", "eeee eeee"},  // é è ê ë, É È Ê Ë
      {"\xE0\xE2\xE4 \xC0\xC2\xC4", "aaa aaa"},          // à â ä, À Â Ä
      {"\xEE\xEF\xCE\xCF \xF4\xF6\xD4\xD6", "iiii oooo"},  // î ï Î Ï, ô ö Ô Ö
      {"\xF9\xFB\xFC\xD9\xDB\xDC", "uuuuuu"},            // ù û ü Ù Û Ü
      {"\xE7\xC7", "cc"},                                // ç Ç
      {"\xFF\x9F", "yy"},                                // ÿ Ÿ
      {"\x9C" "uf \x8C" "UVRE", "oeuf oeuvre"},          // œuf ŒUVRE
      {"\xE6 \xC6SOPE", "ae aesope"},                    // æ ÆSOPE
      {"Stra\xDF" "e", "strasse"},                       // ß
      {"\xF1\xD1\xE1\xC1\xF3\xFA\xED", "nnaaoui"},       // ñ Ñ á Á ó ú í
      {"6A-b 1/2 : ?!", "6a-b 1/2 : ?!"},
      {"\xD7\xF7\xB0\x80", "\xD7\xF7\xB0\x80"},          // × ÷ ° € are not letters
      {"", ""},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(results::FoldForSearch(text), folded) << text;
}

// Rows told apart by their name, with a group, a title and a date.
struct PupilRow {
  // The date has a default so that tests about names and groups can leave it out.
  std::string Name, Group, Title, Date = "14/03/2025 10:00:00";
};

ResultList ListOfPupils(const std::vector<PupilRow>& pupils) {
  ResultList list(French());
  std::vector<ListRow> rows;
  for (size_t i = 0; i < pupils.size(); ++i) {
    ListRow r;
    r.Cells = {pupils[i].Date, "00:10:00", pupils[i].Title, pupils[i].Group, pupils[i].Name, "Fini", "10", "50"};
    r.Record = static_cast<int32_t>(i + 1);
    rows.push_back(r);
  }
  list.SetRows(rows);
  return list;
}

// Days from 1 January 1970, as ListFilter counts them.
int64_t FilterDay(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // Days before 1970 come out negative: 31 December 1899 is -25568.
  return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}

// Reads the rows on show, unlike RecordOrder, so comparing the two tells a hidden row from a
// deleted one.
std::vector<std::string> ShownNames(const ResultList& list) { return Column(list, 4); }

results::ListFilter TextFilter(const std::string& text) { return {.Text = text}; }

// The rows are chosen to be close to one another: two names start with "lefe", one group is
// written in both cases, one title appears twice and one group is empty.
const std::vector<PupilRow> kFilteredPupils = {
    {"\xC9L\xC8VE Anne", "5B", "Capitales"},                      // ÉLÈVE Anne
    {"LEF\xC8VRE Chlo\xE9", "6A", "Conjugaison : le pr\xE9sent"},  // LEFÈVRE Chloé
    {"Lefebvre Paul", "6a", "Calcul"},
    {"MARTIN Jean et DURAND L\xE9" "a", "4C", "\x8C" "uvres d'art"},  // two pupils; Œuvres
    {"GAR\xC7ON No\xEBl", "3D", "G\xE9ographie"},                  // GARÇON Noël
    {"Dupont", "", "Capitales"},
};

TEST(ResultListFilter, WordsAreFoundInTheNameGroupOrTitleWhateverTheirAccentsAndCase) {
  const std::string kAnne = "\xC9L\xC8VE Anne", kChloe = "LEF\xC8VRE Chlo\xE9", kPaul = "Lefebvre Paul",
                    kPair = "MARTIN Jean et DURAND L\xE9" "a", kNoel = "GAR\xC7ON No\xEBl", kDupont = "Dupont";
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"eleve", {kAnne}},
      {"\xC9L\xC8VE", {kAnne}},  // typed with its accents
      {"\xE9l\xE8ve", {kAnne}},
      {"Lefevre", {kChloe}},
      {"lefe", {kChloe, kPaul}},
      {"chloe", {kChloe}},
      {"6a", {kChloe, kPaul}},  // the group, either case
      {"present", {kChloe}},    // the title
      {"oeuvres", {kPair}},
      {"\x9C" "uvres", {kPair}},  // œuvres
      {"durand lea", {kPair}},    // the second pupil of a two-pupil run
      {"lea durand", {kPair}},    // words in any order
      {"garcon noel", {kNoel}},
      {"capitales", {kAnne, kDupont}},
      {"capitales dupont", {kDupont}},  // every word must be found
      {"  dupont  ", {kDupont}},
      {"anne5b", {}},                   // no word straddles two cells
      {"fini", {}},                     // "Etat" is not searched
      {"2025", {}},                     // nor the date
      {"zz", {}},
      {"   ", {kAnne, kChloe, kPaul, kPair, kNoel, kDupont}},  // spaces alone filter nothing
  };
  for (const auto& [typed, shown] : cases) {
    // Each case starts from a fresh list, so no filter builds on the one before.
    ResultList list = ListOfPupils(kFilteredPupils);
    list.SetFilter(TextFilter(typed));
    EXPECT_EQ(ShownNames(list), shown) << "\"" << typed << "\"";
    // The total counts the hidden rows too, so it stays at 6 even when nothing is shown.
    EXPECT_EQ(list.TotalRowCount(), 6);
    // The list counts as filtered as soon as something other than a space is typed, whatever the
    // number of rows found.
    EXPECT_EQ(list.Filtered(), typed.find_first_not_of(' ') != std::string::npos) << typed;
  }
}

TEST(ResultListFilter, DatesKeepTheDaysFromTheFirstToTheLastIncluded) {
  const std::vector<PupilRow> pupils = {
      {"A", "", "", "13/03/2025 23:59:59"}, {"B", "", "", "14/03/2025"},  // midnight: no time written
      {"C", "", "", "14/03/2025 23:59:59"}, {"D", "", "", "15/03/2025 00:00:00"},
      {"E", "", "", "16/03/2025 08:00:00"}, {"F", "", "", "pas une date"},
      {"G", "", "", "31/12/1899 12:00:00"},  // before 1970
  };
  // Days are plain numbers here, so the following dates are reached by adding 1 and 2.
  const int64_t d13 = FilterDay(2025, 3, 13), d14 = d13 + 1, d15 = d13 + 2;
  struct Case {
    std::optional<int64_t> From, To;
    std::vector<std::string> Shown;
  };
  // The last day is included up to its final second, so a filter ending on the 14th keeps C and
  // drops D, one second later. F has no readable date: it is shown without bounds and disappears
  // as soon as one is set.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {"A", "B", "C", "D", "E", "F", "G"}},
      {d14, std::nullopt, {"B", "C", "D", "E"}},
      {std::nullopt, d14, {"A", "B", "C", "G"}},
      {d14, d14, {"B", "C"}},
      {d14, d15, {"B", "C", "D"}},
      {d15, d13, {}},  // the days the wrong way round: nothing
      {std::nullopt, d13, {"A", "G"}},
      {FilterDay(1899, 12, 31), FilterDay(1899, 12, 31), {"G"}},
  };
  for (const Case& c : cases) {
    ResultList list = ListOfPupils(pupils);
    list.SetFilter({.FromDay = c.From, .ToDay = c.To});
    EXPECT_EQ(ShownNames(list), c.Shown) << c.From.value_or(-1) << " " << c.To.value_or(-1);
  }
  const ResultList all = ListOfPupils(pupils);
  // The span runs from the earliest to the latest readable day and passes over F.
  EXPECT_EQ(all.DaySpan(), std::make_pair(FilterDay(1899, 12, 31), FilterDay(2025, 3, 16)));
}

TEST(ResultListFilter, TextAndDatesTogetherAndClearedBringEveryRowBackSorted) {
  ResultList list = ListOfPupils({{"MARTIN Zo\xE9", "6A", "Calcul", "10/03/2025 09:00:00"},
                                  {"BERNARD Luc", "6A", "Calcul", "12/03/2025 09:00:00"},
                                  {"MARTIN Zo\xE9", "6A", "Calcul", "12/03/2025 09:00:00"},
                                  {"ARNAUD Eva", "5B", "Calcul", "11/03/2025 09:00:00"},
                                  {"MARTIN Zo\xE9", "6A", "Capitales", "14/03/2025 09:00:00"}});
  // The words and the dates must all hold: records 1 and 5 have the right name but fall on the
  // 10th and the 14th, outside the 11th to the 13th.
  list.SetFilter({.Text = "martin zoe", .FromDay = FilterDay(2025, 3, 11), .ToDay = FilterDay(2025, 3, 13)});
  EXPECT_EQ(list.RecordOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5}));  // every row, hidden ones too
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.RowToRecord(1), 3);

  // A sort while filtered sorts every row; the filter keeps showing its own.
  list.SetFilter(TextFilter("6a"));
  ASSERT_TRUE(list.Sort(4));  // "Nom"
  EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"BERNARD Luc", "MARTIN Zo\xE9", "MARTIN Zo\xE9", "MARTIN Zo\xE9"}));
  const uint64_t before = list.Revision();
  list.SetFilter({});
  EXPECT_NE(list.Revision(), before);  // the grid must read the rows again
  EXPECT_FALSE(list.Filtered());
  // ARNAUD was hidden during the sort and still moved to the front, and the three equal names kept
  // their order 1, 3, 5.
  EXPECT_EQ(list.RecordOrder(), (std::vector<int32_t>{4, 2, 1, 3, 5}));
  EXPECT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.RowToRecord(1), 4);  // ARNAUD, hidden while sorted, in its place
  const uint64_t same = list.Revision();
  // Spaces alone amount to no filter, which is already the state of the list, so the revision must
  // not move.
  list.SetFilter(TextFilter("  "));
  EXPECT_EQ(list.Revision(), same);  // nothing to show differently
}

TEST(ResultListFilter, DeletionsTakeShownRowsOnlyAndTheUndoRestoresThem) {
  const std::vector<PupilRow> pupils = {{"A", "6A", "T"}, {"B", "5B", "T"}, {"C", "6A", "T"},
                                        {"D", "5B", "T"}, {"E", "6A", "T"}, {"F", "6A", "T"}};
  ResultList list = ListOfPupils(pupils);
  list.SetFilter(TextFilter("6a"));
  ASSERT_EQ(ShownNames(list), (std::vector<std::string>{"A", "C", "E", "F"}));
  // The bounds are numbers of shown rows. Rows 2 and 3 are C and E, although D lies between them
  // in the full list.
  list.DeleteRows(2, 3);  // C and E, not D hidden between them
  EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"A", "F"}));
  EXPECT_EQ(list.RecordOrder(), (std::vector<int32_t>{1, 2, 4, 6}));
  EXPECT_EQ(list.RowOfRecord(6), 2);
  EXPECT_EQ(list.RowOfRecord(2), std::nullopt);  // hidden
  EXPECT_EQ(list.RowOfRecord(3), std::nullopt);  // deleted
  std::vector<std::string> deleted;
  // The deleted rows are read before the undo puts them back in the list.
  for (const ListRow* r : list.DeletedRows()) deleted.push_back(r->Cells[4]);
  EXPECT_EQ(deleted, (std::vector<std::string>{"C", "E"}));
  list.Undo();
  EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"A", "C", "E", "F"}));
  EXPECT_EQ(list.RecordOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  // By criterion: every shown row of that group goes, the hidden ones stay.
  ResultList criterion = ListOfPupils({{"A", "6A", "Calcul"}, {"B", "6A", "Capitales"}, {"C", "6A", "Calcul"},
                                       {"D", "5B", "Calcul"}});
  criterion.SetFilter(TextFilter("calcul"));
  criterion.DeleteMatching(3, "6A");
  EXPECT_EQ(ShownNames(criterion), (std::vector<std::string>{"D"}));
  EXPECT_EQ(criterion.RecordOrder(), (std::vector<int32_t>{2, 4}));  // B, hidden, stays

  // One by one: the rows asked about are numbered as shown.
  ResultList asked_list = ListOfPupils({{"A", "6A", "Calcul"}, {"B", "6A", "Capitales"}, {"C", "6A", "Calcul"},
                                        {"D", "6A", "Calcul"}});
  asked_list.SetFilter(TextFilter("calcul"));
  std::vector<std::pair<int, std::string>> asked;
  // The callback reads the list in the middle of the deletion, so every row already accepted must
  // be gone by then. A goes and C becomes row 1; C is kept, so D is asked about as row 2.
  asked_list.DeleteMatching(3, "6A", [&](int row) {
    asked.emplace_back(row, asked_list.Cell(row, 4));
    return asked.size() != 2;  // keeps the second one asked about
  });
  EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{1, "A"}, {1, "C"}, {2, "D"}}));
  EXPECT_EQ(asked_list.RecordOrder(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(ShownNames(asked_list), (std::vector<std::string>{"C"}));
}

TEST(ResultListFilter, ASaveKeepsTheFilterOnTheSameRows) {
  ResultList list = ListOfPupils({{"A", "6A", "T"}, {"B", "5B", "T"}, {"C", "6A", "T"}, {"D", "5B", "T"}});
  list.SetFilter(TextFilter("5b"));
  list.DeleteRows(1, 1);  // B
  list.MarkSaved();       // the rows are renumbered as the file now holds them
  // The save renumbers A, C and D as 1, 2 and 3. The filter must stay attached to the row itself:
  // if it held on to the old number 4, D would vanish from view.
  EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"D"}));
  EXPECT_EQ(list.RowToRecord(1), 3);
  list.SetFilter({});
  EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"A", "C", "D"}));
}

}  // namespace
