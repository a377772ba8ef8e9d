// Question banks from anywhere: whatever the bytes, the import never fails,
// and what it writes is a questionnaire the checker reads without a warning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quizdata/question_bank.h"
#include "quizdata/questionnaire_check.h"

using namespace quizdata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const BankFormat format = static_cast<BankFormat>(data[0] % 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const ImportResult r = ImportQuestionBank(bytes, format, "Banque");
  if (r.Converted < 0 || r.Converted > 100) std::abort();
  if (r.Converted == 0) return 0;
  const QuestionnaireReport report = CheckQuestionnaireText(r.Text, "/nonexistent/banque.txt");
  if (!report.Warnings.empty() || report.RealCount != r.Converted) std::abort();
  return 0;
}
