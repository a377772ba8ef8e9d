#include "quizdata/questionnaire_check.h"

#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "quizdata/text_file.h"

namespace quizdata {
namespace {

class NoRandom : public Random {
 public:
  int32_t Next(int32_t) override { return 0; }
};

std::string Quoted(std::string_view cp1252) { return "« " + Cp1252ToUtf8(Trim(cp1252)) + " »"; }

// A second, plain pass over the lines for what the player's reading hides:
// where question lines stand, and numbers that the sequence never reaches.
void ScanLines(const std::filesystem::path& file, int32_t real, QuestionnaireReport& report) {
  QuestionnaireReader r;
  r.Open(file);
  int32_t sought = 1;
  bool gap_reported = false;
  while (!r.Eof()) {
    r.ReadLine();
    const int32_t n = QuestionNumberOf(r.CurrentLine());
    if (n == 0) continue;
    if (n == sought) {
      if (n == 1 && r.LineNumber() == 1)
        report.Warnings.push_back("Le titre commence par le nombre 1 : il est pris pour la question 1 et "
                                  "aucune option d'en-tête n'est lue.");
      else if (n == 1) {
        const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
        const auto keyword = FindStudentsKeyword(form);
        if (keyword && keyword->Students == 1 && form.front() == '1')
          report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : l'option " +
                                    Quoted(r.CurrentLine()) +
                                    " commence par le nombre 1 et devient la question 1 ; écrivez " +
                                    (keyword->Pupils ? "« Un élève »"
                                                      : "« Un stagiaire »") +
                                    ".");
      }
      if (r.Eof() && n == real + 1)
        report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : la question " + std::to_string(n) +
                                  " est la dernière ligne du fichier ; sans ligne après elle, elle "
                                  "n'est pas posée.");
      ++sought;
    } else if (n > sought && n <= kMaxQuestions && !gap_reported && sought == real + 1) {
      report.Warnings.push_back("La question " + std::to_string(sought) + " est introuvable : le questionnaire "
                                "s'arrête à la question " + std::to_string(real) +
                                " et la ligne " + std::to_string(r.LineNumber()) + " " + Quoted(r.CurrentLine()) +
                                " et ce qui suit ne seront pas posés.");
      gap_reported = true;
    }
  }
}

// The header's result file names, as the player would find them when the run
// ends: a name it cannot take, or a file it would refuse to write to.
void CheckResultFileOptions(const std::filesystem::path& file, const std::filesystem::path& located,
                            QuestionnaireReport& report) {
  QuestionnaireReader r;
  r.Open(file);
  r.ReadLine();
  const std::string fallback = std::string("« ") + kDefaultResultFileName + " »";
  while (QuestionNumberOf(r.CurrentLine()) != 1 && !r.Eof()) {
    const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
    if (form.starts_with("BILAN")) {
      const Cp1252String value = OptionValue(form);
      const std::string line = "Ligne " + std::to_string(r.LineNumber()) + " : ";
      std::filesystem::path target(Cp1252ToUtf8(value));
      if (target.is_relative()) target = located.parent_path() / target;
      if (value.find('\0') != std::string::npos) {
        report.Warnings.push_back(line + "le nom du fichier bilan contient un caractère nul ; il est refusé "
                                  "et les résultats iront dans " + fallback + ".");
      } else if (!value.empty()) {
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
  QuestionnaireReader reader;
  reader.Open(file);
  const std::string folder = located.parent_path().string();
  PrepareRunSettings(settings, located.string());
  report.GradedCount = reader.CountGradedQuestions();
  report.RealCount = reader.CountAllQuestions();
  report.Title = reader.ReadLine();
  if (!reader.Eof()) {
    DryRunResultFileProbe probe(folder);
    ReadHeaderOptions(reader, settings, probe);
  }
  report.Settings = settings;

  NoRandom no_random;
  while (auto q = reader.ReadNextQuestion(false, no_random)) {
    if (q->Kind == QuestionKind::ThreeChoice && QuestionNumberOf(q->Answers[2].Text) == q->Number + 1)
      report.Warnings.push_back("Question " + std::to_string(q->Number) +
                                " : pas de ligne vide après la deuxième réponse ; la ligne " +
                                Quoted(q->Answers[2].Text) + " devient une troisième réponse.");
    if (q->IgnoredStatements > 0)
      report.Warnings.push_back("Question " + std::to_string(q->Number) + " : " +
                                std::to_string(kMaxStatements + q->IgnoredStatements) +
                                " affirmations ; seules les " + std::to_string(kMaxStatements) +
                                " premières sont posées.");
    if (!q->PictureName.empty()) {
      std::filesystem::path picture(q->PictureName);
      if (picture.is_relative()) picture = located.parent_path() / picture;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(picture, ec))
        report.Warnings.push_back("Question " + std::to_string(q->Number) + " : l'image " +
                                  Quoted(q->PictureName) + " est introuvable ; l'image par défaut sera "
                                  "affichée.");
    }
    report.Questions.push_back(std::move(*q));
  }
  if (reader.QuestionsBeyondLimit())
    report.Warnings.push_back("Le questionnaire a plus de " + std::to_string(kMaxQuestions) +
                              " questions ; seules les " + std::to_string(kMaxQuestions) +
                              " premières sont posées.");
  ScanLines(file, report.RealCount, report);
  CheckResultFileOptions(file, located, report);
  return report;
}

}  // namespace

QuestionnaireReport CheckQuestionnaire(const std::filesystem::path& file, RunSettings settings) {
  return Check(file, file, settings);
}

QuestionnaireReport CheckQuestionnaireText(Cp1252View bytes, const std::filesystem::path& located,
                                           RunSettings settings) {
  const TemporaryFile copy(bytes);
  return Check(copy.Path(), located, settings);
}

}  // namespace quizdata
