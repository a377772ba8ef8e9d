// qcm stats --grid: the class-by-question grid of each questionnaire's
// records, on the records the grid's own tests use.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "helpers.h"
#include "quizdata/grading.h"
#include "support/grid_records.h"
#include "support/qcm_runner.h"

namespace {

using namespace testing_results;

// Runs the qcm command on a small results file written to a temporary folder and checks what it
// prints as JSON, as text and on its error stream. Each test builds its own QcmGridFile, which
// writes a questionnaire and four records in two groups, then passes its path to RunQcm. The
// expected values come from the same records the fixture keeps in memory, so a change to their
// number or order must be followed in the positions, cells and percentages written out in the
// tests. The Json helpers turn arrays into Qt lists that can be compared whole.
QString GridPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A null becomes the word "null", because toString() gives an empty string for it and a null text
// would then look like an empty one.
QStringList JsonStrings(const QJsonValue& array) {
  QStringList out;
  for (const QJsonValue& v : array.toArray()) out << (v.isNull() ? QStringLiteral("null") : v.toString());
  return out;
}

QList<double> JsonNumbers(const QJsonValue& array) {
  QList<double> out;
  for (const QJsonValue& v : array.toArray()) out << (v.isNull() ? -1.0 : v.toDouble());
  return out;
}

// Expected marks are computed by quizdata's grading instead of being written out, so the tests
// check that the command agrees with it.
std::string MarkOf(const quizdata::ResultRecord& r) {
  return quizdata::GradeRecord(r, quizdata::kBrowserEntryLimit, r.QuestionCount()).MarkText;
}

// CLO, ANNE and BOB ran a questionnaire of three questions that is there;
// ÉLISE, second in the file, one that is nowhere.
struct QcmGridFile {
  // Members are initialised in the order declared: file and q need dir, and sorts needs q. Moving
  // dir or q further down would build the others from members not yet constructed.
  TempDir dir;
  std::filesystem::path file = dir / "bilan.qcm";
  std::string q = (dir / "q.txt").string();
  std::vector<quizdata::ResultRecord> sorts = GridSortRecords(q);
  quizdata::ResultRecord every = EveryGridCellRecord("/nulle/part/tout.txt");
  // The inner braces close the stream, so the questionnaire is on disk before the command looks
  // for it.
  QcmGridFile() {
    { std::ofstream(q) << "Titre\n1. Un\nA\nB\n2. Deux\nA\nB\n3. Trois\nA\nB\nfin\n"; }
    every.SetTitle("Tout");
    // The record of the other group goes second on purpose: the first group's rows then have
    // positions 1, 3 and 4, which a count within the group (1, 2, 3) would not match.
    Write(file, {sorts[0], every, sorts[1], sorts[2]});
  }
};

TEST(QcmStatsGrid, JsonGivesEachGroupItsCellsScoresTextsAndFacility) {
  const QcmGridFile f;
  const testsupport::QcmOutput o = testsupport::RunQcm({"stats", GridPath(f.file), "--grid", "--json", "--names"});
  ASSERT_EQ(o.Code, 0) << o.Err.toStdString();
  EXPECT_TRUE(o.Err.isEmpty()) << o.Err.toStdString();
  const QJsonObject j = o.Json();
  EXPECT_EQ(j["file"].toString(), GridPath(f.file));
  EXPECT_TRUE(j["warnings"].toArray().isEmpty());
  const QJsonArray groups = j["groups"].toArray();
  ASSERT_EQ(groups.size(), 2);

  // Groups in order of first appearance, rows in file order with their place in the file.
  const QJsonObject q = groups[0].toObject();
  EXPECT_EQ(q["title"].toString(), "Capitales");
  EXPECT_EQ(q["questionnaire_path"].toString(), QString::fromStdString(f.q));
  EXPECT_TRUE(q["questionnaire_found"].toBool());
  EXPECT_EQ(q["records"].toInt(), 3);
  EXPECT_EQ(q["questions"].toInt(), 3);  // the questionnaire's: nobody got to the third
  const QList<double> facility = JsonNumbers(q["facility"]);
  // Stops the test here on a wrong size, since indexing a QList out of range is undefined.
  ASSERT_EQ(facility.size(), 3);
  // The mean of the scores below, as a percentage: 0, 1 and 1 give 200/3 for question 1; 0, 0 and
  // 1 give 100/3 for question 2. Question 3 has no score, hence null and not 0.
  EXPECT_NEAR(facility[0], 200.0 / 3, 1e-9);
  EXPECT_NEAR(facility[1], 100.0 / 3, 1e-9);
  // Looks at the JSON value itself, as JsonNumbers would show a real -1 the same way.
  EXPECT_TRUE(q["facility"].toArray()[2].isNull());
  const struct {
    int position;
    const char* name;
    // Index into f.sorts, used to work out the expected mark.
    size_t record;
    QStringList cells;
    QList<double> scores;  // -1: null
  } rows[] = {
      {1, "CLO", 0, {"passee", "passee", "non_atteinte"}, {0, 0, -1}},
      {3, "ANNE", 1, {"juste", "passee", "non_atteinte"}, {1, 0, -1}},
      {4, "BOB", 2, {"juste", "juste", "non_atteinte"}, {1, 1, -1}},
  };
  const QJsonArray q_rows = q["rows"].toArray();
  ASSERT_EQ(q_rows.size(), 3);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const QJsonObject row = q_rows[static_cast<qsizetype>(i)].toObject();
    EXPECT_EQ(row["position"].toInt(), rows[i].position);
    EXPECT_EQ(row["name"].toString(), QString::fromLatin1(rows[i].name));
    EXPECT_EQ(row["mark"].toString().toStdString(), MarkOf(f.sorts[rows[i].record]));
    EXPECT_EQ(JsonStrings(row["cells"]), rows[i].cells);
    EXPECT_EQ(JsonNumbers(row["scores"]), rows[i].scores);
    EXPECT_EQ(JsonStrings(row["texts"]), (QStringList{"null", "null", "null"}));
  }

