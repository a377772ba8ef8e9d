/*
 * Removes numbered records from a result file by passing the number words, still as text, to
 * quizdata::DeleteRecords and reporting its outcome.
 */
#include <cstdint>
#include <vector>

#include "args.h"
#include "common.h"
#include "quizdata/atomic_file.h"

namespace qcm {

int Delete(Args args) {
  static const CommandSpec spec{
      "qcm delete FICHIER.qcm N [N...]",
      "Supprime des enregistrements d'un fichier de résultats (numéros à partir de 1, comme qcm list les donne), "
      "par la même réécriture que le navigateur.",
      {{"FICHIER.qcm", "le fichier de résultats"}, {"N...", "les numéros des enregistrements à supprimer"}},
      {},
      2,
      SIZE_MAX};
  // "-1" reaches the numbers as a word to refuse, not as an option.
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::vector<std::string>& pos = parsed.Args->Positionals;
  // The first positional is the file and the rest are numbers. They are not parsed here:
  // DeleteRecords receives the words as typed, and its message is what the user sees on refusal.
  const std::vector<std::string> numbers(pos.begin() + 1, pos.end());
  const quizdata::DeleteOutcome o = quizdata::DeleteRecords(pos[0], numbers);
  if (!o.Ok) return Fail(o.Message);
  Out() << o.Removed << " enregistrement(s) supprimé(s) de " << pos[0] << "\n";
  return 0;
}

}  // namespace qcm
