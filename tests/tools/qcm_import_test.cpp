// qcm import as a teacher would use it: a question bank in, a questionnaire
// that qcm check reads without a warning out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/qcm_runner.h"
#include "support/temp_dir.h"

using testsupport::RunQcm;

namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
// QCM_FIXTURES has to be a string literal, since it is joined to "/import" by the compiler.
std::filesystem::path Fixture(const char* name) { return std::filesystem::path(QCM_FIXTURES "/import") / name; }

// A file that cannot be opened reads as an empty string, so callers that need the file to exist
// must compare with known content.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are out before the next
// qcm process starts.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What qcm check says of a questionnaire: its JSON, with no warning in it or in its text form.
QJsonObject CheckedWithoutWarning(const std::filesystem::path& file) {
  const auto text = RunQcm({"check", Q(file)});
  EXPECT_EQ(text.Code, 0) << text.Err.toStdString();
  EXPECT_FALSE(text.Out.contains(QStringLiteral("Avertissements"))) << text.Out.toStdString();
  const auto json = RunQcm({"check", Q(file), "--json"});
  EXPECT_EQ(json.Code, 0);
  EXPECT_TRUE(json.Json()["warnings"].toArray().isEmpty()) << json.Out.toStdString();
  // Handed back so that callers can go on to test the title, the count or the kinds without
  // running the check themselves.
  return json.Json();
}

// Keeps the questions' order, so comparing with an expected list checks both the order and the
// number of questions.
QStringList Kinds(const QJsonObject& check) {
  QStringList kinds;
  for (const auto& q : check["questions"].toArray()) kinds << q.toObject()["kind"].toString();
  return kinds;
}

}  // namespace

TEST(QcmImport, BanksOfBothFormatsBecomeQuestionnairesCheckReadsWithoutWarning) {
  testsupport::TempDir dir;
  // The figure in summary equals the length of kinds, and refused is used twice: in the summary
  // line and as the number of report lines on standard error. The last two rows read one bank with
  // the format detected and then forced, and expect the same result.
  const struct {
    const char* fixture;
    QStringList args;
    const char* summary;
    QStringList kinds;
    int refused;
  } cases[] = {
      {"banque.gift", {}, "10 question(s) importée(s) (format GIFT) dans ",
       {"TwoChoice", "ThreeChoice", "TwoChoice", "TwoChoice", "Open", "Open", "TwoChoice", "TwoChoice", "TwoChoice",
        "ThreeChoice"},
       10},
      {"aiken.txt", {}, "3 question(s) importée(s) (format Aiken) dans ", {"TwoChoice", "ThreeChoice", "TwoChoice"}, 6},
      {"aiken.txt", {"--aiken"}, "3 question(s) importée(s) (format Aiken) dans ", {"TwoChoice", "ThreeChoice", "TwoChoice"}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Named unlike any of the banks, so the title check below can tell the input's name from the
    // output's. Each pass replaces the file left by the previous one.
    const auto out = dir / "sortie.txt";
    const auto run = RunQcm(QStringList{"import", Q(Fixture(c.fixture)), "-o", Q(out)} + c.args);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QString::fromUtf8(c.summary) + Q(out) + ", " + QString::number(c.refused) +
                           QStringLiteral(" laissée(s) de côté\n"));
    // One line per question left out, with its reason.
    EXPECT_EQ(run.Err.count(QStringLiteral(" non importée : ")), c.refused) << run.Err.toStdString();
    const QJsonObject check = CheckedWithoutWarning(out);
    EXPECT_EQ(Kinds(check), c.kinds);
    // The title is the bank's file name unless --titre gives one.
    EXPECT_EQ(check["title"].toString(), QString::fromStdString(Fixture(c.fixture).stem().string()));
  }
}

