/*
 * Plays a questionnaire through without a pupil and gathers, in French, what would surprise its
 * teacher. Check reads the counts, title, header options and questions with one reader, then
 * ScanLines and CheckHeaderLines each open the file again for a pass of their own, and all three
 * add to the same report. The header pass starts from the settings as they were before any option
 * was applied, so it can replay the options line by line. File and located differ when the text
 * comes from memory: the first is read, the second gives the folder for relative names.
 */
#include "quizdata/questionnaire_check.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "quizdata/text_file.h"
#include "posix_file.h"

namespace quizdata {
namespace {

// Gives 0 whatever the bound, so no random draw can make two checks of the same text differ.
class NoRandom : public Random {
 public:
  int32_t Next(int32_t) override { return 0; }
};

// Expects Windows-1252 and gives UTF-8, like the message literals around it. Text already in UTF-8
// would be converted twice.
std::string Quoted(std::string_view cp1252) { return "« " + Cp1252ToUtf8(Trim(cp1252)) + " »"; }

// A second, plain pass over the lines for what the player's reading hides:
// where question lines stand, and numbers that the sequence never reaches.
void ScanLines(const std::filesystem::path& file, int32_t real, QuestionnaireReport& report) {
  QuestionnaireReader r;
  r.Open(file);
  // The next number in the sequence. It moves on only when a line carries exactly that number, so
  // lines numbered 1, 2, 4 leave it at 3.
  int32_t sought = 1;
  bool gap_reported = false;
  while (!r.Eof()) {
    r.ReadLine();
    const int32_t n = QuestionNumberOf(r.CurrentLine());
    // 0 stands for a line that does not start with a question number.
    if (n == 0) continue;
    if (n == sought) {
      // CheckHeaderLines stops at the first line numbered 1, so with such a title its loop ends
      // before it looks at a single option.
      if (n == 1 && r.LineNumber() == 1)
        report.Warnings.push_back("Le titre commence par le nombre 1 : il est pris pour la question 1 et "
                                  "aucune option d'en-tête n'est lue.");
      else if (n == 1) {
        const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
        const auto keyword = FindStudentsKeyword(form);
        // Only the form written with the digit collides with question 1; the same option with the
        // number in letters has no leading number.
        if (keyword && keyword->Students == 1 && form.front() == '1')
          report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : l'option " +
                                    Quoted(r.CurrentLine()) +
                                    " commence par le nombre 1 et devient la question 1 ; écrivez " +
                                    (keyword->Pupils ? "« Un élève »"
                                                      : "« Un stagiaire »") +
                                    ".");
      }
      // Eof is already true once the last line has been read, so this asks whether the current
      // line is the last. With real at 4, a last line numbered 5 matches: it continues the
      // sequence but the reader did not count it.
      if (r.Eof() && n == real + 1)
        report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : la question " + std::to_string(n) +
                                  " est la dernière ligne du fichier ; sans ligne après elle, elle "
                                  "n'est pas posée.");
      // Comes after the checks above, which compare n with the number the sequence was waiting
      // for.
      ++sought;
    } else if (n > sought && n <= kMaxQuestions && !gap_reported && sought == real + 1) {
      report.Warnings.push_back("La question " + std::to_string(sought) + " est introuvable : le questionnaire "
                                "s'arrête à la question " + std::to_string(real) +
                                " et la ligne " + std::to_string(r.LineNumber()) + " " + Quoted(r.CurrentLine()) +
                                " et ce qui suit ne seront pas posés.");
      // One warning is enough, because everything after the first gap is lost with it.
      gap_reported = true;
    }
  }
}

// The first line (from 1) whose trimmed text is text; 0 for none.
int FindLine(const std::filesystem::path& file, Cp1252View text) {
  QuestionnaireReader r;
  r.Open(file);
  while (!r.Eof()) {
    r.ReadLine();
    // Both sides are trimmed, so outer spaces cannot hide a match. When two lines hold the same
    // text, the earlier one is reported.
    if (Trim(r.CurrentLine()) == Trim(text)) return r.LineNumber();
  }
  return 0;
}

