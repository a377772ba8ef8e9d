/*
 * Checks that GIFT and Aiken question banks become the questionnaire text a player can read, or
 * are refused with a precise French reason. Tests pass bank bytes to ImportQuestionBank, then
 * usually hand the result to Checked, which reads the produced text back with the questionnaire
 * reader, and to ExpectQuestions, which compares what was read with a table. Bank text is mostly
 * UTF-8, while the produced questionnaire and the expected answers are Windows-1252 bytes, so
 * accents on the expected side are hex escapes. Refusal reasons and reports are compared as UTF-8.
 * The last test feeds random banks through the same path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "quizdata/options.h"
#include "quizdata/question_bank.h"
#include "quizdata/questionnaire.h"
#include "quizdata/questionnaire_check.h"
#include "test_util.h"

using namespace quizdata;
using testutil::ReadAll;
using testutil::TempDir;

namespace {

// One byte, 0xA0, because it is compared with Windows-1252 output; in UTF-8 the same character
// takes two bytes. Expected answers and titles start with it where the writer must shield a line
// that the reader would otherwise take for a question number, an option or an affirmation.
constexpr const char* kNbsp = "\xA0";  // Windows-1252

// What the questionnaire reader should find: kind, then each answer (Windows-1252)
// with its comment, the right one first.
struct Expected {
  QuestionKind Kind;
  // Compared for every question, so an empty list demands that the reader found no answers at all.
  // Some literals are split, as in "l\x92" "autre", because a hex escape swallows every hex digit
  // that follows it, and the "a" would become part of the code.
  std::vector<std::string> Answers = {};
  // Left empty, comments are not compared. To require that answers have no comment, list empty
  // strings, one per answer, as in {"", ""}.
  std::vector<std::string> Comments = {};
  std::string Text = {};  // after its number; unchecked when empty
};

// Reads the questionnaire as a newly started player would: it must hold the
// converted questions and give no warning.
QuestionnaireReport Checked(const ImportResult& r) {
  // The questionnaire is checked from memory; nothing here creates a file at this path.
  QuestionnaireReport report = CheckQuestionnaireText(r.Text, std::filesystem::temp_directory_path() / "importe.txt");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list. The text is converted to UTF-8 just to be legible in the test log.
  EXPECT_TRUE(report.Warnings.empty()) << report.Warnings.front() << "\n" << Cp1252ToUtf8(r.Text);
  EXPECT_EQ(report.RealCount, r.Converted) << Cp1252ToUtf8(r.Text);
  // Compared as well as RealCount, so that the count and the list of questions must both agree
  // with the importer.
  EXPECT_EQ(report.Questions.size(), static_cast<size_t>(r.Converted));
  return report;
}

// Keeps the order of refusal and drops position and line, so that one vector comparison checks the
// number, the order and the wording of the reasons.
std::vector<std::string> Reasons(const ImportResult& r) {
  std::vector<std::string> out;
  for (const RefusedQuestion& q : r.Refused) out.push_back(q.Reason);
  return out;
}

// Must return void because ASSERT_EQ leaves the function with a plain return. A size mismatch
// stops only this comparison, before any index goes out of range; the calling test carries on.
void ExpectQuestions(const QuestionnaireReport& report, const std::vector<Expected>& expected, const char* name) {
  ASSERT_EQ(report.Questions.size(), expected.size()) << name;
  for (size_t i = 0; i < expected.size(); ++i) {
    const Question& q = report.Questions[i];
    EXPECT_EQ(q.Kind, expected[i].Kind) << name << " question " << i + 1;
    // The answers are split into two parallel lists so that a failure prints all the texts or all
    // the comments of the question at once.
    std::vector<std::string> answers, comments;
    for (const Answer& a : q.Answers) {
      answers.push_back(a.Text);
      comments.push_back(a.Comment);
    }
    EXPECT_EQ(answers, expected[i].Answers) << name << " question " << i + 1;
    if (!expected[i].Comments.empty()) {
      EXPECT_EQ(comments, expected[i].Comments) << name << " question " << i + 1;
    }
    if (!expected[i].Text.empty()) {
      // Numbers follow the converted questions and leave no gap for refused ones. In the Aiken
      // case with stray text, "Sur deux lignes ?" is the seventh block of the bank but the second
      // one converted, so it must read "2. Sur deux lignes ?".
      EXPECT_EQ(q.Text, std::to_string(i + 1) + ". " + expected[i].Text) << name;
    }
  }
}

// One bank with everything its import must give. Every question of the bank should appear either
// in Questions or in Refusals.
struct Case {
  const char* Name;
  BankFormat Format;
  std::string Bank;
  // In bank order; its size is also the expected number of converted questions.
  std::vector<Expected> Questions;
  std::vector<std::string> Refusals;  // reasons, in bank order
};

// The table behind the first test. To cover a new conversion or refusal, add an entry here; the
// loop needs no change.
const std::vector<Case>& Cases() {
  const auto two = QuestionKind::TwoChoice;
  const auto three = QuestionKind::ThreeChoice;
  // An open question is expected without answers even when the bank gives some: "{=Oslo
  // =%50%oslo}" is a short answer question and becomes {open}, with an empty answer list.
  const auto open = QuestionKind::Open;
  // The right answer moves to the front and the others keep their bank order: "~%0%Atlantique
  // ~%100%Pacifique ~Indien" gives Pacifique, Atlantique, Indien. For true or false, the first
  // GIFT comment belongs to the wrong choice and the second to the right one, so "{T#Si.#Bien
  // vu.}" gives Vrai with "Bien vu." and Faux with "Si.". Shielding depends on the question's own
  // number: in question 3, "4 pommes" could pass for the start of question 4 and gets the no-break
  // space, while "3 pommes" does not.
  static const std::vector<Case> cases = {
      // GIFT, what is converted.
      {"deux réponses, la bonne en second", BankFormat::Gift,
       "Capitale de l'Italie ?{~Milan#Non, pas celle-ci. =Rome#Exact.}",
       {{two, {"Rome", "Milan"}, {"Exact.", "Non, pas celle-ci."}}}, {}},
      {"trois réponses et des poids", BankFormat::Gift,
       "Plus grand océan ?{~%0%Atlantique ~%100%Pacifique ~Indien}",
       {{three, {"Pacifique", "Atlantique", "Indien"}}}, {}},
      {"vrai et faux", BankFormat::Gift,
       "La Seine traverse Paris.{T#Si.#Bien vu.}\n\nLyon est la capitale.{FALSE}\n\nParis est en France.{true}\n\n"
       "Rome est en Espagne.{f#Non, en Italie.#Oui.}",
       {{two, {"Vrai", "Faux"}, {"Bien vu.", "Si."}},
        {two, {"Faux", "Vrai"}, {"", ""}},
        {two, {"Vrai", "Faux"}},
        {two, {"Faux", "Vrai"}, {"Oui.", "Non, en Italie."}}},
       {}},
      {"réponse courte et rédaction", BankFormat::Gift,
       "Capitale de la Norvège ?{=Oslo =%50%oslo}\n\nDécrivez votre ville.{}",
       {{open}, {open}}, {}},
      {"échappements", BankFormat::Gift,
       "a \\= b \\~ c \\# d \\{e\\} \\: f ?{=Vrai\\: oui#C'est \\= ~Non \\\\ peut-\\nêtre}",
       {{two, {"Vrai: oui", "Non \\ peut- \xEAtre"}, {"C'est =", ""}}}, {}},
      {"titre, format, commentaires, catégorie", BankFormat::Gift,
       "// remarque\n$CATEGORY: $course$/Essai\n::Q1::[html]<p>Quel mot est <b>gras</b>&nbsp;&amp; &#233;crit ?</p>{\n"
       "  =Le second\n  // pas une réponse\n  ~Le premier\n}\n\n::Q2::[markdown]Une *étoile* ?{=Oui ~Non}",
       {{two, {"Le second", "Le premier"}}, {two, {"Oui", "Non"}}}, {}},
      {"un énoncé vide prend le titre", BankFormat::Gift, "::Le ciel est bleu.::{T}",
       {{two, {"Vrai", "Faux"}}}, {}},
      {"marqueurs de format devant l'énoncé, les réponses et les commentaires", BankFormat::Gift,
       "[html]<p>Capitale de l'<b>Italie</b>&nbsp;?</p>{=[html]<i>Rome</i>#[html]Oui&nbsp;: <b>Rome</b>. "
       "~[plain]<Milan>#[markdown]Non, *Milan*.}\n\n"
       "::T:: [plain] Texte *brut* ?{=[markdown]**Oui**#  [html]&lt;bien&gt; ~%0%[html]Non&\\#33;}\n\n"
       "[markdown]Vrai _ou_ faux ?{T#[html]&Eacute;h non.#[plain]*Oui*}\n\n"
       "[HTML]Sans marqueur, la r&eacute;ponse suit l'&eacute;nonc&eacute; ?{=l&\\#39;un ~l&rsquo;autre}",
       {{two, {"Rome", "<Milan>"}, {"Oui\xA0: Rome.", "Non, Milan."}, "Capitale de l'Italie\xA0?"},
        {two, {"Oui", "Non!"}, {"<bien>", ""}, "Texte *brut* ?"},
        {two, {"Vrai", "Faux"}, {"*Oui*", "\xC9h non."}, "Vrai ou faux ?"},
        {two, {"l'un", "l\x92" "autre"}, {}, "Sans marqueur, la r\xE9ponse suit l'\xE9nonc\xE9 ?"}},
       {}},
      {"emphase Markdown", BankFormat::Gift,
       "[markdown]Un *mot*, **deux** mots, _trois_ et __quatre__ ?{=nom_de_fichier ~2*3*4 ~a * b}\n\n"
       "[markdown]Un \\*astérisque\\* et *un seul ?{=**ouvert ~fermé** ~***trois***}",
       {{three, {"nom_de_fichier", std::string(kNbsp) + "234", "a * b"}, {}, "Un mot, deux mots, trois et quatre ?"},
        {three, {"**ouvert", "ferm\xE9**", "***trois***"}, {}, "Un *ast\xE9risque* et *un seul ?"}},
       {}},
      {"typographie française", BankFormat::Gift,
       "Quoi\u202F?{=«\u202FOui\u202F»#Bien\u202F! ~10\u2009000 ~peut\u2011être}\n\n"
       "Combien font 2 \u2212 3\u202F?{=\u22121 ~porte\u2010fenêtre}",
       {{three, {"\xAB\xA0Oui\xA0\xBB", std::string(kNbsp) + "10\xA0" "000", "peut-\xEAtre"}, {"Bien\xA0!", "", ""}, "Quoi\xA0?"},
        {two, {"-1", "porte-fen\xEAtre"}, {}, "Combien font 2 - 3\xA0?"}},
       {}},
      // GIFT, what is refused.
      {"GIFT refusées", BankFormat::Gift,
       "Planète ?{=Mercure ~Vénus ~Terre ~Mars}\n\n"
       "Premiers ?{~%50%2 ~%50%3 ~%-100%4}\n\n"
       "Deux bonnes ?{=a =b ~c}\n\n"
       "Racine de 2 ?{#1.414:0.001}\n\n"
       "Entre 1 et 5 ?{#3..5}\n\n"
       "Associez.{=France -> Paris =Italie -> Rome}\n\n"
       "Couleur ?{~Rouge ~Vert}\n\n"
       "Paris est la capitale de {=la France ~l'Italie}.\n\n"
       "Seule ?{~%100%Oui}\n\n"
       "Sans accolade fermante {=a ~b\n\n"
       "Lisez ce texte.\n\n"
       "Illisible ?{Paris}\n\n"
       "Vide ?{=Oui ~}\n\n"
       "{=Oui ~Non}",
       {},
       {"plus de trois réponses", "plusieurs bonnes réponses", "plusieurs bonnes réponses",
        "question numérique", "question numérique", "appariement", "aucune bonne réponse",
        "texte à trous", "une seule réponse", "accolade « } » manquante",
        "pas de réponses (simple description)",
        "réponses illisibles (ni « = » ni « ~ » devant la première)",
        "réponse vide", "énoncé vide"}},
      {"GIFT refusées, chacune pour ce qui ne va pas", BankFormat::Gift,
       "Capitale de l'Australie ?{=Canberra ~%50%Sydney ~Melbourne}\n\n"
       "Moitié ?{~%33,5%Un tiers ~Rien ~%-50%Moins}\n\n"
       "Tout ou partie ?{~%100%Tout ~%50%Moitié ~Rien}\n\n"
       "Deux entières ?{~%100%Oui =Aussi ~Non}\n\n"
       "Un triangle a {#3} côtés.\n\n"
       "Un carré a {#4####Quatre, bien sûr.} côtés.\n\n"
       "Un carré a {=quatre ~trois} côtés.",
       {},
       {"réponse à crédit partiel (« %50% »)", "réponse à crédit partiel (« %33,5% »)",
        "réponse à crédit partiel (« %50% »)", "plusieurs bonnes réponses", "question numérique",
        "question numérique", "texte à trous"}},
      {"ce que le questionnaire ne peut pas écrire", BankFormat::Gift,
       "Que vaut π ?{=3,14 ~3,41}\n\nBon ?{=Oui#✓ ~Non}\n\nPrix en £ ?{=Dix ~Cinq}\n\n"
       "Adresse ?{=prof@ecole.fr ~prof.ecole.fr}\n\nDéjà vu ?{=Oui ~Non}",
       {{two, {"Oui", "Non"}}},
       {"caractères impossibles en Windows-1252 : « π » (U+03C0)",
        "caractères impossibles en Windows-1252 : « ✓ » (U+2713)",
        "signe « £ » dans l'énoncé (il y annonce une image)",
        "signe « @ » dans une réponse (il y annonce un commentaire)"}},
      // Aiken.
      {"Aiken", BankFormat::Aiken,
       "Capitale de l'Italie ?\nA. Milan\nB. Rome\nANSWER: B\n\nPlus grand océan ?\nA) Atlantique\n"
       "B) Pacifique\nC) Indien\nANSWER: B\nSur deux\nlignes ?\nA. Oui\nB. Non\nanswer : a\n",
       {{two, {"Rome", "Milan"}}, {three, {"Pacifique", "Atlantique", "Indien"}}, {two, {"Oui", "Non"}}}, {}},
      {"Aiken refusées", BankFormat::Aiken,
       "Planète ?\nA. Mercure\nB. Vénus\nC. Terre\nD. Mars\nANSWER: A\n\n"
       "Pairs ?\nA. 2\nB. 3\nC. 4\nANSWER: A, C\n\n"
       "Ciel ?\nA. Bleu\nB. Vert\nANSWER: D\n\n"
       "Sans réponse\nA. Oui\nB. Non\n\n"
       "Seule ?\nA. Oui\nANSWER: A\n\n"
       "Vide ?\nA. Oui\nB.\nANSWER: A\n\n"
       "Aucune ?\nA. Oui\nB. Non\nANSWER:\n\n"
       "Dernière sans réponse\nA. Oui\nB. Non\n",
       {},
       {"plus de trois réponses", "plusieurs bonnes réponses",
        "la bonne réponse « D » n'est pas une des propositions",
        "ligne « ANSWER: » manquante", "une seule réponse", "réponse vide",
        "aucune lettre après « ANSWER: »", "ligne « ANSWER: » manquante"}},
      {"Aiken sans espace après la lettre", BankFormat::Aiken,
       "Juste ?\nA)Incorrect\nB)Correct\nANSWER: B\n\nFleuve ?\nA.La Seine\nB.La Loire\nC.\tLe Rhône\nANSWER: a\n",
       {{two, {"Correct", "Incorrect"}, {}, "Juste ?"}, {three, {"La Seine", "La Loire", "Le Rh\xF4ne"}, {}, "Fleuve ?"}},
       {}},
      {"Aiken : ce qui n'est pas une question", BankFormat::Aiken,
       "Banque de géographie\n\nCapitale ?\nA. Rome\nB. Milan\nANSWER: A\n\n"
       "Consigne : une seule réponse par question.\nANSWER: voir chaque question\n\n"
       "Espagne ?\nA. Madrid\nB. Barcelone\nANSWER: Madrid\n\n"
       "Chiffre ?\nA. Un\nB. Deux\nANSWER: 2\n\n"
       "Vide ?\nA. Oui\nB. Non\nANSWER: -\n\n"
       "Sur deux\nlignes ?\nA. Oui\nB. Non\nANSWER: B\n\n"
       "Fin de la banque.\n",
       {{two, {"Rome", "Milan"}, {}, "Capitale ?"}, {two, {"Non", "Oui"}, {}, "Sur deux lignes ?"}},
       {"ni propositions « A. », « B. »… ni ligne « ANSWER: »",
        "pas de propositions « A. », « B. »… avant la ligne « ANSWER: »",
        "« Madrid » après « ANSWER: » n'est pas la lettre d'une proposition",
        "« 2 » après « ANSWER: » n'est pas la lettre d'une proposition", "aucune lettre après « ANSWER: »",
        "ni propositions « A. », « B. »… ni ligne « ANSWER: »"}},
      // Lines the questionnaire reader would take for something else.
      {"réponses qui ressemblent à un numéro ou à une affirmation", BankFormat::Gift,
       "Un avion ?{=F-16 ~Cessna}\n\nUne affirmation ?{=v- oui ~f- non}\n\n"
       "Combien de pommes ?{=4 pommes ~3 pommes ~2 pommes}\n\n"
       "En quelle année ?{=2024 ~12345678901 ~4}\n\nDistance ?{=50 km ~5 km}\n\n"
       "Combien ?{=8#Oui ~7#Non, pas 7}",
       {{two, {std::string(kNbsp) + "F-16", "Cessna"}},
        {two, {std::string(kNbsp) + "v- oui", "f- non"}},
        {three, {std::string(kNbsp) + "4 pommes", "3 pommes", "2 pommes"}},
        {three, {std::string(kNbsp) + "2024", std::string(kNbsp) + "12345678901", "4"}},
        {two, {std::string(kNbsp) + "50 km", "5 km"}},
        {two, {std::string(kNbsp) + "8", std::string(kNbsp) + "7"}, {"Oui", "Non, pas 7"}}},
       {}},
  };
  // The table is static, built on the first call, so the reference stays valid for the rest of the
  // run.
  return cases;
}

TEST(QuestionBank, EachKindConvertedOrRefusedWithItsReason) {
  for (const Case& c : Cases()) {
    // Adds the case name to any failure below, including those raised inside Checked, which does
    // not receive the name.
    SCOPED_TRACE(c.Name);
    const ImportResult r = ImportQuestionBank(c.Bank, c.Format, "Essai");
    EXPECT_EQ(r.Format, c.Format);
    EXPECT_EQ(r.Converted, static_cast<int>(c.Questions.size()));
    EXPECT_EQ(Reasons(r), c.Refusals);
    // The questions are compared as the reader sees them, not as the importer holds them, so a
    // line that is written correctly but read as something else still fails.
    ExpectQuestions(Checked(r), c.Questions, c.Name);
  }
}

// The one test that pins the exact bytes: CRLF line ends, the title on the first line, answers
// directly under their question with the right one first, and a blank line after every question,
// the last included. An open question is just its text and that blank line.
TEST(QuestionBank, NumberedQuestionsWithTheBlankLinesTheReaderNeeds) {
  const ImportResult r = ImportQuestionBank(
      "Capitale ?{=Rome ~Milan}\n\nOcéan ?{=Pacifique ~Indien ~Arctique}\n\nCitez une ville.{}",
      BankFormat::Gift, "Les capitales");
  EXPECT_EQ(r.Text,
            "Les capitales\r\n"
            "1. Capitale ?\r\nRome\r\nMilan\r\n\r\n"
            "2. Oc\xE9" "an ?\r\nPacifique\r\nIndien\r\nArctique\r\n\r\n"
            "3. Citez une ville.\r\n\r\n");
  // With nothing refused, shortened or noted, the report is an empty string.
  EXPECT_EQ(r.Report, "");
}

TEST(QuestionBank, ReportNamesEachRefusedQuestionByPositionLineAndTitle) {
  const ImportResult r = ImportQuestionBank(
      "// en-tête\n\n::Q1::Bon ?{=Oui ~Non}\n\n::Planètes::Laquelle ?{=a ~b ~c ~d}\n\n"
      "Une question sans titre dont le texte est bien plus long que quarante caractères ?{#4}",
      BankFormat::Gift, "Essai");
  // An assertion rather than an expectation, since the lines below index both entries.
  ASSERT_EQ(r.Refused.size(), 2u);
  EXPECT_EQ(r.Refused[0].Position, 2);
  EXPECT_EQ(r.Refused[0].Line, 5);
  EXPECT_EQ(r.Refused[1].Position, 3);
  // Without a title, the question is named by the start of its text, cut at the end of a word and
  // followed by an ellipsis. Here 37 characters are kept; the next word would bring it to 41.
  EXPECT_EQ(r.Report,
            "Question 2 (ligne 5) « Planètes » : plus de trois réponses\n"
            "Question 3 (ligne 7) « Une question sans titre dont le texte… » : "
            "question numérique\n");
}

// The questionnaire has comments on answers only: a general feedback is left
// out, and said so among the questions left out, in bank order.
TEST(QuestionBank, GeneralFeedbackIsReportedAsLeftOut) {
  const ImportResult r = ImportQuestionBank(
      "::Planètes::Laquelle ?{=a ~b ~c ~d}\n\n"
      "::Triangle::Côtés ?{=3 ~4 ####Trois, comme son nom.}\n\n"
      "::Rédaction::Décrivez Paris.{####[html]<p>Pensez aux monuments.</p>}\n\n"
      "::Vrai::Paris est en France.{T####Bien sûr.}\n\n"
      "::Vide::Sans commentaire ?{=Oui ~Non ####  [html]<p></p>}\n\n"
      "::Racine::Racine de 4 ?{#2####Deux.}",
      BankFormat::Gift, "Essai");
  // Question 5 is absent because its general feedback is empty once the HTML is removed, so
  // nothing was lost. Question 6 has general feedback too but is refused, and only the reason for
  // the refusal is given.
  EXPECT_EQ(r.Report,
            "Question 1 (ligne 1) « Planètes » : plus de trois réponses\n"
            "Question 2 (ligne 3) « Triangle » : importée sans son commentaire général (après « #### »)\n"
            "Question 3 (ligne 5) « Rédaction » : importée sans son commentaire général (après « #### »)\n"
            "Question 4 (ligne 7) « Vrai » : importée sans son commentaire général (après « #### »)\n"
            "Question 6 (ligne 11) « Racine » : question numérique\n");
  // Shortened questions are still converted: these three and "Vide" make the four questions
  // expected below.
  ASSERT_EQ(r.Shortened.size(), 3u);
  EXPECT_EQ(r.Shortened[0].Position, 2);
  EXPECT_EQ(r.Shortened[0].Line, 3);
  const auto two = QuestionKind::TwoChoice;
  // The empty comments are spelled out so that they are compared: in "~4 ####Trois, comme son
  // nom." the general feedback must not end up as the comment of answer 4.
  ExpectQuestions(Checked(r),
                  {{two, {"3", "4"}, {"", ""}}, {QuestionKind::Open}, {two, {"Vrai", "Faux"}, {"", ""}},
                   {two, {"Oui", "Non"}, {"", ""}}},
                  "commentaire général");
}

// A title is the first line: the reader also takes it for a header option,
// and for question 1 when it starts with 1.
TEST(QuestionBank, TitleIsNeverReadAsAnOptionOrAQuestion) {
  const std::string bank = "Capitale ?{=Rome ~Milan}\n\nOcéan ?{=Pacifique ~Indien}";
  // The reference import, with a title that is no option. Its settings are what every other title
  // must leave unchanged.
  const QuestionnaireReport plain = Checked(ImportQuestionBank(bank, BankFormat::Gift, "Les capitales"));
  const struct {
    const char* title;
    // True when the title must come back with the no-break space in front. "Note" needs it, but
    // "Les notes de musique" does not, as the word is not at the start; shielding every title
    // would fail the last two cases.
    bool shielded;
  } cases[] = {
      {"1er trimestre", true},
      {"12345678901 questions", true},
      {"Correction avec commentaire", true},
      {"Désordre", true},
      {"2 élèves", true},
      {"Bilan de l'année", true},
      {"Nom des fleuves", true},
      {"Groupe sanguin", true},
      {"Minutage", true},
      {"Options du jeu", true},
      {"Aide", true},
      {"Note", true},
      {"2024 : les capitales", true},
      {"Les notes de musique", false},
      {"Fenêtres", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const ImportResult r = ImportQuestionBank(bank, BankFormat::Gift, c.title);
    const QuestionnaireReport report = Checked(r);
    // The titles above are UTF-8, but the reader returns Windows-1252, so "Désordre" has to be
    // converted before it is compared.
    const Cp1252String title = Utf8ToCp1252(c.title).Bytes;
    EXPECT_EQ(report.Title, c.shielded ? kNbsp + title : title);
    // Equal settings show that the title line did not switch on or change any option.
    EXPECT_EQ(report.Settings, plain.Settings);
    // Had "1er trimestre" been read as question 1, the first question would no longer be this one.
    EXPECT_EQ(report.Questions.front().Text, "1. Capitale ?");
  }
}

TEST(QuestionBank, TitleThatCannotBeWrittenIsReplacedAndSaidSo) {
  const struct {
    const char* title;
    // Null when the title is replaced without a note, as happens for an empty or blank one: there
    // was no title to lose.
    const char* note;  // start of the note
  } cases[] = {
      {"", nullptr},
      {" \t ", nullptr},
      {"Quiz ∞", "Titre : caractères impossibles en Windows-1252 : « ∞ »"},
  };
  for (const auto& c : cases) {
    const ImportResult r = ImportQuestionBank("Bon ?{T}", BankFormat::Gift, c.title);
    EXPECT_EQ(Checked(r).Title, "Questionnaire import\xE9") << c.title;
    if (c.note) {
      ASSERT_EQ(r.Notes.size(), 1u);
      // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
      // rest of the note free.
      EXPECT_EQ(r.Notes[0].rfind(c.note, 0), 0u) << r.Notes[0];
      // The note about the title opens the report, ahead of anything about questions.
      EXPECT_EQ(r.Report.rfind(c.note, 0), 0u);
    } else {
      EXPECT_TRUE(r.Notes.empty());
    }
  }
  // A title has to fit on the first line, so a CRLF inside it becomes a single space.
  const ImportResult line_breaks = ImportQuestionBank("Bon ?{T}", BankFormat::Gift, "Sur\r\ndeux lignes");
  EXPECT_EQ(Checked(line_breaks).Title, "Sur deux lignes");
}

TEST(QuestionBank, TextsInEveryEncodingABankComesIn) {
  const std::vector<Expected> expected = {{QuestionKind::TwoChoice, {"Berg\xE8n", "Oslo"}, {"Oui, \xE0 l'ouest.", ""}}};
  const std::string utf8 = "Ville ?{=Bergèn#Oui, à l'ouest. ~Oslo}";
  // The byte order mark of little-endian UTF-16, where the low byte of each unit comes first.
  std::string utf16le = "\xFF\xFE";
  // Adding a zero byte to each Windows-1252 byte gives valid UTF-16 only because the characters
  // used here have the same code in Unicode: "è" is 0xE8 in both. It would not work for bytes 0x80
  // to 0x9F, such as the euro sign.
  for (unsigned char c : std::string("Ville ?{=Berg\xE8n#Oui, \xE0 l'ouest. ~Oslo}")) {
    utf16le += static_cast<char>(c);
    utf16le += '\0';
  }
  const struct {
    const char* name;
    // A std::string and not a char pointer, because the UTF-16 text holds zero bytes and a pointer
    // would end at the first one.
    std::string bytes;
  } cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 avec BOM", "\xEF\xBB\xBF" + utf8},
      {"Windows-1252", "Ville ?{=Berg\xE8n#Oui, \xE0 l'ouest. ~Oslo}"},
      {"UTF-16", utf16le},
      {"fins de ligne CR", "Ville ?{\r=Bergèn#Oui, à l'ouest.\r~Oslo\r}\r"},
  };
  for (const auto& c : cases) {
    // Auto makes the importer recognise the format as well, so the encoding has to be settled
    // before the content can be understood.
    const ImportResult r = ImportQuestionBank(c.bytes, BankFormat::Auto, "Essai");
    ExpectQuestions(Checked(r), expected, c.name);
  }
  // Curly quotes and the euro sign lie in the range where Windows-1252 and Unicode differ: they
  // must become 0x93, 0x94 and 0x80.
  const ImportResult typographic = ImportQuestionBank("“Café” € ?{T}",
                                                      BankFormat::Gift, "Essai");
  EXPECT_EQ(Checked(typographic).Questions.at(0).Text, "1. \x93" "Caf\xE9\x94 \x80 ?");
}

TEST(QuestionBank, FormatFoundFromContent) {
  EXPECT_EQ(DetectBankFormat(ReadAll(QCM_FIXTURES "/import/banque.gift")), BankFormat::Gift);
  EXPECT_EQ(DetectBankFormat(ReadAll(QCM_FIXTURES "/import/aiken.txt")), BankFormat::Aiken);
  EXPECT_EQ(DetectBankFormat("Q ?\nA. x\nB. y\nANSWER: A\n"), BankFormat::Aiken);
  EXPECT_EQ(DetectBankFormat("Q ?{=x ~y}\n"), BankFormat::Gift);
  // Detection must also work from within the import, not only when called directly.
  EXPECT_EQ(ImportQuestionBank("Q ?\nA. x\nB. y\nANSWER: A\n", BankFormat::Auto, "t").Converted, 1);
}

TEST(QuestionBank, NoMoreThanAHundredQuestions) {
  std::string bank;
  // Question i has i + 1 as its right answer, which is the number of the question that follows,
  // the value most easily mistaken for the start of that question.
  for (int i = 1; i <= 103; ++i) bank += "Question " + std::to_string(i) + " ?{=" + std::to_string(i + 1) + " ~x}\n\n";
  const ImportResult r = ImportQuestionBank(bank, BankFormat::Gift, "Cent");
  EXPECT_EQ(r.Converted, kMaxQuestions);
  // Of 103 questions, numbers 101 to 103 are each refused with their own entry instead of being
  // dropped silently.
  EXPECT_EQ(Reasons(r), std::vector<std::string>(3, "au-delà de 100 questions"));
  EXPECT_EQ(r.Refused.front().Position, 101);
  const QuestionnaireReport report = Checked(r);
  EXPECT_EQ(report.Questions.back().Text, "100. Question 100 ?");
  // Each right answer is the next question's number: shielded, it stays an answer.
  EXPECT_EQ(report.Questions[9].Answers[0].Text, std::string(kNbsp) + "11");
}

TEST(QuestionBank, LinesTheReaderWouldCutAreRefused) {
  // One byte over the limit, to test the boundary itself.
  const std::string long_text(kMaxLineBytes + 1, 'a');
  // The first question has an answer of exactly kMaxLineBytes and must pass. The next three put
  // the longer text in the question, in an answer and in a comment, so each kind of line is
  // checked.
  const ImportResult r = ImportQuestionBank("Juste ?{=" + std::string(kMaxLineBytes, 'a') + " ~b}\n\n" + long_text + " ?{=a ~b}\n\nRéponse ?{=" +
                                                long_text + " ~b}\n\nCommentaire ?{=a#" + long_text + " ~b}",
                                            BankFormat::Gift, "Essai");
  EXPECT_EQ(r.Converted, 1);
  EXPECT_EQ(Reasons(r), std::vector<std::string>(3, "ligne de plus de 4096 caractères"));
  // The longest allowed answer must come back whole from the reader, not merely be accepted by the
  // importer.
  EXPECT_EQ(Checked(r).Questions.at(0).Answers.at(0).Text, std::string(kMaxLineBytes, 'a'));
}

// The same checks on complete bank files, where convertible and refused questions are mixed and
// the format is left to detection.
TEST(QuestionBank, Fixtures) {
  const auto two = QuestionKind::TwoChoice;
  const auto three = QuestionKind::ThreeChoice;
  const auto open = QuestionKind::Open;
  const struct {
    const char* file;
    BankFormat format;
    std::vector<Expected> questions;
    std::vector<std::string> refusals;
  } cases[] = {
      {"banque.gift",
       BankFormat::Gift,
       {{two, {"Rome", "Milan"}, {"Exact.", "Non, pas celle-ci."}},
        {three, {"Pacifique", "Atlantique", "Indien"}},
        {two, {"Vrai", "Faux"}, {"Bien vu.", "Si, elle la traverse."}},
        {two, {"Faux", "Vrai"}, {"Exact, c'est Paris.", "Non : c'est Paris."}},
        {open},
        {open},
        {two, {"Une \xE9galit\xE9: a et b", "Une in\xE9galit\xE9"}, {"C'est \xE9" "crit =", ""}},
        {two, {"Le deuxi\xE8me", "Le premier"}},
        {two, {std::string(kNbsp) + "F-16", "Cessna"}},
        {three, {std::string(kNbsp) + "1000 km", std::string(kNbsp) + "100 km", "10 km"}}},
       {"plus de trois réponses", "plusieurs bonnes réponses", "question numérique",
        "appariement", "aucune bonne réponse", "texte à trous",
        "caractères impossibles en Windows-1252 : « π » (U+03C0)",
        "signe « £ » dans l'énoncé (il y annonce une image)",
        "signe « @ » dans une réponse (il y annonce un commentaire)",
        "pas de réponses (simple description)"}},
      {"aiken.txt",
       BankFormat::Aiken,
       {{two, {"Rome", "Milan"}}, {three, {"Pacifique", "Atlantique", "Indien"}}, {two, {"8", "6"}}},
       {"plus de trois réponses", "plusieurs bonnes réponses",
        "la bonne réponse « D » n'est pas une des propositions",
        "caractères impossibles en Windows-1252 : « π » (U+03C0)",
        "ligne « ANSWER: » manquante", "une seule réponse"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ImportResult r =
        ImportQuestionBank(ReadAll(std::string(QCM_FIXTURES "/import/") + c.file), BankFormat::Auto, "Essai");
    EXPECT_EQ(r.Format, c.format);
    EXPECT_EQ(Reasons(r), c.refusals);
    const QuestionnaireReport report = Checked(r);
    ExpectQuestions(report, c.questions, c.file);
    if (c.format == BankFormat::Gift) {
      // Indexes start at 0 and question numbers at 1, so entry 2 is question 3. These indexes
      // count converted questions only; a question added to the file before them shifts both.
      EXPECT_EQ(report.Questions[2].Text, "3. La Seine traverse Paris.");
      EXPECT_EQ(report.Questions[6].Text, "7. Que vaut l'expression a = b ~ c # d {e} : f ?");
      EXPECT_EQ(report.Questions[7].Text, "8. Quel mot est en gras & soulign\xE9 ?");
      EXPECT_EQ(report.Questions[9].Text, "10. Combien de kilom\xE8tres s\xE9parent Paris de Marseille environ ?");
    }
  }
}

// Banks made of the pieces most likely to clash with the questionnaire's
// reading (digits, "V-", "@", "£", keywords, escapes): whatever is written,
// the reader finds every question and nothing to warn about.
TEST(QuestionBank, AnyBankGivesAQuestionnaireReadWithoutWarning) {
  static const char* const pieces[] = {
      "\\{", "\\}", "\\=", "\\~", "\\#", "\\\\", "\\:", "->", " ", "T", "F", "1", "2", "3", "4", "5", "12",
      "99999999999", "V-", "F-", "v-", "@", "£", "é", "π", "A. ", "B) ", "Correction", "Bilan",
      "Nom", "<b>", "&amp;", "\t", "\xC2\xA0", "a", "Paris", "\n", "1.", " 2) ", "Note", "%",
      "[html]", "[markdown]", "*", "__", "####", "%50%", "\u202F", "\u2212", "A)"};
  // A fixed seed, so that a failure comes back on the next run. Adding, removing or moving a piece
  // changes the banks that are drawn.
  std::mt19937 rng(2026);
  // Gives 0 to n - 1, so n must not be 0. A plain modulo is used because the results of the
  // standard distributions vary between libraries.
  const auto draw = [&](size_t n) { return static_cast<unsigned>(rng() % n); };
  // Joins 0 to most - 1 pieces: text(4) has three at the most and may be empty, which also
  // exercises the refusals for empty texts and answers.
  const auto text = [&](unsigned most, bool one_line = false) {
    std::string s;
    for (unsigned i = 0, n = draw(most); i < n; ++i) s += pieces[draw(std::size(pieces))];
    // Aiken is read line by line, so a newline piece would break a question or a proposition in
    // two.
    if (one_line) std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  };
  int converted = 0;
  for (int bank = 0; bank < 150; ++bank) {
    std::string gift, aiken;
    // Each bank has 1 to 12 questions, written in both formats but with separately drawn texts.
    for (unsigned i = 0, n = 1 + draw(12); i < n; ++i) {
      if (draw(3) == 0) gift += "::" + text(3) + "::";
      if (draw(4) == 0) gift += "[html]";
      gift += text(4) + "{";
      // One question in four is true or false, one has a single answer, which makes it open, and
      // the other half are multiple choice.
      switch (draw(4)) {
        case 0: gift += draw(2) ? "T" : "FALSE#" + text(3) + "#" + text(3); break;
        case 1: gift += "=" + text(3); break;
        default:
          // Two or three answers, with exactly one marked "=", so that the question is not refused
          // for its number of answers or of right ones.
          for (unsigned j = 0, k = 2 + draw(2), right = draw(k); j < k; ++j)
            gift += (j == right ? "=" : "~") + text(4) + (draw(2) ? "#" + text(3) : "") + " ";
      }
      gift += "}\n\n";
      // The leading "Q " keeps the line from being empty or from starting with a piece such as "A.
      // ", which looks like a proposition.
      aiken += "Q " + text(4, true) + "\n";
      const unsigned k = 2 + draw(2);
      for (unsigned j = 0; j < k; ++j) aiken += std::string(1, static_cast<char>('A' + j)) + ". " + text(3, true) + "\n";
      // The letter is drawn from the k propositions just written, so it always names one of them.
      aiken += "ANSWER: " + std::string(1, static_cast<char>('A' + draw(k))) + "\n\n";
    }
    // The title comes from the same pieces, and so may be empty, hold a line break or start with
    // an option word or a digit.
    const std::string title = text(3);
    for (const auto& [bytes, format] : {std::pair{gift, BankFormat::Gift}, std::pair{aiken, BankFormat::Aiken}}) {
      SCOPED_TRACE(bytes);
      const ImportResult r = ImportQuestionBank(bytes, format, title);
      converted += r.Converted;
      // Only the expectations inside matter here; no expected questions exist for a random bank,
      // so the returned report is not used.
      Checked(r);
      // Stops at the first bank that fails, which the trace prints in full, instead of filling the
      // log with similar failures.
      if (HasFailure()) return;
    }
  }
  // Without this, the test would pass even if every question were refused. The 150 banks average
  // 6.5 questions in each of the two formats, about 1950 in all, so roughly a quarter must be
  // converted.
  EXPECT_GT(converted, 500) << "the banks should reach the writer";
}

}  // namespace
