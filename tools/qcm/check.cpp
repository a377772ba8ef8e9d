#include "common.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>

#include "quizdata/options.h"
#include "quizdata/questionnaire_check.h"

using namespace quizdata;

namespace qcm {
namespace {

const char* OrderName(const RunSettings& s) { return s.InOrder ? "ordre" : "desordre"; }
const char* CorrectionName(const RunSettings& s) {
  if (s.CorrectionWithComment) return "commentaire";
  return s.Correction ? "correction" : "sans";
}
const char* EvaluationName(Evaluation e) {
  switch (e) {
    case Evaluation::Note: return "note";
    case Evaluation::Pourcentage: return "pourcentage";
    case Evaluation::Aucune: return "aucune";
  }
  return "";
}
const char* FontName(FontSize f) {
  switch (f) {
    case FontSize::TresGrande: return "tres_grande";
    case FontSize::Grande: return "grande";
    case FontSize::Moyenne: return "moyenne";
    case FontSize::Petite: return "petite";
  }
  return "";
}

QJsonObject SettingsJson(const RunSettings& s) {
  QJsonObject o;
  o["order"] = OrderName(s);
  o["students"] = s.Students;
  o["correction"] = CorrectionName(s);
  o["countdown"] = QJsonObject{{"on", s.Chrono}, {"minutes", s.CountdownMinutes}, {"seconds", s.CountdownSeconds}};
  o["evaluation"] = EvaluationName(s.Mark);
  o["font_size"] = FontName(s.Font);
  o["window"] = s.Window ? QJsonValue(*s.Window == WindowState::Maxi ? "maxi" : "normal") : QJsonValue();
  o["result_file"] = Utf8(s.ResultFileName);
  o["search_path"] = Ansi(s.SearchPath);
  o["options_menu"] = s.OptionsMenuEnabled;
  o["help_menu"] = s.HelpMenuEnabled;
  o["help_mode"] = s.HelpMode;
  o["one_student_caption"] = Ansi(s.OneStudentCaption);
  o["two_students_caption"] = Ansi(s.TwoStudentsCaption);
  o["name_label"] = Ansi(s.NameLabel);
  o["first_name_label"] = Ansi(s.FirstNameLabel);
  o["group_label"] = Ansi(s.GroupLabel);
  o["first_name_rows"] = s.FirstNameRowsShown;
  o["group_rows"] = s.GroupRowsShown;
  return o;
}

QString KindLabel(QuestionKind k) {
  switch (k) {
    case QuestionKind::TrueFalseList: return QStringLiteral("liste vrai/faux");
    case QuestionKind::TwoChoice: return QStringLiteral("deux réponses");
    case QuestionKind::ThreeChoice: return QStringLiteral("trois réponses");
    case QuestionKind::Open: return QStringLiteral("question ouverte");
  }
  return {};
}

}  // namespace

int Check(const QStringList& args) {
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Lit un questionnaire comme le lecteur au démarrage et signale ses défauts."));
  p.addPositionalArgument(QStringLiteral("FICHIER.txt"), QStringLiteral("le questionnaire"));
  p.addOption({QStringLiteral("json"), QStringLiteral("sortie JSON")});
  p.addHelpOption();
  p.process(args);
  if (p.positionalArguments().size() != 1) return Fail(QStringLiteral("usage : qcm check FICHIER.txt [--json]"));
  const std::string file = p.positionalArguments().first().toStdString();

  QuestionnaireReport r;
  try {
    r = CheckQuestionnaire(file);
  } catch (const std::exception& e) {
    return Fail(Utf8(e.what()));
  }

  if (p.isSet(QStringLiteral("json"))) {
    QJsonArray questions;
    for (const Question& q : r.Questions) {
      QJsonArray answers, statements;
      for (const Answer& a : q.Answers) answers.append(QJsonObject{{"text", Ansi(a.Text)}, {"comment", Ansi(a.Comment)}});
      for (const Statement& s : q.Statements)
        statements.append(QJsonObject{{"truth", s.True ? "V" : "F"}, {"text", Ansi(s.Text)}});
      questions.append(QJsonObject{{"number", q.Number},
                                   {"kind", QuestionKindName(q.Kind)},
                                   {"text", Ansi(q.Text)},
                                   {"text_shuffled", Ansi(StripQuestionNumber(q.Text, q.Number))},
                                   {"picture", Ansi(q.PictureName)},
                                   {"answers", answers},
                                   {"statements", statements}});
    }
    QJsonArray warnings;
    for (const std::string& w : r.Warnings) warnings.append(Utf8(w));
    PrintJson({{"file", QString::fromStdString(file)},
               {"title", Ansi(r.Title)},
               {"real_count", r.RealCount},
               {"graded_count", r.GradedCount},
               {"settings", SettingsJson(r.Settings)},
               {"questions", questions},
               {"warnings", warnings}});
    return 0;
  }

  const RunSettings& s = r.Settings;
  Out() << "Titre : " << Ansi(r.Title) << "\n";
  Out() << "Questions : " << r.RealCount << ", dont " << r.GradedCount << " pour la note\n";
  Out() << "Réglages : " << (s.InOrder ? "ordre" : "désordre") << ", " << s.Students
        << (s.Students == 2 ? " élèves" : " élève") << ", "
        << (s.CorrectionWithComment ? "correction avec commentaire" : s.Correction ? "correction" : "sans correction")
        << ", chrono " << (s.Chrono ? "" : "arrêté ") << "(" << s.CountdownMinutes << " mn " << s.CountdownSeconds
        << " s), évaluation " << EvaluationName(s.Mark) << ", police " << FontName(s.Font);
  if (s.Window) Out() << ", fenêtre " << (*s.Window == WindowState::Maxi ? "maxi" : "normale");
  Out() << "\nFichier de résultats : " << Utf8(s.ResultFileName) << "\n";
  Out() << "Chemin enregistré : " << Ansi(s.SearchPath) << "\n";
  if (!s.OptionsMenuEnabled) Out() << "Menu Options désactivé pendant le questionnaire\n";
  if (!s.HelpMenuEnabled) Out() << "Menu Aide désactivé pendant le questionnaire\n";
  for (const Question& q : r.Questions) {
    Out() << "\n" << q.Number << " (" << KindLabel(q.Kind) << ") " << Ansi(q.Text) << "\n";
    if (!q.PictureName.empty()) Out() << "    image : " << Ansi(q.PictureName) << "\n";
    for (size_t i = 0; i < q.Answers.size(); ++i) {
      Out() << "    " << (i == 0 ? "+ " : "- ") << Ansi(q.Answers[i].Text);
      if (!q.Answers[i].Comment.empty()) Out() << "   @ " << Ansi(q.Answers[i].Comment);
      Out() << "\n";
    }
    for (const Statement& st : q.Statements) Out() << "    " << (st.True ? "V-" : "F-") << Ansi(st.Text) << "\n";
  }
  if (!r.Warnings.empty()) {
    Out() << "\nAvertissements :\n";
    for (const std::string& w : r.Warnings) Out() << "  - " << Utf8(w) << "\n";
  }
  return 0;
}

}  // namespace qcm
