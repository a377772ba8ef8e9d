/*
 * Checks how a stored run is turned into a mark out of twenty, a percentage and a short status
 * text. Build writes a list of entries into a ResultRecord, and GradeRecord scans that record up
 * to an end marker or a limit and divides by a question count passed separately. The last test
 * feeds random bytes instead, to show that a damaged record still yields a mark within range.
 */
#include <gtest/gtest.h>

#include <random>

#include "quizdata/grading.h"

using namespace quizdata;

namespace {

// Entry k in the order given; "L" lists take their codes from the string.
struct Entry {
  uint8_t status;
  uint8_t choices = 0;
  // When this is not empty the entry is a list of statements, and Build ignores the status and
  // choice count.
  std::vector<uint8_t> codes = {};
};

ResultRecord Build(const std::vector<Entry>& entries, bool end_marker = true) {
  ResultRecord r;
  int k = 1;
  for (const Entry& e : entries) {
    if (!e.codes.empty()) {
      // Entries and statements are both numbered from 1, hence the i + 1.
      for (size_t i = 0; i < e.codes.size(); ++i) r.SetStatementCode(k, static_cast<int>(i + 1), e.codes[i]);
    } else {
      r.SetStatus(k, e.status);
      r.SetChoiceCount(k, e.choices);
    }
    ++k;
  }
  // Fills every entry after the last one given, so the scan ends there. Passing false leaves them
  // untouched, for tests that place their own marker or want none.
  if (end_marker)
    for (; k <= kEntryCount; ++k) r.SetStatus(k, status::EndMarker);
  return r;
}

}  // namespace

// A wrong answer lowers the mark but not the percentage. In the first row the mark 7 fits 1 point
// of 3 and the 67 percent fits 2 of 3. Neither goes below zero, and only the mark is capped: 3
// points for 2 questions show 20 and 150.
TEST(Grading, MarksAndPercentages) {
  const struct {
    const char* name;
    std::vector<Entry> entries;
    int32_t count;
    const char* mark;
    // The two results round differently: 5 points of 8 make 12.5, shown 13, and 62.5 percent,
    // shown 62.
    int percent;
  } cases[] = {
      {"right, wrong of two, full list", {{1}, {2, 2}, {0, 0, {11, 11, 10}}}, 3, "7", 67},
      {"wrong of three, skip, list with a false tick", {{1}, {3, 3}, {4, 2}, {0, 0, {11, 13, 12}}}, 4, "0", 38},
      {"halves of the mark round up", {{1}, {1}, {1}, {1}, {1}}, 8, "13", 62},
      {"halves of the percentage round to even", {{1}}, 8, "3", 12},
      {"only wrong answers", {{2, 2}, {3, 3}}, 2, "0", 0},
      {"running mark of a ten-question run", {{1}}, 10, "2", 10},
      {"stopped entry adds nothing and the scan goes on", {{98}, {1}}, 2, "10", 50},
      {"more points than questions shows 20", {{1}, {1}, {1}}, 2, "20", 150},
      {"no question counts", {{1}}, 0, "0", 0},
      {"skipped and timed-out lists bring nothing", {{0, 0, {14, 14}}, {0, 0, {15}}, {1}}, 3, "7", 33},
      {"list without a true statement brings nothing", {{0, 0, {10, 12}}, {1}}, 2, "10", 50},
      {"open answers bring nothing", {{6}, {1}}, 1, "20", 100},
      // 3/5 + 7/10 gives 6.4999999999999991 in doubles: the mark still reads 6.5, shown "7".
      {"fractions summed",
       {{0, 0, {11, 11, 11, 13, 13}}, {0, 0, {11, 11, 11, 11, 11, 11, 11, 13, 13, 13}}},
       4, "7", 32},
  };
  for (const auto& c : cases) {
    const GradeResult g = GradeRecord(Build(c.entries), kBrowserEntryLimit, c.count);
    EXPECT_EQ(g.MarkText, c.mark) << c.name;
    EXPECT_EQ(g.Percent, c.percent) << c.name;
  }
}

TEST(Grading, ScanStopsAtTheEndMarkerTheLimitOrEntryHundred) {
  // An end marker first: nothing else is looked at.
  ResultRecord r = Build({{99}, {1}, {1}}, false);
  EXPECT_EQ(GradeRecord(r, kBrowserEntryLimit, 2), (GradeResult{"0", 0}));

  // The player's limit: entries 1 .. limit - 1.
  ResultRecord running = Build({{1}, {1}, {1}});
  // Entry 3 is left out while the count stays 3: 2 / 3 of 20 is 13.3, shown 13. Counting it would
  // give 20.
  EXPECT_EQ(GradeRecord(running, 3, 3).MarkText, "13");

  // A hundred answered questions and no end marker.
  std::vector<Entry> hundred(100, Entry{1});
  EXPECT_EQ(GradeRecord(Build(hundred, false), kBrowserEntryLimit, 100), (GradeResult{"20", 100}));
}

// One bad entry voids the whole result: the two right answers out of 3 would otherwise show 13 and
// 67.
TEST(Grading, MalformedChoiceCountGivesZero) {
  for (uint8_t choices : {uint8_t{0}, uint8_t{1}}) {
    const ResultRecord r = Build({{1}, {1}, {2, choices}});
    EXPECT_EQ(GradeRecord(r, kBrowserEntryLimit, 3), (GradeResult{"0", 0})) << int(choices);
  }
}

TEST(Grading, RunStatusText) {
  EXPECT_STREQ(RunStatusText(Build({{1}, {98}})), "Inac.");
  EXPECT_STREQ(RunStatusText(Build({})), "Fini");
  EXPECT_STREQ(RunStatusText(Build({{1}}, false)), "Fini");
  // The stopped entry lies behind the end marker, so it is not seen.
  EXPECT_STREQ(RunStatusText(Build({{1}, {99}, {98}}, false)), "Fini");
}

TEST(Grading, ArbitraryRecordsGiveAMarkBetweenZeroAndTwenty) {
  // A fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 rng(17);
  for (int i = 0; i < 500; ++i) {
    ResultRecord r;
    for (auto& byte : r.bytes()) byte = static_cast<uint8_t>(rng());
    // The first count comes from the random bytes themselves, so it may be zero, negative or huge.
    for (int32_t count : {r.QuestionCount(), 1, 3}) {
      const GradeResult g = GradeRecord(r, kBrowserEntryLimit, count);
      // stoi throws when the text does not begin with a number, which fails the test as well.
      const int mark = std::stoi(g.MarkText);
      EXPECT_GE(mark, 0);
      EXPECT_LE(mark, 20);
    }
  }
}