// Banks as teachers and the formats' documentation write them, each beside
// the questionnaire it gives ("nom.attendu.txt") and what qcm says on
// standard error of the questions it leaves out or shortens ("nom.rapport.txt").
TEST(QcmImport, EachBankGivesTheQuestionnaireWrittenBesideIt) {
  testsupport::TempDir dir;
  const struct {
    const char* bank;
    const char* summary;  // standard output, before " dans SORTIE"
  } cases[] = {
      {"banque.gift", "10 question(s) importée(s) (format GIFT)"},
      {"aiken.txt", "3 question(s) importée(s) (format Aiken)"},
      {"typographie.gift", "5 question(s) importée(s) (format GIFT)"},
      {"formats.gift", "6 question(s) importée(s) (format GIFT)"},
      {"aiken-serre.txt", "2 question(s) importée(s) (format Aiken)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    // Only the last extension is dropped: "aiken-serre.txt" gives "aiken-serre", hence
    // "aiken-serre.attendu.txt" and "aiken-serre.rapport.txt". The output takes the same stem.
    const std::string stem = std::filesystem::path(c.bank).stem().string();
    const auto out = dir / (stem + ".txt");
    const auto run = RunQcm({"import", Q(Fixture(c.bank)), "-o", Q(out)});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // Only the start of the line is compared here; the count of questions left out is covered by
    // the previous test.
    EXPECT_TRUE(run.Out.startsWith(QString::fromUtf8(c.summary) + " dans " + Q(out))) << run.Out.toStdString();
    EXPECT_EQ(Bytes(out), Bytes(Fixture((stem + ".attendu.txt").c_str())));
    // The whole of standard error is compared, so an extra, missing or reordered message fails.
    EXPECT_EQ(run.Err.toStdString(), Bytes(Fixture((stem + ".rapport.txt").c_str())));
    // The returned JSON is not needed; the expectations inside the helper are the point of the
    // call.
    CheckedWithoutWarning(out);
  }
}

TEST(QcmImport, ReportNamesEachQuestionLeftOutOnStandardError) {
  testsupport::TempDir dir;
  const auto run = RunQcm({"import", Q(Fixture("banque.gift")), "-o", Q(dir / "q.txt")});
  ASSERT_EQ(run.Code, 0);
  // One example for each of five reasons. The numbers are positions in the bank, left-out
  // questions included: 17 is reached although only ten questions are imported. The text is
  // matched by inclusion, since other lines may surround these.
  for (const char* line : {"qcm : question 11 (ligne 35) « Planètes » non importée : plus de trois réponses\n",
                           "qcm : question 13 (ligne 39) « Racine » non importée : question numérique\n",
                           "qcm : question 14 (ligne 41) « Appariement » non importée : appariement\n",
                           "qcm : question 16 (ligne 49) « Trou » non importée : texte à trous\n",
                           "qcm : question 17 (ligne 51) « Grec » non importée : caractères impossibles en "
                           "Windows-1252 : « π » (U+03C0)\n"})
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(line))) << line << "\n" << run.Err.toStdString();
}

