// A questionnaire of any bytes, header options included: the check a teacher
// runs and a shuffled run both read it without crashing, hanging or going
// past the limits of 100 questions and 10 statements.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "quizdata/errors.h"
#include "quizdata/questionnaire.h"
#include "quizdata/questionnaire_check.h"

using namespace quizdata;

namespace {

class Draws : public Random {
 public:
  Draws(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int32_t Next(int32_t n) override {
    if (n <= 0) std::abort();
    const uint8_t b = size_ ? data_[i_++ % size_] : 0;
    return b % n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t i_ = 0;
};

// The questionnaire lives in memory, under a name the reader opens like any
// file: nothing is left on disk, and runs side by side share nothing.
std::filesystem::path WriteQuestionnaire(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("questionnaire.txt", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

void CheckQuestion(const Question& q) {
  if (q.Number < 1 || q.Number > kMaxQuestions) std::abort();
  if (q.Statements.size() > static_cast<size_t>(kMaxStatements) || q.Answers.size() > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = WriteQuestionnaire(data, size);
  try {
    const QuestionnaireReport report = CheckQuestionnaire(file);
    if (report.Questions.size() > static_cast<size_t>(kMaxQuestions)) std::abort();
    for (const Question& q : report.Questions) CheckQuestion(q);
  } catch (const IoError&) {
  } catch (const ConversionError&) {
  }
  try {
    QuestionnaireReader reader;
    reader.Open(file);
    reader.ReadLine();
    while (!reader.Eof() && QuestionNumberOf(reader.CurrentLine()) != 1) reader.ReadLine();
    reader.CountQuestionsToShuffle();
    Draws draws(data, size);
    int asked = 0;
    while (auto q = reader.ReadNextQuestion(true, draws)) {
      CheckQuestion(*q);
      if (++asked > kMaxQuestions) std::abort();
    }
  } catch (const IoError&) {
  } catch (const ConversionError&) {
  }
  return 0;
}
