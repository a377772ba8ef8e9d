#include "common.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>

#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"

using namespace quizdata;

namespace qcm {
namespace {

QString StatusLabel(uint8_t s) {
  switch (s) {
    case status::NoAnswer: return QStringLiteral("rien");
    case status::RightChoice: return QStringLiteral("bonne réponse");
    case status::WrongChoice2: return QStringLiteral("réponse 2 (fausse)");
    case status::WrongChoice3: return QStringLiteral("réponse 3 (fausse)");
    case status::Skipped: return QStringLiteral("passée sans réponse");
    case status::TimedOut: return QStringLiteral("temps écoulé");
    case status::OpenAnswer: return QStringLiteral("réponse tapée");
    case status::StoppedHere: return QStringLiteral("arrêt ici");
    case status::EndMarker: return QStringLiteral("fin");
    default: return s >= 10 && s <= 15 ? QStringLiteral("liste") : QStringLiteral("code inconnu");
  }
}

}  // namespace

int Show(const QStringList& args) {
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Montre un enregistrement entier d'un fichier de résultats."));
  p.addPositionalArgument(QStringLiteral("FICHIER.qcm"), QStringLiteral("le fichier de résultats"));
  p.addPositionalArgument(QStringLiteral("N"), QStringLiteral("le numéro de l'enregistrement, à partir de 1"));
  p.addOption({QStringLiteral("json"), QStringLiteral("sortie JSON")});
  p.addHelpOption();
  p.process(args);
  const QStringList pos = p.positionalArguments();
  if (pos.size() != 2) return Fail(QStringLiteral("usage : qcm show FICHIER.qcm N [--json]"));
  const std::string file = pos[0].toStdString();
  bool ok = false;
  const qint64 n = pos[1].toLongLong(&ok);
  if (!ok || n < 1) return Fail(QStringLiteral("« %1 » n'est pas un numéro d'enregistrement (1, 2, 3 ...)").arg(pos[1]));

  ResultRecord rec;
  try {
    ResultFileReader reader(file);
    if (static_cast<uint64_t>(n) > reader.RecordCount())
      return Fail(QStringLiteral("le fichier %1 contient %2 enregistrement(s) ; il n'y a pas d'enregistrement %3")
                      .arg(QString::fromStdString(file))
                      .arg(reader.RecordCount())
                      .arg(n));
    for (qint64 i = 0; i < n; ++i)
      if (!reader.Next(rec)) return Fail(PartialTailMessage(file));
  } catch (const std::exception& e) {
    return Fail(Utf8(e.what()));
  }
  const GradeResult g = GradeRecord(rec, kBrowserEntryLimit, rec.QuestionCount());

  if (p.isSet(QStringLiteral("json"))) {
    QJsonArray entries;
    for (int k = 1; k <= kEntryCount; ++k) {
      const QuestionEntry e = rec.Entry(k);
      QJsonArray codes;
      for (uint8_t c : e.Codes) codes.append(c);
      entries.append(QJsonObject{{"number", k},
                                 {"status", e.Status()},
                                 {"choice_count", e.ChoiceCount()},
                                 {"statement_codes", codes},
                                 {"answer_text", Ansi(e.AnswerText)}});
    }
    PrintJson({{"index", n},
               {"start", QString::fromStdString(OleToIso(rec.StartTime()))},
               {"start_ole", rec.StartTime()},
               {"end", QString::fromStdString(OleToIso(rec.EndTime()))},
               {"end_ole", rec.EndTime()},
               {"title", Ansi(rec.Title())},
               {"questionnaire_path", Ansi(rec.QuestionnairePath())},
               {"group", Ansi(rec.Group())},
               {"name", Ansi(rec.StudentName())},
               {"single_student", rec.SingleStudent()},
               {"in_order", rec.InOrder()},
               {"with_correction", rec.WithCorrection()},
               {"timed", rec.Timed()},
               {"timed_minutes", rec.TimedMinutes()},
               {"timed_seconds", rec.TimedSeconds()},
               {"question_count", rec.QuestionCount()},
               {"state", RunState(rec)},
               {"mark", QString::fromStdString(g.MarkText)},
               {"percent", g.Percent},
               {"entries", entries}});
    return 0;
  }

  Out() << "Enregistrement " << n << " de " << QString::fromStdString(file) << "\n";
  Out() << "Début : " << FrenchDateTime(rec.StartTime()) << "   Fin : " << FrenchDateTime(rec.EndTime())
        << "   Durée : " << QString::fromStdString(DurationText(rec.StartTime(), rec.EndTime())) << "\n";
  Out() << "Titre : " << Ansi(rec.Title()) << "\n";
  Out() << "Questionnaire : " << Ansi(rec.QuestionnairePath()) << "\n";
  Out() << "Groupe : " << Ansi(rec.Group()) << "   Nom : " << Ansi(rec.StudentName()) << "\n";
  Out() << (rec.SingleStudent() ? "un élève" : "deux élèves") << ", " << (rec.InOrder() ? "ordre" : "désordre") << ", "
        << (rec.WithCorrection() ? "avec correction" : "sans correction") << ", chrono ";
  if (rec.Timed()) Out() << rec.TimedMinutes() << " mn " << rec.TimedSeconds() << " s\n";
  else Out() << "sans\n";
  Out() << "Questions notées : " << rec.QuestionCount() << "   Note : " << QString::fromStdString(g.MarkText)
        << "/20   " << g.Percent << " %   " << RunState(rec) << "\n\n";
  for (int k = 1; k <= kEntryCount; ++k) {
    const QuestionEntry e = rec.Entry(k);
    Out() << QString::asprintf("%3d  %3d  ", k, e.Status());
    if (e.Status() >= 10 && e.Status() <= 15) {
      Out() << "codes";
      for (int i = 0; i < e.StatementCount(); ++i) Out() << ' ' << e.Codes[i];
    } else {
      Out() << StatusLabel(e.Status());
      if (e.Status() >= 1 && e.Status() <= 5) Out() << ", " << e.ChoiceCount() << " réponses proposées";
      if (e.Status() == status::OpenAnswer) Out() << " : " << Ansi(e.AnswerText).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    }
    Out() << "\n";
  }
  return 0;
}

}  // namespace qcm
