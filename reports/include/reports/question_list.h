#pragma once
// The questionnaire as the results views read it: its question lines, the
// answer lines of each question, and the file's bytes for the editor and
// printing. Kept by the browser so every later use reads the same copy.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quizdata/text.h"

namespace reports {

struct AnswerLine {
  int32_t Question = 0;          // question number, from 1
  quizdata::Cp1252String Text;   // as read; empty: the place of a typed answer
  bool operator==(const AnswerLine&) const = default;
};

// An answer line as the views and the analysis show it: without the comment
// the player shows after it ("56 @ Bravo." gives "56 ").
quizdata::Cp1252String WithoutComment(quizdata::Cp1252View line);

// The question number a line starts with, 0 for none; a number too long for
// 32 bits makes no question line.
int32_t QuestionNumberOrZero(quizdata::Cp1252View line);

struct QuestionList {
  std::filesystem::path File;                  // the file read (the path or its replacement)
  std::vector<quizdata::Cp1252String> Questions;  // question lines as read; index = number - 1
  std::vector<AnswerLine> Answers;             // file order, numbers never decreasing
  quizdata::Cp1252String FileBytes;            // the whole file

  // The answer lines of question number (from 1); none when it has none.
  std::span<const AnswerLine> AnswersOf(int32_t number) const;
  bool Empty() const { return Questions.empty() && Answers.empty(); }
};

// Reads the question and answer lines: lines before question 1 are skipped,
// question lines are taken only in the sequence 1, 2, 3..., any other line
// belongs to the question before it, an empty line right after a question
// line is its one placeholder, the file's last line is never a question.
// Throws quizdata::IoError (French message) when the file cannot be read.
QuestionList ReadQuestionList(const std::filesystem::path& file);
// The same on bytes already in memory (File left empty).
QuestionList ParseQuestionList(const quizdata::Cp1252String& bytes);

// Where a questionnaire named in a record lives: the stored Windows-1252
// path as a file path; a relative one is taken from result_folder.
std::filesystem::path QuestionnaireLocation(quizdata::Cp1252View stored, const std::filesystem::path& result_folder);

// The file to read: path when it exists, else replacement when it exists.
std::optional<std::filesystem::path> ExistingQuestionnaire(const std::filesystem::path& path,
                                                           const std::filesystem::path& replacement);

// "Le Fichier " + path + " n'a pu être trouvé !" (UTF-8).
std::string NotFoundMessage(const std::string& path);
// The same followed by " Voulez-vous le rechercher vous-même ?".
std::string SearchItQuestion(const std::string& path);
// A questionnaire not found: the count of results a view leaves out for it.
std::string LeftOutMessage(const std::string& path, int32_t results);
inline constexpr const char* kQuestionnaireFilter = "Questionnaires|*.txt|Tous les fichiers|*.*";

}  // namespace reports
