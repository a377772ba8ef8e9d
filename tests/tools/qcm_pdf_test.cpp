// qcm pdf as a script would use it: the corrected copies of chosen records,
// one student a page, drawn where the individual print layout puts things.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "quizdata/result_file.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"

using namespace quizdata;
using testsupport::RunQcm;

namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

ResultRecord Copy(const std::string& name, const std::string& questionnaire, uint8_t status) {
  ResultRecord r;
  r.SetStudentName(name);
  r.SetGroup("4A");
  r.SetTitle("Test");
  r.SetQuestionnairePath(questionnaire);
  r.SetSingleStudent(true);
  r.SetStartTime(46000.5);
  r.SetEndTime(46000.5 + 5.0 / 1440);
  r.SetStatus(1, status);
  r.SetChoiceCount(1, 2);
  for (int k = 2; k <= kEntryCount; ++k) r.SetStatus(k, status::EndMarker);
  r.SetQuestionCount(1);
  return r;
}

void Write(const std::filesystem::path& file, const std::vector<ResultRecord>& records) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.bytes().data()), kRecordSize);
}

// Page n at 150 dpi, a quarter of the layout's 600-dpi pixels; null when there is none.
QImage Page(const std::filesystem::path& pdf, int n) {
  const std::filesystem::path png = pdf.parent_path() / ("page" + std::to_string(n));
  const std::string number = std::to_string(n);
  const std::string command = "pdftoppm -r 150 -png -singlefile -f " + number + " -l " + number + " '" + pdf.string() +
                              "' '" + png.string() + "' 2>/dev/null";
  QImage image;
  if (std::system(command.c_str()) == 0) image.load(Q(png) + ".png");
  return image;
}

// A box of the layout at 150 dpi, from the printable area's corner, on the
// rendered A4 page: 10 mm margins (59 pixels), 190 mm of printable width
// over which the layout's x spreads; its bands keep their height.
QRect OnPage(QRect box) {
  constexpr double kWide = 190.0 / 210;
  return {59 + qRound(box.x() * kWide), 59 + box.y(), qRound(box.width() * kWide), box.height()};
}

int Count(const QImage& image, QRect box, bool (*is)(QColor)) {
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) n += is(image.pixelColor(x, y));
  return n;
}

