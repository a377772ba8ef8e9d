// qcm progress as a teacher or a script runs it on a class's result files:
// the rows of the progress window, in text and in JSON; what is not a
// result file refused; a name no record holds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quizdata/result_file.h"
#include "support/class_runs.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"

namespace {

using testsupport::QcmOutput;
using testsupport::RunQcm;

// Runs the real qcm progress command on result files built from one fixed set of class records,
// and checks its exit code, standard output and standard error. Each test creates its own
// ClassFiles, so the tests share no files and can run in any order. Exit code 0 goes with rows or
// help, 1 with refused words or files, and 3 with a name that matched nothing. The expected rows,
// indexes and averages are written out by hand from the shared records, so a change to those
// records, or to their order, has to be carried over here.
QString ProgressPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The class's records, the first `split` in classe.qcm and the others in suite.qcm (none: all in one).
struct ClassFiles {
  // Must stay declared before the two paths: members are initialised in declaration order, and
  // both paths are built from this folder.
  testsupport::TempDir dir;
  std::filesystem::path first = dir / "classe.qcm", second = dir / "suite.qcm";
  explicit ClassFiles(size_t split = SIZE_MAX) {
    const auto records = testsupport::ClassRunRecords();
    // The clamp makes the default SIZE_MAX mean "all records in the first file" and keeps the
    // iterator from going past the end. With a split of 6, records 1 to 6 go in the first file and
    // record 7 becomes number 1 of the second.
    const auto middle = records.begin() + static_cast<std::ptrdiff_t>(std::min(split, records.size()));
    testsupport::Write(first.string(), {records.begin(), middle});
    // With nothing left over, suite.qcm is not created at all, so a test using the default split
    // must name only the first file.
    if (middle != records.end()) testsupport::Write(second.string(), {middle, records.end()});
  }
};

TEST(QcmProgress, TextGivesTheWindowsRowsInAlignedColumns) {
  ClassFiles files;
  // The name has stray spaces and the wrong case, and the group is in lower case: both must still
  // match, and the heading must show them trimmed and in capitals.
  const QcmOutput o = RunQcm({"progress", ProgressPath(files.first), "--name", "  dupont jean ", "--group", "4a"});
  EXPECT_EQ(o.Code, 0) << o.Err.toStdString();
  EXPECT_EQ(o.Err, QString());
  // The whole output is compared, so column widths, blank lines and the closing note all count.
  // Averages are rounded to one decimal with a comma: 140 / 3 is shown as 46,7.
  EXPECT_EQ(o.Out,
            QStringLiteral(
                "Progression de DUPONT JEAN, groupe 4A : 4 résultats, du 15/09/25 au 12/01/26\n"
                "\n"
                "Date et heure        Titre        Groupe  Etat  Note  /100  Moyenne de la classe\n"
                "15/09/2025 14:00:00  Conjugaison  4A      Fini    12    60                  46,7\n"
                "06/10/2025 09:30:00  Capitales    4A      Fini    14    70                  64,0\n"
                "17/11/2025 08:00:00  Capitales    4A      Fini    16    80                  64,0\n"
                "12/01/2026 10:00:00  Calcul       4A      Fini    18    90                  57,5\n"
                "\n"
                "Moyenne de la classe : le pourcentage moyen des résultats des fichiers lus pour le même questionnaire "
                "(même titre et même fichier de questionnaire), ceux de l'élève compris.\n"));
}

TEST(QcmProgress, JsonGivesTheSameRowsWithNumbersAsNumbers) {
  ClassFiles files;
  const QcmOutput o = RunQcm({"progress", ProgressPath(files.first), "--name", "DUPONT JEAN", "--group", "4A", "--json"});
  ASSERT_EQ(o.Code, 0) << o.Err.toStdString();
  const QJsonObject doc = o.Json();
  EXPECT_EQ(doc["name"].toString(), QStringLiteral("DUPONT JEAN"));
  EXPECT_EQ(doc["group"].toString(), QStringLiteral("4A"));
  EXPECT_EQ(doc["files"].toArray(), QJsonArray{ProgressPath(files.first)});
  EXPECT_EQ(doc["warnings"].toArray(), QJsonArray{});
  struct WantedRecord {
    int Index;
    const char* Start;
    const char* Title;
    const char* Path;
    const char* Name;  // as stored
    bool Single;
    int Mark, Percent;
    double ClassAverage;
    int ClassRecords;
  };
  // Rows come in date order, not file order, hence the indexes 3, 2, 8, 5. Averages keep their
  // full precision here, unlike in the text. The last name keeps its stored trailing space,
  // although the search was made without one.
  const WantedRecord expected[] = {
      {3, "2025-09-15T14:00:00", "Conjugaison", testsupport::kConjugaisonPath, "DUPONT JEAN", false, 12, 60, 140.0 / 3, 3},
      {2, "2025-10-06T09:30:00", "Capitales", testsupport::kCapitalesPath, "DUPONT JEAN", true, 14, 70, 64, 5},
      {8, "2025-11-17T08:00:00", "Capitales", testsupport::kCapitalesPath, "DUPONT JEAN", true, 16, 80, 64, 5},
      {5, "2026-01-12T10:00:00", "Calcul", testsupport::kCalculPath, "DUPONT JEAN ", true, 18, 90, 57.5, 4},
  };
  const QJsonArray records = doc["records"].toArray();
  // Stops the test on a wrong count, since the loop below uses the same index for the expected
  // rows.
  ASSERT_EQ(records.size(), static_cast<qsizetype>(std::size(expected)));
  for (qsizetype i = 0; i < records.size(); ++i) {
    const QJsonObject r = records[i].toObject();
    const WantedRecord& e = expected[i];
    EXPECT_EQ(r["file"].toString(), ProgressPath(files.first)) << i;
    EXPECT_EQ(r["index"].toInt(), e.Index) << i;
    EXPECT_EQ(r["start"].toString(), QString::fromLatin1(e.Start)) << i;
    // Indexes in the output count from 1 and the shared list from 0, so index 3 is compared with
    // element 2. The value counts days, so the tolerance of 1e-9 is less than a tenth of a
    // millisecond.
    EXPECT_NEAR(r["start_ole"].toDouble(), testsupport::ClassRuns()[static_cast<size_t>(e.Index - 1)].Start, 1e-9) << i;
    EXPECT_EQ(r["title"].toString(), QString::fromLatin1(e.Title)) << i;
    EXPECT_EQ(r["questionnaire_path"].toString(), QString::fromLatin1(e.Path)) << i;
    EXPECT_EQ(r["group"].toString(), QStringLiteral("4A")) << i;
    EXPECT_EQ(r["name"].toString(), QString::fromLatin1(e.Name)) << i;
    EXPECT_EQ(r["state"].toString(), QStringLiteral("Fini")) << i;
    EXPECT_EQ(r["single_student"].toBool(), e.Single) << i;
    // Checks the JSON type itself: a number written as a string fails here by its key, where
    // toInt() would merely give 0.
    for (const char* number : {"index", "start_ole", "mark", "percent", "class_average", "class_records"})
      EXPECT_TRUE(r[number].isDouble()) << number << " " << i;
    EXPECT_EQ(r["mark"].toInt(), e.Mark) << i;
    EXPECT_EQ(r["percent"].toInt(), e.Percent) << i;
    EXPECT_NEAR(r["class_average"].toDouble(), e.ClassAverage, 1e-9) << i;
    EXPECT_EQ(r["class_records"].toInt(), e.ClassRecords) << i;
  }
  // Without --group, every group: the namesake of 5B comes in, and "group" is null.
  const QJsonObject any = RunQcm({"progress", ProgressPath(files.first), "--name", "DUPONT JEAN", "--json"}).Json();
  // True only if the key is present with a null value; a missing key would read as undefined,
  // which isNull() does not accept.
  EXPECT_TRUE(any["group"].isNull());
  EXPECT_EQ(any["records"].toArray().size(), 5);
}

// The class in two files, or one file named twice: the same rows and averages.
TEST(QcmProgress, SeveralFilesAreOneClass) {
  // Record 8 of the whole class becomes record 2 of the second file (8 - 6), which is why the pair
  // for the second file has index 2 in the cases below.
  ClassFiles split(6);
  struct Case {
    const char* What;
    QStringList Files;
    // The file number is a position in the "files" list of the output, so it follows the order of
    // the arguments: with the files swapped, {0, 3} becomes {1, 3}.
    std::vector<std::pair<int, int>> Records;  // (file from 0, index) in date order
  };
  const QString a = ProgressPath(split.first), b = ProgressPath(split.second);
  const Case cases[] = {
      {"two files", {a, b}, {{0, 3}, {0, 2}, {1, 2}, {0, 5}}},
      {"in the other order", {b, a}, {{1, 3}, {1, 2}, {0, 2}, {1, 5}}},
      {"one named twice", {a, b, a}, {{0, 3}, {0, 2}, {1, 2}, {0, 5}}},
  };
  for (const Case& c : cases) {
    QStringList args = {"progress"};
    args << c.Files << "--name" << "DUPONT JEAN" << "--group" << "4A" << "--json";
    const QcmOutput o = RunQcm(args);
    ASSERT_EQ(o.Code, 0) << c.What << ": " << o.Err.toStdString();
    const QJsonObject doc = o.Json();
    const QJsonArray files = doc["files"].toArray(), records = doc["records"].toArray();
    // A file named twice is listed and read as one. Counted twice, its three rows for this student
    // would appear again, making 7 rows instead of 4.
    EXPECT_EQ(files.size(), 2) << c.What;
    // Guards both the lookup in the expected pairs and the direct use of rows 0 and 3 after the
    // loop.
    ASSERT_EQ(records.size(), static_cast<qsizetype>(c.Records.size())) << c.What;
    for (qsizetype i = 0; i < records.size(); ++i) {
      const QJsonObject r = records[i].toObject();
      const auto [file, index] = c.Records[static_cast<size_t>(i)];
      EXPECT_EQ(r["file"].toString(), files[file].toString()) << c.What << " " << i;
      EXPECT_EQ(r["index"].toInt(), index) << c.What << " " << i;
    }
    // The same figures as with a single file: averages are taken over all the files given, not
    // file by file.
    EXPECT_EQ(records[0].toObject()["class_records"].toInt(), 3) << c.What;
    EXPECT_NEAR(records[3].toObject()["class_average"].toDouble(), 57.5, 1e-9) << c.What;
  }
}

TEST(QcmProgress, WhatIsNoResultFileIsRefusedBeforeAnythingIsPrinted) {
  ClassFiles files;
  const std::filesystem::path questionnaire = files.dir / "capitales.txt";
  std::ofstream(questionnaire, std::ios::binary) << "Capitales\r\n1. Paris ?\r\nOui\r\nNon\r\n\r\n";
  // In the second order a valid file comes first, which shows that all files are checked before
  // the rows of any are printed.
  for (const QStringList& order : {QStringList{ProgressPath(questionnaire)},
                                   QStringList{ProgressPath(files.first), ProgressPath(questionnaire)}}) {
    for (const bool json : {false, true}) {
      QStringList args = QStringList{"progress"} + order + QStringList{"--name", "DUPONT JEAN"};
      if (json) args << "--json";
      const QcmOutput o = RunQcm(args);
      EXPECT_EQ(o.Code, 1) << args.join(' ').toStdString();
      EXPECT_EQ(o.Out, QString()) << args.join(' ').toStdString();
      // An exact match, so the refusal is the only thing on standard error, and it names the
      // questionnaire even when a good file precedes it.
      EXPECT_EQ(o.Err, QStringLiteral("qcm : le fichier %1 n'est pas un fichier de résultats\n")
                           .arg(ProgressPath(questionnaire)));
    }
  }
}

TEST(QcmProgress, ANameNoRecordHoldsExitsWithThreeAndSaysHowNamesAreFound) {
  ClassFiles files;
  // The name is echoed in capitals although it is typed in lower case, and "tous les groupes"
  // appears because no --group is given.
  const QString message = QStringLiteral(
      "qcm : aucun résultat de MARTIN PAUL, tous les groupes, dans ce fichier ; le nom est cherché tel que la liste "
      "le montre : NOM PRÉNOM, ou PRÉNOM NOM pour le second de deux élèves\n");
  const QcmOutput text = RunQcm({"progress", ProgressPath(files.first), "--name", "martin paul"});
  EXPECT_EQ(text.Code, 3);
  EXPECT_EQ(text.Out, QString());
  EXPECT_EQ(text.Err, message);
  // A script still gets its document, with no record.
  const QcmOutput json = RunQcm({"progress", ProgressPath(files.first), "--name", "martin paul", "--json"});
  EXPECT_EQ(json.Code, 3);
  // The message goes to standard error in JSON mode too, which leaves standard output a document
  // that can be parsed.
  EXPECT_EQ(json.Err, message);
  EXPECT_EQ(json.Json()["records"].toArray(), QJsonArray{});
  // As stored, the second of two is found.
  EXPECT_EQ(RunQcm({"progress", ProgressPath(files.first), "--name", "Paul Martin"}).Code, 0);
}

TEST(QcmProgress, WordsThatAreWrong) {
  ClassFiles files;
  struct Case {
    QStringList Args;
    const char* Err;  // the first line on standard error
  };
  const Case cases[] = {
      {{"progress", ProgressPath(files.first)}, "qcm : l'option --name est obligatoire"},
      {{"progress", ProgressPath(files.first), "--name", "  "}, "qcm : le nom donné à --name est vide"},
      {{"progress", "--name", "DUPONT JEAN"}, "qcm : usage : qcm progress FICHIER.qcm... --name NOM [--group G] [--json]"},
      {{"progress", ProgressPath(files.dir / "absent.qcm"), "--name", "DUPONT JEAN"}, "qcm : "},
  };
  // Only the start of the message is compared, so the absent file's case requires no more than the
  // "qcm : " prefix, along with exit code 1 and an empty standard output.
  for (const Case& c : cases) {
    const QcmOutput o = RunQcm(c.Args);
    EXPECT_EQ(o.Code, 1) << c.Args.join(' ').toStdString();
    EXPECT_EQ(o.Out, QString()) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(o.Err.startsWith(QString::fromUtf8(c.Err))) << o.Err.toStdString();
  }
  // Help that was asked for is a success and goes to standard output, whereas the usage line for a
  // missing file goes to standard error with code 1.
  const QcmOutput help = RunQcm({"progress", "--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_TRUE(help.Out.startsWith(QStringLiteral("usage : qcm progress"))) << help.Out.toStdString();
}

}  // namespace
