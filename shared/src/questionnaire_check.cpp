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

std::string Quoted(std::string_view cp1252) { return "\xC2\xAB " + Cp1252ToUtf8(Trim(cp1252)) + " \xC2\xBB"; }

// A second, plain pass over the lines for what the player's reading hides:
// where question lines stand, and numbers that the sequence never reaches.
void ScanLines(const std::filesystem::path& file, int32_t real, QuestionnaireReport& report) {
  QuestionnaireReader r;
  r.Open(file);
  int32_t sought = 1;
  bool gap_reported = false;
  while (!r.Eof()) {
    r.ReadLine();
    const int32_t n = Extrait(r.CurrentLine());
    if (n == 0) continue;
    if (n == sought) {
      if (n == 1 && r.LineNumber() == 1)
        report.Warnings.push_back("Le titre commence par le nombre 1 : il est pris pour la question 1 et "
                                  "aucune option d'en-t\xC3\xAAte n'est lue.");
      else if (n == 1) {
        const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
        const auto keyword = FindStudentsKeyword(form);
        if (keyword && keyword->Students == 1 && form.front() == '1')
          report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : l'option " +
                                    Quoted(r.CurrentLine()) +
                                    " commence par le nombre 1 et devient la question 1 ; \xC3\xA9" "crivez " +
                                    (keyword->Pupils ? "\xC2\xAB Un \xC3\xA9l\xC3\xA8ve \xC2\xBB"
                                                      : "\xC2\xAB Un stagiaire \xC2\xBB") +
                                    ".");
      }
      if (r.Eof() && n == real + 1)
        report.Warnings.push_back("Ligne " + std::to_string(r.LineNumber()) + " : la question " + std::to_string(n) +
                                  " est la derni\xC3\xA8re ligne du fichier ; sans ligne apr\xC3\xA8s elle, elle "
                                  "n'est pas pos\xC3\xA9" "e.");
      ++sought;
    } else if (n > sought && n <= kMaxQuestions && !gap_reported && sought == real + 1) {
      report.Warnings.push_back("La question " + std::to_string(sought) + " est introuvable : le questionnaire "
                                "s'arr\xC3\xAAte \xC3\xA0 la question " + std::to_string(real) +
                                " et la ligne " + std::to_string(r.LineNumber()) + " " + Quoted(r.CurrentLine()) +
                                " et ce qui suit ne seront pas pos\xC3\xA9s.");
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
  const std::string fallback = std::string("\xC2\xAB ") + kDefaultResultFileName + " \xC2\xBB";
  while (Extrait(r.CurrentLine()) != 1 && !r.Eof()) {
    const Cp1252String form = NormalizeOptionLine(r.CurrentLine());
    if (form.starts_with("BILAN")) {
      const Cp1252String value = OptionValue(form);
      const std::string line = "Ligne " + std::to_string(r.LineNumber()) + " : ";
      std::filesystem::path target(Cp1252ToUtf8(value));
      if (target.is_relative()) target = located.parent_path() / target;
      if (value.find('\0') != std::string::npos) {
        report.Warnings.push_back(line + "le nom du fichier bilan contient un caract\xC3\xA8re nul ; il est refus\xC3\xA9 "
                                  "et les r\xC3\xA9sultats iront dans " + fallback + ".");
      } else if (!value.empty()) {
        switch (InspectAppendTarget(target)) {
          case AppendTarget::NotResultFile:
            report.Warnings.push_back(line + Quoted(value) +
                                      " n'est pas un fichier de r\xC3\xA9sultats : les r\xC3\xA9sultats n'y seront "
                                      "pas enregistr\xC3\xA9s et il ne sera pas modifi\xC3\xA9.");
            break;
          case AppendTarget::NotRegular:
            report.Warnings.push_back(line + Quoted(value) +
                                      " n'est pas un fichier ordinaire ; les r\xC3\xA9sultats iront dans " + fallback +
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
  report.GradedCount = reader.NbQuestion();
  report.RealCount = reader.NbReelQuestion();
  report.Title = reader.ReadLine();
  if (!reader.Eof()) {
    DryRunResultFileProbe probe(folder);
    InitCorMn(reader, settings, probe);
  }
  report.Settings = settings;

  NoRandom no_random;
  while (auto q = reader.ReadNextQuestion(false, no_random)) {
    if (q->Kind == QuestionKind::ThreeChoice && Extrait(q->Answers[2].Text) == q->Number + 1)
      report.Warnings.push_back("Question " + std::to_string(q->Number) +
                                " : pas de ligne vide apr\xC3\xA8s la deuxi\xC3\xA8me r\xC3\xA9ponse ; la ligne " +
                                Quoted(q->Answers[2].Text) + " devient une troisi\xC3\xA8me r\xC3\xA9ponse.");
    if (q->IgnoredStatements > 0)
      report.Warnings.push_back("Question " + std::to_string(q->Number) + " : " +
                                std::to_string(kMaxStatements + q->IgnoredStatements) +
                                " affirmations ; seules les " + std::to_string(kMaxStatements) +
                                " premi\xC3\xA8res sont pos\xC3\xA9" "es.");
    if (!q->PictureName.empty()) {
      std::filesystem::path picture(q->PictureName);
      if (picture.is_relative()) picture = located.parent_path() / picture;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(picture, ec))
        report.Warnings.push_back("Question " + std::to_string(q->Number) + " : l'image " +
                                  Quoted(q->PictureName) + " est introuvable ; l'image par d\xC3\xA9" "faut sera "
                                  "affich\xC3\xA9" "e.");
    }
    report.Questions.push_back(std::move(*q));
  }
  if (reader.QuestionsBeyondLimit())
    report.Warnings.push_back("Le questionnaire a plus de " + std::to_string(kMaxQuestions) +
                              " questions ; seules les " + std::to_string(kMaxQuestions) +
                              " premi\xC3\xA8res sont pos\xC3\xA9" "es.");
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
