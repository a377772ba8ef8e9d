// qcm: the teachers' and scripts' command line: check a questionnaire, list,
// show and merge result files.
#include <cstdio>
#include <string>
#include <vector>

#include "common.h"

using namespace qcm;

namespace {

// Goes to standard output with status 0 when asked for, and to standard error with status 1 when
// the command is missing or unknown.
constexpr const char* kUsage =
    "usage :\n"
    "  qcm check FICHIER.txt [--json]      vérifier un questionnaire\n"
    "  qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]\n"
    "                                      lister les résultats, triés comme le navigateur\n"
    "  qcm show FICHIER.qcm N [--json]     montrer l'enregistrement N\n"
    "  qcm merge SORTIE.qcm ENTREE.qcm...  ajouter des fichiers de résultats à la fin d'un autre\n"
    "  qcm delete FICHIER.qcm N [N...]     supprimer des enregistrements (numéros de qcm list)\n"
    "  qcm stats FICHIER.qcm [--json] [--names] [--grid]\n"
    "                                      statistiques de groupe, un groupe par questionnaire\n"
    "                                      (--grid : la grille classe × questions)\n"
    "  qcm pdf FICHIER.qcm [N...] -o SORTIE.pdf\n"
    "                                      copies corrigées dans un seul PDF\n"
    "  qcm export FICHIER.qcm [N...] (--csv|--ods) -o SORTIE\n"
    "                                      exporter des résultats vers un tableur\n"
    "  qcm import FICHIER [--gift|--aiken] -o SORTIE.txt [--titre TITRE]\n"
    "                                      convertir une banque de questions GIFT ou Aiken\n"
    "  qcm progress FICHIER.qcm... --name NOM [--group G] [--json]\n"
    "                                      la progression d'un élève, par date\n"
    "\"qcm COMMANDE --help\" décrit une commande.\n";

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name. An argc of 0 gives an empty range instead of one that starts past its
  // end.
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Looks only at the first word; a --help after a command's name is passed on to that command.
  if (!words.empty() && (words[0] == "--help" || words[0] == "-h")) {
    Out() << kUsage;
    Out().Flush();
    return 0;
  }
  if (words.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  // The empty case has returned above, so there is a first word to drop. Args only views the
  // strings, so words must outlive the command's run, which it does as a local of main.
  const Args args = Args(words).subspan(1);
  const std::string& command = words[0];
  int rc;
  // Each command returns the exit status of the process. The comparison is exact, with no
  // abbreviations and no change of case.
  if (command == "check") rc = Check(args);
  else if (command == "list") rc = List(args);
  else if (command == "show") rc = Show(args);
  else if (command == "merge") rc = Merge(args);
  else if (command == "stats") rc = Stats(args);
  else if (command == "delete") rc = Delete(args);
  else if (command == "pdf") rc = Pdf(args);
  else if (command == "export") rc = Export(args);
  else if (command == "import") rc = Import(args);
  else if (command == "progress") rc = Progress(args);
  else {
    // Fail prints the reason first, then the usage follows on the same stream. This branch returns
    // by itself, so rc is set whenever the flush below is reached.
    Fail("commande inconnue « " + command + " »");
    std::fputs(kUsage, stderr);
    return 1;
  }
  // Sends the end of the listing before main returns, rather than leaving it to the destruction of
  // the static buffer.
  Out().Flush();
  return rc;
}
