// qcm list --sort and qcm merge call the browser's own sort and merge; qcm
// stats adds the item analysis and qcm export writes spreadsheets.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "helpers.h"
#include "support/qcm_runner.h"

using namespace testing_results;

namespace {

using ToolRun = testsupport::QcmOutput;
ToolRun Qcm(const QStringList& args) { return testsupport::RunQcm(args); }

// Sorting changes the order of the rows but not the number printed for each: "index" stays the
// record's 1-based place in the file, so a script can sort first and then pass that number to
// another command.
TEST(QcmTool, ListSortedKeepsEachRecordsIndexInTheBrowsersOrder) {
  TempDir dir;
  std::vector<quizdata::ResultRecord> recs;
  // The names are Windows-1252 bytes, one per letter. ADAM and the first record share a mark so
  // that the sort on "Note" has a tie to settle.
  for (auto [name, mark] : {std::pair{"D\xC9SIR\xC9", 3}, {"ZOE", 1}, {"ADAM", 3}, {"Zo\xE9", 2}}) {
    Rec r;
    r.Name = name;
    r.Right = mark;
    r.Count = 4;
    recs.push_back(Make(r));
  }
  Write(dir / "r.qcm", recs);
  struct Case {
    const char* key;
    std::vector<int> indices;
  };
  // By name, bytes decide: "ZOE" comes before "Zo\xE9" because 'O' is below 'o'. By mark, 1 and 2
  // put records 2 and 4 first, then the two marks of 3 stay in file order, 1 before 3. The dates
  // are all equal, so the last case must leave the file order alone.
  const Case cases[] = {{"Nom", {3, 1, 2, 4}}, {"Note", {2, 4, 1, 3}}, {"Date et heure", {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    const ToolRun r = Qcm({"list", QString::fromStdString(dir / "r.qcm"), "--json", "--sort", QString::fromUtf8(c.key)});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    std::vector<int> got;
    for (const QJsonValue& row : r.Json()["records"].toArray())
      got.push_back(row.toObject()["index"].toInt());
    EXPECT_EQ(got, c.indices) << c.key;
  }
  // "Classe" is not a column heading, and an unknown sort key must fail rather than fall back to
  // the file order.
  EXPECT_NE(Qcm({"list", QString::fromStdString(dir / "r.qcm"), "--sort", "Classe"}).Code, 0);
}

TEST(QcmTool, MergeAppendsInOrderAndRefusesTheTargetItself) {
  TempDir dir;
  Write(dir / "a.qcm", Names({"A1", "A2"}));
  Write(dir / "b.qcm", Names({"B1", "B2", "B3"}));
  const QString out = QString::fromStdString(dir / "total.qcm");
  ToolRun r = Qcm({"merge", out, QString::fromStdString(dir / "a.qcm"), QString::fromStdString(dir / "b.qcm")});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(FileNames(dir / "total.qcm"), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3"}));
  // The target is now its own source. The refusal must come before anything is appended, which the
  // count of five names below confirms; a merge that went ahead would give ten.
  r = Qcm({"merge", out, out});
  EXPECT_NE(r.Code, 0);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("Vous ne pouvez pas ajouter le même fichier.")));
  EXPECT_EQ(FileNames(dir / "total.qcm").size(), 5u);
}

// Records of choice questions (two answers each) answering status by status, then 99.
quizdata::ResultRecord Answers(const char* path, const char* name, std::vector<uint8_t> statuses) {
  Rec r;
  r.Name = name;
  r.Right = 0;
  quizdata::ResultRecord rec = Make(r);
  rec.SetQuestionnairePath(path);
  // Entries of a record count from 1 while the vector counts from 0, hence i + 1. Status 1 scores
  // the question and status 2 does not, which gives the item scores worked out in the stats test.
  for (size_t i = 0; i < statuses.size(); ++i) {
    rec.SetStatus(static_cast<int>(i + 1), statuses[i]);
    rec.SetChoiceCount(static_cast<int>(i + 1), 2);
  }
  // The count follows the statuses given, so records of one file can have different numbers of
  // questions.
  rec.SetQuestionCount(static_cast<int32_t>(statuses.size()));
  return rec;
}

TEST(QcmTool, StatsGivesEachGroupItsItemAnalysis) {
  TempDir dir;
  // Item scores 111, 110, 100, 000: totals 3 2 1 0; item variances 1/4,
  // 1/3, 1/4 over a total variance of 5/3: alpha 3/2 * (1 - 5/6 / 5/3) = 0.75.
  Write(dir / "r.qcm", {Answers("/q/a.txt", "A", {1, 1, 1}), Answers("/q/a.txt", "B", {1, 1, 2}),
                        Answers("/q/b.txt", "SEUL", {1, 2}), Answers("/q/a.txt", "C", {1, 2, 2}),
                        Answers("/q/a.txt", "D", {2, 2, 2})});
  // The lone "/q/b.txt" record sits between those of "/q/a.txt", so the four others must be
  // gathered by path and not by being neighbours. Groups come out in the order their path first
  // appears.
  const ToolRun r = Qcm({"stats", QString::fromStdString(dir / "r.qcm"), "--json"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QJsonArray groups = r.Json()["groups"].toArray();
  ASSERT_EQ(groups.size(), 2);
  const QJsonObject a = groups[0].toObject()["analysis"].toObject();
  EXPECT_EQ(a["records"].toInt(), 4);
  // With four records the thirds hold two each, so A and B are the top, C and D the bottom, and
  // nobody is left in the middle.
  EXPECT_EQ(a["third_size"].toInt(), 2);
  EXPECT_DOUBLE_EQ(a["mean"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(a["median"].toDouble(), 1.5);
  EXPECT_NEAR(a["alpha"].toDouble(), 0.75, 1e-12);
  const QJsonArray qs = a["questions"].toArray();
  ASSERT_EQ(qs.size(), 3);
  // The array counts from 0 and "number" from 1, so index 1 is question 2. Its scores are 1, 1, 0,
  // 0, hence a facility of 50.
  const QJsonObject q2 = qs[1].toObject();
  EXPECT_EQ(q2["number"].toInt(), 2);
  EXPECT_EQ(q2["kind"].toString(), "choice");
  EXPECT_DOUBLE_EQ(q2["facility"].toDouble(), 50);
  EXPECT_NEAR(q2["efficiency"].toDouble(), 100, 1e-9);  // the strong ones right, the weak ones wrong
  EXPECT_EQ(q2["weak"], QJsonValue(false));
  // Answer line 1 (right): the top third A, B; the bottom third C, D.
  const QJsonObject line1 = q2["lines"].toArray()[0].toObject();
  EXPECT_DOUBLE_EQ(line1["top"].toDouble(), 100);
  EXPECT_DOUBLE_EQ(line1["bottom"].toDouble(), 0);
  // One record: what has no meaning is null.
  const QJsonObject b = groups[1].toObject()["analysis"].toObject();
  EXPECT_EQ(b["records"].toInt(), 1);
  EXPECT_TRUE(b["standard_deviation"].isNull());
  EXPECT_TRUE(b["alpha"].isNull());
  const QJsonObject b1 = b["questions"].toArray()[0].toObject();
  // A spread or a correlation needs more than one record. Even "weak" must be null here and not
  // false, which would read as a verdict; the facility still has a value.
  for (const char* key : {"standard_deviation", "discrimination", "efficiency", "weak"})
    EXPECT_TRUE(b1[key].isNull()) << key;
  EXPECT_DOUBLE_EQ(b1["facility"].toDouble(), 100);

  // Without --json the same figures come as French text, with decimal commas, and with a dash
  // where the JSON holds null.
  const ToolRun text = Qcm({"stats", QString::fromStdString(dir / "r.qcm")});
  ASSERT_EQ(text.Code, 0);
  EXPECT_TRUE(text.Out.contains(QStringLiteral("Analyse des questions (4 enregistrement(s) analysé(s))")));
  // The discrimination compares the question with the rest of the test. Scores 1, 1, 0, 0 against
  // the totals without question 2, which are 2, 1, 1, 0, correlate at 1 / (1 * sqrt 2) = 0.707.
  EXPECT_TRUE(text.Out.contains(QStringLiteral("Question 2 : facilité 50,0 %, discrimination 70,7, efficacité 100,0 %")))
      << text.Out.toStdString();
  EXPECT_TRUE(text.Out.contains(QStringLiteral("alpha de Cronbach 0,75")));
  // The mean mark as the group view shows it, with a decimal comma.
  EXPECT_TRUE(text.Out.contains(QStringLiteral("4 enregistrement(s), moyenne 6,8 /20, 50 %"))) << text.Out.toStdString();
  EXPECT_TRUE(text.Out.contains(QStringLiteral("discrimination —, efficacité —")));
  EXPECT_TRUE(text.Out.contains(QStringLiteral("écart type — ; alpha de Cronbach —")));
}

TEST(QcmTool, ExportWritesTheChosenRecordsOrExplainsWhyNot) {
  TempDir dir;
  // The two records differ in their number of questions, so the columns of an export show which
  // records it took.
  Write(dir / "r.qcm", {Answers("/q/a.txt", "ANNE", {1, 2}), Answers("/q/a.txt", "BRUNO", {4})});
  const QString file = QString::fromStdString(dir / "r.qcm");
  const QString csv = QString::fromStdString(dir / "out.csv");
  const QString ods = QString::fromStdString(dir / "out.ods");

  // Record 2 is BRUNO, who has a single question: the header must stop at Q1 although ANNE, left
  // out, has two.
  ToolRun r = Qcm({"export", file, "2", "--csv", "-o", csv});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains(QStringLiteral("1 enregistrement(s) exporté(s)")));
  // The whole file is compared, byte order mark and CRLF line ends included. The literal is split
  // after the mark because the D of "Date" is a hexadecimal digit and would be taken into the
  // escape.
  EXPECT_EQ(Bytes(dir / "out.csv"),
            "\xEF\xBB\xBF" "Date et heure;Durée;Titre;Groupe;Nom;Etat;Note;/100;Q1 réponse;Q1 score\r\n"
            "09/12/2025 12:00:00;00:10:00;Capitales;4A;BRUNO;Fini;0;0;passé;0\r\n");
  r = Qcm({"export", file, "--ods", "--output=" + ods});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  // An .ods file is a zip archive, and these four bytes open its first entry.
  EXPECT_EQ(Bytes(dir / "out.ods").substr(0, 4), std::string("PK\x03\x04", 4));

  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"export", file, "-o", csv}, "choisissez un format : --csv ou --ods"},
      {{"export", file, "--csv", "--ods", "-o", csv}, "choisissez un format : --csv ou --ods"},
      {{"export", file, "--csv"}, "le fichier à écrire manque"},
      {{"export", file, "0", "--csv", "-o", csv}, "« 0 » n'est pas un numéro d'enregistrement"},
      {{"export", file, "1", "abc", "--csv", "-o", csv}, "« abc » n'est pas un numéro d'enregistrement"},
      {{"export", file, "3", "--csv", "-o", csv}, "il n'y a pas d'enregistrement 3"},
      {{"export", QString::fromStdString(dir / "absent.qcm"), "--csv", "-o", csv}, "Fichier introuvable"},
      {{"export", file, "--csv", "-x", csv}, "option inconnue « -x »"},
  };
  // The file already holds a good export, so a refused command that merely opened it for writing
  // and emptied it would show.
  const std::string before = Bytes(dir / "out.csv");
  for (const Case& c : cases) {
    const ToolRun bad = Qcm(c.args);
    EXPECT_EQ(bad.Code, 1) << c.message;
    EXPECT_TRUE(bad.Err.contains(QString::fromUtf8(c.message))) << bad.Err.toStdString();
  }
  EXPECT_EQ(Bytes(dir / "out.csv"), before);  // nothing written by a refused export
  // Asking for help is a success: code 0 and the text on the normal output, where the refusals
  // above use the error output.
  const ToolRun help = Qcm({"export", "--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_TRUE(help.Out.contains(QStringLiteral("-o, --output SORTIE")));
}

}  // namespace
