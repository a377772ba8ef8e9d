/*
 * Writes chosen records of a result file to a CSV or OpenDocument sheet. The options and the
 * output path are checked first, then the record numbers are resolved into 1-based positions
 * against the file's record count, and only then does ExportSpreadsheet get the file, the
 * positions and the output path. A refusal at any of these checks leaves the output untouched and
 * returns 1. A cut last record is only a warning, printed after the sheet is written.
 */
#include <charconv>
#include <filesystem>
#include <vector>

#include "args.h"
#include "common.h"
#include "quizdata/result_file.h"
#include "reports/date_texts.h"
#include "reports/spreadsheet_export.h"

using namespace quizdata;

namespace qcm {

int Export(Args args) {
  static const CommandSpec spec{
      "qcm export FICHIER.qcm [N...] (--csv|--ods) -o SORTIE",
      "Exporte des résultats vers un tableur : une ligne par enregistrement, les colonnes de la liste, puis pour "
      "chaque question la réponse donnée et son score.",
      {{"FICHIER.qcm", "le fichier de résultats"},
       {"N", "les numéros des enregistrements à exporter, à partir de 1 (aucun : tous)"}},
      {{"csv", "", "CSV pour un tableur français (point-virgule, virgule décimale, UTF-8 avec BOM)"},
       {"ods", "", "classeur OpenDocument (.ods)"},
       {"output", "SORTIE", "le fichier écrit (remplacé s'il existe)", 'o'}},
      1,
      SIZE_MAX};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const bool csv = parsed.Args->Has("csv"), ods = parsed.Args->Has("ods");
  // Equal flags mean that both formats were given or neither was. The two Fail calls print two
  // lines, and the second one supplies the exit status.
  if (csv == ods) {
    Fail("choisissez un format : --csv ou --ods");
    return Fail("usage : " + std::string(spec.Usage));
  }
  const std::optional<std::string> out = parsed.Args->Value("output");
  if (!out || out->empty()) {
    Fail("le fichier à écrire manque : -o SORTIE");
    return Fail("usage : " + std::string(spec.Usage));
  }
  const std::string& file = parsed.Args->Positionals[0];
  // A device or a pipe would be replaced by a plain file, the results by the sheet.
  std::error_code ec;
  // A path that does not exist yet is accepted. The error_code overloads keep file system errors
  // from throwing here, outside the try block.
  if (std::filesystem::exists(*out, ec) && !std::filesystem::is_regular_file(*out, ec))
    return Fail("la sortie " + *out + " n'est pas un fichier ordinaire : elle ne sera pas remplacée");
  // Compares the files themselves, not the spelling of the paths, so a link to the input is
  // refused too. When the output does not exist the call yields false.
  if (std::filesystem::equivalent(file, *out, ec))
    return Fail("la sortie " + *out + " est le fichier lu : il ne sera pas remplacé");

  std::vector<std::string> warnings;
  try {
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);  // says at once when the file cannot be opened
    const uint64_t count = reader.RecordCount();
    if (reader.TailBytes() != 0) warnings.push_back(PartialTailMessage(file));
    std::vector<int32_t> positions;
    // Only the file was named, so every whole record is exported in file order.
    if (parsed.Args->Positionals.size() == 1) {
      for (uint64_t i = 1; i <= count; ++i) positions.push_back(static_cast<int32_t>(i));
    } else {
      // Every number is checked before anything is written.
      for (size_t i = 1; i < parsed.Args->Positionals.size(); ++i) {
        const std::string& word = parsed.Args->Positionals[i];
        uint64_t n = 0;
        const auto r = std::from_chars(word.data(), word.data() + word.size(), n);
        // The whole word must be a number from 1 up: "12x" stops before its end, "-1" does not
        // parse as unsigned, and "0" fails the last test.
        if (r.ec != std::errc() || r.ptr != word.data() + word.size() || n < 1)
          return Fail("« " + word + " » n'est pas un numéro d'enregistrement (1, 2, 3 ...)");
        if (n > count)
          return Fail("le fichier " + file + " contient " + std::to_string(count) +
                      " enregistrement(s) ; il n'y a pas d'enregistrement " + std::to_string(n));
        // Order and repeats are kept as typed: "3 1 3" gives positions 3, 1, 3, and the final
        // message counts 3.
        positions.push_back(static_cast<int32_t>(n));
      }
    }
    // The date form the other commands print, the time written even at midnight.
    const reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
    reports::ExportSpreadsheet(file, positions, csv ? reports::SheetFormat::Csv : reports::SheetFormat::Ods, *out,
                               texts);
    // Fail serves here only to print; its result is dropped, so a cut last record still ends with
    // status 0.
    for (const std::string& w : warnings) Fail(w);
    Out() << std::to_string(positions.size()) << " enregistrement(s) exporté(s) dans " << *out << "\n";
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace qcm
