#pragma once
// The records the class-by-question grid is checked on, by the grid's own
// tests and by qcm's: one record holding every kind of cell, and three short
// ones whose marks and names order the rows.
#include <vector>

#include "quizdata/record.h"
#include "support/records.h"

namespace testsupport {

// Choice questions of two answers each, as the player records them.
inline quizdata::ResultRecord WithTwoAnswerChoices(quizdata::ResultRecord record) {
  for (int k = 1; k <= quizdata::kEntryCount; ++k) {
    const uint8_t s = record.Status(k);
    if (s >= quizdata::status::RightChoice && s <= quizdata::status::TimedOut) record.SetChoiceCount(k, 2);
  }
  return record;
}

// Questions 1 to 9: right, wrong, skipped, one true statement of two ticked,
// every true statement ticked, a list timed out, an open answer, the other
// student's question, and the stop. The name is "ÉLISE" in Windows-1252.
inline quizdata::ResultRecord EveryGridCellRecord(const std::string& questionnaire = "q.txt") {
  namespace st = quizdata::status;
  return WithTwoAnswerChoices(Answered("\xC9LISE", questionnaire,
                  {{st::RightChoice},
                   {st::WrongChoice2},
                   {st::Skipped},
                   {st::TrueTicked, {st::TrueUnticked, st::FalseUnticked}},
                   {st::TrueTicked, {st::FalseUnticked}},
                   {st::ListTimedOut},
                   {st::OpenAnswer, {}, "Oslo"},
                   {st::NoAnswer},
                   {st::StoppedHere}}));
}

// CLO skips both questions, ANNE gets the first right, BOB both.
inline std::vector<quizdata::ResultRecord> GridSortRecords(const std::string& questionnaire = "q.txt") {
  namespace st = quizdata::status;
  return {WithTwoAnswerChoices(Answered("CLO", questionnaire, {{st::Skipped}, {st::Skipped}})),
          WithTwoAnswerChoices(Answered("ANNE", questionnaire, {{st::RightChoice}, {st::Skipped}})),
          WithTwoAnswerChoices(Answered("BOB", questionnaire, {{st::RightChoice}, {st::RightChoice}}))};
}

}  // namespace testsupport
