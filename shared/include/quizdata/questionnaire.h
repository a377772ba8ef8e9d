#pragma once
// The questionnaire text file and the sequential reader the player keeps open
// during a run. The file is never loaded whole: lines are read one by one and
// the reader rewinds to count or to seek a shuffled question.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/random.h"
#include "quizdata/text.h"

namespace quizdata {

namespace posix {
class Fd;
}

constexpr int kMaxQuestions = 100;
constexpr int kMaxStatements = 10;
constexpr char kPictureMark = '\xA3';  // "£" in Windows-1252
// Bytes of a line the reader keeps; the rest of a longer line is skipped, so
// memory stays small whatever the file. No title, question or answer comes near.
constexpr size_t kMaxLineBytes = 4096;

// Question number of a line: the value of the leading digits of the trimmed
// line, 0 when it is shorter than 2 characters or starts with no digit.
// Throws ConversionError when the digits exceed a 32-bit integer.
int32_t QuestionNumberOf(Cp1252View line);

enum class QuestionKind { TrueFalseList, TwoChoice, ThreeChoice, Open };
const char* QuestionKindName(QuestionKind kind);

struct Answer {
  Cp1252String Text;     // trimmed, without its comment
  Cp1252String Comment;  // trimmed; empty when there is none
};

struct Statement {
  bool True = false;
  Cp1252String Text;  // everything after the first "-", as written
};

struct Question {
  int32_t Number = 0;
  QuestionKind Kind = QuestionKind::Open;
  Cp1252String Text;         // as shown: number kept in file order, removed when shuffled
  Cp1252String PictureName;  // empty when the line names no picture
  std::vector<Answer> Answers;        // file order: answer 1 is the right one
  std::vector<Statement> Statements;  // at most kMaxStatements
  int IgnoredStatements = 0;          // statements of the list beyond the limit
};

class QuestionnaireReader {
 public:
  QuestionnaireReader();
  ~QuestionnaireReader();
  QuestionnaireReader(const QuestionnaireReader&) = delete;
  QuestionnaireReader& operator=(const QuestionnaireReader&) = delete;

  // Opens the file at its start for a new run (counters and draws cleared);
  // throws IoError with a French message, also for anything but a regular file.
  void Open(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const;
  const std::filesystem::path& FileName() const { return file_; }

  // Reads the next line into CurrentLine: its first kMaxLineBytes bytes,
  // without its LF or CR LF end; past the end it yields "".
  const Cp1252String& ReadLine();
  bool Eof();
  // Closes and reopens the file at its first line (nothing read yet).
  void Rewind();

  // Full scans from the first line; each ends with the file rewound.
  // Every question (the real count)...
  int32_t CountAllQuestions();
  // ...and those that count for the mark (open questions left out).
  int32_t CountGradedQuestions();
  // From the current line (question 1's), counts the questions to shuffle.
  void CountQuestionsToShuffle();
  // Draws the next shuffled question and puts the file on its line.
  void DrawQuestion(Random& random);

  // Picture reference of a question line: sets PictureName, cuts the line before "£".
  void TakePictureName(Cp1252String& line);
  // Comment of answer n (1..3): stores what follows the first "@" and cuts the line there.
  void TakeAnswerComment(int n, Cp1252String& line);
  // The line is a statement of a true/false list ("V-" or "F-").
  static bool IsTrueFalseStatement(Cp1252View line);

  // The reading part of a question's showing: the next question in file
  // order or drawn at random, or nothing when the questionnaire is over.
  std::optional<Question> ReadNextQuestion(bool shuffled, Random& random);

  // What the reader has read; only the reader moves it.
  const Cp1252String& CurrentLine() const { return current_line_; }
  int LineNumber() const { return line_number_; }  // of CurrentLine, from 1; 0 before the first read
  // The number of the question last sought, found or not.
  int32_t QuestionIndex() const { return question_index_; }
  int32_t ShuffleCount() const { return shuffle_count_; }
  int32_t UsedCount() const { return used_count_; }
  // The comment of answer n (1..3) of the question last read.
  const Cp1252String& Comment(int n) const { return comments_.at(static_cast<size_t>(n - 1)); }
  const Cp1252String& PictureName() const { return picture_name_; }
  // A question numbered beyond the limit exists; the reader never presents it.
  bool QuestionsBeyondLimit() const { return questions_beyond_limit_; }

 private:
  Cp1252String current_line_;
  int line_number_ = 0;
  int32_t question_index_ = 0;
  int32_t shuffle_count_ = 1;
  int32_t used_count_ = 0;
  std::array<int32_t, kMaxQuestions> used_numbers_{};
  std::array<Cp1252String, 3> comments_;
  Cp1252String picture_name_;
  bool questions_beyond_limit_ = false;

  struct Count {
    int32_t Real = 0;
    int32_t Graded = 0;
  };
  // Back to the first line, the run's counters kept.
  void Reopen(const std::filesystem::path& file);
  Count CountFromCurrentLine();
  Count CountWholeFile();
  bool SeekQuestion(int32_t number);

  // More of the file in the buffer; false at its end.
  bool Fill();

  std::filesystem::path file_;
  std::unique_ptr<posix::Fd> fd_;
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;  // unread bytes of the buffer
  uint64_t offset_ = 0;       // of the byte after the buffer's
};

// Text after the first occurrence of the question's number, trimmed: how a
// question line reads in shuffled order.
Cp1252String StripQuestionNumber(Cp1252View line, int32_t number);

}  // namespace quizdata
