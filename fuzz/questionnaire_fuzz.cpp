// A questionnaire of any bytes, header options included: the check a teacher
// runs and a shuffled run both read it without crashing, hanging or going
// past the limits of 100 questions and 10 statements.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Each process has its own folder, so runs side by side never share a file.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("questionnaire_fuzz." + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

void CheckQuestion(const Question& q) {
  if (q.Number < 1 || q.Number > kMaxQuestions) std::abort();
  if (q.Statements.size() > static_cast<size_t>(kMaxStatements) || q.Answers.size() > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / "q.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
    while (!reader.Eof() && Extrait(reader.CurrentLine) != 1) reader.ReadLine();
    reader.compteDesordre();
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