bool Dark(QColor c) { return c.lightness() < 160; }
bool Green(QColor c) { return c.green() > 90 && c.red() < 80 && c.blue() < 80; }
bool Red(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

struct QcmPdf : ::testing::Test {
  testsupport::TempDir dir;
  std::filesystem::path q = dir / "q.txt", results = dir / "r.qcm", pdf = dir / "copies.pdf";
  void SetUp() override {
    std::ofstream(q, std::ios::binary) << "Test\r\n1. Capitale de la France ?\r\nParis\r\nLyon\r\n\r\n";
    // MARTIN answered right, DURAND chose the second line; LEROY is not printed.
    Write(results, {Copy("MARTIN", q, status::RightChoice), Copy("LEROY", q, status::RightChoice),
                    Copy("DURAND", q, status::WrongChoice2)});
  }
};

TEST_F(QcmPdf, EachChosenStudentHasAPageWithTheirOwnMarks) {
  const auto out = RunQcm({"pdf", Q(results), "1", "3", "-o", Q(pdf)});
  ASSERT_EQ(out.Code, 0) << out.Err.toStdString();
  EXPECT_EQ(out.Out, "2 copie(s) écrite(s) dans " + Q(pdf) + "\n");
  EXPECT_EQ(out.Err, QString());
  const QImage first = Page(pdf, 1), second = Page(pdf, 2);
  ASSERT_FALSE(first.isNull()) << "pdftoppm (poppler-utils) is needed";
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(Page(pdf, 3).isNull());
  for (const QImage* page : {&first, &second}) {
    EXPECT_NEAR(page->width(), 1240, 2);  // A4
    // Nothing in the 10 mm margins a printer cannot reach.
    const auto ink = [](QColor c) { return c.lightness() < 230; };
    EXPECT_EQ(Count(*page, QRect(0, 0, 1240, 59), ink), 0);
    EXPECT_EQ(Count(*page, QRect(0, 0, 59, 1754), ink), 0);
    // The grey header above band 0, the title in band 0 from x 77.
    EXPECT_GT(Count(*page, OnPage(QRect(28, 9, 200, 14)), [](QColor c) { return c.lightness() < 200; }), 30);
    EXPECT_GT(Count(*page, OnPage(QRect(77, 31, 60, 15)), Dark), 10);
    // "Paris" (band 2) carries the green tick, "Lyon" (band 3) the red cross.
    EXPECT_GT(Count(*page, OnPage(QRect(51, 31 + 2 * 20, 23, 20)), Green), 5);
    EXPECT_GT(Count(*page, OnPage(QRect(51, 31 + 3 * 20, 23, 20)), Red), 5);
    EXPECT_EQ(Count(*page, OnPage(QRect(0, 1450, 1240, 130)), Dark), 0);
  }
  // The student's own tick: MARTIN's on "Paris", DURAND's on "Lyon".
  EXPECT_GT(Count(first, OnPage(QRect(28, 31 + 2 * 20, 23, 20)), Dark), 5);
  EXPECT_EQ(Count(first, OnPage(QRect(28, 31 + 3 * 20, 23, 20)), Dark), 0);
  EXPECT_EQ(Count(second, OnPage(QRect(28, 31 + 2 * 20, 23, 20)), Dark), 0);
  EXPECT_GT(Count(second, OnPage(QRect(28, 31 + 3 * 20, 23, 20)), Dark), 5);
}

TEST_F(QcmPdf, WithoutNumbersEveryRecordIsPrinted) {
  const auto out = RunQcm({"pdf", Q(results), "-o", Q(pdf)});
  ASSERT_EQ(out.Code, 0) << out.Err.toStdString();
  EXPECT_FALSE(Page(pdf, 3).isNull());
  EXPECT_TRUE(Page(pdf, 4).isNull());
}

TEST_F(QcmPdf, ARecordWithoutItsQuestionnaireIsLeftOutAndSaid) {
  const std::filesystem::path gone = dir / "parti.txt";
  Write(results, {Copy("MARTIN", q, status::RightChoice), Copy("DUPONT", gone, status::RightChoice)});
  const auto out = RunQcm({"pdf", Q(results), "-o", Q(pdf)});
  EXPECT_EQ(out.Code, 2);
  EXPECT_TRUE(out.Err.contains("enregistrement 2 laissé de côté : Le Fichier " + Q(gone) + " n'a pu être trouvé !"))
      << out.Err.toStdString();
  EXPECT_FALSE(Page(pdf, 1).isNull());
  EXPECT_TRUE(Page(pdf, 2).isNull());
}

TEST_F(QcmPdf, WrongWordsWriteNothing) {
  struct Case {
    QStringList Args;
    const char* Says;
  };
  const Case cases[] = {
      {{"pdf", Q(results), "1"}, "il manque le fichier PDF"},
      {{"pdf", Q(results), "0", "-o", Q(pdf)}, "« 0 » n'est pas un numéro d'enregistrement"},
      {{"pdf", Q(results), "4", "-o", Q(pdf)}, "pas d'enregistrement 4 : le fichier en a 3"},
      {{"pdf", Q(dir / "absent.qcm"), "-o", Q(pdf)}, "introuvable"},
      {{"pdf", Q(results), "--sortie", Q(pdf)}, "option inconnue « --sortie »"},
  };
  for (const Case& c : cases) {
    const auto out = RunQcm(c.Args);
    EXPECT_EQ(out.Code, 1) << c.Says;
    EXPECT_TRUE(out.Err.contains(QString::fromUtf8(c.Says))) << out.Err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(pdf)) << c.Says;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
