/*
 * Gathers one pupil's results from several result files and prints them as a table or as JSON.
 * Progress checks the options and the files, then ReadPupil sends the records through a
 * ProgressBuilder, which keeps the pupil's and sums the class for each questionnaire. What the
 * builder's rows lack is kept beside them in Places, and WriteProgressJson joins the two by the
 * row's Source number. Output starts only after the last file is read, so a read error leaves no
 * half-written table.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "args.h"
#include "common.h"
#include "json.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"
#include "reports/pupil_progress.h"
#include "reports/result_rows.h"

using namespace quizdata;

namespace qcm {
namespace {

// What the rows do not say of a record of the pupil's: where it is, and what its record alone holds.
struct RecordPlace {
  size_t File = 0;  // among the files read
  double Start = 0;
  bool SingleStudent = true;
};

// The pupil's records in every file, each questionnaire summed as the records
// go by; a file named twice (under another name too) is read once.
struct ReadProgress {
  std::vector<std::string> Files;  // as given, those read
  reports::PupilProgress Progress;
  std::map<size_t, RecordPlace> Places;  // by the row's place among all the records read
  std::vector<std::string> Warnings;
};

bool SameFileAs(const std::vector<std::string>& read, const std::string& file) {
  for (const std::string& r : read) {
    std::error_code ec;
    if (std::filesystem::equivalent(r, file, ec)) return true;
  }
  return false;
}

// Exceptions are not caught here; they pass to Progress, which prints the message and stops.
ReadProgress ReadPupil(const std::vector<std::string>& files, const reports::Pupil& pupil) {
  // The dates as qcm list gives them.
  const reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
  ReadProgress out;
  reports::ProgressBuilder builder(pupil);
  size_t source = 0;
  for (const std::string& file : files) {
    if (SameFileAs(out.Files, file)) continue;
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);
    // Added before its records are read: Files.size() - 1 is then the current file's place.
    out.Files.push_back(file);
    int32_t index = 0;
    while (const ResultRecord* rec = reader.Next()) {
      reports::ListRow row;
      row.Cells = reports::RowCells(*rec, texts);
      // Starts again at 1 in each file, as the record number of qcm show does.
      row.Record = ++index;
      reports::ReadSortKeys(row, texts);
      if (builder.Add(row, rec->QuestionnairePath()))
        out.Places[source] = {out.Files.size() - 1, rec->StartTime(), rec->SingleStudent()};
      // Counts records kept or not, because WriteProgressJson finds a place by the row's Source,
      // its number among the records read. With 3 records in the first file (0, 1, 2), the second
      // record of the next file is 4. Counting the pupil's alone would make Places.at() throw or
      // give another record's place.
      ++source;
    }
    // An incomplete end is a warning and no error: the whole records before it still count.
    if (reader.TailBytes() != 0) out.Warnings.push_back(PartialTailMessage(file));
  }
  out.Progress = builder.Result();
  return out;
}

std::string Utf8Cell(const reports::ListRow& row, reports::ListColumn column) {
  return Cp1252ToUtf8(reports::Cell(row.Cells, column));
}

// null keeps a value that was not read apart from a true 0.
Json NumberOrNull(bool read, int32_t value) { return read ? Json(static_cast<long long>(value)) : Json(); }

void WriteProgressJson(const ReadProgress& read) {
  const reports::Pupil& pupil = read.Progress.Of;
  Json::Array records;
  for (const reports::ProgressRow& r : read.Progress.Rows) {
    const RecordPlace& place = read.Places.at(r.Source);
    using enum reports::ListColumn;
    // KeysRead is a set of bits: 2 vouches for MarkKey, 4 for PercentKey. With KeysRead at 2, mark
    // is a number and percent is null. The class average is null when ClassResults is 0, while
    // class_records still says 0.
    records.push_back(Json::Object{
        {"file", read.Files[place.File]},
        {"index", static_cast<long long>(r.Row.Record)},
        {"start", OleToIso(place.Start)},
        {"start_ole", place.Start},
        {"title", Utf8Cell(r.Row, Title)},
        {"questionnaire_path", Cp1252ToUtf8(r.QuestionnairePath)},
        {"group", Utf8Cell(r.Row, Group)},
        {"name", Utf8Cell(r.Row, Name)},
        {"state", Utf8Cell(r.Row, Status)},
        {"single_student", place.SingleStudent},
        {"mark", NumberOrNull((r.Row.KeysRead & 2) != 0, r.Row.MarkKey)},
        {"percent", NumberOrNull((r.Row.KeysRead & 4) != 0, r.Row.PercentKey)},
        {"class_average", r.ClassResults > 0 ? Json(r.ClassAverage) : Json()},
        {"class_records", static_cast<long long>(r.ClassResults)},
    });
  }
  Json::Array files, warnings;
  for (const std::string& f : read.Files) files.emplace_back(f);
  for (const std::string& w : read.Warnings) warnings.emplace_back(w);
  Json(Json::Object{{"name", Cp1252ToUtf8(pupil.Name)},
                    {"group", pupil.Group ? Json(Cp1252ToUtf8(*pupil.Group)) : Json()},
                    {"files", std::move(files)},
                    {"records", std::move(records)},
                    {"warnings", std::move(warnings)}})
      .WriteDocument(Out());
}

// The table as the progress window shows it, columns aligned, numbers to the right.
void WriteProgressText(const reports::PupilProgress& progress) {
  // The headers are the first row, so they count in the widths too.
  std::vector<reports::ProgressCells> rows{reports::ProgressHeaders()};
  for (const reports::ProgressRow& r : progress.Rows) rows.push_back(reports::ProgressRowCells(r, ","));
  std::array<size_t, reports::kProgressColumns> widths{};
  // Utf8Length rather than size(): "é" is two bytes but one column.
  for (const auto& row : rows)
    for (size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
  FastOut& out = Out();
  out << "Progression de " << reports::PupilText(progress.Of) << " : " << reports::ProgressSummary(progress)
      << "\n\n";
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < widths.size(); ++c) {
      // Cannot go below zero, widths[c] being the largest length over these same rows. A
      // 4-character cell in a column of 6 gets two spaces, before a number or after a text; those
      // left at the end of the line are cut off below.
      const std::string pad(widths[c] - Utf8Length(row[c]), ' ');
      if (c > 0) line += "  ";
      line += reports::ProgressColumnIsNumber(c) ? pad + row[c] : row[c] + pad;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  out << "\n" << reports::ClassAverageNote(reports::kOverTheFiles) << "\n";
}

}  // namespace

int Progress(Args args) {
  static const CommandSpec spec{
      "qcm progress FICHIER.qcm... --name NOM [--group G] [--json]",
      "La progression d'un élève : ses résultats dans ces fichiers, par date, chacun avec la moyenne de la classe "
      "au même questionnaire.",
      {{"FICHIER.qcm", "un ou plusieurs fichiers de résultats"}},
      {{"name", "NOM", "l'élève, tel que la liste le montre (NOM PRÉNOM ; PRÉNOM NOM pour le second de deux élèves)"},
       {"group", "G", "son groupe (sans cette option : tous les groupes)"},
       {"json", "", "sortie JSON"}},
      1,
      SIZE_MAX};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::optional<std::string> name = parsed.Args->Value("name");
  const reports::Pupil pupil = reports::TypedPupil(name.value_or(""), parsed.Args->Value("group").value_or(""));
  // name tells a missing option from an empty one, but the test is on pupil.Name, the text as
  // TypedPupil leaves it.
  if (pupil.Name.empty()) {
    Fail(name ? "le nom donné à --name est vide" : "l'option --name est obligatoire");
    return Fail("usage : " + std::string(spec.Usage));
  }
  const std::vector<std::string>& files = parsed.Args->Positionals;
  // Every file is checked before anything is printed.
  for (const std::string& file : files)
    if (const auto refused = NotResultRecords(file)) return Fail(*refused);

  ReadProgress read;
  try {
    read = ReadPupil(files, pupil);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // With no record found the JSON is still written, its records list empty, while the text form
  // prints no table. The exit code is kNoPupilRecord in both cases.
  if (parsed.Args->Has("json")) WriteProgressJson(read);
  else if (!read.Progress.Rows.empty()) WriteProgressText(read.Progress);
  // Fail's return value is dropped: a warning is printed but does not change the exit code.
  for (const std::string& w : read.Warnings) Fail(w);
  if (read.Progress.Rows.empty()) {
    Fail("aucun résultat de " + reports::PupilText(pupil) +
         (read.Files.size() > 1 ? ", dans ces fichiers" : ", dans ce fichier") +
         " ; le nom est cherché tel que la liste le montre : NOM PRÉNOM, ou PRÉNOM NOM pour le second de deux "
         "élèves");
    return kNoPupilRecord;
  }
  return 0;
}

}  // namespace qcm
