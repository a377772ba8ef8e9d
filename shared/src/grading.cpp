#include "quizdata/grading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quizdata {

namespace {

std::string MarkText(double mark) {
  if (mark < 0) return "0";
  if (mark > 20) return "20";
  // Rounded as a 15-digit decimal first, so that 6.4999999999999991 from
  // summed fractions still reads 6.5 and shows "7". That can only matter
  // right beside a half; elsewhere the plain rounding is the same and quick.
  if (std::fabs(mark - std::floor(mark) - 0.5) > 1e-9)
    return std::to_string(static_cast<int>(std::floor(mark + 0.5)));
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15g", mark);
  return std::to_string(static_cast<int>(std::floor(std::strtod(digits, nullptr) + 0.5)));
}

}  // namespace

void Grader::Add(EntryView e) {
  const uint8_t s = e.Status();
  if (s == status::RightChoice) {
    points_ += 1;
    right_ += 1;
  } else if (s == status::WrongChoice2 || s == status::WrongChoice3) {
    // A malformed choice count would divide by zero or reward a wrong answer.
    if (e.ChoiceCount() < 2) malformed_ = true;
    else points_ -= 1.0 / (e.ChoiceCount() - 1);
  } else if (s >= 10) {
    int n = 0, trues = 0, ticked = 0, wrong = 0;
    for (; n < kStatementSlots && e.Code(n) != 0; ++n) {
      if (e.Code(n) == status::TrueTicked || e.Code(n) == status::TrueUnticked) ++trues;
      if (e.Code(n) == status::TrueTicked) ++ticked;
      if (e.Code(n) == status::FalseTicked) ++wrong;
    }
    if (trues == 0) return;
    const double share = static_cast<double>(ticked) / trues;
    points_ += wrong > 0 ? share - static_cast<double>(wrong) / (n - trues) : share;
    right_ += share;
  }
}

GradeResult Grader::Result(int32_t questionCount) const {
  if (questionCount <= 0 || malformed_) return {};
  const double mark = points_ * 20 / questionCount;
  const double percent = std::nearbyint(right_ / questionCount * 100);
  if (!std::isfinite(mark) || !std::isfinite(percent)) return {};
  // The field is one byte; a malformed record cannot wrap it around.
  return {MarkText(mark), static_cast<uint8_t>(std::clamp(percent, 0.0, 255.0))};
}

GradeResult GradeRecord(const ResultRecord& record, int32_t entryLimit, int32_t questionCount) {
  if (questionCount <= 0) return {};
  Grader grader;
  for (int k = 1; k < entryLimit && k <= kEntryCount; ++k) {
    const EntryView e = record.View(k);
    if (e.Status() == status::EndMarker) break;
    grader.Add(e);
  }
  return grader.Result(questionCount);
}

const char* RunStatusText(const ResultRecord& record) {
  for (int k = 1; k <= kEntryCount; ++k) {
    const uint8_t s = record.Status(k);
    if (s == status::StoppedHere) return "Inac.";
    if (s == status::EndMarker) return "Fini";
  }
  return "Fini";
}

}  // namespace quizdata
