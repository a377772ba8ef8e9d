// The class-by-question grid: each cell's kind from what the record holds,
// each question's facility, and the rows' order.
#include <gtest/gtest.h>

#include "quizdata/grading.h"
#include "reports/class_grid.h"
#include "support/records.h"

namespace {

namespace st = quizdata::status;
using reports::GridMark;
using testsupport::Answered;

TEST(ClassGrid, EachCellSaysWhatTheRecordHoldsThere) {
  const quizdata::ResultRecord r = Answered(
      "ANNE", "q.txt",
      {{st::RightChoice},
       {st::WrongChoice2},
       {st::Skipped},
       {st::TrueTicked, {st::TrueUnticked, st::FalseUnticked}},  // one true statement of two
       {st::TrueTicked, {st::FalseUnticked}},
       {st::ListTimedOut},
       {st::OpenAnswer, {}, "Oslo"},
       {st::NoAnswer},  // the other student's question
       {st::StoppedHere}});
  const struct {
    int number;
    GridMark mark;
    std::optional<double> score;
  } cases[] = {
      {1, GridMark::Right, 1.0},   {2, GridMark::Wrong, 0.0},       {3, GridMark::Skipped, 0.0},
      {4, GridMark::Partly, 0.5},  {5, GridMark::Right, 1.0},       {6, GridMark::Skipped, 0.0},
      {7, GridMark::Open, std::nullopt}, {8, GridMark::None, std::nullopt}, {9, GridMark::NotReached, std::nullopt},
      {10, GridMark::NotReached, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const reports::GridCell cell = reports::GridCellOf(r, c.number);
    EXPECT_EQ(cell.Mark, c.mark);
    EXPECT_EQ(cell.Score, c.score);
  }
  EXPECT_EQ(reports::GridCellOf(r, 7).Typed, "Oslo");
}

TEST(ClassGrid, FacilityPerQuestionAndRowsByMarkOrName) {
  const std::vector<quizdata::ResultRecord> records = {
      Answered("CLO", "q.txt", {{st::Skipped}, {st::Skipped}}),
      Answered("ANNE", "q.txt", {{st::RightChoice}, {st::Skipped}}),
      Answered("BOB", "q.txt", {{st::RightChoice}, {st::RightChoice}}),
  };
  const std::vector<int32_t> positions = {4, 7, 9};
  const auto names = [](const reports::ClassGrid& g) {
    std::vector<std::string> v;
    for (const auto& row : g.Rows) v.push_back(row.Name);
    return v;
  };
  const reports::ClassGrid by_mark = reports::BuildClassGrid(records, positions, reports::GridOrder::MarkHighFirst);
  ASSERT_EQ(by_mark.Questions, 2);
  ASSERT_EQ(by_mark.Facility.size(), 2u);
  EXPECT_NEAR(*by_mark.Facility[0], 200.0 / 3, 1e-9);
  EXPECT_NEAR(*by_mark.Facility[1], 100.0 / 3, 1e-9);
  EXPECT_EQ(names(by_mark), (std::vector<std::string>{"BOB", "ANNE", "CLO"}));
  EXPECT_EQ(by_mark.Rows[0].Position, 9);
  EXPECT_EQ(by_mark.Rows[0].Mark,
            quizdata::GradeRecord(records[2], quizdata::kBrowserEntryLimit, records[2].QuestionCount()).MarkText);
  EXPECT_EQ(names(reports::BuildClassGrid(records, positions, reports::GridOrder::Name)),
            (std::vector<std::string>{"ANNE", "BOB", "CLO"}));
  EXPECT_EQ(names(reports::BuildClassGrid(records, positions, reports::GridOrder::File)),
            (std::vector<std::string>{"CLO", "ANNE", "BOB"}));
  EXPECT_TRUE(reports::BuildClassGrid({}, {}, reports::GridOrder::Name).Rows.empty());
}

}  // namespace
