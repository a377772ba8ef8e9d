// qcm: the teachers' and scripts' command line: check a questionnaire, list
// and show result files.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/oledate.h"
#include "quizdata/questionnaire_check.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "model/result_list.h"

using namespace quizdata;

namespace {

QTextStream& Out() {
  static QTextStream s(stdout);
  return s;
}

QTextStream& Err() {
  static QTextStream s(stderr);
  return s;
}

// Texts from files are Windows-1252; everything printed is UTF-8.
QString Ansi(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
QString Utf8(const std::string& utf8) { return QString::fromStdString(utf8); }

int Fail(const QString& message) {
  Err() << "qcm : " << message << Qt::endl;
  return 1;
}

void PrintJson(const QJsonObject& o) { Out() << QJsonDocument(o).toJson(QJsonDocument::Indented); }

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

struct OpenedResults {
  std::optional<ResultFileReader> Reader;
  QString Error;
};

QString PartialTailMessage(const std::string& file) {
  return QStringLiteral("Impossible de lire ce fichier:") + QString::fromStdString(file) +
         QStringLiteral(" (le dernier enregistrement est incomplet ; seuls les enregistrements entiers sont lus)");
}

// "JJ/MM/AAAA hh:mm:ss", as the rows of the list give it.
QString FrenchDateTime(double ole) {
  static const results::DateTimeTexts texts = results::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
  return Ansi(texts.DateTime(ole));
}

QString CsvField(const QString& s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  QString q = s;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// The order the browser's own sort gives on a key: the list's rows, each
// with its record's 1-based position in the file.
std::optional<std::vector<int32_t>> SortedOrder(const std::string& file, const QString& key, QString& error) {
  const std::string ansi = Utf8ToCp1252(key.toStdString()).Bytes;
  const std::optional<int> index = results::SortKeyIndex(ansi);
  if (!index) {
    QStringList names;
    for (const auto& k : results::SortKeys()) names << Ansi(k.Name);
    error = QStringLiteral("clé de tri inconnue « %1 » (clés : %2)").arg(key, names.join(QStringLiteral(", ")));
    return std::nullopt;
  }
  results::ResultList list;
  const results::LoadOutcome outcome = list.Load(file);
  if (outcome.Missing) {
    error = Utf8(FrenchIoMessage(ENOENT) + " : " + file);
    return std::nullopt;
  }
  if (!list.Sort(results::SortKeys()[static_cast<size_t>(*index)].Column)) {
    error = QStringLiteral("une cellule de la colonne « %1 » ne se relit pas ; pas de tri")
                .arg(Ansi(results::HeaderTexts()[static_cast<size_t>(results::SortKeys()[static_cast<size_t>(*index)].Column)]));
    return std::nullopt;
  }
  return list.RecordOrder();
}

int List(const QStringList& args) {
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Liste les résultats d'un fichier, une ligne par enregistrement."));
  p.addPositionalArgument(QStringLiteral("FICHIER.qcm"), QStringLiteral("le fichier de résultats"));
  p.addOption({QStringLiteral("csv"), QStringLiteral("sortie CSV")});
  p.addOption({QStringLiteral("json"), QStringLiteral("sortie JSON")});
  p.addOption({QStringLiteral("sort"),
               QStringLiteral("trie comme le navigateur de résultats : Date et heure, Durée, Titre, Groupe, Nom, "
                              "Note ou Pourcentage"),
               QStringLiteral("CLÉ")});
  p.addHelpOption();
  p.process(args);
  if (p.positionalArguments().size() != 1)
    return Fail(QStringLiteral("usage : qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]"));
  const std::string file = p.positionalArguments().first().toStdString();
  const bool json = p.isSet(QStringLiteral("json")), csv = p.isSet(QStringLiteral("csv"));

  std::optional<std::vector<int32_t>> order;
  if (p.isSet(QStringLiteral("sort"))) {
    QString error;
    order = SortedOrder(file, p.value(QStringLiteral("sort")), error);
    if (!order) return Fail(error);
  }

  QJsonArray rows;
  QStringList warnings;
  // The browser's own row builder makes the cells, with the dates in the
  // documented form (the time written even at midnight).
  const results::DateTimeTexts texts = results::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
  auto emit_row = [&](int index, const ResultRecord& rec) {
    const auto cells = results::RowCells(rec, texts);
    enum { kDate, kDuration, kTitle, kGroup, kName, kState, kMark, kPercent };
    const QString date = Ansi(cells[kDate]), duration = Ansi(cells[kDuration]), title = Ansi(cells[kTitle]),
                  group = Ansi(cells[kGroup]), name = Ansi(cells[kName]), state = Ansi(cells[kState]),
                  mark = Ansi(cells[kMark]), percent = Ansi(cells[kPercent]);
    if (json) {
      rows.append(QJsonObject{{"index", index},
                              {"start", QString::fromStdString(OleToIso(rec.StartTime()))},
                              {"start_ole", rec.StartTime()},
                              {"end", QString::fromStdString(OleToIso(rec.EndTime()))},
                              {"end_ole", rec.EndTime()},
                              {"duration", duration},
                              {"title", title},
                              {"group", group},
                              {"name", name},
                              {"state", state},
                              {"mark", mark},
                              {"percent", percent.toInt()},
                              {"question_count", rec.QuestionCount()}});
    } else if (csv) {
      Out() << index << ',' << date << ',' << duration << ',' << CsvField(title) << ',' << CsvField(group) << ','
            << CsvField(name) << ',' << state << ',' << mark << ',' << percent << ',' << rec.QuestionCount() << "\n";
    } else {
      Out() << QString::asprintf("%4d  ", index) << date << "  " << duration << "  " << title.leftJustified(30)
            << "  " << group.leftJustified(10) << "  " << name.leftJustified(15) << "  " << state.leftJustified(5)
            << "  " << mark.rightJustified(2) << "/20  " << percent.rightJustified(3) << " %  ("
            << rec.QuestionCount() << " questions)\n";
    }
  };
  try {
    ResultFileReader reader(file);
    if (csv) Out() << "index,debut,duree,titre,groupe,nom,etat,note,pourcentage,questions\n";
    ResultRecord rec;
    if (order) {
      std::ifstream in(file, std::ios::binary);
      for (const int32_t index : *order) {
        in.seekg(static_cast<std::streamoff>(index - 1) * static_cast<std::streamoff>(kRecordSize));
        if (!in.read(reinterpret_cast<char*>(rec.bytes().data()), kRecordSize))
          return Fail(Utf8(FrenchIoMessage(EIO) + " : " + file));
        emit_row(index, rec);
      }
    } else {
      for (int index = 1; reader.Next(rec); ++index) emit_row(index, rec);
    }
    if (reader.TailBytes() != 0) warnings << PartialTailMessage(file);
  } catch (const std::exception& e) {
    return Fail(Utf8(e.what()));
  }
  if (json) {
    QJsonArray w;
    for (const QString& s : warnings) w.append(s);
    PrintJson({{"file", QString::fromStdString(file)}, {"records", rows}, {"warnings", w}});
  }
  for (const QString& s : warnings) Err() << "qcm : " << s << Qt::endl;
  return 0;
}

int Merge(const QStringList& args) {
  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral("Ajoute les enregistrements de fichiers de résultats à la fin d'un autre, comme le navigateur."));
  p.addPositionalArgument(QStringLiteral("SORTIE.qcm"), QStringLiteral("le fichier complété (créé s'il manque)"));
  p.addPositionalArgument(QStringLiteral("ENTREE.qcm"), QStringLiteral("les fichiers ajoutés, dans l'ordre"),
                          QStringLiteral("ENTREE.qcm..."));
  p.addHelpOption();
  p.process(args);
  const QStringList pos = p.positionalArguments();
  if (pos.size() < 2) return Fail(QStringLiteral("usage : qcm merge SORTIE.qcm ENTREE.qcm..."));
  const std::string target = pos[0].toStdString();
  int rc = 0;
  int64_t total = 0;
  for (qsizetype i = 1; i < pos.size(); ++i) {
    const std::string source = pos[i].toStdString();
    const quizdata::AppendFileOutcome o = quizdata::AppendResultFile(source, target);
    total += o.Appended;
    switch (o.Status) {
      case quizdata::AppendFileStatus::Appended:
      case quizdata::AppendFileStatus::EmptySource:
        break;
      case quizdata::AppendFileStatus::MissingSource:
        Err() << "qcm : " << Utf8(FrenchIoMessage(ENOENT) + " : " + source) << QStringLiteral(" (ignoré)") << Qt::endl;
        rc = 1;
        break;
      case quizdata::AppendFileStatus::SameFile:
        Err() << "qcm : " << QStringLiteral("Vous ne pouvez pas ajouter le même fichier.") << " (" << pos[i] << ")"
              << Qt::endl;
        rc = 1;
        break;
      case quizdata::AppendFileStatus::Failed:
        Err() << "qcm : " << Utf8(quizdata::CannotReadMessage(o.FailedFile)) << " (" << Utf8(o.Detail) << ")"
              << Qt::endl;
        rc = 1;
        break;
    }
  }
  Out() << total << QStringLiteral(" enregistrement(s) ajouté(s) à ") << pos[0] << "\n";
  return rc;
}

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

int Usage() {
  Err() << "usage :\n"
           "  qcm check FICHIER.txt [--json]      vérifier un questionnaire\n"
           "  qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]\n"
           "                                      lister les résultats, triés comme le navigateur\n"
           "  qcm show FICHIER.qcm N [--json]     montrer l'enregistrement N\n"
           "  qcm merge SORTIE.qcm ENTREE.qcm...  ajouter des fichiers de résultats à la fin d'un autre\n";
  Err().flush();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("qcm"));
  QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) return Usage();
  const QString command = args.takeAt(1);
  int rc;
  if (command == QLatin1String("check")) rc = Check(args);
  else if (command == QLatin1String("list")) rc = List(args);
  else if (command == QLatin1String("show")) rc = Show(args);
  else if (command == QLatin1String("merge")) rc = Merge(args);
  else return Usage();
  Out().flush();
  return rc;
}
