// Statistics of several records: counts, names, the typed-answer tally,
// the ten most frequent answers, the header and the group view's rows.
#include <gtest/gtest.h>

#include <numeric>

#include "quizdata/grading.h"
#include "reports/group_stats.h"
#include "support/records.h"

using namespace testsupport;
namespace st = quizdata::status;
using reports::GroupStats;
using reports::TopAnswer;

namespace {

// Stored answers are Windows-1252, so the placeholder is compared as bytes, with é as E9. Once
// converted for a view, the same text is UTF-8.
const std::string kBlankBytes = "*** aucune r\xE9ponse ***";

// Record positions count from 1 in the result file, so iota starts at 1: Positions(3) is 1, 2, 3.
std::vector<int32_t> Positions(int n) {
  std::vector<int32_t> p(static_cast<size_t>(n));
  std::iota(p.begin(), p.end(), 1);
  return p;
}

// Tallies the answers in the order given, which matters because ties are settled by who came
// first.
std::vector<TopAnswer> TopOf(const std::vector<std::string>& answers) {
  reports::QuestionStats q;
  for (const std::string& a : answers) q.Tally(a);
  return reports::TopAnswers(q);
}

TEST(TypedAnswerTally, IdenticalTextTogetherBlanksTogether) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::vector<TopAnswer> top;
  };
  // The comparison is exact to case and trailing spaces; only empty or all-blank answers are
  // merged. In the third case "", three spaces and a tab make 3 under the placeholder and so pass
  // A's 2. The result stops at ten, but the choice is made after counting: an eleventh answer
  // given twice takes the first place and pushes "10" out.
  const Case cases[] = {
      {"case matters", {"Paris", "paris", "Paris"}, {{2, "Paris"}, {1, "paris"}}},
      {"a trailing space matters", {"Paris ", "Paris"}, {{1, "Paris "}, {1, "Paris"}}},
      {"blanks together, in order of the first", {"A", "", "   ", "\t", "A", "B"},
       {{3, kBlankBytes}, {2, "A"}, {1, "B"}}},
      {"the blank text typed is a blank", {"", kBlankBytes}, {{2, kBlankBytes}}},
      {"equal counts keep the first tallied first", {"c", "b", "a", "b", "a"}, {{2, "b"}, {2, "a"}, {1, "c"}}},
      {"eleven answers once: the first ten", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
       {{1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}, {1, "5"}, {1, "6"}, {1, "7"}, {1, "8"}, {1, "9"}, {1, "10"}}},
      {"a late frequent answer still enters", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "11"},
       {{2, "11"}, {1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}, {1, "5"}, {1, "6"}, {1, "7"}, {1, "8"}, {1, "9"}}},
      {"nothing typed", {}, {}},
  };
  for (const Case& c : cases) {
    const auto top = TopOf(c.answers);
    ASSERT_EQ(top.size(), c.top.size()) << c.what;
    for (size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i].Count, c.top[i].Count) << c.what << " " << i;
      EXPECT_EQ(top[i].Text, c.top[i].Text) << c.what << " " << i;
    }
  }
}

TEST(TypedAnswerTally, EveryDistinctAnswerHasItsOwnEntryPastAHundred) {
  reports::QuestionStats q;
  for (int i = 0; i < 150; ++i) q.Tally("r" + std::to_string(i));
  // r140 was tallied once in the loop above, so these twelve bring it to 13. It first appears well
  // after the tenth entry, which shows that the top ten are picked from all the entries.
  for (int i = 0; i < 12; ++i) q.Tally("r140");  // late and frequent
  q.Tally("r120");
  ASSERT_EQ(q.Entries.size(), 150u);
  // Entries keep the order in which answers first came, so index i holds "r" followed by i. A
  // repeated answer raises its entry's count without moving it.
  EXPECT_EQ(q.Entries[99].Count, 1);
  EXPECT_EQ(*q.Entries[99].Typed, "r99");
  EXPECT_EQ(q.Entries[140].Count, 13);
  EXPECT_EQ(*q.Entries[149].Typed, "r149");
  const auto top = reports::TopAnswers(q);
  ASSERT_EQ(top.size(), 10u);
  // Ordered by count: 13, then 2 for r120. The other eight places go to answers given once,
  // starting with r0, the first tallied.
  EXPECT_EQ(top[0], (TopAnswer{13, "r140"}));
  EXPECT_EQ(top[1], (TopAnswer{2, "r120"}));
  EXPECT_EQ(top[2], (TopAnswer{1, "r0"}));
  EXPECT_TRUE(q.Open());
}