// A countdown the player reads as written: "2 mn 30 s", "45 s", "1 mn".
bool CountdownAsWritten(Cp1252View value) {
  // Spaces and case no longer matter after this: "2 mn 30 s" becomes "2MN30S".
  const std::string t = RemoveSpaces(UpperAscii(TrimView(value)));
  size_t i = 0;
  // Takes digits followed by the unit u and moves i past them; when either is absent, i stays
  // where it was, which makes each unit optional.
  const auto unit = [&](std::string_view u) {
    size_t j = i;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
    // j can equal t.size() here, a position compare accepts; it then finds a difference and the
    // unit is refused.
    if (j == i || t.compare(j, u.size(), u) != 0) return false;
    i = j + u.size();
    return true;
  };
  // Minutes must come before seconds. "2MN30S" moves i to 3, then to 6, its full length. "30S2MN"
  // fails the first call, stops at 3 after the second and is refused.
  unit("MN");
  unit("S");
  // Anything left over means the value was not written as expected, as in "2MINUTES", where i
  // stays at 0. The test for empty is needed because an empty value would also have i equal to its
  // size.
  return i == t.size() && !t.empty();
}

// The part of a keyword form before its first ":".
std::string_view KeywordPart(std::string_view form) { return form.substr(0, form.find(':')); }

// Levenshtein distance; keyword parts are short, and longer ones are never near a keyword.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row is enough: before each pass of the outer loop, row[j] is the distance between the
  // first i - 1 characters of a and the first j of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the value up and to the left, which the row overwrites as it advances.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The cheapest of dropping a character of a, adding one of b, or replacing one, which is
      // free when both are equal. "NOTES" against "NOTE" gives 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The options a line must hold alone, as the tutorial writes them (UTF-8).
struct WholeLineOption {
  // Compared directly with the keyword of a normalized line, so it must be in upper case without
  // spaces or accents.
  std::string_view Form;
  const char* Written;
};
// MeantOption stops at the first entry that fits, so the order decides when a misspelt keyword is
// near two of them.
constexpr WholeLineOption kWholeLineOptions[] = {
    {"DESORDRE", "Désordre"},
    {"ORDRE", "Ordre"},
    {"TRESGRANDEPOLICE", "Très grande police"},
    {"GRANDEPOLICE", "Grande police"},
    {"MOYENNEPOLICE", "Moyenne police"},
    {"PETITEPOLICE", "Petite police"},
    {"NOTE", "Note"},
    {"POURCENTAGE", "Pourcentage"},
    {"SANSNOTE", "Sans note"},
    {"CORRECTION", "Correction"},
    {"CORRECTIONAVECCOMMENTAIRE", "Correction avec commentaire"},
    {"SANSCORRECTION", "Sans correction"},
    {"UNELEVE", "Un élève"},
    {"DEUXELEVES", "Deux élèves"},
    {"2ELEVES", "2 élèves"},
    {"UNSTAGIAIRE", "Un stagiaire"},
    {"DEUXSTAGIAIRES", "Deux stagiaires"},
    {"2STAGIAIRES", "2 stagiaires"},
    {"AIDE", "Aide"},
    {"SANSMINUTAGE", "Sans minutage"},
};

// Words that show what a line not read as an option was meant to set.
struct OptionFamily {
  std::string_view Root;  // a word of the line starts with it
  const char* Spelling;
};
constexpr const char* kFontSpelling =
    "la taille des caractères s'écrit « Très grande police », « Grande police », « Moyenne police » ou "
    "« Petite police »";
// Kept as a constant because several roots in the table below lead to the same advice.
constexpr const char* kOrderSpelling = "l'ordre des questions s'écrit « Ordre » ou « Désordre »";
constexpr const char* kMarkSpelling = "l'évaluation s'écrit « Note », « Pourcentage » ou « Sans note »";
constexpr const char* kCorrectionSpelling =
    "la correction s'écrit « Correction », « Correction avec commentaire » ou « Sans correction »";