  // Every kind of cell, the open one with its text, the partial one with its score.
  const QJsonObject t = groups[1].toObject();
  EXPECT_EQ(t["title"].toString(), "Tout");
  EXPECT_FALSE(t["questionnaire_found"].toBool());
  EXPECT_EQ(t["questions"].toInt(), 7);  // the last question the record holds something for
  // With a single record each facility is its score times 100, so 0.5 gives 50. A passed question
  // counts as 0, while the open answer has no score and leaves its question null.
  EXPECT_EQ(JsonNumbers(t["facility"]), (QList<double>{100, 0, 0, 50, 100, 0, -1}));
  const QJsonObject elise = t["rows"].toArray()[0].toObject();
  EXPECT_EQ(elise["position"].toInt(), 2);
  EXPECT_EQ(elise["name"].toString(), QStringLiteral("ÉLISE"));
  EXPECT_EQ(elise["mark"].toString().toStdString(), MarkOf(f.every));
  EXPECT_EQ(JsonStrings(elise["cells"]),
            (QStringList{"juste", "faux", "passee", "partiel", "juste", "passee", "ouverte"}));
  EXPECT_EQ(JsonNumbers(elise["scores"]), (QList<double>{1, 0, 0, 0.5, 1, 0, -1}));
  EXPECT_EQ(JsonStrings(elise["texts"]), (QStringList{"null", "null", "null", "null", "null", "null", "Oslo"}));

  // Without --names, no name.
  const testsupport::QcmOutput anonymous = testsupport::RunQcm({"stats", GridPath(f.file), "--grid", "--json"});
  ASSERT_EQ(anonymous.Code, 0) << anonymous.Err.toStdString();
  for (const QJsonValue& g : anonymous.Json()["groups"].toArray())
    for (const QJsonValue& row : g.toObject()["rows"].toArray()) {
      EXPECT_FALSE(row.toObject().contains("name"));
      EXPECT_TRUE(row.toObject().contains("position"));
    }
}

