// qcm: the teachers' and scripts' command line: check a questionnaire, list,
// show and merge result files.
#include <QCoreApplication>

#include "common.h"

using namespace qcm;

namespace {

int Usage() {
  Err() << "usage :\n"
           "  qcm check FICHIER.txt [--json]      vérifier un questionnaire\n"
           "  qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]\n"
           "                                      lister les résultats, triés comme le navigateur\n"
           "  qcm show FICHIER.qcm N [--json]     montrer l'enregistrement N\n"
           "  qcm merge SORTIE.qcm ENTREE.qcm...  ajouter des fichiers de résultats à la fin d'un autre\n"
           "  qcm delete FICHIER.qcm N [N...]     supprimer des enregistrements (numéros de qcm list)\n"
           "  qcm stats FICHIER.qcm [--json] [--names]\n"
           "                                      statistiques de groupe, un groupe par questionnaire\n";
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
  else if (command == QLatin1String("stats")) rc = Stats(args);
  else if (command == QLatin1String("delete")) rc = Delete(args);
  else return Usage();
  Out().flush();
  return rc;
}
