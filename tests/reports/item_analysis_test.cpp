// Item analysis: the item score, the per-question and test statistics on a
// matrix worked out by hand, and the cases where a value has no meaning.
#include "reports/item_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <random>
#include <vector>

#include "support/records.h"

using namespace reports;
using quizdata::ResultRecord;
namespace st = quizdata::status;

namespace {

// One entry as the player writes it: a status with its choice count, or the
// statement codes of a list.
struct E {
  std::vector<uint8_t> codes;  // {status, choice count} or statement codes
};
E Choice(uint8_t status, uint8_t offered = 3) { return {{status, offered}}; }
E List(std::initializer_list<uint8_t> codes) { return {codes}; }
E Open() { return {{st::OpenAnswer}}; }

ResultRecord Entries(const std::vector<E>& entries, bool then_end = true) {
  ResultRecord r;
  r.SetQuestionnairePath("/classe/q.txt");
  int k = 1;
  for (const E& e : entries) {
    if (e.codes.size() == 2 && e.codes[0] < 10) {
      r.SetStatus(k, e.codes[0]);
      r.SetChoiceCount(k, e.codes[1]);
    } else {
      for (size_t i = 0; i < e.codes.size(); ++i) r.SetStatementCode(k, static_cast<int>(i + 1), e.codes[i]);
    }
    ++k;
  }
  if (then_end)
    for (; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, st::EndMarker);
  return r;
}

TEST(ItemScore, EachKindAndStatus) {
  struct Case {
    E entry;
    std::optional<double> score;
  };
  const Case cases[] = {
      {Choice(1, 2), 1.0},                       // right
      {Choice(2, 2), 0.0},                       // wrong
      {Choice(3, 3), 0.0},                       // wrong
      {Choice(4, 2), 0.0},                       // skipped
      {Choice(5, 3), 0.0},                       // timed out
      {Open(), std::nullopt},                    // open questions are no items
      {Choice(0, 0), std::nullopt},              // nothing recorded (the other student's)
      {List({11, 11, 10}), 1.0},                 // every true statement ticked
      {List({11, 13, 12}), 0.5},                 // the false tick costs the mark, not this share
      {List({13, 13, 10, 10}), 0.0},
      {List({11, 13, 13, 10}), 1.0 / 3},
      {List({14, 14, 14}), 0.0},                 // list skipped
      {List({15, 15}), 0.0},                     // list timed out
      {List({10, 12}), 0.0},                     // no true statement: the mark rule credits nothing
  };
  for (const Case& c : cases) {
    const ResultRecord r = Entries({c.entry});
    const std::optional<double> got = ItemScore(r, 1);
    ASSERT_EQ(got.has_value(), c.score.has_value()) << int(c.entry.codes[0]);
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.score) << int(c.entry.codes[0]);
    }
  }
}

TEST(ItemScore, NothingAtOrAfterTheRecordsEnd) {
  ResultRecord r = Entries({Choice(1), Choice(1), Choice(1)}, false);
  r.SetStatus(2, st::StoppedHere);
  r.SetStatus(4, st::EndMarker);
  EXPECT_EQ(ItemScore(r, 1), 1.0);
  EXPECT_EQ(ItemScore(r, 2), std::nullopt);  // the 98 itself
  EXPECT_EQ(ItemScore(r, 3), std::nullopt);  // after it, though answered
  EXPECT_EQ(ItemScore(r, 0), std::nullopt);
  EXPECT_EQ(ItemScore(r, 101), std::nullopt);
}

