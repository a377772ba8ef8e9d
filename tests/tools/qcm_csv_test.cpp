// The CSV of qcm list and qcm export opened as a spreadsheet would open it:
// what pupils typed stays text whatever it starts with, each field where it
// belongs, and ordinary rows byte for byte as they have always been written.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quizdata/result_file.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"
#include "support/csv_split.h"

namespace {

namespace fs = std::filesystem;
using quizdata::ResultRecord;

// A run of one open question where the pupil typed text as name and answer,
// and the teacher gave it as the questionnaire's title.
ResultRecord TypedEverywhere(const std::string& text) {
  ResultRecord r;
  r.SetStartTime(46371.5);  // 15/12/2026 12:00:00
  r.SetEndTime(46371.5 + 10.0 / 1440);
  r.SetTitle(text);
  r.SetGroup("4A");
  r.SetStudentName(text);
  r.SetQuestionnairePath("/classe/ouverte.txt");
  r.SetSingleStudent(true);
  r.SetStatus(1, quizdata::status::OpenAnswer);
  r.SetAnswerText(1, text);
  for (int k = 2; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, quizdata::status::EndMarker);
  r.SetQuestionCount(1);
  return r;
}

void WriteRecordsTo(const fs::path& file, const std::vector<ResultRecord>& records) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.bytes().data()), quizdata::kRecordSize);
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Standard output of qcm, byte for byte.
std::string QcmStdout(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(QCM_TOOL), args);
  p.waitForFinished(30000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

std::string ExportedCsv(const fs::path& results, const fs::path& out) {
  const testsupport::QcmOutput run = testsupport::RunQcm(
      {"export", QString::fromStdString(results.string()), "--csv", "-o", QString::fromStdString(out.string())});
  EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
  return FileBytes(out);
}

using testsupport::SplitCsv;

// Texts a pupil may type, as a spreadsheet must show them, and as each CSV
// writes them.
TEST(QcmCsv, TypedTextsStayTextInTheListAndTheExport) {
  struct Case {
    std::string Typed;
    std::string Shown;       // the cell's text once the spreadsheet has read the field
    std::string ListField;   // as qcm list --csv writes it
    std::string ExportField; // as qcm export --csv writes it
  };
  const Case cases[] = {
      {"=1+2", "'=1+2", "'=1+2", "'=1+2"},
      {"=SOMME(A1:A9)", "'=SOMME(A1:A9)", "'=SOMME(A1:A9)", "'=SOMME(A1:A9)"},
      {"+33612345678", "'+33612345678", "'+33612345678", "'+33612345678"},
      {"-3", "'-3", "'-3", "'-3"},
      {"@x", "'@x", "'@x", "'@x"},
      {"\tx", "'\tx", "'\tx", "'\tx"},
      {"\rx", "'\rx", "\"'\rx\"", "\"'\rx\""},
      {"=A1,B1", "'=A1,B1", "\"'=A1,B1\"", "'=A1,B1"},
      {"=A1;B1", "'=A1;B1", "'=A1;B1", "\"'=A1;B1\""},
      {"DUPONT, Marie", "DUPONT, Marie", "\"DUPONT, Marie\"", "DUPONT, Marie"},
      {"Oslo; Bergen", "Oslo; Bergen", "Oslo; Bergen", "\"Oslo; Bergen\""},
      {"dit \"oui\"", "dit \"oui\"", "\"dit \"\"oui\"\"\"", "\"dit \"\"oui\"\"\""},
      {"oui\r\nnon", "oui\r\nnon", "\"oui\r\nnon\"", "\"oui\r\nnon\""},
      {"a=b", "a=b", "a=b", "a=b"},
      {"1+2", "1+2", "1+2", "1+2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    testsupport::TempDir dir;
    WriteRecordsTo(dir / "r.qcm", {TypedEverywhere(c.Typed)});

    const std::string list = QcmStdout({"list", QString::fromStdString((dir / "r.qcm").string()), "--csv"});
    const std::string f = c.ListField;
    EXPECT_EQ(list, "index,debut,duree,titre,groupe,nom,etat,note,pourcentage,questions\n"
                    "1,15/12/2026 12:00:00,00:10:00," + f + ",4A," + f + ",Fini,0,0,1\n");
    const auto list_rows = SplitCsv(list, ',', "\n");
    ASSERT_EQ(list_rows.size(), 2u);
    ASSERT_EQ(list_rows[1].size(), 10u);
    EXPECT_EQ(list_rows[1][3], c.Shown);
    EXPECT_EQ(list_rows[1][5], c.Shown);

    const std::string sheet = ExportedCsv(dir / "r.qcm", dir / "out.csv");
    const std::string e = c.ExportField;
    EXPECT_EQ(sheet, "\xEF\xBB\xBF" "Date et heure;Durée;Titre;Groupe;Nom;Etat;Note;/100;Q1 réponse;Q1 score\r\n"
                     "15/12/2026 12:00:00;00:10:00;" + e + ";4A;" + e + ";Fini;0;0;" + e + ";\r\n");
    const auto sheet_rows = SplitCsv(sheet.substr(3), ';', "\r\n");
    ASSERT_EQ(sheet_rows.size(), 2u);
    ASSERT_EQ(sheet_rows[1].size(), 10u);
    EXPECT_EQ(sheet_rows[1][4], c.Shown);
    EXPECT_EQ(sheet_rows[1][8], c.Shown);
  }
}

// Ordinary records, as qcm list --csv and qcm export --csv have always
// written them: the numbers, dates and states the suite writes are never
// guarded, even in a sort.
TEST(QcmCsv, OrdinaryRowsKeepTheirBytes) {
  testsupport::TempDir dir;
  ResultRecord a = TypedEverywhere("Oslo");
  a.SetStudentName("DUPONT H\xC9L\xC8NE");
  a.SetGroup("4B");
  a.SetTitle("Les capitales");
  ResultRecord b = a;
  b.SetStudentName("MARTIN");
  b.SetStartTime(46371.0);  // midnight: the time still written
  b.SetEndTime(46371.0 + 90.0 / 86400);
  b.SetStatus(1, quizdata::status::RightChoice);
  b.SetChoiceCount(1, 2);
  b.SetStatus(2, quizdata::status::StoppedHere);
  WriteRecordsTo(dir / "r.qcm", {a, b});

  EXPECT_EQ(QcmStdout({"list", QString::fromStdString((dir / "r.qcm").string()), "--csv", "--sort", "Note"}),
            "index,debut,duree,titre,groupe,nom,etat,note,pourcentage,questions\n"
            "1,15/12/2026 12:00:00,00:10:00,Les capitales,4B,DUPONT HÉLÈNE,Fini,0,0,1\n"
            "2,15/12/2026 00:00:00,00:01:30,Les capitales,4B,MARTIN,Inac.,20,100,1\n");
  EXPECT_EQ(ExportedCsv(dir / "r.qcm", dir / "out.csv"),
            "\xEF\xBB\xBF" "Date et heure;Durée;Titre;Groupe;Nom;Etat;Note;/100;Q1 réponse;Q1 score\r\n"
            "15/12/2026 12:00:00;00:10:00;Les capitales;4B;DUPONT HÉLÈNE;Fini;0;0;Oslo;\r\n"
            "15/12/2026 00:00:00;00:01:30;Les capitales;4B;MARTIN;Inac.;20;100;1;1\r\n");
}

}  // namespace
