/*
 * Appends the records of one or more result files to the first file named on the command line, in
 * argument order. Each source is handled on its own: a failure is printed and kept for the exit
 * code, and the loop goes on to the next one. The last line gives the total added over the
 * sources.
 */
#include <cerrno>

#include "args.h"
#include "common.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"

using namespace quizdata;

namespace qcm {

int Merge(Args args) {
  static const CommandSpec spec{
      "qcm merge SORTIE.qcm ENTREE.qcm...",
      "Ajoute les enregistrements de fichiers de résultats à la fin d'un autre, comme le navigateur.",
      {{"SORTIE.qcm", "le fichier complété (créé s'il manque)"}, {"ENTREE.qcm...", "les fichiers ajoutés, dans l'ordre"}},
      {},
      2,
      SIZE_MAX};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::vector<std::string>& pos = parsed.Args->Positionals;
  const std::string& target = pos[0];
  int rc = 0;
  int64_t total = 0;
  for (size_t i = 1; i < pos.size(); ++i) {
    const std::string& source = pos[i];
    const AppendFileOutcome o = AppendResultFile(source, target);
    // Added before the status is looked at, so the total holds whatever count a source reports,
    // failed or not.
    total += o.Appended;
    switch (o.Status) {
      case AppendFileStatus::Appended:
      case AppendFileStatus::EmptySource:
        break;
      case AppendFileStatus::MissingSource:
        rc = Fail(FrenchIoMessage(ENOENT) + " : " + source + " (ignoré)");
        break;
      case AppendFileStatus::SameFile:
        rc = Fail("Vous ne pouvez pas ajouter le même fichier. (" + source + ")");
        break;
      case AppendFileStatus::Failed:
        rc = Fail(CannotReadMessage(o.FailedFile) + " (" + o.Detail + ")");
        break;
    }
  }
  Out() << total << " enregistrement(s) ajouté(s) à " << target << "\n";
  return rc;
}

}  // namespace qcm