// Six records, four questions: Q1 two answers, Q2 three, Q3 a list of
// statements V V F, Q4 three answers. Item scores and totals:
//
//        Q1  Q2  Q3  Q4  total  rest of test for Q1..Q4
//   R1    1   1   1   1   4      3    3    3    3
//   R2    1   1   1   0   3      2    2    2    3
//   R3    1   0   1   1   3      2    3    2    2
//   R4    0   1   0   0   1      1    0    1    1
//   R5    0   0  .5   0   0.5    0.5  0.5  0    0.5
//   R6    1   0   0   0   1      0    1    1    1
//
// Totals: mean 12.5 / 6 = 2.0833; sorted 0.5 1 1 3 3 4, median (1 + 3) / 2 = 2;
// deviations 1.9167 .9167 .9167 -1.0833 -1.5833 -1.0833, squares 3.6736
// .8403 .8403 1.1736 2.5069 1.1736 = 10.2083, variance 10.2083 / 5 = 2.0417, sd 1.4289.
//
// Q1: mean 4/6 (facility 66.7); Sxx = 4 - 16/6 = 1.3333, sd sqrt(1.3333/5) = .5164;
//   rest sum 8.5, Syy = 18.25 - 8.5^2/6 = 6.2083; Sxy = 7 - 4 * 8.5 / 6 = 1.3333;
//   r = 1.3333 / sqrt(1.3333 * 6.2083) = .4634 -> 46.3.
//   Sorted pairs (0,0) (0,.5) (1,1) (1,2) (1,2) (1,3): sum 8, max Sxy = 8 - 34/6 = 2.3333;
//   efficiency 1.3333 / 2.3333 = 4/7 -> 57.1.
// Q2: mean .5; Sxx 1.5; rest 3 2 3 0 .5 1 (sum 9.5), Sxy = 5 - 3 * 9.5 / 6 = .25;
//   Syy = 23.25 - 9.5^2/6 = 8.2083; r = .25 / sqrt(1.5 * 8.2083) = .0712 -> 7.1;
//   sorted pairs: 3 zeros with 0 .5 1, 3 ones with 2 3 3: sum 8, max = 8 - 4.75 = 3.25;
//   efficiency .25 / 3.25 = 7.7 -> below 15, flagged.
// Q3: mean 3.5/6 (58.3); Sxx = 3.25 - 3.5^2/6 = 1.2083; rest 3 2 2 1 0 1 (sum 9),
//   Sxy = 7 - 3.5 * 9 / 6 = 1.75; Syy = 19 - 13.5 = 5.5; r = 1.75 / sqrt(1.2083 * 5.5) = .6788;
//   sorted: (0,0) (0,1) (.5,1) (1,2) (1,2) (1,3): sum 7.5, max = 7.5 - 5.25 = 2.25;
//   efficiency 1.75 / 2.25 = 7/9 -> 77.8.
// Q4: mean 2/6 (33.3); Sxx 1.3333; rest 3 3 2 1 .5 1 (sum 10.5), Sxy = 5 - 3.5 = 1.5;
//   Syy = 24.25 - 18.375 = 5.875; r = 1.5 / sqrt(1.3333 * 5.875) = .5359;
//   sorted: four zeros with .5 1 1 2, ones with 3 3: sum 6, max = 6 - 3.5 = 2.5; efficiency 60.
// Alpha: item variances .2667 .3 .2417 .2667 (sum 1.075), total variance 2.0417:
//   4/3 * (1 - 1.075 / 2.0417) = .6313.
// Thirds (2 records each): ranking R1 R2 R3 R4 R6 R5; R2 before R3 and R4
//   before R6 because they come first among equal totals. Top R1 R2, bottom R6 R5.
std::vector<ResultRecord> SixByFour() {
  return {
      Entries({Choice(1, 2), Choice(1), List({11, 11, 10}), Choice(1)}),
      Entries({Choice(1, 2), Choice(1), List({11, 11, 10}), Choice(3)}),
      Entries({Choice(1, 2), Choice(3), List({11, 11, 10}), Choice(1)}),
      Entries({Choice(2, 2), Choice(1), List({13, 13, 10}), Choice(3)}),
      Entries({Choice(2, 2), Choice(2), List({11, 13, 12}), Choice(5)}),
      Entries({Choice(1, 2), Choice(4), List({14, 14, 14}), Choice(2)}),
  };
}

