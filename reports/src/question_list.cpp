/*
 * Splits a questionnaire file into its numbered questions and the answer lines below each, finds
 * the file from a stored path, and words the messages for one that is not there.
 * QuestionnaireLocation and ExistingQuestionnaire deal with paths alone; ReadQuestionList loads
 * the bytes and leaves the splitting to ParseQuestionList. Answers are kept in one list ordered by
 * question, which AnswersOf searches.
 */
#include "reports/question_list.h"

#include <algorithm>

#include "quizdata/errors.h"
#include "quizdata/questionnaire.h"
#include "quizdata/text_file.h"

namespace reports {
namespace {

// Lines as a text file reads them: split at LF, a CR before it dropped; a
// final line break makes no extra empty line; an empty file is one empty line.
std::vector<quizdata::Cp1252View> Lines(const quizdata::Cp1252String& bytes) {
  std::vector<quizdata::Cp1252View> lines;
  const quizdata::Cp1252View all(bytes);
  size_t start = 0;
  while (true) {
    const size_t lf = all.find('\n', start);
    quizdata::Cp1252View line = all.substr(start, lf == quizdata::Cp1252View::npos ? quizdata::Cp1252View::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lf == quizdata::Cp1252View::npos) {
      if (lines.empty() || start < all.size()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

bool FileExists(const std::filesystem::path& p) {
  if (p.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(p, ec) && !std::filesystem::is_directory(p, ec);
}

}  // namespace

// The binary search needs Answers in ascending question order; ParseQuestionList ensures it by
// appending while expected only grows. A question without answers gives an empty span.
std::span<const AnswerLine> QuestionList::AnswersOf(int32_t number) const {
  const auto [first, last] = std::equal_range(Answers.begin(), Answers.end(), AnswerLine{number, {}},
                                              [](const AnswerLine& a, const AnswerLine& b) { return a.Question < b.Question; });
  return {first, last};
}

QuestionList ParseQuestionList(const quizdata::Cp1252String& bytes) {
  QuestionList list;
  list.FileBytes = bytes;
  const std::vector<quizdata::Cp1252View> lines = Lines(bytes);
  int32_t expected = 1;
  bool after_question = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const quizdata::Cp1252View line = lines[i];
    const bool last = i + 1 == lines.size();
    const int32_t number = QuestionNumberOrZero(line);
    // Questions count only in the sequence 1, 2, 3; other lines belong to the last question found.
    // While 3 is expected, a line numbered 7 becomes an answer of question 2. Lines before
    // question 1 are dropped.
    if (expected > 1 && number != expected) {
      const bool blank = quizdata::TrimView(line).empty();
      // A blank line is an empty answer only directly below its question; later blank lines are
      // skipped.
      if (blank && after_question) list.Answers.push_back({expected - 1, {}});
      else if (!blank) list.Answers.push_back({expected - 1, quizdata::Cp1252String(line)});
    }
    after_question = false;
    if (last || number == expected) {
      after_question = true;
      if (!last) {
        list.Questions.emplace_back(line);
        ++expected;
      }
    }
  }
  return list;
}

QuestionList ReadQuestionList(const std::filesystem::path& file) {
  // A stored path may name a device or a pipe: only a regular file, and never more than a questionnaire holds.
  QuestionList list = ParseQuestionList(quizdata::ReadWholeFile(file, quizdata::kMaxQuestionnaireBytes));
  list.File = file;
  return list;
}

std::filesystem::path QuestionnaireLocation(quizdata::Cp1252View stored, const std::filesystem::path& result_folder) {
  if (stored.empty()) return {};
  std::filesystem::path p(quizdata::Cp1252ToUtf8(stored));
  // An absolute path stays as stored, and a relative one is taken from the result folder when
  // there is one.
  if (p.is_relative() && !result_folder.empty()) p = result_folder / p;
  return p;
}

std::optional<std::filesystem::path> ExistingQuestionnaire(const std::filesystem::path& path,
                                                           const std::filesystem::path& replacement) {
  if (FileExists(path)) return path;
  if (FileExists(replacement)) return replacement;
  return std::nullopt;
}

std::string NotFoundMessage(const std::string& path) { return "Le Fichier " + path + " n'a pu être trouvé !"; }

std::string SearchItQuestion(const std::string& path) {
  return NotFoundMessage(path) + " Voulez-vous le rechercher vous-même ?";
}

std::string LeftOutMessage(const std::string& path, int32_t results) {
  return NotFoundMessage(path) + " " + std::to_string(results) +
         (results > 1 ? " résultats sont laissés de côté." : " résultat est laissé de côté.");
}

// Without an '@', find returns npos and substr keeps the whole line.
quizdata::Cp1252String WithoutComment(quizdata::Cp1252View line) {
  return quizdata::Cp1252String(line.substr(0, line.find('@')));
}

// Expected numbers start at 1, so 0 never matches one and ParseQuestionList treats such a line as
// text.
int32_t QuestionNumberOrZero(quizdata::Cp1252View line) {
  try {
    return quizdata::QuestionNumberOf(line);
  } catch (const quizdata::ConversionError&) {
    return 0;
  }
}

}  // namespace reports
