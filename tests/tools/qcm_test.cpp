// Runs the qcm command as a teacher or a script would.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>

#include "quizdata/result_file.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"

using namespace quizdata;

namespace {

using Output = testsupport::QcmOutput;
using testsupport::RunQcm;
// Each call is one full run of the command: the list holds the words after "qcm", and the result
// carries the exit code, standard output and standard error that the tests compare.
Output Qcm(const QStringList& args) { return RunQcm(args); }

// QCM_SAMPLES must be a string literal, since it is joined to "/" at compile time. The name is
// read as Latin-1, so keep sample file names in plain ASCII.
QString Sample(const char* name) { return QStringLiteral(QCM_SAMPLES "/") + QString::fromLatin1(name); }
QString Fixture(const char* name) { return QStringLiteral(QCM_FIXTURES "/") + QString::fromLatin1(name); }

// True when at least one text holds the part, so a test can name a fragment of a warning without
// fixing its full wording. An empty array gives false.
bool AnyContains(const QJsonArray& texts, const QString& part) {
  for (const auto& t : texts)
    if (t.toString().contains(part)) return true;
  return false;
}

// One file in a folder of its own.
class TempFile {
 public:
  // The path only names a file: nothing exists there until a test writes it, through AppendRecords
  // or a stream.
  const std::filesystem::path& path() const { return path_; }
  QString q() const { return QString::fromStdString(path_.string()); }