constexpr const char* kCountdownSpelling = "le minutage s'écrit par exemple « Minutage : 2 mn 30 s » ou « Sans minutage »";
// Roots are matched at the start of a word, which covers plurals and longer forms such as
// "ELEVES". That is also why DESORDRE needs an entry beside ORDRE: it contains that root but does
// not start with it.
constexpr OptionFamily kOptionFamilies[] = {
    {"POLICE", kFontSpelling},
    {"ELEVE", "le nombre d'élèves s'écrit « Un élève » ou « Deux élèves »"},
    {"STAGIAIRE", "le nombre de stagiaires s'écrit « Un stagiaire » ou « Deux stagiaires »"},
    {"CORRECTION", kCorrectionSpelling},
    {"CORRIGE", kCorrectionSpelling},
    {"ORDRE", kOrderSpelling},
    {"DESORDRE", kOrderSpelling},
    {"HASARD", kOrderSpelling},
    {"NOTE", kMarkSpelling},
    {"POURCENT", kMarkSpelling},
    {"MINUTAGE", kCountdownSpelling},
    {"CHRONO", kCountdownSpelling},
    {"TEMPS", kCountdownSpelling},
    {"FENETRE", "la fenêtre s'écrit « Fenêtre-maxi » ou « Fenêtre-normale »"},
};

