/*
 * Builds the record expected from the worked example and compares it with the one the player
 * wrote. RecordHeader sets the run's general fields, WorkedExampleRecord adds the answers, and
 * EndMarks closes the entries after the last question. SameBytes then reports the first byte that
 * differs.
 */
#pragma once
// The record one student leaves after the worked example questionnaire,
// answered Milan, statement 1 ticked, "Oslo", Ottawa, with correction.
#include <gtest/gtest.h>

#include <string>

#include "quizdata/record.h"

namespace playertest {

inline quizdata::ResultRecord RecordHeader(const std::string& path, const std::string& title,
                                           const std::string& name, bool single, int32_t count, double time) {
  quizdata::ResultRecord r;
  r.SetStartTime(time);
  r.SetEndTime(time);
  r.SetTitle(title);
  r.SetQuestionnairePath(path);
  r.SetGroup("");
  r.SetStudentName(name);
  r.SetSingleStudent(single);
  r.SetInOrder(true);
  r.SetWithCorrection(true);
  r.SetQuestionCount(count);
  return r;
}

// Entries count from 1 and kEntryCount is included. A start beyond it writes nothing.
inline void EndMarks(quizdata::ResultRecord& r, int from) {
  for (int k = from; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, quizdata::status::EndMarker);
}

inline quizdata::ResultRecord WorkedExampleRecord(const std::string& path, const std::string& name, double time) {
  namespace st = quizdata::status;
  quizdata::ResultRecord want = RecordHeader(path, "Les capitales", name, true, 3, time);
  want.SetStatus(1, st::WrongChoice2);
  want.SetChoiceCount(1, 2);
  // Entry 2 is the list question: it takes one code per statement, where the other entries take a
  // single status.
  want.SetStatementCode(2, 1, st::TrueTicked);
  want.SetStatementCode(2, 2, st::FalseUnticked);
  want.SetStatus(3, st::OpenAnswer);
  want.SetAnswerText(3, "Oslo");
  want.SetStatus(4, st::RightChoice);
  want.SetChoiceCount(4, 3);
  EndMarks(want, 5);
  return want;
}

inline ::testing::AssertionResult SameBytes(const quizdata::ResultRecord& got, const quizdata::ResultRecord& want) {
  // Compares the full record size, so a stray byte outside the fields set above also fails.
  for (size_t i = 0; i < quizdata::kRecordSize; ++i)
    if (got.bytes()[i] != want.bytes()[i])
      return ::testing::AssertionFailure() << "first difference at byte " << i << ": got " << int(got.bytes()[i])
                                           << ", want " << int(want.bytes()[i]);
  return ::testing::AssertionSuccess();
}

}  // namespace playertest