TEST(ItemAnalysis, SixByFourAsWorkedByHand) {
  const ItemAnalysis a = AnalyseItems(SixByFour());
  constexpr double kTol = 1e-9;
  EXPECT_EQ(a.Test.Records, 6);
  EXPECT_EQ(a.Test.Items, 4);
  EXPECT_EQ(a.Test.ThirdSize, 2);
  EXPECT_NEAR(*a.Test.Mean, 12.5 / 6, kTol);
  EXPECT_NEAR(*a.Test.Median, 2.0, kTol);
  EXPECT_NEAR(*a.Test.StdDev, std::sqrt(10.208333333333334 / 5), kTol);
  EXPECT_NEAR(*a.Test.Alpha, 4.0 / 3 * (1 - 1.075 / (10.208333333333334 / 5)), kTol);
  EXPECT_EQ(a.Test.AlphaRecords, 6);

  struct Expected {
    int number;
    ItemKind kind;
    double facility, sd, discrimination, efficiency;
    bool weak;
    std::vector<std::pair<double, double>> lines;  // top, bottom
  };
  const Expected expected[] = {
      {1, ItemKind::Choice, 400.0 / 6, std::sqrt(4.0 / 15), 46.34275570907938, 400.0 / 7, false, {{100, 50}, {0, 50}}},
      {2, ItemKind::Choice, 50, std::sqrt(0.3), 7.124704998790965, 100.0 / 13, true, {{100, 0}, {0, 50}, {0, 0}}},
      {3, ItemKind::List, 350.0 / 6, std::sqrt(1.2083333333333333 / 5), 67.88335930269977, 700.0 / 9, false,
       {{100, 50}, {100, 0}, {0, 50}}},
      {4, ItemKind::Choice, 200.0 / 6, std::sqrt(4.0 / 15), 53.59422007578723, 60, false, {{50, 0}, {0, 50}, {50, 0}}},
  };
  ASSERT_EQ(a.Items.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const ItemStats& got = a.Items[i];
    const Expected& want = expected[i];
    SCOPED_TRACE(want.number);
    EXPECT_EQ(got.Number, want.number);
    EXPECT_EQ(got.Kind, want.kind);
    EXPECT_EQ(got.Records, 6);
    EXPECT_NEAR(got.Facility, want.facility, kTol);
    EXPECT_NEAR(*got.StdDev, want.sd, kTol);
    EXPECT_NEAR(*got.Discrimination, want.discrimination, 1e-9);
    EXPECT_NEAR(*got.Efficiency, want.efficiency, 1e-9);
    EXPECT_EQ(got.Weak(), want.weak);
    ASSERT_EQ(got.Lines.size(), want.lines.size());
    for (size_t j = 0; j < want.lines.size(); ++j) {
      // In the bottom third R6 skipped Q2 and the list Q3 and R5 let Q4 time
      // out: each still counts in the third's denominator, having a score.
      EXPECT_NEAR(*got.Lines[j].Top, want.lines[j].first, kTol) << "line " << j + 1;
      EXPECT_NEAR(*got.Lines[j].Bottom, want.lines[j].second, kTol) << "line " << j + 1;
    }
  }
}

TEST(ItemAnalysis, UndefinedValuesWithOneRecordOrEqualRecords) {
  const ResultRecord one = Entries({Choice(1, 2), Choice(2), Open(), List({11, 13})});
  {
    SCOPED_TRACE("one record");
    const ItemAnalysis a = AnalyseItems(std::vector<ResultRecord>{one});
    EXPECT_EQ(a.Test.Records, 1);
    EXPECT_EQ(a.Test.Items, 3);  // the open question is no item
    EXPECT_DOUBLE_EQ(*a.Test.Mean, 1.5);
    EXPECT_DOUBLE_EQ(*a.Test.Median, 1.5);
    EXPECT_FALSE(a.Test.StdDev);
    EXPECT_FALSE(a.Test.Alpha);
    for (const ItemStats& i : a.Items) {
      EXPECT_FALSE(i.StdDev);
      EXPECT_FALSE(i.Discrimination);
      EXPECT_FALSE(i.Efficiency);
      EXPECT_FALSE(i.Weak());
      // Both thirds are the one record.
      for (const LineShare& l : i.Lines) EXPECT_EQ(l.Top, l.Bottom);
    }
    EXPECT_DOUBLE_EQ(a.Items[0].Facility, 100);
    EXPECT_DOUBLE_EQ(a.Items[2].Facility, 50);
    EXPECT_EQ(a.Items[2].Number, 4);
  }
  {
    SCOPED_TRACE("all records equal");
    const ItemAnalysis a = AnalyseItems(std::vector<ResultRecord>(5, one));
    EXPECT_DOUBLE_EQ(*a.Test.StdDev, 0);
    EXPECT_FALSE(a.Test.Alpha);
    for (const ItemStats& i : a.Items) {
      EXPECT_DOUBLE_EQ(*i.StdDev, 0);
      EXPECT_FALSE(i.Discrimination);
      EXPECT_FALSE(i.Efficiency);
      EXPECT_FALSE(i.Weak());
    }
  }
  {
    SCOPED_TRACE("no record");
    const ItemAnalysis a = AnalyseItems({});
    EXPECT_EQ(a.Test.Records, 0);
    EXPECT_FALSE(a.Test.Mean);
    EXPECT_FALSE(a.Test.Median);
    EXPECT_TRUE(a.Items.empty());
  }
  EXPECT_EQ(AnalysisValue(std::nullopt, 1, ","), "—");
  EXPECT_EQ(AnalysisValue(57.142857, 1, ","), "57,1");
  EXPECT_EQ(AnalysisValue(-1e-13, 1, "."), "0.0");
  EXPECT_EQ(AnalysisValue(-12.34, 2, ","), "-12,34");
}

