#include "common.h"

#include <vector>

#include "quizdata/atomic_file.h"

namespace qcm {

int Delete(const QStringList& args) {
  // Numbers are taken as given: "-1" is a number to refuse, not an option.
  const QStringList pos = args.mid(1);
  if (pos.size() < 2) return Fail(QStringLiteral("usage : qcm delete FICHIER.qcm N [N...]"));
  std::vector<std::string> numbers;
  for (qsizetype i = 1; i < pos.size(); ++i) numbers.push_back(pos[i].toStdString());
  const quizdata::DeleteOutcome o = quizdata::DeleteRecords(pos[0].toStdString(), numbers);
  if (!o.Ok) return Fail(Utf8(o.Message));
  Out() << o.Removed << QStringLiteral(" enregistrement(s) supprimé(s) de ") << pos[0] << "\n";
  return 0;
}

}  // namespace qcm
