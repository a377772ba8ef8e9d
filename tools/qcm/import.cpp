/*
 * Converts a GIFT or Aiken question bank into a questionnaire text file. The arguments and the
 * output path are checked before the bank is read, within a size limit, and ImportQuestionBank
 * does the conversion in memory. Its notes, shortened questions and refused questions are then
 * reported on standard error. The output is written last, and only if at least one question was
 * converted, so an earlier failure leaves an existing output as it was.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "args.h"
#include "common.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/question_bank.h"
#include "quizdata/text_file.h"

using namespace quizdata;

namespace qcm {
namespace {

// No bank a teacher writes comes near this; a larger file is not one.
constexpr uint64_t kMaxBankBytes = 16u << 20;

const char* FormatName(BankFormat f) { return f == BankFormat::Aiken ? "Aiken" : "GIFT"; }

// The output names the file read, also under another name or through a link.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  // An output that does not exist yet sets ec and counts as a different file, so a new name is
  // accepted.
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

int Import(Args args) {
  static const CommandSpec spec{
      "qcm import FICHIER [--gift|--aiken] -o SORTIE.txt [--titre TITRE]",
      "Convertit une banque de questions GIFT ou Aiken en questionnaire. Les questions qui ne peuvent pas "
      "devenir des questions à deux ou trois réponses ou des questions ouvertes sont signalées sur la sortie "
      "d'erreur, avec la raison.",
      {{"FICHIER", "la banque de questions (UTF-8 ou Windows-1252)"}},
      {{"gift", "", "lire le format GIFT (par défaut : extension .gift, sinon d'après le contenu)"},
       {"aiken", "", "lire le format Aiken"},
       {"sortie", "SORTIE.txt", "le questionnaire écrit", 'o'},
       {"titre", "TITRE", "la première ligne du questionnaire (par défaut : le nom de FICHIER)"}},
      1,
      1};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const ParsedArgs& a = *parsed.Args;
  const std::filesystem::path input = a.Positionals[0];
  if (a.Has("gift") && a.Has("aiken")) return Fail("choisissez --gift ou --aiken, pas les deux");
  const std::optional<std::string> output = a.Value("sortie");
  if (!output || output->empty()) return Fail("indiquez le questionnaire à écrire : -o SORTIE.txt");
  if (SameFile(input, *output))
    return Fail("la sortie " + *output + " est le fichier lu : il ne sera pas remplacé");
  // A device or a pipe would be replaced by a plain file, not written to.
  std::error_code ec;
  if (std::filesystem::exists(*output, ec) && !std::filesystem::is_regular_file(*output, ec))
    return Fail("la sortie " + *output + " n'est pas un fichier ordinaire : elle ne sera pas remplacée");

  // An explicit option wins over the file name, so --aiken on a file ending in .gift reads Aiken.
  const BankFormat format =
      a.Has("gift") ? BankFormat::Gift : a.Has("aiken") ? BankFormat::Aiken : BankFormatOfName(input);

  Cp1252String bytes;
  try {
    bytes = ReadWholeFile(input, kMaxBankBytes);
  } catch (const IoError& e) {
    return Fail(e.what());
  }
  // Without --titre the extension is dropped: "banque.gift" gives the title "banque".
  const std::string title = a.Value("titre").value_or(input.stem().string());
  const ImportResult r = ImportQuestionBank(bytes, format, title);

  // Fail is used for its output alone from here to the end of the refused list; these messages do
  // not change the exit status.
  for (const std::string& note : r.Notes) Fail(note);
  // Gives for example "question 3 (ligne 12) « Capitales »", or the part before the label when
  // there is none.
  const auto named = [](int position, int line, const std::string& label) {
    std::string s = "question " + std::to_string(position) + " (ligne " + std::to_string(line) + ")";
    return label.empty() ? s : s + " « " + label + " »";
  };
  // Questions left out and questions shortened, merged in bank order.
  auto shortened = r.Shortened.begin();
  // Prints the shortened questions placed before the given position and leaves the iterator there
  // for the next call. Both lists must be in ascending position for the merge to hold: shortened 2
  // and 5 with refused 4 print as 2, 4, 5.
  const auto say_shortened = [&](int before) {
    for (; shortened != r.Shortened.end() && shortened->Position < before; ++shortened)
      Fail(named(shortened->Position, shortened->Line, shortened->Label) + " importée sans " + shortened->LeftOut);
  };
  for (const RefusedQuestion& q : r.Refused) {
    say_shortened(q.Position);
    Fail(named(q.Position, q.Line, q.Label) + " non importée : " + q.Reason);
  }
  // Prints the shortened questions that follow the last refused one, or all of them when none was
  // refused.
  say_shortened(INT32_MAX);
  if (r.Converted == 0)
    return Fail(std::string("aucune question importée (format ") + FormatName(r.Format) + ") : " + *output +
                " n'est pas écrit");
  try {
    WriteFileAtomically(*output, r.Text);
  } catch (const IoError& e) {
    return Fail(e.what());
  }
  // Partial success still returns 0; the count of questions left aside is added only when it is
  // not zero.
  Out() << r.Converted << " question(s) importée(s) (format " << FormatName(r.Format) << ") dans " << *output;
  if (!r.Refused.empty()) Out() << ", " << r.Refused.size() << " laissée(s) de côté";
  Out() << "\n";
  return 0;
}

}  // namespace qcm