TEST(ItemAnalysis, ARecordStoppedEarlyLeavesLaterQuestionsOut) {
  std::vector<ResultRecord> recs = SixByFour();
  // A seventh student stopped at Q3: Q1 and Q2 count, Q3 and Q4 do not,
  // though the entries behind the 98 hold answers.
  ResultRecord stopped = Entries({Choice(1, 2), Choice(1), List({11, 11, 10}), Choice(1)}, false);
  stopped.SetStatus(3, st::StoppedHere);
  for (int k = 5; k <= quizdata::kEntryCount; ++k) stopped.SetStatus(k, st::EndMarker);
  recs.push_back(stopped);
  const ItemAnalysis a = AnalyseItems(recs);
  EXPECT_EQ(a.Test.Records, 7);
  ASSERT_EQ(a.Items.size(), 4u);
  EXPECT_EQ(a.Items[0].Records, 7);
  EXPECT_EQ(a.Items[1].Records, 7);
  EXPECT_EQ(a.Items[2].Records, 6);
  EXPECT_EQ(a.Items[3].Records, 6);
  EXPECT_NEAR(a.Items[3].Facility, 200.0 / 6, 1e-9);  // as without the seventh record
  // Its total is 2: it ranks fourth of seven, outside both thirds of 3.
  EXPECT_EQ(a.Test.ThirdSize, 3);
  EXPECT_NEAR(*a.Test.Mean, 14.5 / 7, 1e-9);
  // Alpha is left to the records that have every item.
  EXPECT_EQ(a.Test.AlphaRecords, 6);
  EXPECT_NEAR(*a.Test.Alpha, 4.0 / 3 * (1 - 1.075 / (10.208333333333334 / 5)), 1e-9);
}

TEST(ItemAnalysis, CollectsTheGroupViewsRecordsOfOneQuestionnaire) {
  testsupport::TempDir dir;
  std::vector<ResultRecord> recs = SixByFour();
  ResultRecord other = recs[0];
  other.SetQuestionnairePath("/classe/autre.txt");
  recs.insert(recs.begin() + 2, other);
  testsupport::Write(dir / "r.qcm", recs);
  const std::vector<int32_t> all = {1, 2, 3, 4, 5, 6, 7};
  const ItemAnalysis a = CollectItemAnalysis(dir / "r.qcm", all, "/classe/q.txt", "");
  EXPECT_EQ(a.Test.Records, 6);
  EXPECT_NEAR(*a.Test.Alpha, 4.0 / 3 * (1 - 1.075 / (10.208333333333334 / 5)), 1e-9);
  EXPECT_EQ(CollectItemAnalysis(dir / "r.qcm", all, "/classe/autre.txt", "").Test.Records, 1);
}


// Equal totals made of other fractions (3/10 against 1/10 + 1/5) are equal:
// the record met first ranks higher, whatever the rounding of their sums.
TEST(ItemAnalysis, EqualTotalsRankByFileOrderWhateverTheirFractions) {
  const std::vector<ResultRecord> recs = {
      // Q1: ten true statements, three ticked; Q2: five, none ticked. Total 3/10.
      Entries({List({11, 11, 11, 13, 13, 13, 13, 13, 13, 13}), List({13, 13, 13, 13, 13})}),
      // 1/10 + 1/5: the same total, met second.
      Entries({List({11, 13, 13, 13, 13, 13, 13, 13, 13, 13}), List({11, 13, 13, 13, 13})}),
      Entries({List({13, 13, 13, 13, 13, 13, 13, 13, 13, 13}), List({13, 13, 13, 13, 13})}),
  };
  const ItemAnalysis a = AnalyseItems(recs);
  ASSERT_EQ(a.Test.ThirdSize, 1);
  ASSERT_EQ(a.Items.size(), 2u);
  // The top third is the first record: it ticked Q1's second statement, not Q2's first.
  EXPECT_EQ(a.Items[0].Lines[1].Top, 100.0);
  EXPECT_EQ(a.Items[1].Lines[0].Top, 0.0);
  EXPECT_EQ(a.Items[0].Lines[0].Bottom, 0.0);
  EXPECT_DOUBLE_EQ(*a.Test.Median, 0.3);
}