 private:
  // Must stay declared before path_, because members are initialised in declaration order and
  // path_ is built from this folder.
  testsupport::TempDir dir_;
  std::filesystem::path path_ = dir_ / "fichier.qcm";
};

// The worked example's run as the player records it.
ResultRecord WorkedExampleRecord() {
  ResultRecord r;
  // Times are day counts whose fraction is the time of day: .5 is noon, and one minute is 1 / (24
  // * 60).
  r.SetStartTime(46371.5);                       // 15/12/2026 12:00:00
  r.SetEndTime(46371.5 + 10.0 / (24 * 60));      // ten minutes later
  r.SetTitle("Les capitales");
  r.SetQuestionnairePath("/classe/capitales.txt");
  r.SetGroup("4B");
  // Names are stored one byte per letter: C9 is É and C8 is È. Each escape ends where it should
  // because L and N are not hexadecimal digits.
  r.SetStudentName("DUPONT H\xC9L\xC8NE");
  r.SetSingleStudent(true);
  r.SetInOrder(true);
  r.SetWithCorrection(true);
  r.SetStatus(1, 2);
  r.SetChoiceCount(1, 2);
  // Arguments are question, statement, code. In the statistics below, 11 on statement 1 counts as
  // a tick and 10 on statement 2 does not.
  r.SetStatementCode(2, 1, 11);
  r.SetStatementCode(2, 2, 10);
  r.SetStatus(3, 6);
  r.SetAnswerText(3, "Oslo");
  r.SetStatus(4, 1);
  r.SetChoiceCount(4, 3);
  // Entries past the last question get 99. This filler does not make a run unfinished: the record
  // is still listed as "Fini", while a 98 turns it into "Inac.".
  for (int k = 5; k <= 100; ++k) r.SetStatus(k, 99);
  // Three, not four: the open question earns no point, which matches graded_count against
  // real_count in the check of the same questionnaire.
  r.SetQuestionCount(3);
  return r;
}

// Reads one questionnaire holding each of the four question kinds and follows it through both
// output forms. The exit code is asserted first, because the JSON means nothing if the command
// failed.
TEST(QcmCheck, WorkedExample) {
  const Output o = Qcm({"check", Sample("capitales.txt"), "--json"});
  ASSERT_EQ(o.Code, 0) << o.Err.toStdString();
  const QJsonObject j = o.Json();
  EXPECT_EQ(j["title"].toString(), "Les capitales");
  EXPECT_EQ(j["real_count"].toInt(), 4);
  EXPECT_EQ(j["graded_count"].toInt(), 3);
  const QJsonObject s = j["settings"].toObject();
  EXPECT_EQ(s["order"].toString(), "ordre");
  EXPECT_EQ(s["students"].toInt(), 1);
  EXPECT_EQ(s["correction"].toString(), "correction");
  EXPECT_EQ(s["evaluation"].toString(), "note");
  EXPECT_EQ(s["countdown"].toObject()["on"].toBool(), false);
  // The countdown is off here yet keeps its seconds, so a reader of the JSON must look at "on"
  // before using the time.
  EXPECT_EQ(s["countdown"].toObject()["seconds"].toInt(), 30);
  EXPECT_EQ(s["result_file"].toString(), "bilan.qcm");
  // Null means that the questionnaire sets no window state, which differs from asking for the
  // normal one.
  EXPECT_TRUE(s["window"].isNull());
  EXPECT_FALSE(s["options_menu"].toBool());

  const QJsonArray qs = j["questions"].toArray();
  // An assertion rather than an expectation, since the next line indexes four elements.
  ASSERT_EQ(qs.size(), 4);
  const QJsonObject q1 = qs[0].toObject(), q2 = qs[1].toObject(), q3 = qs[2].toObject(), q4 = qs[3].toObject();
  EXPECT_EQ(q1["kind"].toString(), "TwoChoice");
  EXPECT_EQ(q1["text"].toString(), "1. Quelle est la capitale de l'Italie ?");
  EXPECT_EQ(q1["picture"].toString(), "italie.bmp");
  EXPECT_EQ(q1["answers"].toArray()[1].toObject()["comment"].toString(), "Non, pas celle-ci.");
  EXPECT_EQ(q2["kind"].toString(), "TrueFalseList");
  EXPECT_EQ(q2["statements"].toArray()[1].toObject()["truth"].toString(), "F");
  EXPECT_EQ(q3["kind"].toString(), "Open");
  EXPECT_EQ(q3["text"].toString(), QString::fromUtf8("3. Citez la capitale de la Norvège."));
  EXPECT_EQ(q4["kind"].toString(), "ThreeChoice");
  // Only the digits of the number go: "4. Quelle" becomes ". Quelle", with the point and the space
  // kept.
  EXPECT_EQ(q4["text_shuffled"].toString(), ". Quelle est la capitale du Canada ?");
  EXPECT_EQ(q4["answers"].toArray()[2].toObject()["text"].toString(), QString::fromUtf8("Montréal"));
  EXPECT_TRUE(j["warnings"].toArray().isEmpty()) << o.Out.toStdString();

  const Output text = Qcm({"check", Sample("capitales.txt")});
  EXPECT_EQ(text.Code, 0);
  EXPECT_TRUE(text.Out.contains(QString::fromUtf8("3. Citez la capitale de la Norvège.")));
}

TEST(QcmCheck, HeaderOptionsOfTheSamples) {
  // One row is one setting of one sample, and a file may appear in several rows. QJsonValue
  // equality also compares types, so students must be the number 2 and not the text "2".
  const struct {
    const char* file;
    const char* key;
    QJsonValue value;
  } cases[] = {
      {"animaux.txt", "order", "desordre"},
      {"animaux.txt", "students", 2},
      {"animaux.txt", "correction", "commentaire"},
      {"animaux.txt", "evaluation", "pourcentage"},
      {"animaux.txt", "first_name_rows", true},
      {"animaux.txt", "group_label", "Classe"},
      {"conjugaison.txt", "correction", "sans"},
      {"conjugaison.txt", "font_size", "grande"},
      {"conjugaison.txt", "result_file", "conjugaison.qcm"},
      {"conjugaison.txt", "options_menu", true},
      {"conjugaison.txt", "help_menu", true},
      {"calcul.txt", "window", "maxi"},
      {"calcul.txt", "font_size", "tres_grande"},
  };
  for (const auto& c : cases) {
    const Output o = Qcm({"check", Sample(c.file), "--json"});
    // A failed assertion leaves the whole test, while the expectations after it let the remaining
    // rows run.
    ASSERT_EQ(o.Code, 0) << c.file;
    EXPECT_EQ(o.Json()["settings"].toObject()[c.key], c.value) << c.file << " " << c.key;
    EXPECT_TRUE(o.Json()["warnings"].toArray().isEmpty()) << c.file << o.Out.toStdString();
  }
  // The countdown is an object inside the settings, which the single key of a table row cannot
  // reach, so it is checked apart.
  const QJsonObject countdown =
      Qcm({"check", Sample("animaux.txt"), "--json"}).Json()["settings"].toObject()["countdown"].toObject();
  EXPECT_TRUE(countdown["on"].toBool());
  EXPECT_EQ(countdown["minutes"].toInt(), 1);
  EXPECT_EQ(countdown["seconds"].toInt(), 0);
  // Checking creates no result file.
  EXPECT_FALSE(std::filesystem::exists(QCM_SAMPLES "/conjugaison.qcm"));
}

TEST(QcmCheck, WarnsAboutWhatATeacherWouldMiss) {
  // Every fragment listed for a file must turn up in some warning. Further warnings do not fail
  // the test, and the order does not matter.
  const struct {
    const char* file;
    std::vector<const char*> warnings;
  } cases[] = {
      {"defauts.txt",
       {"l'image « absente.bmp » est introuvable", "Question 2 : pas de ligne vide",
        "12 affirmations", "La question 5 est introuvable"}},
      {"entete.txt", {"« 1ELEVE » commence par le nombre 1"}},
      {"derniere.txt", {"la question 2 est la dernière ligne"}},
  };
  for (const auto& c : cases) {
    const Output o = Qcm({"check", Fixture(c.file), "--json"});
    // Defects are reported, not treated as failures: a questionnaire that can be read exits with 0
    // however many warnings it has.
    ASSERT_EQ(o.Code, 0) << c.file;
    const QJsonArray w = o.Json()["warnings"].toArray();
    for (const char* part : c.warnings)
      EXPECT_TRUE(AnyContains(w, QString::fromUtf8(part))) << c.file << ": " << part << "\n" << o.Out.toStdString();
  }
}

TEST(QcmCheck, UnreadableFilesExitWithOneAndAFrenchMessage) {
  // The first case has no file at all; the second has one whose content stops the reading. Both
  // must end with code 1 and a message on standard error.
  const Output missing = Qcm({"check", Fixture("absent.txt")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_TRUE(missing.Err.contains("Fichier introuvable")) << missing.Err.toStdString();

  TempFile big;
  // 99999999999 is above 2147483647, the largest 32-bit integer, so the number that starts this
  // line cannot be converted. The unnamed stream closes at the end of the statement, which puts
  // the bytes on disk before the command reads them.
  std::ofstream(big.path(), std::ios::binary) << "T\r\n1. q\r\n\r\n99999999999 x\r\n\r\n";
  const Output overflow = Qcm({"check", big.q()});
  EXPECT_EQ(overflow.Code, 1);
  EXPECT_TRUE(overflow.Err.contains(QString::fromUtf8("'99999999999' n'est pas une valeur entière correcte")));
}

TEST(QcmResults, ListAndShowDecodeWhatTheLibraryWrote) {
  TempFile file;
  ResultRecord stopped = WorkedExampleRecord();
  stopped.SetStudentName("MARTIN PAUL");
  // Overwrites the answer to question 4, so the run ends there and its state changes from "Fini"
  // to "Inac.".
  stopped.SetStatus(4, 98);
  // A run started at exactly midnight still shows its time in qcm's rows.
  ResultRecord midnight = WorkedExampleRecord();
  midnight.SetStudentName("NUIT");
  midnight.SetStartTime(46371.0);
  // 90 / 86400 of a day is 90 seconds, expected below as 00:01:30.
  midnight.SetEndTime(46371.0 + 90.0 / 86400);
  std::vector<ResultRecord> records = {WorkedExampleRecord(), stopped, midnight};
  ASSERT_TRUE(AppendRecords(file.path(), records).Ok);

  const Output list = Qcm({"list", file.q(), "--json"});
  ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
  const QJsonArray rows = list.Json()["records"].toArray();
  ASSERT_EQ(rows.size(), 3);
  const QJsonObject r1 = rows[0].toObject(), r2 = rows[1].toObject();
  // Indexes count from 1 and follow the order in the file. They are the numbers that "show" takes.
  EXPECT_EQ(r1["index"].toInt(), 1);
  EXPECT_EQ(r1["start"].toString(), "2026-12-15T12:00:00");
  EXPECT_EQ(r1["duration"].toString(), "00:10:00");
  EXPECT_EQ(r1["title"].toString(), "Les capitales");
  EXPECT_EQ(r1["group"].toString(), "4B");
  EXPECT_EQ(r1["name"].toString(), QString::fromUtf8("DUPONT HÉLÈNE"));
  EXPECT_EQ(r1["state"].toString(), "Fini");
  // Right, wrong of two, a list with its true statement ticked: 1 point of 3.
  EXPECT_EQ(r1["mark"].toString(), "7");
  EXPECT_EQ(r1["percent"].toInt(), 67);
  EXPECT_EQ(r1["question_count"].toInt(), 3);
  EXPECT_EQ(r2["state"].toString(), "Inac.");

  const Output csv = Qcm({"list", file.q(), "--csv"});
  EXPECT_EQ(csv.Code, 0);
  // Columns are index, start, duration, title, group, name, state, mark, percentage and question
  // count. Dates are day first here and in the text form, but ISO in the JSON.
  EXPECT_TRUE(csv.Out.contains(QString::fromUtf8("1,15/12/2026 12:00:00,00:10:00,Les capitales,4B,DUPONT HÉLÈNE,Fini,7,67,3")))
      << csv.Out.toStdString();
  EXPECT_TRUE(csv.Out.contains(QString::fromUtf8("3,15/12/2026 00:00:00,00:01:30,Les capitales,4B,NUIT,Fini,7,67,3")))
      << csv.Out.toStdString();
  const Output text = Qcm({"list", file.q()});
  // The text form pads the index to four characters and parts the columns with two spaces.
  EXPECT_TRUE(text.Out.contains(QString::fromUtf8("   3  15/12/2026 00:00:00  00:01:30  Les capitales"))) << text.Out.toStdString();

  const Output show = Qcm({"show", file.q(), "1", "--json"});
  ASSERT_EQ(show.Code, 0) << show.Err.toStdString();
  const QJsonObject s = show.Json();
  EXPECT_EQ(s["questionnaire_path"].toString(), "/classe/capitales.txt");
  EXPECT_TRUE(s["single_student"].toBool());
  EXPECT_TRUE(s["in_order"].toBool());
  EXPECT_FALSE(s["timed"].toBool());
  EXPECT_EQ(s["question_count"].toInt(), 3);
  const QJsonArray entries = s["entries"].toArray();
  // All 100 entries are written whatever the question count. Array positions start at 0, so
  // entries[0] is question 1 and entries[99] is question 100.
  ASSERT_EQ(entries.size(), 100);
  EXPECT_EQ(entries[0].toObject()["status"].toInt(), 2);
  EXPECT_EQ(entries[0].toObject()["choice_count"].toInt(), 2);
  const QJsonArray codes = entries[1].toObject()["statement_codes"].toArray();
  // Ten codes come out for a question, even though only two were set; codes[2] shows that an unset
  // one reads as 0.
  ASSERT_EQ(codes.size(), 10);
  EXPECT_EQ(codes[0].toInt(), 11);
  EXPECT_EQ(codes[1].toInt(), 10);
  EXPECT_EQ(codes[2].toInt(), 0);
  EXPECT_EQ(entries[2].toObject()["answer_text"].toString(), "Oslo");
  EXPECT_EQ(entries[99].toObject()["status"].toInt(), 99);
}

TEST(QcmResults, DamagedOrWrongArguments) {
  TempFile file;
  const ResultRecord r = WorkedExampleRecord();
  // The span passes a single record without building a vector. It only borrows r, which outlives
  // the call.
  ASSERT_TRUE(AppendRecords(file.path(), std::span(&r, 1)).Ok);
  // Adds 100 bytes after the whole record, too few to be counted as another one.
  std::ofstream(file.path(), std::ios::binary | std::ios::app) << std::string(100, 'x');

  // A cut last record: the whole ones are listed, and the damage is said.
  const Output list = Qcm({"list", file.q(), "--json"});
  EXPECT_EQ(list.Code, 0);
  EXPECT_EQ(list.Json()["records"].toArray().size(), 1);
  // The damage is told on standard error, so standard output stays valid JSON and the exit code
  // stays 0.
  EXPECT_TRUE(list.Err.contains("Impossible de lire ce fichier:"));

  // Each row must exit with 1 and hold the given fragment on standard error. Several rows reuse
  // the damaged file: asking for record 2 shows that the cut tail is not counted as a record.
  const struct {
    QStringList args;
    const char* message;
  } failures[] = {
      {{"show", file.q(), "2"}, "contient 1 enregistrement"},
      {{"show", file.q(), "zéro"}, "n'est pas un numéro"},
      {{"list", Fixture("absent.qcm")}, "Fichier introuvable"},
      {{"stats", Fixture("absent.qcm")}, "Fichier introuvable"},
      {{"inconnu"}, "commande inconnue « inconnu »"},
      {{"show", file.q(), "-1"}, "« -1 » n'est pas un numéro"},
      {{"show", file.q(), "1x"}, "« 1x » n'est pas un numéro"},
      {{"show", file.q()}, "usage : qcm show FICHIER.qcm N"},
      {{"list", file.q(), "--xml"}, "option inconnue « --xml »"},
      {{"list", file.q(), "-j"}, "option inconnue « -j »"},
      {{"list", file.q(), "--sort"}, "l'option --sort attend une valeur (CLÉ)"},
      {{"list", file.q(), "--json=oui"}, "l'option --json ne prend pas de valeur"},
      {{"merge", file.q()}, "usage : qcm merge"},
  };
  for (const auto& f : failures) {
    const Output o = Qcm(f.args);
    EXPECT_EQ(o.Code, 1) << f.args.join(' ').toStdString();
    EXPECT_TRUE(o.Err.contains(QString::fromUtf8(f.message))) << o.Err.toStdString();
  }
}

// Help is French, on standard output, and ends well; "--sort=CLÉ" is the
// same as "--sort CLÉ".
// A questionnaire or prose given where a result file is expected is refused
// as such, not listed as no record with a cut last one.
TEST(QcmResults, WhatIsNoResultFileIsRefusedByEveryReadingCommand) {
  testsupport::TempDir dir;
  const std::filesystem::path questionnaire = dir / "long.txt", prose = dir / "notes.txt";
  {
    // The inner block closes the stream, so all the text is on disk before file_size measures it.
    std::ofstream out(questionnaire, std::ios::binary);
    out << "Long\r\n";
    const std::string words = "Parmi les propositions suivantes, laquelle décrit le mieux ce que dit le texte étudié en classe "
                              "la semaine dernière, en tenant compte de la remarque faite à la fin du deuxième paragraphe ?";
    for (int q = 1; q <= 110; ++q) out << q << ". " << words << "\r\nOui, sans aucun doute possible\r\nNon, pas du tout\r\n\r\n";
  }
  std::ofstream(prose, std::ios::binary) << std::string(30000, 'p');
  // Guards the setup: with a file shorter than one record, the refusal would prove only that no
  // whole record fits.
  ASSERT_GT(std::filesystem::file_size(questionnaire), quizdata::kRecordSize);
  // Two files by four command lines make eight runs, all with the same outcome.
  for (const auto& file : {questionnaire, prose})
    for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "--sort", "Nom"}, QStringList{"stats"},
                                    QStringList{"show"}}) {
      QStringList full = args;
      // Position 1 is just after the command word: {"list", "--sort", "Nom"} becomes list, the
      // file, --sort, Nom. "show" also needs its record number at the end.
      full.insert(1, QString::fromStdString(file));
      if (args.front() == "show") full << "1";
      const Output o = Qcm(full);
      EXPECT_EQ(o.Code, 1) << full.join(' ').toStdString();
      // Nothing may reach standard output before the refusal, not even a heading.
      EXPECT_EQ(o.Out, QString());
      // The whole text is compared, so this one line must be the only message, with no usage line
      // after it.
      EXPECT_EQ(o.Err, QStringLiteral("qcm : le fichier %1 n'est pas un fichier de résultats\n").arg(QString::fromStdString(file)));
    }
}

