// Corrected copies: a row's copy made from its record and its questionnaire,
// and every copy printed in one document, each from a new page.
#include "reports/corrected_copies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fakes.h"
#include "reports/question_list.h"
#include "support/records.h"

using namespace testsupport;

namespace {

// Three rows cover the ways a questionnaire is found: a bare name looked up beside the result
// file, a full path, and a full path to a file that was never written. The folder lives as long as
// the fixture, since the tests read the files again.
struct Copies : ::testing::Test {
  TempDir dir;
  const reports::DateTimeTexts texts = French();
  reports::FileRows read;

  // The questionnaire is written in binary so that its CR LF line ends reach the disk unchanged on
  // every platform. The row count is asserted here because the tests index Rows[0] to Rows[2]
  // without a check of their own.
  void SetUp() override {
    { std::ofstream(dir / "q.txt", std::ios::binary) << "Le titre\r\n1. Capitale ?\r\nRome\r\nMilan\r\n"; }
    // The first names its questionnaire from the result file's folder.
    Write(dir / "r.qcm", {Answered("ARNAUD", "q.txt", {{1}}), Answered("BLANC", dir / "q.txt", {{2}}),
                          Answered("COLIN", dir / "parti.txt", {{1}})});
    read = reports::ReadRows(dir / "r.qcm", texts);
    ASSERT_EQ(read.Rows.size(), 3u);
  }
};

TEST_F(Copies, ACopyIsTheIndividualHeaderAndDocumentOfItsRow) {
  for (size_t i = 0; i < 2; ++i) {
    reports::CopyError error;
    const std::optional<reports::CorrectedCopy> copy =
        reports::CorrectedCopyOfRow(read.Rows[i], texts, dir / "r.qcm", error);
    ASSERT_TRUE(copy) << error.Message;
    quizdata::ResultFileReader reader(dir / "r.qcm");
    quizdata::ResultRecord record;
    // The reader only moves forward, so record i is reached by i + 1 calls of Next into the same
    // object. The expected header and document are then built from this record, separately from
    // the copy under test.
    for (size_t k = 0; k <= i; ++k) reader.Next(record);
    const auto& cells = read.Rows[i].Cells;
    EXPECT_EQ(copy->Header, reports::IndividualHeader(record, texts, reports::Cell(cells, reports::ListColumn::Mark),
                                                      reports::Cell(cells, reports::ListColumn::Percent)));
    const reports::QuestionList questions = reports::ReadQuestionList(dir / "q.txt");
    EXPECT_EQ(copy->Document, reports::BuildIndividualDocument(reports::TextLines(questions.FileBytes), record));
    // The copy keeps the name just as the record stores it. For the first row that stays "q.txt",
    // even though the file was opened from the result file's folder.
    EXPECT_EQ(copy->Questionnaire, i == 0 ? std::string("q.txt") : (dir / "q.txt").string());
  }
}

TEST_F(Copies, ARowWhoseQuestionnaireIsGoneHasNoCopyAndSaysWhy) {
  reports::CopyError error;
  EXPECT_FALSE(reports::CorrectedCopyOfRow(read.Rows[2], texts, dir / "r.qcm", error));
  EXPECT_EQ(error.Message, reports::NotFoundMessage(dir / "parti.txt"));
  EXPECT_TRUE(error.QuestionnaireMissing);

  // A record the file does not hold: an error of its own.
  reports::ListRow beyond = read.Rows[0];
  // The file holds three records, so 9 is out of reach. The same error object still says
  // QuestionnaireMissing from the call above, so the check below also proves that a new failure
  // clears the flag.
  beyond.Record = 9;
  EXPECT_FALSE(reports::CorrectedCopyOfRow(beyond, texts, dir / "r.qcm", error));
  EXPECT_FALSE(error.QuestionnaireMissing);
  EXPECT_FALSE(error.Message.empty());
}

TEST_F(Copies, AQuestionnaireNotWhereTheRecordSaysIsAskedForByItsName) {
  std::vector<std::string> asked;
  // Makes a callback that always gives the same answer and notes the name it was asked for. The
  // answer is captured by value because the parameter is gone once find returns, while asked is
  // shared by reference and adds up over the calls.
  const auto find = [&](std::filesystem::path answer) {
    return [&asked, answer](const std::string& stored) {
      asked.push_back(stored);
      return answer;
    };
  };
  reports::CopyError error;
  const auto copy = reports::CorrectedCopyOfRow(read.Rows[2], texts, dir / "r.qcm", error, find(dir / "q.txt"));
  ASSERT_TRUE(copy) << error.Message;
  // The callback gets the stored name, not the path that was tried in its place, and is called
  // once for the copy.
  EXPECT_EQ(asked, std::vector<std::string>{dir / "parti.txt"});
  EXPECT_EQ(copy->Questionnaire, (dir / "parti.txt").string());  // the name the record gives
  EXPECT_TRUE(std::any_of(copy->Document.begin(), copy->Document.end(),
                          [](const reports::PrintLine& line) { return line.Text == "Rome"; }));

  // An empty path from the callback means that no file was found, and the row fails as it does
  // without a callback.
  EXPECT_FALSE(reports::CorrectedCopyOfRow(read.Rows[2], texts, dir / "r.qcm", error, find({})));
  EXPECT_TRUE(error.QuestionnaireMissing);
  EXPECT_TRUE(reports::CorrectedCopyOfRow(read.Rows[0], texts, dir / "r.qcm", error, find({})));
  // Two requests in all, both for the third row. The first row's questionnaire was found, so the
  // last call added none.
  EXPECT_EQ(asked.size(), 2u);  // a questionnaire in its place is not asked for
}

TEST_F(Copies, EveryCopyInOneDocumentEachFromANewPage) {
  std::vector<reports::CorrectedCopy> copies;
  for (size_t i = 0; i < 2; ++i) {
    reports::CopyError error;
    copies.push_back(*reports::CorrectedCopyOfRow(read.Rows[i], texts, dir / "r.qcm", error));
  }
  fakes::FakePrinter printer;
  const std::string title = reports::CorrectedCopiesTitle(dir / "r.qcm");
  EXPECT_EQ(title, "Copies corrigées – r.qcm");
  ASSERT_TRUE(reports::PrintCorrectedCopies(printer, copies, title, dir / "c.pdf"));
  const auto& ops = printer.Canvas.Ops;
  EXPECT_EQ(ops.front(), "begin pdf " + (dir / "c.pdf").string() + " " + title);
  EXPECT_EQ(ops.back(), "end");
  // Two copies need one break between them. A second "newpage" would mean a blank page before the
  // first copy or after the last.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "newpage"), 1);
  const auto newpage = std::find(ops.begin(), ops.end(), "newpage");
  // Searches a range of drawing operations for the header line with a name. With the break as the
  // border, each name must be found on its own side and be absent from the other.
  const auto has = [](auto from, auto to, const std::string& name) {
    return std::any_of(from, to, [&](const std::string& op) { return op.find("Nom : " + name) != std::string::npos; });
  };
  EXPECT_TRUE(has(ops.begin(), newpage, "ARNAUD"));
  EXPECT_FALSE(has(ops.begin(), newpage, "BLANC"));
  EXPECT_TRUE(has(newpage, ops.end(), "BLANC"));
  EXPECT_FALSE(has(newpage, ops.end(), "ARNAUD"));

  // Without a file, to the printer; a printer that cannot start draws nothing.
  fakes::FakePrinter paper;
  ASSERT_TRUE(reports::PrintCorrectedCopies(paper, copies, "Copies"));
  EXPECT_EQ(paper.Canvas.Ops.front(), "begin Copies");
  fakes::FakePrinter off;
  // When the printer refuses to start, the result is false and the canvas stays empty, without
  // even a closing "end".
  off.Starts = false;
  EXPECT_FALSE(reports::PrintCorrectedCopies(off, copies, "Copies"));
  EXPECT_TRUE(off.Canvas.Ops.empty());
}

}  // namespace