TEST(QcmImport, TitleAndFormatOptions) {
  testsupport::TempDir dir;
  // A GIFT bank saved as .txt is found from its content.
  std::filesystem::copy_file(Fixture("banque.gift"), dir / "banque.txt");
  const auto out = dir / "q.txt";
  // Uses the long spelling --sortie where the other runs use -o.
  auto run = RunQcm({"import", Q(dir / "banque.txt"), "--sortie", Q(out), "--titre", QStringLiteral("1er trimestre")});
  ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("(format GIFT)")));
  const QJsonObject check = CheckedWithoutWarning(out);
  // A title that begins with a digit comes out with a no-break space in front of it.
  EXPECT_EQ(check["title"].toString(), QStringLiteral("\u00A01er trimestre"));
  EXPECT_EQ(check["real_count"].toInt(), 10);
  // The 18 bytes are the no-break space (A0 in Windows-1252), 13 for the title, 2 for the line end
  // and 2 for "1.", which starts the first question. The literal is split after \xA0 because the
  // following "1e" would otherwise be read as more hexadecimal digits.
  EXPECT_EQ(Bytes(out).substr(0, 18), "\xA0" "1er trimestre\r\n1.");

  // Read as Aiken, the GIFT bank holds no question: nothing is written.
  const auto none = dir / "rien.txt";
  // The same bank is recognised as GIFT when left to detection, so this shows that --aiken
  // overrides what the content suggests.
  run = RunQcm({"import", Q(Fixture("banque.gift")), "--aiken", "-o", Q(none)});
  EXPECT_EQ(run.Code, 1);
  EXPECT_TRUE(run.Err.contains(QStringLiteral("aucune question importée (format Aiken)"))) << run.Err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(none));

  // The two format options contradict each other, so the command must refuse rather than choose
  // one.
  run = RunQcm({"import", Q(Fixture("banque.gift")), "--gift", "--aiken", "-o", Q(none)});
  EXPECT_EQ(run.Code, 1);
  EXPECT_TRUE(run.Err.contains(QStringLiteral("--gift ou --aiken"))) << run.Err.toStdString();
  run = RunQcm({"import", Q(Fixture("banque.gift"))});
  EXPECT_EQ(run.Code, 1);
  EXPECT_TRUE(run.Err.contains(QStringLiteral("-o SORTIE.txt"))) << run.Err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(none));

  // Help counts as a success and goes to standard output, even without the file and output that a
  // real import requires.
  run = RunQcm({"import", "--help"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_TRUE(run.Out.startsWith(QStringLiteral("usage : qcm import FICHIER"))) << run.Out.toStdString();
  EXPECT_TRUE(RunQcm({"--help"}).Out.contains(QStringLiteral("qcm import")));
}

TEST(QcmImport, NeitherTheBankNorAnythingHalfWrittenIsLeftBehind) {
  testsupport::TempDir dir;
  const auto bank = dir / "banque.gift";
  std::filesystem::copy_file(Fixture("banque.gift"), bank);
  const std::string before = Bytes(bank);
  std::filesystem::create_symlink(bank, dir / "lien.txt");
  std::filesystem::create_hard_link(bank, dir / "autre.gift");
  // Four ways to name the bank: its own path, a symbolic link, a hard link, and a path with a "."
  // in it. The last three differ from the input as text, so comparing path strings would not catch
  // them.
  for (const auto& target : {bank, dir / "lien.txt", dir / "autre.gift", dir / "." / "banque.gift"}) {
    const auto run = RunQcm({"import", Q(bank), "-o", Q(target)});
    EXPECT_EQ(run.Code, 1) << target;
    EXPECT_TRUE(run.Err.contains(QStringLiteral("est le fichier lu"))) << run.Err.toStdString();
    EXPECT_EQ(Bytes(bank), before);
  }

  const auto missing = RunQcm({"import", Q(dir / "absente.gift"), "-o", Q(dir / "q.txt")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_TRUE(missing.Err.contains(QStringLiteral("Fichier introuvable"))) << missing.Err.toStdString();
  const auto folder = RunQcm({"import", Q(dir.path()), "-o", Q(dir / "q.txt")});
  EXPECT_EQ(folder.Code, 1);
  // Covers both runs above: neither a missing bank nor a folder given as the bank may leave an
  // output.
  EXPECT_FALSE(std::filesystem::exists(dir / "q.txt"));

  // An output that cannot be written leaves the old one whole and no scratch file.
  const auto old = dir / "ancien.txt";
  Write(old, "Ancien\r\n");
  // Only the folder loses its write permission; ancien.txt keeps its own. The refusal expected
  // below therefore rests on qcm needing to create or rename an entry in the folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // Has to be asked while the permission is withdrawn, as the answer decides whether the refusal
  // can be expected at all.
  const bool can_still_write = ::access(dir.path().c_str(), W_OK) == 0;  // root writes anyway
  const auto refused = RunQcm({"import", Q(bank), "-o", Q(old)});
  // Restored before any expectation, because the later steps and the removal of the folder need to
  // write in it.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  if (!can_still_write) {
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(Bytes(old), "Ancien\r\n");
  }
  ASSERT_EQ(::mkfifo((dir / "tube").c_str(), 0600), 0);
  const auto pipe = RunQcm({"import", Q(bank), "-o", Q(dir / "tube")});
  EXPECT_EQ(pipe.Code, 1);
  EXPECT_TRUE(pipe.Err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << pipe.Err.toStdString();
  // The pipe must still be there as a pipe, not replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "tube"));
  // Removed so that the listing at the end holds only what the imports themselves could have left.
  std::filesystem::remove(dir / "tube");
  const auto unwritable = RunQcm({"import", Q(bank), "-o", Q(dir / "absent" / "q.txt")});
  EXPECT_EQ(unwritable.Code, 1);
  EXPECT_TRUE(unwritable.Err.contains(QStringLiteral("introuvable"))) << unwritable.Err.toStdString();

  // A questionnaire already there is replaced whole.
  const auto replaced = RunQcm({"import", Q(bank), "-o", Q(old)});
  // Holds whether or not the earlier import onto this file went through, as it may for root: the
  // file now opens with the bank's stem as title, six letters and a line end.
  EXPECT_EQ(replaced.Code, 0) << replaced.Err.toStdString();
  EXPECT_EQ(Bytes(old).substr(0, 8), "banque\r\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // The exact list rules out a scratch file, a leftover q.txt, and an "absent" folder created for
  // the sake of the output.
  EXPECT_EQ(names, (std::vector<std::string>{"ancien.txt", "autre.gift", "banque.gift", "lien.txt"}));
}