// A share that is exact in decimals is exact: 7 right of 100 is 7 %, not
// 7.000000000000001 (0.07 x 100), so that it shows as such a share should.
TEST(ItemAnalysis, AnExactShareIsExact) {
  std::vector<ResultRecord> recs;
  for (int i = 0; i < 100; ++i) recs.push_back(Entries({Choice(i < 7 ? 1 : 2, 2), List({11, 13, 13, 13})}));
  const ItemAnalysis a = AnalyseItems(recs);
  ASSERT_EQ(a.Items.size(), 2u);
  EXPECT_EQ(a.Items[0].Facility, 7.0);
  EXPECT_EQ(a.Items[1].Facility, 25.0);
}

// Records of every kind, drawn at random; whole-point totals (choices only)
// tie a lot at the thirds' edges.
ResultRecord RandomGroupRecord(std::mt19937& rng, bool choices_only) {
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<E> entries;
  const int questions = 1 + pick(12);
  for (int q = 0; q < questions; ++q) {
    const int kind = choices_only ? pick(2) : pick(5);
    if (kind == 0) {
      const uint8_t offered = static_cast<uint8_t>(2 + pick(2));
      entries.push_back(Choice(static_cast<uint8_t>(1 + pick(offered)), offered));
    } else if (kind == 1) {
      entries.push_back(Choice(static_cast<uint8_t>(4 + pick(2)), 3));
    } else if (kind == 2) {
      std::vector<uint8_t> codes(static_cast<size_t>(2 + pick(9)));
      for (uint8_t& c : codes) c = static_cast<uint8_t>(10 + pick(4));
      entries.push_back({codes});
    } else if (kind == 3) {
      entries.push_back(List({14, 14, 14}));
    } else {
      entries.push_back(Open());
    }
  }
  ResultRecord r = Entries(entries, false);
  int k = questions + 1;
  if (pick(8) == 0) r.SetStatus(k++, st::StoppedHere);
  for (; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, st::EndMarker);
  return r;
}

// The analysis worked out plainly: every record kept, totals ranked by a
// stable sort, each statistic from its definition in long double.
struct PlainAnalysis {
  std::vector<std::vector<std::optional<double>>> Score;  // [record][question]
  std::vector<double> Total;
  std::vector<size_t> Rank;  // highest first, equal totals in file order
};

PlainAnalysis Plain(const std::vector<ResultRecord>& recs) {
  PlainAnalysis p;
  for (const ResultRecord& r : recs) {
    std::vector<std::optional<double>> row(quizdata::kEntryCount);
    long double total = 0;
    bool any = false;
    for (int q = 1; q <= quizdata::kEntryCount; ++q) {
      row[static_cast<size_t>(q - 1)] = ItemScore(r, q);
      if (row[static_cast<size_t>(q - 1)]) {
        any = true;
        // Whole units of 1/2520: sums of fractions compare exactly.
        total += std::round(*row[static_cast<size_t>(q - 1)] * 2520);
      }
    }
    if (!any) continue;
    p.Score.push_back(row);
    p.Total.push_back(static_cast<double>(total));
  }
  p.Rank.resize(p.Total.size());
  std::iota(p.Rank.begin(), p.Rank.end(), size_t{0});
  std::stable_sort(p.Rank.begin(), p.Rank.end(), [&](size_t a, size_t b) { return p.Total[a] > p.Total[b]; });
  return p;
}