TEST(QcmTool, FrenchHelpAndOptionForms) {
  // No file is given to any of these commands. Help still exits with 0 because the parser answers
  // it before it counts the positionals.
  for (const char* command : {"check", "list", "show", "merge", "stats"}) {
    const Output o = Qcm({command, "--help"});
    EXPECT_EQ(o.Code, 0) << command;
    EXPECT_TRUE(o.Out.startsWith(QStringLiteral("usage : qcm ") + command)) << o.Out.toStdString();
    EXPECT_TRUE(o.Out.contains(QStringLiteral("cette aide"))) << o.Out.toStdString();
    EXPECT_TRUE(o.Err.isEmpty()) << o.Err.toStdString();
  }
  // Help must also work with no command word before it.
  EXPECT_EQ(Qcm({"--help"}).Code, 0);

  TempFile file;
  ResultRecord b = WorkedExampleRecord();
  b.SetStudentName("B");
  ResultRecord a = WorkedExampleRecord();
  a.SetStudentName("A");
  // B is written before A on purpose: file order would fail the comparison below, so passing needs
  // a real sort by name.
  ASSERT_TRUE(AppendRecords(file.path(), std::vector<ResultRecord>{b, a}).Ok);
  const Output joined = Qcm({"list", file.q(), "--sort=Nom", "--csv"});
  const Output apart = Qcm({"list", file.q(), "--sort", "Nom", "--csv"});
  EXPECT_EQ(joined.Code, 0) << joined.Err.toStdString();
  EXPECT_EQ(joined.Out, apart.Out);
  // The commas tie the match to a whole column, so letters inside other fields are not found.
  EXPECT_LT(joined.Out.indexOf(QStringLiteral(",A,")), joined.Out.indexOf(QStringLiteral(",B,")));
  // A file name that begins with a dash, after "--".
  EXPECT_NE(Qcm({"list", "--", "-r.qcm"}).Err.indexOf(QStringLiteral("-r.qcm")), -1);
}

