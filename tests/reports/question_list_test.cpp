// The questionnaire's lines as the results views read them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "quizdata/errors.h"
#include "quizdata/questionnaire.h"
#include "quizdata/text_file.h"
#include "reports/question_list.h"
#include "support/records.h"

using namespace testsupport;

namespace reports {
// googletest finds this printer by argument-dependent lookup, so it has to stay in AnswerLine's
// own namespace; a failed comparison then shows (1, "Paris@Bravo") instead of raw bytes.
void PrintTo(const AnswerLine& a, std::ostream* os) { *os << "(" << a.Question << ", \"" << a.Text << "\")"; }
}  // namespace reports

using reports::AnswerLine;
using reports::ParseQuestionList;
using reports::QuestionList;

namespace {

// Copies the span into a vector, since the tests compare whole lists with == and a span has no
// such operator. A question without lines gives an empty vector.
std::vector<AnswerLine> Lines(const QuestionList& list, int number) {
  const auto span = list.AnswersOf(number);
  return {span.begin(), span.end()};
}

TEST(QuestionListFile, QuestionsInSequenceAnswersUnderTheirQuestionAndTheLastLineNeverAQuestion) {
  const QuestionList list = reports::ReadQuestionList(std::filesystem::path(QCM_FIXTURES) / "vues.txt");
  // The title is skipped; "8. Derniere ligne", the last line, is no question.
  ASSERT_EQ(list.Questions.size(), 7u);
  EXPECT_EQ(list.Questions[0], "1. Capitale de la France ?");
  // The literal is cut after some \xE9 because a hex escape takes every hex digit that follows it:
  // an "f" or "e" left in the same piece would be read as part of the number.
  EXPECT_EQ(list.Questions[3], "4. Votre ville pr\xE9" "f\xE9r\xE9" "e ?");  // bytes as stored
  EXPECT_EQ(list.Questions[6], "7. Hors suite ?");

  struct Case {
    int number;
    std::vector<AnswerLine> lines;
  };
  // After question 7 only number 8 could open a question, so "9 est un nombre" stays an answer of
  // 7. The last line, "8. Derniere ligne", appears neither as a question nor among the answers of
  // 7. Numbers outside 1 to 7, zero and negatives included, give an empty list.
  const Case cases[] = {
      {1, {{1, "Paris@Bravo"}, {1, "Lyon"}}},
      {2, {{2, "4"}, {2, "5"}, {2, "3"}}},  // lines starting with other numbers stay answers
      {4, {{4, ""}}},                       // one placeholder, the second empty line dropped
      {5, {}},                              // no line: nothing, not the next question's
      {6, {{6, "V- un"}, {6, "F- deux"}, {6, "V- trois"}}},
      {7, {{7, "9 est un nombre"}, {7, "Autre"}}},  // out of sequence: an answer line
      {8, {}},
      {0, {}},
      {999, {}},
      {-3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(list, c.number), c.lines) << "question " << c.number;
  // The bytes are kept whole, with the title and the empty lines that the parsed lists leave out.
  EXPECT_EQ(list.FileBytes, Bytes(std::string(QCM_FIXTURES) + "/vues.txt"));
}

TEST(QuestionListText, EdgesOfTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> questions;
    std::vector<AnswerLine> answers;
  };
  // Only the next number in sequence opens a question: after "1. Q" the parser waits for 2, so "3.
  // pas une question" is an answer of 1 and "2. Q2" still opens question 2. 99999999999 is beyond
  // 2147483647 and must end up as plain answer text, neither throwing nor wrapping round to an
  // awaited number.
  const Case cases[] = {
      {"empty file", "", {}, {}},
      {"a question as the only line", "1. Seule\n", {}, {}},
      {"no final line break", "1. Q\nR\n2. Q2\nS", {"1. Q", "2. Q2"}, {{1, "R"}, {2, "S"}}},
      {"question 2 before question 1 is skipped", "2. Avant\n1. Q\nA\nfin", {"1. Q"}, {{1, "A"}, {1, "fin"}}},
      {"an out-of-sequence number", "1. Q\n3. pas une question\n2. Q2\nB\n", {"1. Q", "2. Q2"},
       {{1, "3. pas une question"}, {2, "B"}}},
      {"blank placeholder is only right after the question", "1. Q\n  \nA\n\nB\n2. Q2\nx", {"1. Q", "2. Q2"},
       {{1, ""}, {1, "A"}, {1, "B"}, {2, "x"}}},
      {"a line of only spaces after the question is the placeholder", "1. Q\n   \n2. R\nz", {"1. Q", "2. R"},
       {{1, ""}, {2, "z"}}},
      {"answer lines keep their spaces", "1. Q\n  A  \nfin", {"1. Q"}, {{1, "  A  "}, {1, "fin"}}},
      {"a number too long for 32 bits", "1. Q\n99999999999 x\nfin", {"1. Q"}, {{1, "99999999999 x"}, {1, "fin"}}},
  };
  for (const Case& c : cases) {
    const QuestionList list = ParseQuestionList(c.text);
    EXPECT_EQ(list.Questions, c.questions) << c.what;
    EXPECT_EQ(list.Answers, c.answers) << c.what;
  }
}

TEST(QuestionListFile, AMissingFileIsAnInputOutputError) {
  TempDir dir;
  EXPECT_THROW(reports::ReadQuestionList(dir / "absent.txt"), quizdata::IoError);
  // A folder exists but has no text to read; it must give the same error type as an absent file.
  EXPECT_THROW(reports::ReadQuestionList(dir.path()), quizdata::IoError);
}

// A stored path may name a device, a pipe or a huge file: each is refused at
// once, never read without end.
TEST(QuestionListFile, WhatIsNoQuestionnaireIsRefusedAtOnce) {
  TempDir dir;
  // Opening a pipe for reading normally waits for a writer, and none ever comes here: a reader
  // that opened the file before checking its kind would hang the test.
  ASSERT_EQ(::mkfifo((dir / "tube.txt").c_str(), 0644), 0);
  std::ofstream(dir / "enorme.txt") << "Titre\n1. Question\nOui\nNon\n";
  // One byte over the limit is enough to be refused, and the size in the message is rounded up:
  // just past 16 Mo reads as 17 Mo.
  std::filesystem::resize_file(dir / "enorme.txt", quizdata::kMaxQuestionnaireBytes + 1);  // sparse: quick
  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {"/dev/zero", "Ce nom ne désigne pas un fichier ordinaire"},
      {dir / "tube.txt", "Ce nom ne désigne pas un fichier ordinaire"},
      {dir / "enorme.txt", "est trop grand pour être un questionnaire (17 Mo ; au plus 16 Mo)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    // A try block rather than EXPECT_THROW, because the message is checked too. ADD_FAILURE
    // reports a read that went through and lets the remaining cases run.
    try {
      reports::ReadQuestionList(c.file);
      ADD_FAILURE() << "read";
    } catch (const quizdata::IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The player's and the check's reader refuse them the same way.
    quizdata::QuestionnaireReader reader;
    EXPECT_THROW(reader.Open(c.file), quizdata::IoError);
  }
}

TEST(QuestionnaireLocation, RelativePathsAreTakenFromTheResultFilesFolder) {
  TempDir dir;
  { std::ofstream(dir / "q.txt") << "1. Q\nA\n"; }
  EXPECT_EQ(reports::QuestionnaireLocation("q.txt", dir.path()), dir / "q.txt");
  // An absolute path ignores the folder given, here one that plays no part in the result.
  EXPECT_EQ(reports::QuestionnaireLocation((dir / "q.txt").string(), "/ailleurs"), dir / "q.txt");
  // An empty stored path stays empty; joined to the folder it would have named the folder itself.
  EXPECT_EQ(reports::QuestionnaireLocation("", dir.path()), std::filesystem::path());
  // Windows-1252 names become the system's UTF-8 names.
  EXPECT_EQ(reports::QuestionnaireLocation("/x/\xE9t\xE9.txt", {}), std::filesystem::path("/x/été.txt"));

  // The first path wins when it is a file; the second is tried only after it, and an empty second
  // path counts as none.
  EXPECT_EQ(reports::ExistingQuestionnaire(dir / "q.txt", dir / "r.txt"), dir / "q.txt");
  EXPECT_EQ(reports::ExistingQuestionnaire(dir / "absent.txt", dir / "q.txt"), dir / "q.txt");
  EXPECT_EQ(reports::ExistingQuestionnaire(dir / "absent.txt", {}), std::nullopt);
  EXPECT_EQ(reports::ExistingQuestionnaire(dir.path(), {}), std::nullopt);  // a folder is no file
}

}  // namespace