TEST(ItemAnalysis, AsAPlainRankingOfEveryRecordWouldHaveIt) {
  std::mt19937 rng(2024);
  for (const bool choices_only : {false, true}) {
    for (const size_t n : {1u, 2u, 3u, 4u, 5u, 7u, 31u, 500u, 1500u}) {
      SCOPED_TRACE(testing::Message() << n << " records" << (choices_only ? ", choices only" : ""));
      std::vector<ResultRecord> recs;
      for (size_t i = 0; i < n; ++i) recs.push_back(RandomGroupRecord(rng, choices_only));
      const ItemAnalysis a = AnalyseItems(recs);
      const PlainAnalysis p = Plain(recs);
      const size_t m = p.Total.size();
      ASSERT_EQ(a.Test.Records, static_cast<int32_t>(m));
      if (m == 0) continue;
      const size_t third = (m + 2) / 3;
      std::vector<bool> top(m), bottom(m);
      for (size_t i = 0; i < third; ++i) {
        top[p.Rank[i]] = true;
        bottom[p.Rank[m - 1 - i]] = true;
      }
      std::vector<double> sorted = p.Total;
      std::sort(sorted.begin(), sorted.end());
      const double median = (sorted[(m - 1) / 2] + sorted[m / 2]) / 2 / 2520;
      EXPECT_NEAR(*a.Test.Median, median, 1e-12);
      for (const ItemStats& item : a.Items) {
        SCOPED_TRACE(item.Number);
        const size_t q = static_cast<size_t>(item.Number - 1);
        std::vector<long double> x, y;
        int32_t top_n = 0, bottom_n = 0;
        std::vector<int32_t> top_chose(item.Lines.size()), bottom_chose(item.Lines.size());
        for (size_t r = 0; r < m; ++r) {
          if (!p.Score[r][q]) continue;
          x.push_back(*p.Score[r][q]);
          y.push_back(p.Total[r] / 2520 - *p.Score[r][q]);
          top_n += top[r];
          bottom_n += bottom[r];
        }
        ASSERT_EQ(item.Records, static_cast<int32_t>(x.size()));
        const long double mx = std::accumulate(x.begin(), x.end(), 0.0L) / x.size();
        const long double my = std::accumulate(y.begin(), y.end(), 0.0L) / y.size();
        long double sxx = 0, syy = 0, sxy = 0;
        for (size_t i = 0; i < x.size(); ++i) {
          sxx += (x[i] - mx) * (x[i] - mx);
          syy += (y[i] - my) * (y[i] - my);
          sxy += (x[i] - mx) * (y[i] - my);
        }
        EXPECT_NEAR(item.Facility, static_cast<double>(mx * 100), 1e-9);
        if (sxx > 1e-12 && syy > 1e-12) {
          ASSERT_TRUE(item.Discrimination);
          EXPECT_NEAR(*item.Discrimination, static_cast<double>(sxy / std::sqrt(sxx * syy) * 100), 1e-7);
        }
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        long double most = 0;
        for (size_t i = 0; i < x.size(); ++i) most += (x[i] - mx) * (y[i] - my);
        if (most > 1e-9) {
          ASSERT_TRUE(item.Efficiency);
          EXPECT_NEAR(*item.Efficiency, static_cast<double>(sxy / most * 100), 1e-7);
        }
        // Who chose each line in each third, from the records themselves.
        size_t rec_index = 0;
        for (const ResultRecord& r : recs) {
          bool any = false;
          for (int k = 1; k <= quizdata::kEntryCount && !any; ++k) any = ItemScore(r, k).has_value();
          if (!any) continue;
          const size_t at = rec_index++;
          if (!p.Score[at][q]) continue;
          const quizdata::EntryView e = r.View(item.Number);
          for (size_t j = 0; j < item.Lines.size(); ++j) {
            const bool chose = e.Status() >= 10
                                   ? e.Code(static_cast<int>(j)) == st::TrueTicked ||
                                         e.Code(static_cast<int>(j)) == st::FalseTicked
                                   : e.Status() <= st::WrongChoice3 && e.Status() == j + 1;
            top_chose[j] += top[at] && chose;
            bottom_chose[j] += bottom[at] && chose;
          }
        }
        for (size_t j = 0; j < item.Lines.size(); ++j) {
          SCOPED_TRACE(j + 1);
          if (top_n) EXPECT_EQ(*item.Lines[j].Top, 100.0 * top_chose[j] / top_n);
          else EXPECT_FALSE(item.Lines[j].Top);
          if (bottom_n) EXPECT_EQ(*item.Lines[j].Bottom, 100.0 * bottom_chose[j] / bottom_n);
          else EXPECT_FALSE(item.Lines[j].Bottom);
        }
      }
    }
  }
}

}  // namespace
