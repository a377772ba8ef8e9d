#include "common.h"

#include <QCommandLineParser>

#include "quizdata/errors.h"
#include "quizdata/result_file.h"

using namespace quizdata;

namespace qcm {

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

}  // namespace qcm