// The worked example's runs by several students, beside its questionnaire,
// and runs of a questionnaire that is nowhere.
TEST(QcmStats, GroupsCountsNamesAndTypedAnswers) {
  testsupport::TempDir dir;
  std::filesystem::copy_file(QCM_SAMPLES "/capitales.txt", dir / "capitales.txt");
  std::vector<ResultRecord> records;
  // Varies what the statistics count: the line chosen in question 1, the text typed in question 3
  // and the line chosen in question 4. The list keeps the codes of the worked example for every
  // student.
  auto student = [](const char* name, uint8_t first_status, const char* typed, uint8_t last_status) {
    ResultRecord r = WorkedExampleRecord();
    // A relative path, which must resolve to the copy made in the folder of the result file.
    r.SetQuestionnairePath("capitales.txt");
    r.SetStudentName(name);
    r.SetStatus(1, first_status);
    r.SetAnswerText(3, typed);
    r.SetStatus(4, last_status);
    return r;
  };
  // The trailing space is deliberate: names are expected back untouched, as "DUPONT ".
  records.push_back(student("DUPONT ", 2, "Oslo", 1));
  records.push_back(student("MARTIN", 1, "oslo", 2));
  // Blanks alone must count as no answer, not as a typed text of their own.
  records.push_back(student("DURAND", 1, "  ", 1));
  ResultRecord stopped = student("PETIT", 1, "", 1);
  stopped.SetStatus(2, 98);  // stopped at the list: nothing counted from there on
  for (int k = 3; k <= 100; ++k) stopped.SetStatus(k, 99);
  records.push_back(stopped);
  // 300 runs of a questionnaire that cannot be found: counts beyond 255.
  ResultRecord lost;
  lost.SetTitle("Perdu");
  lost.SetQuestionnairePath("/nulle/part/perdu.txt");
  lost.SetStudentName("X");
  lost.SetQuestionCount(1);
  lost.SetStatus(1, 1);
  lost.SetChoiceCount(1, 2);
  for (int k = 2; k <= 100; ++k) lost.SetStatus(k, 99);
  for (int i = 0; i < 300; ++i) records.push_back(lost);
  // Comes after the 300 other runs, so the group can reach five records only if it gathers runs
  // that are not next to each other. Status 3 points past the two answers of question 1.
  records.push_back(student("BERNARD", 3, "Oslo", 1));
  ASSERT_TRUE(AppendRecords(dir / "bilan.qcm", records).Ok);

  const Output o = Qcm({"stats", QString::fromStdString((dir / "bilan.qcm").string()), "--json", "--names"});
  ASSERT_EQ(o.Code, 0) << o.Err.toStdString();
  const QJsonArray groups = o.Json()["groups"].toArray();
  ASSERT_EQ(groups.size(), 2);
  const QJsonObject g = groups[0].toObject(), lostg = groups[1].toObject();
  EXPECT_EQ(g["title"].toString(), "Les capitales");
  EXPECT_EQ(g["questionnaire_path"].toString(), "capitales.txt");
  EXPECT_TRUE(g["questionnaire_found"].toBool());
  EXPECT_EQ(g["records"].toInt(), 5);
  EXPECT_FALSE(lostg["questionnaire_found"].toBool());
  EXPECT_EQ(lostg["records"].toInt(), 300);
  EXPECT_DOUBLE_EQ(lostg["average_mark"].toDouble(), 20.0);
  EXPECT_EQ(lostg["average_percent"].toInt(), 100);

  const QJsonArray q = g["questions"].toArray();
  ASSERT_EQ(q.size(), 4);
  const QJsonObject q1 = q[0].toObject(), q2 = q[1].toObject(), q3 = q[2].toObject(), q4 = q[3].toObject();
  EXPECT_EQ(q1["number"].toInt(), 1);
  EXPECT_FALSE(q1["open"].toBool());
  // Rome / Milan: the questionnaire gives two lines, so BERNARD's impossible
  // third one (status 3) is not shown.
  EXPECT_EQ(q1["counts"].toArray(), (QJsonArray{3, 1}));
  EXPECT_EQ(q1["names"].toArray()[1].toArray(), (QJsonArray{"DUPONT "}));
  EXPECT_EQ(q1["names"].toArray()[0].toArray(), (QJsonArray{"MARTIN", "DURAND", "PETIT"}));
  // The list: PETIT stopped there, so four records count, each ticking statement 1.
  EXPECT_EQ(q2["counts"].toArray(), (QJsonArray{4, 0}));
  EXPECT_TRUE(q3["open"].toBool());
  EXPECT_TRUE(q3["counts"].toArray().isEmpty());
  EXPECT_TRUE(q3["names"].toArray().isEmpty());
  // DUPONT and BERNARD typed "Oslo", so it leads with 2. Case is kept, which leaves MARTIN's
  // "oslo" apart with 1, and DURAND's blanks become the last entry. PETIT is absent.
  const QJsonArray top = q3["top_answers"].toArray();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0].toObject()["text"].toString(), "Oslo");
  EXPECT_EQ(top[0].toObject()["count"].toInt(), 2);
  EXPECT_EQ(top[1].toObject()["text"].toString(), "oslo");
  EXPECT_EQ(top[2].toObject()["text"].toString(), QString::fromUtf8("*** aucune réponse ***"));
  // Three answer lines; PETIT stopped before.
  EXPECT_EQ(q4["counts"].toArray(), (QJsonArray{3, 1, 0}));
  // The records say two choices, but with no questionnaire to read the counts stop at the one line
  // that was chosen.
  EXPECT_EQ(lostg["questions"].toArray()[0].toObject()["counts"].toArray(), (QJsonArray{300}));

  // Without --names the key is left out; the text form names the group.
  const Output plain = Qcm({"stats", QString::fromStdString((dir / "bilan.qcm").string()), "--json"});
  EXPECT_FALSE(plain.Json()["groups"].toArray()[0].toObject()["questions"].toArray()[0].toObject().contains("names"));
  const Output text = Qcm({"stats", QString::fromStdString((dir / "bilan.qcm").string())});
  EXPECT_TRUE(text.Out.contains("Les capitales")) << text.Out.toStdString();
  EXPECT_TRUE(text.Out.contains("(introuvable)")) << text.Out.toStdString();
}

}  // namespace
