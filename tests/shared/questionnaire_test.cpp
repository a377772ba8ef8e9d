/*
 * Writes small questionnaires to a temporary folder, reads them back and compares question
 * numbers, kinds, texts and French messages with what is expected. Most reading tests go through
 * PlayerRun, which drives one reader through the player's opening steps and then pulls questions
 * until none is left. The order of a shuffled run comes from the Random handed in: scripted draws
 * fix it exactly, seeded ones give varied orders whose properties are checked. The Check tests
 * hand a file to CheckQuestionnaire instead and look for fragments in its joined warnings, so the
 * wording around a fragment is free to change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>

#include "quizdata/options.h"
#include "quizdata/questionnaire.h"
#include "quizdata/questionnaire_check.h"
#include "test_util.h"

using namespace quizdata;
using testutil::TempDir;
using testutil::WriteLines;

namespace {

// Replays a fixed list of draws, so that a test knows the shuffled order beforehand. Once the list
// is used up every further draw is 0, which lets in-order runs pass an empty list.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int32_t> draws) : draws_(std::move(draws)) {}
  int32_t Next(int32_t n) override {
    // The remainder keeps a scripted value below n: 3 stays 3 when n is 4 but would become 1 when
    // n is 2. Scripts must therefore be written for the range the reader asks for, and hold no
    // negative values.
    const int32_t v = next_ < draws_.size() ? draws_[next_++] : 0;
    return v % n;
  }

 private:
  std::vector<int32_t> draws_;
  size_t next_ = 0;
};

// Gives varied draws from a seed. The standard fixes the output of mt19937 but not how
// uniform_int_distribution maps it, so tests using this class check properties of the order and
// not one exact order.
class MtRandom : public Random {
 public:
  explicit MtRandom(unsigned seed) : rng_(seed) {}
  // The distribution includes both of its ends, hence n - 1 for a draw from 0 to n - 1. It needs n
  // to be at least 1.
  int32_t Next(int32_t n) override { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

// Accepts whatever result file name a header gives, without touching the disk, so that reading the
// options in PlayerRun neither depends on a result file nor creates one.
class AcceptingProbe : public ResultFileProbe {
 public:
  bool OpenOrCreate(const std::string&) override { return true; }
};

// Opens a run as the player does: counts, title, header, and for a shuffled
// run the questions to draw from.
struct PlayerRun {
  QuestionnaireReader Reader;
  RunSettings Settings;
  int32_t Real = 0, Graded = 0;

  explicit PlayerRun(const std::filesystem::path& file) {
    Reader.Open(file);
    // Both counts come before the title is read. The ReadLine after them is meant to take the
    // title, so counting has to leave the reader at the start of the file.
    Graded = Reader.CountGradedQuestions();
    Real = Reader.CountAllQuestions();
    Reader.ReadLine();
    AcceptingProbe probe;
    // When the title is the last line there is no header to read, and Settings keeps its defaults.
    if (!Reader.Eof()) ReadHeaderOptions(Reader, Settings, probe);
    // An in-order run goes on from where the header reading stopped. A shuffled run needs the
    // number of questions to draw from, and then starts from the top again because the question
    // drawn first may sit anywhere in the file.
    if (!Settings.InOrder) {
      Reader.CountQuestionsToShuffle();
      Reader.Rewind();
    }
  }

  // Collects questions until ReadNextQuestion gives none. This uses up the reader, so a second
  // pass over the same questions needs a new PlayerRun.
  std::vector<Question> All(Random& random) {
    std::vector<Question> out;
    while (auto q = Reader.ReadNextQuestion(!Settings.InOrder, random)) out.push_back(*q);
    return out;
  }
};

// Keeps the order in which the questions were presented, so one comparison of the result shows
// wrong order, gaps and repeats alike.
std::vector<int32_t> Numbers(const std::vector<Question>& qs) {
  std::vector<int32_t> n;
  for (const auto& q : qs) n.push_back(q.Number);
  return n;
}

}  // namespace

// Blanks before the number are skipped and the digits end at the first other character, with no
// separator needed: "2ELEVES" gives 2. A line holding one single digit and otherwise only blanks
// gives 0, whereas "12" alone gives 12. The last row is the largest value an int32_t can hold.
TEST(QuestionNumberOf, TheLeadingNumberOfALine) {
  const struct {
    const char* line;
    int32_t number;
  } cases[] = {
      {"1. Quelle est la capitale ?", 1},
      {"  12) Texte", 12},
      {"12", 12},
      {"7", 0},
      {" 7 \t", 0},
      {"", 0},
      {"V- Paris est en France.", 0},
      {"2ELEVES", 2},
      {"007 James", 7},
      {"2147483647 fin", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(QuestionNumberOf(c.line), c.number) << c.line;
}

TEST(QuestionNumberOf, NumbersBeyondThirtyTwoBitsRaiseTheConversionError) {
  // The first number is one above the int32_t maximum; the second would not fit in 64 bits either,
  // so widening the type alone would not make it readable.
  for (const char* line : {"2147483648", "99999999999999999999999999 questions"}) {
    try {
      QuestionNumberOf(line);
      FAIL() << line;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + e.Text() + "' n'est pas une valeur entière correcte");
      // Text() holds the number without the words after it. In the line without a space, find
      // returns npos and substr then keeps the whole line, so the same expression serves both.
      EXPECT_EQ(e.Text(), std::string(line).substr(0, std::string(line).find(' ')));
    }
  }
}

TEST(Reader, WorkedExampleInFileOrder) {
  TempDir dir;
  PlayerRun run(WriteLines(dir / "capitales.txt", testutil::Capitales()));
  EXPECT_EQ(run.Real, 4);
  // One less than Real because the open question, number 3, does not count towards the mark.
  EXPECT_EQ(run.Graded, 3);
  EXPECT_TRUE(run.Settings.InOrder);
  ScriptedRandom none({});
  const auto qs = run.All(none);
  ASSERT_EQ(Numbers(qs), (std::vector<int32_t>{1, 2, 3, 4}));

  EXPECT_EQ(qs[0].Kind, QuestionKind::TwoChoice);
  EXPECT_EQ(qs[0].Text, "1. Quelle est la capitale de l'Italie ?");
  EXPECT_EQ(qs[0].PictureName, "italie.bmp");
  ASSERT_EQ(qs[0].Answers.size(), 2u);
  EXPECT_EQ(qs[0].Answers[0].Text, "Rome");
  EXPECT_EQ(qs[0].Answers[0].Comment, "Exact.");
  EXPECT_EQ(qs[0].Answers[1].Text, "Milan");
  EXPECT_EQ(qs[0].Answers[1].Comment, "Non, pas celle-ci.");

  EXPECT_EQ(qs[1].Kind, QuestionKind::TrueFalseList);
  ASSERT_EQ(qs[1].Statements.size(), 2u);
  EXPECT_TRUE(qs[1].Statements[0].True);
  // Only the letter and the dash are taken off a statement, so the blank after "V-" stays at the
  // front of its text.
  EXPECT_EQ(qs[1].Statements[0].Text, " Paris est en France.");
  EXPECT_FALSE(qs[1].Statements[1].True);
  EXPECT_EQ(qs[1].PictureName, "");

  EXPECT_EQ(qs[2].Kind, QuestionKind::Open);
  EXPECT_EQ(qs[2].Text, "3. Citez la capitale de la Norv\xE8ge.");

  EXPECT_EQ(qs[3].Kind, QuestionKind::ThreeChoice);
  ASSERT_EQ(qs[3].Answers.size(), 3u);
  // The literal is split because a hexadecimal escape takes in every hex digit that follows:
  // without the break, the "a" would become part of \xE9.
  EXPECT_EQ(qs[3].Answers[2].Text, "Montr\xE9" "al");
  // The read that found no further question leaves the index at the last question delivered.
  EXPECT_EQ(run.Reader.QuestionIndex(), 4);
}

TEST(Reader, WorkedExampleShuffledShowsEachQuestionOnceWithoutItsNumber) {
  TempDir dir;
  auto lines = testutil::Capitales();
  // The header line that turns shuffling on, "Désordre", with its accent as the single
  // Windows-1252 byte 0xE9. It replaces the line after the title.
  lines[1] = "D\xE9sordre";
  PlayerRun run(WriteLines(dir / "capitales.txt", lines));
  ASSERT_FALSE(run.Settings.InOrder);
  EXPECT_EQ(run.Reader.ShuffleCount(), 4);
  // Draws 4, 1, 4 again (drawn anew), 2, 3.
  ScriptedRandom draws({3, 0, 3, 1, 2});
  const auto qs = run.All(draws);
  ASSERT_EQ(Numbers(qs), (std::vector<int32_t>{4, 1, 2, 3}));
  // The digits are removed so that a shuffled question does not show its place in the file; the
  // full stop after them stays. Compare the in-order test, where the text begins with "1.".
  EXPECT_EQ(qs[0].Text, ". Quelle est la capitale du Canada ?");
  EXPECT_EQ(qs[0].Kind, QuestionKind::ThreeChoice);
  EXPECT_EQ(qs[1].Text, ". Quelle est la capitale de l'Italie ?");
  EXPECT_EQ(qs[1].Answers[0].Comment, "Exact.");
  EXPECT_EQ(qs[2].Kind, QuestionKind::TrueFalseList);
  EXPECT_EQ(qs[3].Kind, QuestionKind::Open);
  EXPECT_EQ(run.Reader.UsedCount(), 4);
}

// Sorting the numbers received and comparing them with 1 to 37 shows a missing question and a
// repeated one at once, whatever order the seed produced.
TEST(Reader, ShuffledOrderPresentsEveryQuestionExactlyOnce) {
  TempDir dir;
  std::vector<std::string> lines = {"Grand questionnaire", "D\xE9sordre"};
  for (int k = 1; k <= 37; ++k) {
    lines.push_back(std::to_string(k) + ") question " + std::to_string(k));
    lines.push_back("juste");
    lines.push_back("faux");
    lines.push_back("");
  }
  const auto file = WriteLines(dir / "grand.txt", lines);
  for (unsigned seed : {1u, 2u, 3u}) {
    // Each seed needs its own run, since reading to the end uses up the reader and its record of
    // the questions already shown.
    PlayerRun run(file);
    MtRandom random(seed);
    const auto qs = run.All(random);
    std::vector<int32_t> got = Numbers(qs);
    std::sort(got.begin(), got.end());
    std::vector<int32_t> want(37);
    for (int k = 0; k < 37; ++k) want[k] = k + 1;
    EXPECT_EQ(got, want) << "seed " << seed;
    // The text carries its own number in words, so this shows that a question's Number and its
    // text come from the same place in the file.
    for (const auto& q : qs) EXPECT_EQ(q.Text, ") question " + std::to_string(q.Number));
  }
}

TEST(Reader, LineEndsOfLfAloneReadLikeCrLf) {
  TempDir dir;
  ScriptedRandom none({});
  PlayerRun crlf(WriteLines(dir / "a.txt", testutil::Capitales()));
  PlayerRun lf(WriteLines(dir / "b.txt", testutil::Capitales(), "\n", false));
  const auto a = crlf.All(none), b = lf.All(none);
  // Must hold before the loop, which indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Text, b[i].Text);
    EXPECT_EQ(a[i].Kind, b[i].Kind);
  }
  EXPECT_EQ(lf.Real, 4);
  EXPECT_EQ(lf.Graded, 3);
}

// One questionnaire and what the reader should make of it: real and graded are the two counts
// taken on opening, while file_order and kinds describe the questions then read, entry for entry.
struct ShapeCase {
  // Becomes part of the test's name, so it must be unique in the list and made of letters, digits
  // or underscores.
  const char* name;
  std::vector<std::string> lines;
  int32_t real, graded;
  std::vector<int32_t> file_order;
  std::vector<QuestionKind> kinds;
};

// Keeps the listed test names short and stable.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ReaderShapes : public ::testing::TestWithParam<ShapeCase> {};

// Counting and reading are separate passes over the same lines, so both are compared with the
// table; a change to one of them alone shows up here.
TEST_P(ReaderShapes, CountsAndReadsAsThePlayerDoes) {
  const ShapeCase& c = GetParam();
  TempDir dir;
  PlayerRun run(WriteLines(dir / "q.txt", c.lines));
  EXPECT_EQ(run.Real, c.real);
  EXPECT_EQ(run.Graded, c.graded);
  ScriptedRandom none({});
  const auto qs = run.All(none);
  EXPECT_EQ(Numbers(qs), c.file_order);
  std::vector<QuestionKind> kinds;
  for (const auto& q : qs) kinds.push_back(q.Kind);
  EXPECT_EQ(kinds, c.kinds);
}

using K = QuestionKind;
// An empty line right after a question makes it Open and ungraded; two answer lines make
// TwoChoice, three ThreeChoice, and lines with V- or F- a list. The search goes for the next
// number in turn: in GapEndsTheQuestionnaire question 3 is missing, so "4. d" is passed over and
// both counts stop at question 2. In OtherNumbersArePassedOver, "1945" and "1918" are answers
// because neither is the awaited 2.
INSTANTIATE_TEST_SUITE_P(
    Questionnaires, ReaderShapes,
    ::testing::Values(
        ShapeCase{"TitleOnly", {"Titre"}, 0, 0, {}, {}},
        ShapeCase{"OnlyQuestionIsTheLastLine", {"Titre", "Note", "1. Seule ligne"}, 0, 0, {}, {}},
        ShapeCase{"GapEndsTheQuestionnaire", {"T", "1. a", "", "2. b", "", "4. d", ""}, 2, 0, {1, 2}, {K::Open, K::Open}},
        // Without its empty third line, question 1 takes question 2's line as a third answer.
        ShapeCase{"TwoChoiceWithoutEmptyLine",
                  {"T", "1. q", "oui", "non", "2. r", ""},
                  2, 1, {1, 2}, {K::ThreeChoice, K::Open}},
        ShapeCase{"ListEndsAtTheNextQuestion",
                  {"T", "1. q", "V- a", " f- b", "2. r", "x", "y", ""},
                  2, 2, {1, 2}, {K::TrueFalseList, K::TwoChoice}},
        ShapeCase{"LastQuestionOnTheLastLineIsDropped",
                  {"T", "1. q", "", "2. r"}, 1, 0, {1}, {K::Open}},
        ShapeCase{"OtherNumbersArePassedOver",
                  {"T", "3. pas encore", "1. q", "1945", "1918", "", "5 lignes", "2. r", ""},
                  2, 1, {1, 2}, {K::TwoChoice, K::Open}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An at sign splits an answer from its comment, and the blanks around it are dropped, but in a
// question's line it is plain text. The pound sign, byte 0xA3 here, is plain text in an answer,
// while in a question's line it introduces a picture name.
TEST(Reader, RolesOfAtSignAndPoundSign) {
  TempDir dir;
  PlayerRun run(WriteLines(dir / "q.txt", {"T", "1. Combien @ co\xFBte ?", "3 \xA3 pi\xE8" "ce @ Oui", "2 \xA3", ""}));
  ScriptedRandom none({});
  const auto qs = run.All(none);
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_EQ(qs[0].Text, "1. Combien @ co\xFBte ?");
  EXPECT_EQ(qs[0].PictureName, "");
  EXPECT_EQ(qs[0].Answers[0].Text, "3 \xA3 pi\xE8" "ce");
  EXPECT_EQ(qs[0].Answers[0].Comment, "Oui");
  EXPECT_EQ(qs[0].Answers[1].Text, "2 \xA3");
}

// "1er trimestre" yields the number 1, so the header is over before it began. "Désordre" and
// "Pourcentage" are then not taken as options, which leaves InOrder true and the evaluation at
// Note.
TEST(Reader, TitleStartingWithOneIsQuestionOneAndNoOptionIsRead) {
  TempDir dir;
  PlayerRun run(WriteLines(dir / "q.txt", {"1er trimestre", "D\xE9sordre", "Pourcentage", "", "2. r", "", "x", ""}));
  EXPECT_TRUE(run.Settings.InOrder);
  EXPECT_EQ(run.Settings.Mark, Evaluation::Note);
  ScriptedRandom none({});
  const auto qs = run.All(none);
  ASSERT_FALSE(qs.empty());
  EXPECT_EQ(qs[0].Number, 1);
  EXPECT_EQ(qs[0].Text, "1er trimestre");
}

TEST(Reader, NoMoreThanAHundredQuestionsInEitherOrder) {
  TempDir dir;
  std::vector<std::string> lines = {"Trop long"};
  for (int k = 1; k <= 105; ++k) {
    lines.push_back(std::to_string(k) + ". q");
    lines.push_back("V- oui");
  }
  lines.push_back("");
  const auto file = WriteLines(dir / "q.txt", lines);
  {
    PlayerRun run(file);
    EXPECT_EQ(run.Real, 100);
    EXPECT_EQ(run.Graded, 100);
    // Questions 101 to 105 are neither counted nor read, but the reader records that they exist.
    EXPECT_TRUE(run.Reader.QuestionsBeyondLimit());
    ScriptedRandom none({});
    const auto qs = run.All(none);
    ASSERT_EQ(qs.size(), 100u);
    EXPECT_EQ(qs.back().Number, 100);
  }
  // This overwrites "1. q" with the header line; the insertion below puts the question back before
  // its statement, which had stayed at index 2.
  lines[1] = "D\xE9sordre";
  lines.insert(lines.begin() + 2, "1. q");  // question 1 moved after the header line
  const auto shuffled = WriteLines(dir / "s.txt", lines);
  PlayerRun run(shuffled);
  EXPECT_EQ(run.Reader.ShuffleCount(), 100);
  MtRandom random(5);
  const auto qs = run.All(random);
  EXPECT_EQ(qs.size(), 100u);
  // The limit applies to the range of the draw as well: 100 questions picked from all 105 would
  // have the right size but could include a number above 100.
  for (const auto& q : qs) EXPECT_LE(q.Number, 100);
}

TEST(Reader, ListBeyondTenStatementsKeepsTheFirstTenAndFindsTheNextQuestion) {
  TempDir dir;
  std::vector<std::string> lines = {"T", "1. Cochez"};
  // Odd numbers become true statements and even ones false, so the tenth reads "F- faux 10" and
  // the kept list must end with it.
  for (int i = 1; i <= 12; ++i) lines.push_back((i % 2 ? "V- vrai " : "F- faux ") + std::to_string(i));
  lines.insert(lines.end(), {"2. Suite", "", "x"});
  PlayerRun run(WriteLines(dir / "q.txt", lines));
  ScriptedRandom none({});
  const auto qs = run.All(none);
  ASSERT_EQ(qs.size(), 2u);
  EXPECT_EQ(qs[0].Statements.size(), 10u);
  EXPECT_EQ(qs[0].Statements[9].Text, " faux 10");
  // Statements 11 and 12 are counted but not kept. The reader still has to pass over their lines
  // to reach question 2.
  EXPECT_EQ(qs[0].IgnoredStatements, 2);
  EXPECT_EQ(qs[1].Number, 2);
}

TEST(Reader, ErrorsStopTheOperationWithAFrenchMessage) {
  TempDir dir;
  QuestionnaireReader reader;
  try {
    reader.Open(dir / "absent.txt");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Fichier introuvable"), std::string::npos);
  }
  EXPECT_THROW(reader.Open(dir.path()), IoError);

  // The reader that failed to open twice is used again here. While looking for question 2, the
  // count meets a number too large for 32 bits and throws instead of skipping the line.
  reader.Open(WriteLines(dir / "q.txt", {"T", "1. q", "", "12345678901234 ans", ""}));
  EXPECT_THROW(reader.CountAllQuestions(), ConversionError);
}

TEST(Reader, LongLinesKeepTheirFirstBytesAndTheNextLinesReadAsUsual) {
  TempDir dir;
  const std::string huge(3 * 1024 * 1024, 'x');
  const std::string exact(kMaxLineBytes, 'y');
  // One byte short of the cap, then two carriage returns and a letter, so the cut falls just after
  // the first carriage return. Those carriage returns are content and not a line end, and the one
  // within the cap must survive.
  const std::string cut_before_cr = std::string(kMaxLineBytes - 1, 'z') + "\r\rq";
  const auto file = WriteLines(dir / "q.txt", {"Titre " + huge, exact, cut_before_cr, "1. Question ?", "Oui", "Non"});
  QuestionnaireReader reader;
  reader.Open(file);
  EXPECT_EQ(reader.ReadLine(), ("Titre " + huge).substr(0, kMaxLineBytes));
  EXPECT_EQ(reader.ReadLine(), exact);  // its CR LF end is no part of the line
  // A line longer than the cap keeps its bytes as they are, CR included.
  EXPECT_EQ(reader.ReadLine(), cut_before_cr.substr(0, kMaxLineBytes));
  EXPECT_EQ(reader.ReadLine(), "1. Question ?");
  // The bytes beyond the cap are dropped up to the real line end. If they were handed out as
  // further lines, this number would be higher and the question would be missed.
  EXPECT_EQ(reader.LineNumber(), 4);
  EXPECT_EQ(reader.CountAllQuestions(), 1);
}

TEST(Reader, AnythingButARegularFileIsRefused) {
  TempDir dir;
  const auto pipe = dir / "tube.txt";
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. A reader that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  QuestionnaireReader reader;
  try {
    reader.Open(pipe);  // must not wait for a writer
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Ce nom ne désigne pas un fichier ordinaire"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(reader.IsOpen());
}

// The tutorial's frequent mistakes, and the ones that mis-mark a class: each
// gets the warning that says what the reader will do instead.
TEST(Check, EachFrequentMistakeIsNamedWithWhatThePlayerWillDo) {
  TempDir dir;
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<const char*> warnings;  // each found in the report; none: a clean report
  } cases[] = {
      {"no answer line: the next question becomes its answer",
       {"Titre", "1. Question un ?", "2. Capitale de la France ?", "Paris", "Lyon", "", "3. Oui ?", "Oui", "Non", ""},
       {"Ligne 3 : la question 2 sera lue comme une réponse de la question 1",
        "Le joueur posera 1 question(s), dont 1 pour la note, mais la note sera calculée sur 3 questions : un élève "
        "qui répond juste à tout n'aura pas 20."}},
      {"an answer that starts with the next number",
       {"Titre", "1. Combien ?", "2 pommes", "3 pommes", "", "2. Capitale ?", "Paris", "Lyon", "", "3. Oui ?", "Oui",
        "Non", ""},
       {"Ligne 3 : la réponse « 2 pommes » de la question 1 commence par le nombre 2",
        "mais la note sera calculée sur 2 questions : une note pourra dépasser 20."}},
      {"no blank line after a two-answer question",
       {"Titre", "1. Oui ?", "Oui", "Non", "2. Non ?", "Non", "Oui", ""},
       {"pas de ligne vide après la deuxième réponse"}},
      {"a number skipped", {"Titre", "1. Oui ?", "Oui", "Non", "", "3. Non ?", "Non", "Oui", ""},
       {"La question 2 est introuvable"}},
      {"a question on the last line", {"Titre", "1. Oui ?", "Oui", "Non", "", "2. Fin ?"},
       {"la question 2 est la dernière ligne du fichier"}},
      {"a title that starts with 1", {"1er trimestre", "1. Oui ?", "Oui", "Non", ""},
       {"Le titre commence par le nombre 1"}},
      {"an option that starts with 1", {"Titre", "1 élève", "1. Oui ?", "Oui", "Non", ""},
       {"commence par le nombre 1 et devient la question 1"}},
      {"eleven statements",
       {"Titre", "1. Cochez", "V-a", "V-b", "V-c", "V-d", "V-e", "V-f", "V-g", "V-h", "V-i", "V-j", "V-k", ""},
       {"11 affirmations ; seules les 10 premières sont posées"}},
      {"a picture that is not there", {"Titre", "1. Oui ? £absente.bmp", "Oui", "Non", ""},
       {"l'image « absente.bmp » est introuvable"}},
      {"the window misspelt", {"Titre", "Fenêtre : maxi", "Fenêtre maxi", "1. Oui ?", "Oui", "Non", ""},
       {"Ligne 2 : « Fenêtre : maxi » n'est pas lu comme une option : la fenêtre s'écrit « Fenêtre-maxi »",
        "Ligne 3 : « Fenêtre maxi » n'est pas lu comme une option"}},
      {"a countdown in words", {"Titre", "Minutage : 2 minutes", "1. Oui ?", "Oui", "Non", ""},
       {"Ligne 2 : « Minutage : 2 minutes » donne un minutage de 0 mn 30 s ; le temps s'écrit par exemple "
        "« Minutage : 2 mn 30 s »."}},
      {"options misspelt or with words the reader ignores",
       {"Titre", "Police grande", "Deux élève", "Correction : oui", "Note sur 20", "Desordre.", "Aides",
        "Temps par question : 30 s", "1. Oui ?", "Oui", "Non", ""},
       {"Ligne 2 : « Police grande » n'est pas lu comme une option : la taille des caractères s'écrit « Très "
        "grande police », « Grande police », « Moyenne police » ou « Petite police ».",
        "Ligne 3 : « Deux élève » n'est pas lu comme une option : le nombre d'élèves s'écrit « Un élève » ou "
        "« Deux élèves ».",
        "Ligne 4 : « Correction : oui » n'est pas lu comme une option : l'option s'écrit « Correction », seule "
        "sur sa ligne.",
        "Ligne 5 : « Note sur 20 » n'est pas lu comme une option : l'évaluation s'écrit « Note »",
        "Ligne 6 : « Desordre. » n'est pas lu comme une option : l'ordre des questions s'écrit",
        "Ligne 7 : « Aides » n'est pas lu comme une option : l'option la plus proche s'écrit « Aide ».",
        "Ligne 8 : « Temps par question : 30 s » n'est pas lu comme une option : le minutage s'écrit"}},
      {"a line taken by an option it was not meant for",
       {"Titre", "Nombre de questions : 10", "Groupes de niveau", "Optionnel : rien", "1. Oui ?", "Oui", "Non",
        ""},
       {"Ligne 2 : « Nombre de questions : 10 » est lu comme l'option « Nom » : le champ du nom s'intitulera "
        "« 10 ».",
        "Ligne 3 : « Groupes de niveau » est lu comme l'option « Groupe » : un champ du groupe, intitulé "
        "« GROUPESDENIVEAU », devra être rempli.",
        "Ligne 4 : « Optionnel : rien » est lu comme l'option « Options »"}},
      {"a header of notes the player ignores", {"Titre", "Révision du chapitre 3", "à faire en classe", "1. Oui ?",
                                                 "Oui", "Non", ""}, {}},
      {"a search path that names a device", {"Titre", "Chemin de recherche : /dev/zero", "1. Oui ?", "Oui", "Non", ""},
       {"Ligne 2 : le chemin de recherche « /dev/zero » ne désigne pas un fichier ordinaire : Ovrix ne pourra pas y "
        "lire le questionnaire."}},
      {"options as the help writes them",
       {"Titre", "Fenêtre-maxi", "Minutage : 1 mn 30 s", "Minutage : 45 s", "1. Oui ?", "Oui", "Non", ""}, {}},
      {"every option of the tutorial",
       {"Titre", "Ordre", "Désordre", "Un élève", "Un stagiaire", "2 élèves", "Deux élèves", "2 stagiaires",
        "Deux stagiaires", "Correction", "Correction avec commentaire", "Sans correction", "Note", "Pourcentage",
        "Sans note", "Très grande police", "Grande police", "Moyenne police", "Petite police",
        "Minutage : 1 mn 30 s", "Minutage : 45 s", "Minutage : 2 mn", "Sans minutage", "Fenêtre:MAXI",
        "Fenêtre:NORMALE", "Bilan : classe.qcm", "Nom : Nom de famille", "Prénom : Prénom", "Groupe : Classe",
        "Chemin de recherche : /home/partage/questionnaires/europe.txt", "Options", "Aide", "1. Oui ?", "Oui",
        "Non", ""},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    // The table is UTF-8 like this source, while questionnaires are read as Windows-1252, so the
    // lines are converted before they are written. The warnings come back in UTF-8 and are
    // compared without conversion.
    for (const std::string& l : c.lines) lines.push_back(Utf8ToCp1252(l).Bytes);
    const QuestionnaireReport report = CheckQuestionnaire(WriteLines(dir / "q.txt", lines));
    std::string all;
    for (const std::string& w : report.Warnings) all += w + "\n";
    // With no fragment listed the loop below would check nothing, so the absence of warnings needs
    // its own test.
    if (c.warnings.empty()) {
      EXPECT_EQ(all, "");
    }
    for (const char* w : c.warnings) EXPECT_NE(all.find(w), std::string::npos) << all;
  }
}

TEST(Check, HeaderNamingAFileThatCannotTakeResultsIsWarnedAbout) {
  TempDir dir;
  // Long enough to hold a whole record, but as one its title length would be the byte 'n', 110,
  // where a title holds at most 30 characters.
  std::ofstream(dir / "notes.qcm", std::ios::binary) << std::string(30000, 'n');
  ASSERT_EQ(::mkfifo((dir / "tube.qcm").c_str(), 0644), 0);
  const struct {
    // A std::string because one header contains a NUL byte, at which a C string would end.
    std::string header;
    const char* warning;  // nullptr: none
    const char* result_file;
  } cases[] = {
      // The player keeps the name and refuses to write when the run ends.
      {"Bilan : notes.qcm", "« notes.qcm » n'est pas un fichier de résultats", "notes.qcm"},
      {"Bilan : tube.qcm", "« tube.qcm » n'est pas un fichier ordinaire", "bilan.qcm"},
      {std::string("Bilan : notes") + '\0' + "x.qcm", "caractère nul", "bilan.qcm"},
      {"Bilan : nouveau.qcm", nullptr, "nouveau.qcm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const auto file = WriteLines(dir / "q.txt", {"Titre", c.header, "1. Question ?", "Oui", "Non", ""});
    const QuestionnaireReport report = CheckQuestionnaire(file);
    std::string all;
    for (const std::string& w : report.Warnings) all += w + "\n";
    if (c.warning) {
      EXPECT_NE(all.find("Ligne 2 : "), std::string::npos) << all;
      EXPECT_NE(all.find(c.warning), std::string::npos) << all;
    } else {
      EXPECT_EQ(all, "");
    }
    // A name that denotes a pipe or contains a NUL byte is given up for bilan.qcm. A regular file
    // with foreign content keeps its name in the settings and only gets the warning.
    EXPECT_EQ(report.Settings.ResultFileName, c.result_file);
  }
  // System calls take the name with the NUL byte as ending at "notes", so a file of that name
  // would show that it had been passed on.
  EXPECT_FALSE(std::filesystem::exists(dir / "notes"));
}
