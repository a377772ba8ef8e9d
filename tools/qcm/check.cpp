/*
 * Reads a questionnaire, then prints its settings, questions and warnings as one JSON document or
 * as French text. Check parses the arguments, obtains a complete report from CheckQuestionnaire
 * and only then writes, so a failed reading leaves standard output empty. Both forms draw on that
 * same report, and the small helpers above Check turn enumerations and flags into words. Texts
 * from the questionnaire pass through Ansi on their way out. Warnings do not change the exit code,
 * which stays 0 once the file has been read.
 */
#include "common.h"

#include "args.h"
#include "json.h"
#include "quizdata/options.h"
#include "quizdata/questionnaire_check.h"

using namespace quizdata;

namespace qcm {
namespace {

// These words are values in the JSON, kept without accents; the text form writes its own
// "désordre".
const char* OrderName(const RunSettings& s) { return s.InOrder ? "ordre" : "desordre"; }
const char* CorrectionName(const RunSettings& s) {
  // Tested first because it outranks the plain flag: with both set, the answer is "commentaire".
  if (s.CorrectionWithComment) return "commentaire";
  return s.Correction ? "correction" : "sans";
}
// The switch has no default, so a compiler can warn when a new enumerator is left out. The final
// return covers a value outside the enumeration. The same holds for FontName and KindLabel.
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

// Scripts depend on these keys, so renaming one breaks them. The countdown is nested, and its
// minutes and seconds are given even when it is off.
Json SettingsJson(const RunSettings& s) {
  return Json::Object{
      {"order", OrderName(s)},
      {"students", s.Students},
      {"correction", CorrectionName(s)},
      {"countdown",
       Json::Object{{"on", s.Chrono}, {"minutes", s.CountdownMinutes}, {"seconds", s.CountdownSeconds}}},
      {"evaluation", EvaluationName(s.Mark)},
      {"font_size", FontName(s.Font)},
      {"window", s.Window ? Json(*s.Window == WindowState::Maxi ? "maxi" : "normal") : Json()},
      {"result_file", s.ResultFileName},
      {"search_path", Ansi(s.SearchPath)},
      {"options_menu", s.OptionsMenuEnabled},
      {"help_menu", s.HelpMenuEnabled},
      {"help_mode", s.HelpMode},
      {"one_student_caption", Ansi(s.OneStudentCaption)},
      {"two_students_caption", Ansi(s.TwoStudentsCaption)},
      {"name_label", Ansi(s.NameLabel)},
      {"first_name_label", Ansi(s.FirstNameLabel)},
      {"group_label", Ansi(s.GroupLabel)},
      {"first_name_rows", s.FirstNameRowsShown},
      {"group_rows", s.GroupRowsShown},
  };
}

// French labels for the text form only; the JSON uses QuestionKindName, which gives words such as
// "TwoChoice".
const char* KindLabel(QuestionKind k) {
  switch (k) {
    case QuestionKind::TrueFalseList: return "liste vrai/faux";
    case QuestionKind::TwoChoice: return "deux réponses";
    case QuestionKind::ThreeChoice: return "trois réponses";
    case QuestionKind::Open: return "question ouverte";
  }
  return "";
}

}  // namespace

int Check(Args args) {
  // Built on the first call and kept. The specification holds views, which stay valid because they
  // point to string literals. The two final numbers ask for exactly one file.
  static const CommandSpec spec{"qcm check FICHIER.txt [--json]",
                                "Lit un questionnaire comme le lecteur au démarrage et signale ses défauts.",
                                {{"FICHIER.txt", "le questionnaire"}},
                                {{"json", "", "sortie JSON"}},
                                1,
                                1};
  const ParseOutcome parsed = ParseArgs(spec, args);
  // No arguments means that help or an error has already been printed; the code is 0 or 1
  // accordingly.
  if (!parsed.Args) return parsed.ExitCode;
  const std::string& file = parsed.Args->Positionals[0];

  // Declared outside the try block so that the report outlives it.
  QuestionnaireReport r;
  try {
    r = CheckQuestionnaire(file);
  } catch (const std::exception& e) {
    // A missing file or a number too large to convert arrives here as an exception, and its
    // message is shown as it is.
    return Fail(e.what());
  }

  FastOut& out = Out();
  if (parsed.Args->Has("json")) {
    Json::Array questions;
    for (const Question& q : r.Questions) {
      // Fresh arrays for each question, so moving them out below leaves nothing behind for the
      // next one. The array that does not suit the kind simply stays empty.
      Json::Array answers, statements;
      for (const Answer& a : q.Answers) answers.push_back(Json::Object{{"text", Ansi(a.Text)}, {"comment", Ansi(a.Comment)}});
      for (const Statement& st : q.Statements)
        statements.push_back(Json::Object{{"truth", st.True ? "V" : "F"}, {"text", Ansi(st.Text)}});
      questions.push_back(Json::Object{{"number", q.Number},
                                       {"kind", QuestionKindName(q.Kind)},
                                       {"text", Ansi(q.Text)},
                                       {"text_shuffled", Ansi(StripQuestionNumber(q.Text, q.Number))},
                                       {"picture", Ansi(q.PictureName)},
                                       {"answers", std::move(answers)},
                                       {"statements", std::move(statements)}});
    }
    // Copied as they are, without Ansi, unlike the texts of the questionnaire.
    Json::Array warnings(r.Warnings.begin(), r.Warnings.end());
    Json(Json::Object{{"file", file},
                             {"title", Ansi(r.Title)},
                             {"real_count", r.RealCount},
                             {"graded_count", r.GradedCount},
                             {"settings", SettingsJson(r.Settings)},
                             {"questions", std::move(questions)},
                             {"warnings", std::move(warnings)}})
        .WriteDocument(out);
    return 0;
  }

  const RunSettings& s = r.Settings;
  out << "Titre : " << Ansi(r.Title) << "\n";
  out << "Questions : " << r.RealCount << ", dont " << r.GradedCount << " pour la note\n";
  // "arrêté" is added when the countdown is off, but its time is still printed.
  out << "Réglages : " << (s.InOrder ? "ordre" : "désordre") << ", " << s.Students
        << (s.Students == 2 ? " élèves" : " élève") << ", "
        << (s.CorrectionWithComment ? "correction avec commentaire" : s.Correction ? "correction" : "sans correction")
        << ", chrono " << (s.Chrono ? "" : "arrêté ") << "(" << s.CountdownMinutes << " mn " << s.CountdownSeconds
        << " s), évaluation " << EvaluationName(s.Mark) << ", police " << FontName(s.Font);
  // Left out when the questionnaire sets no window state, where the JSON writes null.
  if (s.Window) out << ", fenêtre " << (*s.Window == WindowState::Maxi ? "maxi" : "normale");
  out << "\nFichier de résultats : " << s.ResultFileName << "\n";
  out << "Chemin enregistré : " << Ansi(s.SearchPath) << "\n";
  if (!s.OptionsMenuEnabled) out << "Menu Options désactivé pendant le questionnaire\n";
  if (!s.HelpMenuEnabled) out << "Menu Aide désactivé pendant le questionnaire\n";
  for (const Question& q : r.Questions) {
    out << "\n" << q.Number << " (" << KindLabel(q.Kind) << ") " << Ansi(q.Text) << "\n";
    if (!q.PictureName.empty()) out << "    image : " << Ansi(q.PictureName) << "\n";
    for (size_t i = 0; i < q.Answers.size(); ++i) {
      // The first answer in the file is the right one and gets the plus sign; the others get a
      // minus.
      out << "    " << (i == 0 ? "+ " : "- ") << Ansi(q.Answers[i].Text);
      if (!q.Answers[i].Comment.empty()) out << "   @ " << Ansi(q.Answers[i].Comment);
      out << "\n";
    }
    for (const Statement& st : q.Statements) out << "    " << (st.True ? "V-" : "F-") << Ansi(st.Text) << "\n";
  }
  if (!r.Warnings.empty()) {
    out << "\nAvertissements :\n";
    for (const std::string& w : r.Warnings) out << "  - " << w << "\n";
  }
  return 0;
}

}  // namespace qcm
