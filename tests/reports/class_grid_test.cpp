// The class-by-question grid: each cell's kind from what the record holds,
// each question's facility, and the rows' order.
#include <gtest/gtest.h>

#include "quizdata/grading.h"
#include "reports/class_grid.h"
#include "support/grid_records.h"
#include "support/records.h"

namespace {

namespace st = quizdata::status;
using reports::GridMark;
using testsupport::Answered;

// A cell's score is optional because "scored nothing" and "has no score" differ. Wrong and Skipped
// give 0.0, while Open, None and NotReached give nullopt. Writing 0 for these three would draw a
// question's facility down.
TEST(ClassGrid, EachCellSaysWhatTheRecordHoldsThere) {
  const quizdata::ResultRecord r = testsupport::EveryGridCellRecord();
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
  const std::vector<quizdata::ResultRecord> records = testsupport::GridSortRecords();
  // Runs parallel to the records: records[i] sits at positions[i] and keeps that number however
  // the rows are sorted. BOB is records[2], so his row still says 9 when the mark order puts him
  // first.
  const std::vector<int32_t> positions = {4, 7, 9};
  const auto names = [](const reports::ClassGrid& g) {
    std::vector<std::string> v;
    for (const auto& row : g.Rows) v.push_back(row.Name);
    return v;
  };
  const reports::ClassGrid by_mark = reports::BuildClassGrid(records, positions, reports::GridOrder::MarkHighFirst);
  ASSERT_EQ(by_mark.Questions, 2);
  ASSERT_EQ(by_mark.Facility.size(), 2u);
  // Facility is a percentage of the score that could be had on the question: a score sum of 2 over
  // the 3 records counted in Scored is 200 / 3, about 66.7, and a sum of 1 is 33.3.
  EXPECT_NEAR(*by_mark.Facility[0], 200.0 / 3, 1e-9);
  EXPECT_NEAR(*by_mark.Facility[1], 100.0 / 3, 1e-9);
  EXPECT_EQ(by_mark.Scored, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(names(by_mark), (std::vector<std::string>{"BOB", "ANNE", "CLO"}));
  EXPECT_EQ(by_mark.Rows[0].Position, 9);
  // The mark must be the text that grading gives with the record's own question count, so the grid
  // can't disagree with the mark worked out for that record alone.
  EXPECT_EQ(by_mark.Rows[0].Mark,
            quizdata::GradeRecord(records[2], quizdata::kBrowserEntryLimit, records[2].QuestionCount()).MarkText);
  EXPECT_EQ(names(reports::BuildClassGrid(records, positions, reports::GridOrder::Name)),
            (std::vector<std::string>{"ANNE", "BOB", "CLO"}));
  EXPECT_EQ(names(reports::BuildClassGrid(records, positions, reports::GridOrder::File)),
            (std::vector<std::string>{"CLO", "ANNE", "BOB"}));
  EXPECT_TRUE(reports::BuildClassGrid({}, {}, reports::GridOrder::Name).Rows.empty());
}

// Rows are kept only up to each record's last question: the cells after it,
// filled in once every record is in, are what the record itself says there,
// up to the questionnaire's last question.
TEST(ClassGridBuilder, CellsPastARecordsLastQuestionAreWhatTheRecordSays) {
  const std::vector<quizdata::ResultRecord> records = {
      testsupport::EveryGridCellRecord(),
      // A two-student run: the last entry of this student is the other's question.
      Answered("DUO", "q.txt", {{st::RightChoice}, {st::NoAnswer}}, false),
      Answered("STOP", "q.txt", {{st::WrongChoice3}, {st::StoppedHere}}),
      Answered("RIEN", "q.txt", {}),
  };
  reports::ClassGridBuilder builder;
  // The added position needs no tie to the index; starting at 10 keeps the two apart, so a row
  // that stored its index would fail.
  for (size_t i = 0; i < records.size(); ++i) builder.Add(records[i], static_cast<int32_t>(10 + i));
  const struct {
    int questionnaire;  // the questionnaire's questions, 0 when unknown
    // The width is the larger of the questionnaire's count and the last question that a record
    // holds, here 7, and it stops at kEntryCount. So 5 still gives 7 columns, 12 gives 12, and 150
    // is cut.
    int columns;
  } cases[] = {{0, 7}, {5, 7}, {12, 12}, {150, quizdata::kEntryCount}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.questionnaire);
    // Asked for four times from one builder with different widths, so Result must leave the
    // gathered rows as they were; padding them in place to 12 would spoil a later, narrower call.
    const reports::ClassGrid grid = builder.Result(c.questionnaire);
    ASSERT_EQ(grid.Questions, c.columns);
    ASSERT_EQ(grid.Facility.size(), static_cast<size_t>(c.columns));
    ASSERT_EQ(grid.Rows.size(), records.size());
    for (size_t r = 0; r < records.size(); ++r) {
      EXPECT_EQ(grid.Rows[r].Position, static_cast<int32_t>(10 + r));
      ASSERT_EQ(grid.Rows[r].Cells.size(), static_cast<size_t>(c.columns));
      // Questions count from 1 and the cells from 0, hence the q - 1.
      for (int q = 1; q <= c.columns; ++q)
        EXPECT_EQ(grid.Rows[r].Cells[static_cast<size_t>(q - 1)], reports::GridCellOf(records[r], q))
            << grid.Rows[r].Name << " Q" << q;
    }
    // In DUO's two-student run the unanswered last entry is None, whereas STOP's second question,
    // where the run ended, is NotReached. Neither gives a score.
    EXPECT_EQ(grid.Rows[1].Cells[1].Mark, GridMark::None);
    EXPECT_EQ(grid.Rows[2].Cells[1].Mark, GridMark::NotReached);
    // Q1: ÉLISE and DUO right, STOP wrong; Q8 on is nobody's.
    EXPECT_NEAR(*grid.Facility[0], 200.0 / 3, 1e-9);
    // Four records but three scores: RIEN answered nothing, so it is left out of the divisor
    // instead of counting as wrong.
    EXPECT_EQ(grid.Scored[0], 3);
    // With no score at all a question's facility is empty, not 0, which would read as a question
    // that everyone failed.
    for (int q = 8; q <= c.columns; ++q) EXPECT_FALSE(grid.Facility[static_cast<size_t>(q - 1)]) << q;
  }
}

TEST(ClassGridBuilder, EqualMarksAndEqualNamesKeepFileOrder) {
  reports::ClassGridBuilder builder;
  const std::pair<const char*, uint8_t> runs[] = {{"ZOE", st::RightChoice}, {"ANNE", st::WrongChoice2},
                                                  {"ADAM", st::RightChoice}, {"ANNE", st::RightChoice},
                                                  {"Anne", st::WrongChoice2}};
  int32_t position = 0;
  for (const auto& [name, status] : runs) builder.Add(Answered(name, "q.txt", {{status}}), ++position);
  const reports::ClassGrid grid = builder.Result();
  const auto positions = [&grid](reports::GridOrder order) {
    std::vector<int32_t> v;
    // GridRowOrder returns indexes into grid.Rows and leaves the grid as it is, so one grid serves
    // the three orders. Mapping the indexes to positions tells the two ANNE rows apart, which
    // names could not.
    for (const size_t i : reports::GridRowOrder(grid, order)) v.push_back(grid.Rows[i].Position);
    return v;
  };
  // The right answers at 1, 3 and 4 come first, then the wrong ones at 2 and 5. Within each group
  // the file order holds, so the sort has to be stable or break ties by index.
  EXPECT_EQ(positions(reports::GridOrder::MarkHighFirst), (std::vector<int32_t>{1, 3, 4, 2, 5}));
  // Names as the list sorts them: capitals before small letters.
  EXPECT_EQ(positions(reports::GridOrder::Name), (std::vector<int32_t>{3, 2, 4, 5, 1}));
  EXPECT_EQ(positions(reports::GridOrder::File), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

}  // namespace
