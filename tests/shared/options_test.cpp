/*
 * Checks how the lines at the head of a questionnaire change the settings of a run. A line is
 * first normalized to a keyword form, then applied to a RunSettings, and ReadHeaderOptions repeats
 * this until it reaches the first question. A line that names a result file also asks a
 * ResultFileProbe whether that file can be used, which is why most tests pass a recording probe
 * and the last one tries the real ones on disk. Header text is in Windows-1252, hence the hex
 * escapes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "quizdata/options.h"
#include "quizdata/questionnaire.h"
#include "test_util.h"

using namespace quizdata;
using testutil::TempDir;
using testutil::WriteLines;

namespace {

// Takes the place of the disk: it answers as Accept says and keeps the names it was asked for, so
// a header can name any path without a file being touched.
class RecordingProbe : public ResultFileProbe {
 public:
  bool Accept = true;
  std::vector<std::string> Names;
  bool OpenOrCreate(const std::string& name) override {
    Names.push_back(name);
    return Accept;
  }
};

// Reads the header of a questionnaire made of a title, the given lines and
// one question, starting from the given settings.
RunSettings ReadHeader(const std::vector<std::string>& header, RunSettings start = {},
                       RecordingProbe* probe = nullptr, bool with_question = true) {
  // Declared before the reader, so the folder outlives it.
  TempDir dir;
  std::vector<std::string> lines = {"Titre"};
  lines.insert(lines.end(), header.begin(), header.end());
  // Without a question the last header line is also the last line of the file, a case that has a
  // test of its own.
  if (with_question) lines.insert(lines.end(), {"1. Question", "", "fin"});
  QuestionnaireReader reader;
  reader.Open(WriteLines(dir / "q.txt", lines));
  // Makes the title the current line, which is where the header scan begins.
  reader.ReadLine();
  RecordingProbe own;
  // start is this function's own copy: the scan changes it in place and the caller's settings stay
  // as they were.
  ReadHeaderOptions(reader, start, probe ? *probe : own);
  if (with_question) {
    // The question line must still be current after the scan, or the run would lose its first
    // question. A line like 1ELEVE passes here too, because it reads as question 1 and ends the
    // header.
    EXPECT_EQ(QuestionNumberOf(reader.CurrentLine()), 1) << "the header ends on question 1";
  }
  return start;
}

}  // namespace

// Before the first colon, spaces go and letters become capitals. After it, the value keeps its
// case, its accents and its leading space, and only the end is trimmed. Later colons belong to the
// value, so a drive letter survives.
TEST(OptionLine, KeywordForm) {
  const struct {
    const char* line;
    const char* form;
  } cases[] = {
      {"Correction avec commentaire", "CORRECTIONAVECCOMMENTAIRE"},
      {"Tr\xE8s grande police", "TRESGRANDEPOLICE"},
      {"Pr\xE9nom : Pr\xE9nom de l'\xE9l\xE8ve", "PRENOM: Pr\xE9nom de l'\xE9l\xE8ve"},
      {"  Fen\xEAtre : MAXI \t", "FENETRE: MAXI"},
      {"Bilan : C:\\R\xE9sultats\\classe.qcm", "BILAN: C:\\R\xE9sultats\\classe.qcm"},
      {"2 \xE9l\xE8ves", "2ELEVES"},
      // Only é, è and ê fold; other accented letters stay.
      {"PR\xC9NOM", "PR\xC9NOM"},
      {"D\xE9sordre", "DESORDRE"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeOptionLine(c.line), c.form) << c.line;
}

// The value must follow the separator directly and in capitals. A hyphen does not start a value,
// so the whole of "-maxi" is raised to capitals and matches; after a colon, both the kept space
// and the kept lower case prevent a match.
TEST(OptionLine, WindowStateNeedsASeparatorAndAnUpperCaseValue) {
  const struct {
    const char* line;
    // No value means the line left the window state unset.
    std::optional<WindowState> state;
  } cases[] = {
      {"Fen\xEAtre maxi", std::nullopt},
      {"Fen\xEAtre-maxi", WindowState::Maxi},
      {"FENETRE:MAXI", WindowState::Maxi},
      {"Fen\xEAtre : MAXI", std::nullopt},
      {"FENETRE:maxi", std::nullopt},
      {"Fen\xEAtre:NORMALE", WindowState::Normal},
      {"Fen\xEAtre", std::nullopt},
  };
  for (const auto& c : cases) {
    RunSettings s;
    RecordingProbe probe;
    ApplyOptionLine(NormalizeOptionLine(c.line), s, probe);
    EXPECT_EQ(s.Window, c.state) << c.line;
  }
}

TEST(OptionLine, ParseCountdown) {
  const struct {
    const char* line;
    int minutes, seconds;
  } cases[] = {
      {"Minutage : 1 mn 30 s", 1, 30},
      {"MINUTAGE:45S", 0, 45},
      {"Minutage : 2 mn", 2, 0},
      {"Minutage : 2 minutes", 0, 7},  // "S" with no digit before it keeps the seconds
      {"Minutage : mn 10 s", 3, 10},   // "MN" with no digit before it keeps the minutes
      {"Minutage : 300 mn", 44, 0},    // a byte keeps the remainder modulo 256
      {"Minutage : 99999999999999999999 s", 0, 255},  // 10^20 - 1 modulo 256, no overflow
  };
  for (const auto& c : cases) {
    // The starting 3 minutes and 7 seconds show what is kept. A unit missing from the line becomes
    // 0, so 45S gives 0 minutes, while a unit without digits keeps its old value.
    const Countdown got = ParseCountdown(NormalizeOptionLine(c.line), {3, 7});
    EXPECT_EQ(got.Minutes, c.minutes) << c.line;
    EXPECT_EQ(got.Seconds, c.seconds) << c.line;
  }
}

struct HeaderCase {
  const char* name;
  std::vector<std::string> header;
  // May be null, in which case the header meets the default settings.
  std::function<void(RunSettings&)> start;   // the settings the user left
  // Must hold a function, even an empty one, because the test calls it unchecked and an empty
  // std::function throws.
  std::function<void(RunSettings&)> effect;  // what the header changes
};

// Keeps the listed test names short and stable.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderOptions : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderOptions, SetExactlyWhatTheyName) {
  const HeaderCase& c = GetParam();
  RunSettings start;
  if (c.start) c.start(start);
  // Starting from a copy means that any setting the effect does not name has to come through the
  // header unchanged.
  RunSettings want = start;
  want.OptionsMenuEnabled = false;  // the header scan disables both menus
  want.HelpMenuEnabled = false;
  // Applied after the two menus are switched off, so that a case can expect one of them to be back
  // on.
  c.effect(want);
  EXPECT_EQ(ReadHeader(c.header, start), want);
}

// Lines within a case are applied in order, so a later one overrides an earlier one on the same
// setting. The name of each case becomes part of the test name and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keywords, HeaderOptions,
    ::testing::Values(
        HeaderCase{"ShuffledTwoStudentsWithRowsAndCountdown",
                   {"D\xE9sordre", "2 \xE9l\xE8ves", "Pr\xE9nom : Pr\xE9nom", "Groupe : Classe", "Minutage : 1 mn"},
                   nullptr,
                   [](RunSettings& s) {
                     s.InOrder = false;
                     s.Students = 2;
                     // Labels keep their Windows-1252 bytes, whereas the result file name further
                     // down is expected in UTF-8.
                     s.FirstNameLabel = "Pr\xE9nom";
                     // Giving a label is enough to show its row; the same holds for the group.
                     s.FirstNameRowsShown = true;
                     s.GroupLabel = "Classe";
                     s.GroupRowsShown = true;
                     s.CountdownMinutes = 1;
                     s.CountdownSeconds = 0;
                     // Setting a length also switches the countdown on.
                     s.Chrono = true;
                   }},
        HeaderCase{"LastOrderWins", {"Ordre", "Remarque", "D\xE9sordre"}, nullptr,
                   [](RunSettings& s) { s.InOrder = false; }},
        HeaderCase{"SansCorrectionKeepsCommentedCorrection", {"Sans correction"},
                   [](RunSettings& s) {
                     // Both values differ from what a plain reset would leave, so the case proves
                     // that the line touches neither.
                     s.Correction = false;
                     s.CorrectionWithComment = true;
                   },
                   [](RunSettings&) {}},
        HeaderCase{"CorrectionReplacesCommentedCorrection", {"Correction"},
                   [](RunSettings& s) {
                     s.Correction = false;
                     s.CorrectionWithComment = true;
                   },
                   [](RunSettings& s) {
                     // The two kinds of correction exclude each other: asking for the plain one
                     // clears the commented one.
                     s.Correction = true;
                     s.CorrectionWithComment = false;
                   }},
        HeaderCase{"OptionKeepsTheMenu", {"Option"}, nullptr, [](RunSettings& s) { s.OptionsMenuEnabled = true; }},
        HeaderCase{"OptionsKeepsTheMenu", {"Options"}, nullptr, [](RunSettings& s) { s.OptionsMenuEnabled = true; }},
        HeaderCase{"AideKeepsHelpAndFollowsTheRun", {"Aide"}, nullptr,
                   [](RunSettings& s) {
                     s.HelpMenuEnabled = true;
                     // One keyword sets both: the menu stays available and help is on during the
                     // run.
                     s.HelpMode = true;
                   }},
        HeaderCase{"NomAloneIsItsOwnValue", {"Nom"}, nullptr, [](RunSettings& s) { s.NameLabel = "NOM"; }},
        HeaderCase{"NomColonAloneIsEmpty", {"Nom :"}, nullptr, [](RunSettings& s) { s.NameLabel = ""; }},
        HeaderCase{"ResultFileKeepsTheDriveColon", {"Bilan : C:\\R\xE9sultats\\classe.qcm"}, nullptr,
                   [](RunSettings& s) { s.ResultFileName = "C:\\Résultats\\classe.qcm"; }},
        HeaderCase{"TraineesCaptions", {"Deux stagiaires", "Un stagiaire"}, nullptr,
                   [](RunSettings& s) {
                     s.TwoStudentsCaption = "Nom des stagiaires";
                     s.OneStudentCaption = "Nom du stagiaire";
                     // The second line wins for the number of students, but the caption set by the
                     // first one remains.
                     s.Students = 1;
                   }},
        HeaderCase{"OneEleveHeaderLineEndsTheHeader", {"2 \xE9l\xE8ves", "1ELEVE", "Pourcentage", "1. Question"},
                   nullptr, [](RunSettings& s) { s.Students = 2; }},
        HeaderCase{"SansMinutageKeepsTheLength", {"Minutage : 20 s", "Sans minutage"}, nullptr,
                   [](RunSettings& s) { s.CountdownSeconds = 20; }},
        HeaderCase{"ZeroCountdownSwitchesItOff", {"Minutage : 0 s"},
                   [](RunSettings& s) { s.Chrono = true; },
                   [](RunSettings& s) {
                     // A length of zero turns off a countdown that the user had left on.
                     s.Chrono = false;
                     s.CountdownSeconds = 0;
                   }},
        HeaderCase{"DisplayOptions", {"Tr\xE8s grande police", "Sans note", "Fen\xEAtre-maxi"}, nullptr,
                   [](RunSettings& s) {
                     s.Font = FontSize::TresGrande;
                     s.Mark = Evaluation::Aucune;
                     s.Window = WindowState::Maxi;
                   }},
        HeaderCase{"SearchPath", {"Chemin de recherche : /srv/qcm/capitales.txt"}, nullptr,
                   [](RunSettings& s) { s.SearchPath = "/srv/qcm/capitales.txt"; }},
        HeaderCase{"OtherTextIsIgnored",
                   {"Bonjour les \xE9l\xE8ves", "Correction : oui", "Pourcentage des points", "", "   "}, nullptr,
                   [](RunSettings&) {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Header, TitleIsExaminedLikeAHeaderLine) {
  TempDir dir;
  QuestionnaireReader reader;
  reader.Open(WriteLines(dir / "q.txt", {"Note", "1. q", ""}));
  reader.ReadLine();
  RunSettings s;
  // Set to something other than Note, so that the change made by the title line can be seen.
  s.Mark = Evaluation::Pourcentage;
  RecordingProbe probe;
  ReadHeaderOptions(reader, s, probe);
  EXPECT_EQ(s.Mark, Evaluation::Note);
}

// The expected Note is the default: had the line been applied, the mark would read as a
// percentage.
TEST(Header, TheLastLineOfAFileWithoutQuestionIsNotExamined) {
  const RunSettings s = ReadHeader({"Pourcentage"}, {}, nullptr, false);
  EXPECT_EQ(s.Mark, Evaluation::Note);
}

TEST(Header, ResultFileThatCannotBeOpenedFallsBackSilently) {
  RecordingProbe probe;
  probe.Accept = false;
  RunSettings start;
  // A name already chosen by the user, to show that the fallback is the standard file and not this
  // earlier choice.
  start.ResultFileName = "autre.qcm";
  const RunSettings s = ReadHeader({"Bilan : /nulle/part/classe.qcm"}, start, &probe);
  // The probe is asked once, with the name exactly as the header gives it.
  EXPECT_EQ(probe.Names, std::vector<std::string>{"/nulle/part/classe.qcm"});
  EXPECT_EQ(s.ResultFileName, "bilan.qcm");
}

TEST(Header, DiskProbeCreatesAnEmptyFileBesideTheQuestionnaire) {
  TempDir dir;
  DiskResultFileProbe probe(dir.path().string());
  EXPECT_TRUE(probe.OpenOrCreate("classe.qcm"));
  EXPECT_TRUE(std::filesystem::exists(dir / "classe.qcm"));
  EXPECT_EQ(std::filesystem::file_size(dir / "classe.qcm"), 0u);
  // A missing folder is a refusal; the probe does not create it.
  EXPECT_FALSE(probe.OpenOrCreate("absent/classe.qcm"));

  // The dry run has to give the same answers as the real probe without leaving a file behind.
  DryRunResultFileProbe dry(dir.path().string());
  EXPECT_TRUE(dry.OpenOrCreate("nouveau.qcm"));
  EXPECT_FALSE(std::filesystem::exists(dir / "nouveau.qcm"));
  EXPECT_FALSE(dry.OpenOrCreate("absent/classe.qcm"));

  // A name holding a NUL byte would reach the system as the shorter name before it.
  const std::string nul = std::string("classe") + '\0' + ".qcm";
  EXPECT_FALSE(probe.OpenOrCreate(nul));
  EXPECT_FALSE(dry.OpenOrCreate(nul));
  // Shows that the name was refused whole and not cut at the NUL byte.
  EXPECT_FALSE(std::filesystem::exists(dir / "classe"));
  // A pipe would make the player wait for ever at the end of the run.
  ASSERT_EQ(::mkfifo((dir / "tube.qcm").c_str(), 0644), 0);
  EXPECT_FALSE(probe.OpenOrCreate("tube.qcm"));
  EXPECT_FALSE(dry.OpenOrCreate("tube.qcm"));
}
