#pragma once
#include <cstdint>
#include <string>

#include "quizdata/record.h"

namespace quizdata {

struct GradeResult {
  std::string MarkText = "0";  // "0" to "20"
  uint8_t Percent = 0;
  bool operator==(const GradeResult&) const = default;
};

// Entries 1 .. entryLimit - 1 are examined at most; the browser passes 5000.
GradeResult GradeRecord(const ResultRecord& record, int32_t entryLimit, int32_t questionCount);

// The mark rule an entry at a time, for a caller that walks a record's
// entries for its own reasons too: hand it each entry in order, up to the
// first 99 (which GradeRecord does not pass either).
class Grader {
 public:
  void Add(EntryView e);
  GradeResult Result(int32_t questionCount) const;

 private:
  double points_ = 0, right_ = 0;
  bool malformed_ = false;
};

constexpr int32_t kBrowserEntryLimit = 5000;

}  // namespace quizdata

namespace quizdata {

// "Inac." when the first 98 or 99 entry of the record is a 98 (the run was
// stopped before its end), else "Fini".
const char* RunStatusText(const ResultRecord& record);

}  // namespace quizdata