// The words of a line, accents folded, in upper case.
std::vector<std::string> UpperWords(Cp1252View line) {
  // Accents must go first: the loop keeps only A to Z and digits, so an accented letter would cut
  // its word in two.
  const std::string folded = UpperAscii(FoldAccents(line));
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word; without it, a word that reaches the end of the line would
  // never be stored.
  for (const char c : folded + ' ') {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// How a header line that no option takes was likely meant; nothing when it
// looks like no option.
std::optional<std::string> MeantOption(Cp1252View line, std::string_view form) {
  // Goes from the surest guess to the loosest: the exact keyword with something after a colon,
  // then a telling word anywhere in the line, then a near spelling. "Ordre : oui" has the keyword
  // ORDRE and is answered by the first loop.
  const std::string_view keyword = KeywordPart(form);
  for (const WholeLineOption& o : kWholeLineOptions)
    if (keyword == o.Form) return std::string("l'option s'écrit « ") + o.Written + " », seule sur sa ligne";
  // The words come from line, because form has its words run together. The first word in the line
  // that matches a root decides, not the first root in the table.
  for (const std::string& word : UpperWords(line))
    for (const OptionFamily& f : kOptionFamilies)
      if (word.starts_with(f.Root)) return std::string(f.Spelling);
  // Forms of eight characters or more allow two edits, shorter ones a single edit, since short
  // words resemble each other too easily. "MOTE" is one edit from "NOTE" and gets its spelling. An
  // empty keyword is as far away as the form is long, so it matches nothing.
  for (const WholeLineOption& o : kWholeLineOptions)
    if (EditDistance(keyword, o.Form) <= (o.Form.size() >= 8 ? 2u : 1u))
      return std::string("l'option la plus proche s'écrit « ") + o.Written + " »";
  return std::nullopt;
}

// An option whose keyword only starts the line takes lines meant otherwise
// ("Nombre de questions : 10" names the name field "10"): what it will do.
std::optional<std::string> CapturedBy(std::string_view form) {
  const std::string_view keyword = KeywordPart(form);
  const std::string value = Quoted(OptionValue(form));
  // True only when the keyword goes on after the option's name: "NOMBREDEQUESTIONS" extends "NOM",
  // while "NOM" alone is the option itself and needs no warning.
  const auto extends = [&](std::string_view k) { return keyword.starts_with(k) && keyword != k; };
  if (extends("PRENOM")) return "est lu comme l'option « Prénom » : un champ du prénom, intitulé " + value +
                                ", devra être rempli";
  if (extends("NOM")) return "est lu comme l'option « Nom » : le champ du nom s'intitulera " + value;
  if (extends("GROUPE"))
    return "est lu comme l'option « Groupe » : un champ du groupe, intitulé " + value + ", devra être rempli";
  if (extends("BILAN")) return "est lu comme l'option « Bilan » : les résultats iront dans " + value;
  if (extends("CHEMINDERECHERCHE"))
    return "est lu comme l'option « Chemin de recherche » : le chemin enregistré sera " + value;
  // Written out instead of using extends, because both the singular and the plural are normal
  // spellings and extends("OPTION") would report the plural.
  if (keyword.starts_with("OPTION") && keyword != "OPTION" && keyword != "OPTIONS")
    return std::string("est lu comme l'option « Options » : le menu Options restera utilisable pendant le "
                       "questionnaire");
  return std::nullopt;
}

// The header's lines, read as the player reads them, for what it will not do
// as the teacher meant: a result file it cannot take or would refuse to
// write to, the window's two spellings, a countdown in words.
void CheckHeaderLines(const std::filesystem::path& file, const std::filesystem::path& located, RunSettings settings,
                      QuestionnaireReport& report) {
  QuestionnaireReader r;
  r.Open(file);
  r.ReadLine();
  DryRunResultFileProbe probe(located.parent_path().string());
  // settings is a copy of its own here, so neither this nor the options applied below reach
  // report.Settings.
  settings.OptionsMenuEnabled = settings.HelpMenuEnabled = false;
  const std::string fallback = std::string("« ") + kDefaultResultFileName + " »";
  // The test comes before the body, so the line numbered 1 and the last line of the file end the
  // loop without being examined.
  while (QuestionNumberOf(r.CurrentLine()) != 1 && !r.Eof()) {
    const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
    const std::string line = "Ligne " + std::to_string(r.LineNumber()) + " : ";
    // Applied to each line in turn and before the checks, so that settings holds what this line
    // has just set when the countdown warning quotes it.
    ApplyOptionLine(form, settings, probe);
    if (form.starts_with("BILAN")) {
      const Cp1252String value = OptionValue(form);
      std::filesystem::path target(Cp1252ToUtf8(value));
      // Relative names start from the questionnaire's folder, not from the current directory of
      // the process.
      if (target.is_relative()) target = located.parent_path() / target;
      // Tested before the file is looked up: system calls end a name at the first null character
      // and would inspect some other file.
      if (value.find('\0') != std::string::npos) {
        report.Warnings.push_back(line + "le nom du fichier bilan contient un caractère nul ; il est refusé "
                                  "et les résultats iront dans " + fallback + ".");
      } else if (!value.empty()) {
        // This inspection only reads. A file that does not exist yet or cannot be opened falls to
        // the default and brings no warning.
        switch (InspectAppendTarget(target)) {
          case AppendTarget::NotResultFile:
            report.Warnings.push_back(line + Quoted(value) +
                                      " n'est pas un fichier de résultats : les résultats n'y seront "
                                      "pas enregistrés et il ne sera pas modifié.");
            break;
          case AppendTarget::NotRegular:
            report.Warnings.push_back(line + Quoted(value) +
                                      " n'est pas un fichier ordinaire ; les résultats iront dans " + fallback +
                                      ".");
            break;
          default: break;
        }
      }
    }
    // The title is read as an option too, but nobody writes one there.
    if (r.LineNumber() > 1 && form.starts_with("FENETRE")) {
      // Whether the option's own test takes the line, on settings that name no window yet.
      RunSettings alone;
      ApplyOptionLine(form, alone, probe);
      const std::string upper = UpperAscii(form);
      if (!alone.Window && (upper.find("MAXI") != std::string::npos || upper.find("NORMAL") != std::string::npos))
        report.Warnings.push_back(line + Quoted(r.CurrentLine()) +
                                  " n'est pas lu comme une option : la fenêtre s'écrit « Fenêtre-maxi » "
                                  "ou « Fenêtre-normale ».");
    }
    // A line no option takes is compared with the known spellings; one that is taken is checked
    // instead for a keyword longer than the option's name.
    if (r.LineNumber() > 1 && !TrimView(r.CurrentLine()).empty() && !TakenAsOption(form)) {
      if (const auto meant = MeantOption(r.CurrentLine(), form))
        report.Warnings.push_back(line + Quoted(r.CurrentLine()) + " n'est pas lu comme une option : " + *meant +
                                  ".");
    } else if (r.LineNumber() > 1) {
      if (const auto captured = CapturedBy(form))
        report.Warnings.push_back(line + Quoted(r.CurrentLine()) + " " + *captured + ".");
    }
    if (form.starts_with("CHEMINDERECHERCHE")) {
      // A path that names a device or a pipe would be read by the browser without end.
      std::filesystem::path stored(Cp1252ToUtf8(OptionValue(form)));
      if (stored.is_relative()) stored = located.parent_path() / stored;
      const int e = posix::CheckRegular(stored);
      // ENOENT and ENOTDIR mean that nothing stands at that path, which is not the case this
      // warning is for.
      if (e != 0 && e != ENOENT && e != ENOTDIR)
        report.Warnings.push_back(line + "le chemin de recherche " + Quoted(OptionValue(form)) +
                                  " ne désigne pas un fichier ordinaire : Ovrix ne pourra pas y lire le "
                                  "questionnaire.");
    }
    // "Minutage : 2 minutes" is refused by CountdownAsWritten; the warning then shows the minutes
    // and seconds really set, so the teacher can compare.
    if (r.LineNumber() > 1 && form.starts_with("MINUTAGE") && !CountdownAsWritten(OptionValue(form)))
      report.Warnings.push_back(line + Quoted(r.CurrentLine()) + " donne un minutage de " +
                                std::to_string(settings.CountdownMinutes) + " mn " +
                                std::to_string(settings.CountdownSeconds) +
                                " s ; le temps s'écrit par exemple « Minutage : 2 mn 30 s ».");
    r.ReadLine();
  }
}

}  // namespace

namespace {

// file is read; located is where the questionnaire stands, which relative
// names are taken from.
QuestionnaireReport Check(const std::filesystem::path& file, const std::filesystem::path& located,
                          RunSettings settings) {
  QuestionnaireReport report;
  // Saved before PrepareRunSettings and the header change settings, for the replay in
  // CheckHeaderLines.
  const RunSettings before_header = settings;
  QuestionnaireReader reader;
  reader.Open(file);
  const std::string folder = located.parent_path().string();
  PrepareRunSettings(settings, located.string());
  // Both counts come before ReadLine, which must still find the first line of the file as the
  // title.
  report.GradedCount = reader.CountGradedQuestions();
  report.RealCount = reader.CountAllQuestions();
  report.Title = reader.ReadLine();
  // When the title is also the last line there is no header to read, and settings stay as
  // prepared.
  if (!reader.Eof()) {
    DryRunResultFileProbe probe(folder);
    ReadHeaderOptions(reader, settings, probe);
  }
  report.Settings = settings;

  struct NumberedAnswer {
    int32_t Question;
    Cp1252String Text;
  };
  // Kept until the loop ends, because only then is it known whether the following question was
  // asked or swallowed as an answer.
  std::vector<NumberedAnswer> numbered_answers;
  NoRandom no_random;
  while (auto q = reader.ReadNextQuestion(false, no_random)) {
    // Answers[2] is reached only for a question of three choices. If the third answer of question
    // 4 starts with 5, it is really the line of question 5.
    if (q->Kind == QuestionKind::ThreeChoice && QuestionNumberOf(q->Answers[2].Text) == q->Number + 1)
      report.Warnings.push_back("Question " + std::to_string(q->Number) +
                                " : pas de ligne vide après la deuxième réponse ; la ligne " +
                                Quoted(q->Answers[2].Text) + " devient une troisième réponse.");
    // A first or second answer that starts with the next question's number:
    // the next question's own line when this one has no answer, or an
    // answer that the count for the mark takes for a question.
    for (size_t i = 0; i < q->Answers.size() && i < 2; ++i) {
      if (QuestionNumberOf(q->Answers[i].Text) != q->Number + 1) continue;
      numbered_answers.push_back({q->Number, q->Answers[i].Text});
      // One entry per question is enough, even if both answers start with that number.
      break;
    }
    if (q->IgnoredStatements > 0)
      report.Warnings.push_back("Question " + std::to_string(q->Number) + " : " +
                                std::to_string(kMaxStatements + q->IgnoredStatements) +
                                " affirmations ; seules les " + std::to_string(kMaxStatements) +
                                " premières sont posées.");
    if (!q->PictureName.empty()) {
      std::filesystem::path picture(q->PictureName);
      if (picture.is_relative()) picture = located.parent_path() / picture;
      std::error_code ec;
      // The error code keeps a failed lookup from throwing; it counts as a picture not found.
      if (!std::filesystem::is_regular_file(picture, ec))
        report.Warnings.push_back("Question " + std::to_string(q->Number) + " : l'image " +
                                  Quoted(q->PictureName) + " est introuvable ; l'image par défaut sera "
                                  "affichée.");
    }
    // Must stay last in the loop, since it empties q, which the checks above still read.
    report.Questions.push_back(std::move(*q));
  }
  for (const NumberedAnswer& a : numbered_answers) {
    const int at = FindLine(file, a.Text);
    const std::string where = at > 0 ? "Ligne " + std::to_string(at) + " : " : "";
    const std::string n = std::to_string(a.Question), next = std::to_string(a.Question + 1);
    // Tells the two cases apart. If question 3 has an answer starting with 4 and question 4 was
    // asked too, the answer merely begins with a number; if not, question 4 itself was taken for
    // that answer.
    const bool next_asked = std::any_of(report.Questions.begin(), report.Questions.end(),
                                        [&](const Question& q) { return q.Number == a.Question + 1; });
    if (next_asked)
      report.Warnings.push_back(where + "la réponse " + Quoted(a.Text) + " de la question " + n +
                                " commence par le nombre " + next + " : elle est comptée comme une question "
                                "pour la note ; écrivez le nombre en lettres ou ajoutez un mot devant.");
    else
      report.Warnings.push_back(where + "la question " + next + " sera lue comme une réponse de la question " + n +
                                " : il manque une réponse (ou une ligne vide) à la question " + n + ".");
  }
  if (reader.QuestionsBeyondLimit())
    report.Warnings.push_back("Le questionnaire a plus de " + std::to_string(kMaxQuestions) +
                              " questions ; seules les " + std::to_string(kMaxQuestions) +
                              " premières sont posées.");
  // Warnings stand in the order of the passes, not in that of the lines.
  ScanLines(file, report.RealCount, report);
  CheckHeaderLines(file, located, before_header, report);
  // What the player asks against what the mark is divided by.
  int32_t asked_graded = 0;
  // The comparison adds 1 for a question that counts for the mark and 0 for an open one.
  for (const Question& q : report.Questions) asked_graded += q.Kind != QuestionKind::Open;
  // Left out beyond the limit, which has its own warning above. With 9 asked against 10 counted, a
  // perfect pupil falls short of 20; with 11 against 10, a mark can go past it.
  if (asked_graded != report.GradedCount && !reader.QuestionsBeyondLimit())
    report.Warnings.push_back(
        "Le joueur posera " + std::to_string(report.Questions.size()) + " question(s), dont " +
        std::to_string(asked_graded) + " pour la note, mais la note sera calculée sur " +
        std::to_string(report.GradedCount) + " questions : " +
        (asked_graded < report.GradedCount ? "un élève qui répond juste à tout n'aura pas 20."
                                           : "une note pourra dépasser 20."));
  return report;
}

}  // namespace

QuestionnaireReport CheckQuestionnaire(const std::filesystem::path& file, RunSettings settings) {
  return Check(file, file, settings);
}

QuestionnaireReport CheckQuestionnaireText(Cp1252View bytes, const std::filesystem::path& located,
                                           RunSettings settings) {
  // Must live until Check returns, because each pass opens the file again by its path.
  const TemporaryFile copy(bytes);
  return Check(copy.Path(), located, settings);
}

}  // namespace quizdata