TEST(QcmStatsGrid, TextHasOneLinePerRecordUnderTheQuestionNumbers) {
  const QcmGridFile f;
  const testsupport::QcmOutput o = testsupport::RunQcm({"stats", GridPath(f.file), "--grid", "--names"});
  ASSERT_EQ(o.Code, 0) << o.Err.toStdString();
  const QString legend = QStringLiteral(
      "  Légende : ✓ juste, ½ partiellement juste, ✗ faux, – passée ou temps écoulé, · non atteinte, "
      "✎ réponse tapée, (case vide) rien d'enregistré\n");
  // In the order the text shows them, the second record of the file coming last with its group.
  const QString marks[] = {QString::fromStdString(MarkOf(f.sorts[0])), QString::fromStdString(MarkOf(f.sorts[1])),
                           QString::fromStdString(MarkOf(f.sorts[2])), QString::fromStdString(MarkOf(f.every))};
  // The path is put into the first literal alone, before the pieces are joined, so the markers in
  // the rows are numbered separately. The width of 4 right-aligns each mark under "Note", and the
  // name column is as wide as its longest name: four letters for ANNE, five for ÉLISE.
  const QString expected =
      QStringLiteral("Capitales\n  Questionnaire : %1\n  3 enregistrement(s), 3 question(s)\n").arg(QString::fromStdString(f.q)) +
      legend +
      QStringLiteral("  N°  Nom   Note  1 2 3\n"
                     "   1  CLO   %1  – – ·\n"
                     "   3  ANNE  %2  ✓ – ·\n"
                     "   4  BOB   %3  ✓ ✓ ·\n"
                     "  Facilité (%) : Q1 66,7 ; Q2 33,3 ; Q3 —\n\n")
          .arg(marks[0], 4)
          .arg(marks[1], 4)
          .arg(marks[2], 4) +
      QStringLiteral("Tout\n  Questionnaire : /nulle/part/tout.txt (introuvable)\n  1 enregistrement(s), 7 question(s)\n") +
      legend +
      QStringLiteral("  N°  Nom    Note  1 2 3 4 5 6 7\n"
                     "   2  ÉLISE  %1  ✓ ✗ – ½ ✓ – ✎\n"
                     "  Facilité (%) : Q1 100,0 ; Q2 0,0 ; Q3 0,0 ; Q4 50,0 ; Q5 100,0 ; Q6 0,0 ; Q7 —\n\n")
          .arg(marks[3], 4);
  EXPECT_EQ(o.Out.toStdString(), expected.toStdString());
  // Without --names the lines keep their place in the file and their mark.
  const testsupport::QcmOutput anonymous = testsupport::RunQcm({"stats", GridPath(f.file), "--grid"});
  EXPECT_TRUE(anonymous.Out.contains(QStringLiteral("  N°  Note  1 2 3\n   1  %1  – – ·\n").arg(marks[0], 4)))
      << anonymous.Out.toStdString();
  EXPECT_FALSE(anonymous.Out.contains(QStringLiteral("CLO")));
}

TEST(QcmStatsGrid, ACutRecordIsSaidAndAMissingFileRefused) {
  QcmGridFile f;
  { std::ofstream(f.file, std::ios::binary | std::ios::app) << std::string(100, '\0'); }
  // The 100 zero bytes added at the end do not make a readable record. The run still succeeds with
  // both groups, and the message appears in the JSON warnings as well as on the error stream.
  const testsupport::QcmOutput cut = testsupport::RunQcm({"stats", GridPath(f.file), "--grid", "--json"});
  EXPECT_EQ(cut.Code, 0) << cut.Err.toStdString();
  EXPECT_EQ(cut.Json()["groups"].toArray().size(), 2);
  ASSERT_EQ(cut.Json()["warnings"].toArray().size(), 1);
  EXPECT_TRUE(cut.Json()["warnings"].toArray()[0].toString().startsWith(QStringLiteral("Impossible de lire ce fichier:")));
  EXPECT_TRUE(cut.Err.contains(QStringLiteral("Impossible de lire ce fichier:")));

  // A file that does not exist is a failure, unlike a cut one: exit code 1 and nothing on standard
  // output.
  const testsupport::QcmOutput missing = testsupport::RunQcm({"stats", GridPath(f.dir / "absent.qcm"), "--grid"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_TRUE(missing.Out.isEmpty());
  EXPECT_TRUE(missing.Err.contains(QStringLiteral("Fichier introuvable"))) << missing.Err.toStdString();
}

}  // namespace
