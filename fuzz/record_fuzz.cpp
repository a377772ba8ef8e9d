// A result record of any bytes: every field decodes within its capacity, the
// dates convert, and grading gives a mark from "0" to "20".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quizdata/grading.h"
#include "quizdata/oledate.h"
#include "quizdata/record.h"

using namespace quizdata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Short inputs fill the record from its start; the rest stays zero.
  ResultRecord r;
  std::memcpy(r.bytes().data(), data, std::min(size, kRecordSize));

  if (r.Title().size() > capacity::Title || r.QuestionnairePath().size() > capacity::QuestionnairePath ||
      r.Group().size() > capacity::Group || r.StudentName().size() > capacity::StudentName)
    std::abort();
  for (int k = 0; k <= kEntryCount + 1; ++k) {
    const QuestionEntry e = r.Entry(k);
    if (e.AnswerText.size() > capacity::AnswerText || e.StatementCount() > kStatementSlots) std::abort();
    if (r.AnswerText(k).size() > capacity::AnswerText) std::abort();
    for (int i = 0; i <= kStatementSlots + 1; ++i) (void)r.StatementCode(k, i);
  }
  (void)OleToIso(r.StartTime());
  (void)OleToIso(r.EndTime());
  (void)DurationText(r.StartTime(), r.EndTime());
  (void)OleToParts(r.EndTime());

  for (const int32_t limit : {kBrowserEntryLimit, 1, 50}) {
    const GradeResult g = GradeRecord(r, limit, r.QuestionCount());
    const int mark = std::stoi(g.MarkText);
    if (mark < 0 || mark > 20 || std::to_string(mark) != g.MarkText) std::abort();
  }
  (void)RunStatusText(r);
  (void)LooksLikeRecord(r);

  // Writing back what was read gives the same fields.
  ResultRecord copy;
  copy.SetTitle(r.Title());
  copy.SetQuestionnairePath(r.QuestionnairePath());
  copy.SetStudentName(r.StudentName());
  copy.SetGroup(r.Group());
  for (int k = 1; k <= kEntryCount; ++k) copy.SetEntry(k, r.Entry(k));
  if (copy.Title() != r.Title() || copy.StudentName() != r.StudentName() || copy.Entry(7) != r.Entry(7)) std::abort();
  return 0;
}
