#pragma once
// A questionnaire read as a newly started player would read it, with the
// warnings a teacher needs before a class runs it.
#include <filesystem>
#include <string>
#include <vector>

#include "quizdata/options.h"
#include "quizdata/text.h"
#include "quizdata/questionnaire.h"

namespace quizdata {

struct QuestionnaireReport {
  Cp1252String Title;
  int32_t RealCount = 0;
  int32_t GradedCount = 0;
  RunSettings Settings;
  std::vector<Question> Questions;  // file order
  std::vector<std::string> Warnings;  // French, UTF-8
};

// Throws IoError when the file cannot be read and ConversionError when a line
// starts with a number too large to be a question number.
QuestionnaireReport CheckQuestionnaire(const std::filesystem::path& file, RunSettings settings = {});
// The same for a text not saved yet, as if it were the file located (which
// need not exist): pictures and result files are looked for beside it.
QuestionnaireReport CheckQuestionnaireText(Cp1252View bytes, const std::filesystem::path& located,
                                           RunSettings settings = {});

}  // namespace quizdata