struct Group : ::testing::Test {
  // Must stay above file, whose initializer uses it: members are initialized in the order of their
  // declaration.
  TempDir dir;
  std::string file = (dir / "r.qcm").string();
};

TEST_F(Group, CountsNamesReachedQuestionsAndAverages) {
  // Question 1: a choice; 2: a statement list; 3: typed.
  Write(file, {
                  Answered("ANNE", "q.txt", {{st::RightChoice}, {st::TrueTicked, {st::FalseTicked, 10}}, {6, {}, "Lyon"}}),
                  Answered("BOB ", "q.txt", {{st::WrongChoice2}, {st::TrueUnticked, {st::FalseTicked, 11}}, {6, {}, ""}}),
                  Answered("CLO", "autre.txt", {{st::WrongChoice2}, {11}, {6, {}, "Lyon"}}),
                  Answered("DAN", "q.txt", {{st::RightChoice}, {st::StoppedHere}}),
                  Answered("EVE", "q.txt", {{st::WrongChoice3}, {st::ListSkipped}, {6, {}, "Lyon"}}),
              });
  // The last two texts are the questionnaire's path and a replacement path. A record counts when
  // it names either one, so with an empty replacement CLO's "autre.txt" is left out.
  const GroupStats s = reports::CollectGroupStats(file, Positions(5), "q.txt", "");
  EXPECT_EQ(s.Records, 4);  // CLO answered another questionnaire; DAN, stopped, counts
  EXPECT_EQ(s.Questions[0].Counts(), (std::vector<int32_t>{2, 1, 1}));
  // Entry 0 is the right answer, given by ANNE and DAN. Entries 1 and 2 are the wrong choices 2
  // and 3, from BOB and EVE, which gives the counts 2, 1, 1.
  EXPECT_EQ(s.NamesOf(s.Questions[0].Entries[0]), (std::vector<std::string>{"ANNE", "DAN"}));
  EXPECT_EQ(s.NamesOf(s.Questions[0].Entries[1]), (std::vector<std::string>{"BOB "}));  // spaces as stored
  // For a statement list each entry counts the students who ticked that statement, whether rightly
  // or not. ANNE ticked 1 and 2, BOB ticked 2 and 3, and 10 is not a tick, so the counts are 1, 2,
  // 1. EVE skipped the list and DAN stopped there, so neither adds a tick.
  EXPECT_EQ(s.Questions[1].Counts(), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(s.NamesOf(s.Questions[1].Entries[1]), (std::vector<std::string>{"ANNE", "BOB "}));
  EXPECT_FALSE(s.Questions[1].Open());
  EXPECT_TRUE(s.Questions[2].Open());
  // Lyon comes from ANNE and EVE, since CLO's is not counted, and the blank is BOB's. DAN never
  // got to this question and must not appear as a second blank.
  EXPECT_EQ(reports::TopAnswers(s.Questions[2]), (std::vector<TopAnswer>{{2, "Lyon"}, {1, kBlankBytes}}));
  EXPECT_TRUE(s.Questions[1].Reached);   // DAN stopped at 2, the others went on
  EXPECT_TRUE(s.Questions[2].Reached);
  EXPECT_FALSE(s.Questions[3].Reached);  // everyone's end marker
  // Grading each record again.
  int64_t percents = 0;
  double marks = 0;
  // The same answers as in the file but without CLO, so the sums can be checked against grading
  // each counted record by itself.
  const std::vector<quizdata::ResultRecord> counted = {
      Answered("ANNE", "q.txt", {{st::RightChoice}, {st::TrueTicked, {st::FalseTicked, 10}}, {6, {}, "Lyon"}}),
      Answered("BOB ", "q.txt", {{st::WrongChoice2}, {st::TrueUnticked, {st::FalseTicked, 11}}, {6, {}, ""}}),
      Answered("DAN", "q.txt", {{st::RightChoice}, {st::StoppedHere}}),
      Answered("EVE", "q.txt", {{st::WrongChoice3}, {st::ListSkipped}, {6, {}, "Lyon"}})};
  for (const auto& r : counted) {
    const auto g = quizdata::GradeRecord(r, quizdata::kBrowserEntryLimit, r.QuestionCount());
    percents += g.Percent;
    // The mark is added up from its displayed text, so the average agrees with the marks that a
    // reader sees in the list, rounding included.
    marks += std::stod(g.MarkText);
  }
  EXPECT_EQ(s.PercentSum, percents);
  EXPECT_DOUBLE_EQ(s.MarkSum, marks);

  // The same without names: counts only.
  const GroupStats bare = reports::CollectGroupStats(file, Positions(5), "q.txt", "", false);
  // Leaving the names out must not change a count. NamesOf then gives an empty list, though the
  // entry has students.
  EXPECT_EQ(bare.Questions[0].Counts(), s.Questions[0].Counts());
  EXPECT_TRUE(bare.NamesOf(bare.Questions[0].Entries[0]).empty());

  // The replacement path gathers records too; an empty one gathers none of
  // the records that name no questionnaire.
  EXPECT_EQ(reports::CollectGroupStats(file, Positions(5), "q.txt", "autre.txt").Records, 5);
  // The record's questionnaire name and the replacement are both empty here. A plain comparison
  // would match them and count 1; the result must be 0.
  Write(file, {Answered("X", "", {{1}})});
  EXPECT_EQ(reports::CollectGroupStats(file, Positions(1), "q.txt", "").Records, 0);
}

// Marks at a glance: each record under its mark as shown, the median of those
// marks (odd and even counts), a mark beyond 20 under 20.
TEST(MarkDistribution, EachRecordUnderItsMarkAndTheMedian) {
  // With seven marks the median is the fourth, 12. With six it is the mean of the third and
  // fourth, (5 + 12) / 2 = 8.5. Without marks it has no value, so an empty group can't be taken
  // for one with a median of 0.
  const struct {
    std::vector<int> rights;  // of 20 questions: the mark
    std::vector<std::pair<int, int>> counts;  // mark, records
    std::optional<double> median;
  } cases[] = {
      {{0, 5, 5, 12, 20, 20, 20}, {{0, 1}, {5, 2}, {12, 1}, {20, 3}}, 12},
      {{0, 5, 5, 12, 20, 20}, {{0, 1}, {5, 2}, {12, 1}, {20, 2}}, 8.5},
      {{7}, {{7, 1}}, 7},
      {{}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    GroupStats stats;
    for (const int right : c.rights) {
      testsupport::Rec r;
      r.Right = right;
      r.Count = 20;
      // Twenty questions make each right answer worth one point, so the number of right answers is
      // the mark, and its index in the table of 21 counts for marks 0 to 20.
      stats.Add(testsupport::Make(r));
    }
    std::array<int32_t, 21> expected{};
    for (const auto& [mark, n] : c.counts) expected[static_cast<size_t>(mark)] = n;
    EXPECT_EQ(stats.MarkCounts, expected);
    EXPECT_EQ(reports::MedianMark(stats), c.median);
  }
  // A questionnaire counted wrong gives more than 20: its record stays in sight, under 20.
  GroupStats beyond;
  // Four right out of two questions. Index 20 is the last one in MarkCounts, so a larger mark used
  // as it is would write past the array.
  testsupport::Rec r;
  r.Right = 4;
  r.Count = 2;
  beyond.Add(testsupport::Make(r));
  EXPECT_EQ(beyond.MarkCounts[20], 1);
}

TEST_F(Group, ThreeHundredRecordsAreCountedInFull) {
  std::vector<quizdata::ResultRecord> records;
  // Three hundred is more than one byte can count, so a narrow counter or a fixed table of 256
  // names would show up here.
  for (int i = 0; i < 300; ++i) records.push_back(Answered("E" + std::to_string(i), "q.txt", {{st::RightChoice}}));
  Write(file, records);
  const GroupStats s = reports::CollectGroupStats(file, Positions(300), "q.txt", "");
  EXPECT_EQ(s.Records, 300);
  EXPECT_EQ(s.Questions[0].Counts(), (std::vector<int32_t>{300}));
  EXPECT_EQ(s.NamesOf(s.Questions[0].Entries[0]).size(), 300u);
  // Names stay in file order, so the last student is at index 299.
  EXPECT_EQ(s.NamesOf(s.Questions[0].Entries[0])[299], "E299");
  EXPECT_EQ(reports::GroupHeader(s, ",")[0].Value, "300");

  const reports::QuestionList list = reports::ParseQuestionList("1. Q\nBon\nMauvais\nfin");
  const reports::QuestionView v = reports::GroupQuestion(list, s, records.back(), 0);
  // The group's scale is one more than the number of records: 300 gives 301, and the three records
  // of a later test give 4. A bar that everybody is in therefore stops short of the edge.
  EXPECT_EQ(v.Graph.ScaleMax, 301);
  EXPECT_EQ(v.Rows[0].Count, "300");
  EXPECT_EQ(v.Graph.Rows[0].Count, 300);
}

TEST(GroupHeader, AveragesWithTheCallersSeparator) {
  struct Case {
    int32_t records;
    double marks;
    int64_t percents;
    const char* separator;
    std::string mark, percent;
  };
  // Marks and percentages round their halves differently. 49 / 4 = 12.25 goes up to 12,3, while
  // 250 / 4 = 62.5 goes to the even 62 and 254 / 4 = 63.5 to the even 64. The last case has no
  // records and must give zeros without dividing by zero.
  const Case cases[] = {
      {4, 49, 250, ",", "12,3 /20", "62 %"},   // 12.25 -> 12,3; 62.5 -> 62, halves to even
      {4, 51, 254, ".", "12.8 /20", "64 %"},   // 12.75; 63.5 -> 64
      {3, 40, 200, ",", "13,3 /20", "67 %"},
      {1, 20, 100, ",", "20,0 /20", "100 %"},
      {0, 0, 0, ",", "0,0 /20", "0 %"},
  };
  for (const Case& c : cases) {
    // The sums are set by hand, so the header's rounding is tested without files or grading.
    GroupStats s;
    s.Records = c.records;
    s.MarkSum = c.marks;
    s.PercentSum = c.percents;
    const auto rows = reports::GroupHeader(s, c.separator);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Label, "QUESTIONNAIRE  ");
    EXPECT_EQ(rows[0].Value, std::to_string(c.records));
    EXPECT_EQ(rows[1].Label, "MOYENNE");
    EXPECT_EQ(rows[1].Value, c.mark);
    EXPECT_EQ(rows[2].Label, "MOYENNE");
    EXPECT_EQ(rows[2].Value, c.percent);
  }
}

TEST_F(Group, QuestionRowsColoursAndTheOpenBranch) {
  const reports::QuestionList list = reports::ParseQuestionList(
      "1. Choix\nBon\nMauvais\nAutre\n2. Liste\nV- a\nsans tiret\nF- c\nautre\n3. Ville ?\n\nfin");
  Write(file, {
                  Answered("A", "q", {{st::RightChoice}, {st::TrueTicked, {st::FalseTicked, 10, 10}}, {6, {}, "Lyon"}}),
                  Answered("B", "q", {{st::WrongChoice3}, {st::TrueTicked, {10, st::FalseTicked, 10}}, {6, {}, "Nice"}}),
                  Answered("C", "q", {{st::RightChoice}, {10, {10, 10, 10}}, {6, {}, "Nice"}}),
              });
  const GroupStats s = reports::CollectGroupStats(file, Positions(3), "q", "");
  const auto current = Answered("C", "q", {{st::RightChoice}, {10, {10, 10, 10}}, {6, {}, "Nice"}});

  const reports::QuestionView choice = reports::GroupQuestion(list, s, current, 0);
  EXPECT_FALSE(choice.ShowMarks);
  EXPECT_TRUE(choice.ShowCounts);
  EXPECT_EQ(choice.Reason, "");
  ASSERT_EQ(choice.Rows.size(), 3u);
  EXPECT_EQ(choice.Rows[0].Count, "2");
  // An answer that nobody chose still has its row, with a 0, so the rows stay in line with the
  // questionnaire's.
  EXPECT_EQ(choice.Rows[1].Count, "0");
  EXPECT_EQ(choice.Rows[2].Count, "1");
  EXPECT_EQ(choice.Rows[2].Text, "Autre");
  // Each name is followed by a semicolon, the last one too, in the order of the records.
  EXPECT_EQ(choice.Graph.Rows[0].Names, "A;C;");
  EXPECT_EQ(choice.Graph.Rows[0].Colour, reports::kGreen);
  EXPECT_EQ(choice.Graph.Rows[1].Colour, reports::kRed);
  EXPECT_EQ(choice.Graph.Rows[2].Colour, reports::kRed);
  EXPECT_EQ(choice.Graph.ScaleMax, 4);

  const reports::QuestionView statements = reports::GroupQuestion(list, s, current, 1);
  ASSERT_EQ(statements.Graph.Rows.size(), 4u);
  // "V-" green, "F-" red, others: green in row 0, red elsewhere.
  EXPECT_EQ(statements.Graph.Rows[0].Colour, reports::kGreen);
  EXPECT_EQ(statements.Graph.Rows[1].Colour, reports::kRed);
  EXPECT_EQ(statements.Graph.Rows[2].Colour, reports::kRed);
  EXPECT_EQ(statements.Graph.Rows[3].Colour, reports::kRed);
  // A and B ticked the first statement, A alone the second and B alone the third. C's codes are
  // all 10, so C adds nothing.
  EXPECT_EQ(statements.Rows[0].Count, "2");
  EXPECT_EQ(statements.Rows[1].Count, "1");
  EXPECT_EQ(statements.Rows[2].Count, "1");
  EXPECT_EQ(statements.Graph.Rows[2].Names, "B;");

  const reports::QuestionView open = reports::GroupQuestion(list, s, current, 2);
  EXPECT_EQ(open.Reason, "Seules les 10 réponses les plus fréquentes apparaissent ici.");
  ASSERT_EQ(open.Rows.size(), 2u);
  EXPECT_EQ(open.Rows[0].Count, "2");
  // Nice was given by B and C. It comes before Lyon although Lyon was tallied first, because order
  // of arrival only settles equal counts.
  EXPECT_EQ(open.Rows[0].Text, "Nice");
  EXPECT_EQ(open.Rows[1].Text, "Lyon");
  ASSERT_EQ(open.Graph.Rows.size(), 2u);
  // Bars of typed answers are black, as no line of the questionnaire says which is right, and they
  // list no names even though the statistics were gathered with them.
  EXPECT_EQ(open.Graph.Rows[0], (reports::GraphRow{"Nice", reports::kBlack, 2, ""}));
}

}  // namespace
