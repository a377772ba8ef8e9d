// "qcm pdf": the corrected copies, drawn by the browser's print layouts in
// the companion program qcm-pdf, which brings the toolkit qcm does without.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "args.h"
#include "common.h"

namespace qcm {
namespace {

// The whole word must be digits: from_chars takes no sign or space for an unsigned type, and stops
// at the "x" of "3x", short of the end. An empty word or an overflow sets r.ec.
bool IsRecordNumber(const std::string& word) {
  uint64_t n = 0;
  const auto r = std::from_chars(word.data(), word.data() + word.size(), n);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && n >= 1 && n <= INT32_MAX;
}

// /proc/self/exe links to the running program, so the companion is looked for beside it, not along
// PATH.
std::filesystem::path Companion() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path() : self.parent_path()) / "qcm-pdf";
}

}  // namespace

int Pdf(Args args) {
  static const CommandSpec spec{
      "qcm pdf FICHIER.qcm [N...] -o SORTIE.pdf",
      "Écrit les copies corrigées dans un seul fichier PDF, chaque élève sur une nouvelle page, comme "
      "l'impression d'un résultat individuel du navigateur.",
      {{"FICHIER.qcm", "le fichier de résultats"},
       {"N...", "les numéros des enregistrements (comme qcm list les donne) ; sans numéro, tous"}},
      {{"output", "SORTIE.pdf", "le fichier PDF à écrire (remplacé s'il existe)", 'o'}},
      1,
      SIZE_MAX};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::optional<std::string> out = parsed.Args->Value("output");
  if (!out || out->empty()) return Fail("il manque le fichier PDF à écrire : -o SORTIE.pdf");
  const std::vector<std::string>& pos = parsed.Args->Positionals;
  for (size_t i = 1; i < pos.size(); ++i)
    if (!IsRecordNumber(pos[i]))
      return Fail("« " + pos[i] + " » n'est pas un numéro d'enregistrement (1, 2, 3 ...)");

  // A device or a pipe would be replaced by a plain file, the results by the copies.
  std::error_code ec;
  if (std::filesystem::exists(*out, ec) && !std::filesystem::is_regular_file(*out, ec))
    return Fail("la sortie " + *out + " n'est pas un fichier ordinaire : elle ne sera pas remplacée");
  // Compares the files themselves, so a link to the results file is caught too; an output that
  // does not exist yet gives false.
  if (std::filesystem::equivalent(pos[0], *out, ec))
    return Fail("la sortie " + *out + " est le fichier lu : il ne sera pas remplacé");

  const std::filesystem::path companion = Companion();
  // The output moves ahead of the numbers: "a.qcm 2 5 -o b.pdf" becomes "a.qcm b.pdf 2 5" after
  // the program's path.
  std::vector<std::string> words = {companion.string(), pos[0], *out};
  words.insert(words.end(), pos.begin() + 1, pos.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which must not change before execv.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // execv replaces the process without running exit handlers, so text still buffered would be
  // lost.
  Out().Flush();
  ::execv(companion.c_str(), argv.data());
  // Reached only when execv failed; otherwise the companion's exit code is the command's.
  return Fail("le programme " + companion.string() + " ne peut pas être lancé : il est installé avec qcm");
}

}  // namespace qcm
