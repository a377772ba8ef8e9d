/*
 * Lists the records of a result file as aligned text, CSV or JSON, in file order or sorted on a
 * column. List refuses other kinds of file, works out the sorted order if one is asked for, then
 * drives a RowWriter through Begin, one Row per record and End. The sort reads all rows first and
 * yields record positions; the records themselves are then read again in that order. RowWriter
 * sends its output to the shared buffer, so rows can already be printed when a later read fails.
 */
#include "common.h"

#include <array>
#include <cerrno>
#include <numeric>
#include <optional>
#include <vector>

#include "args.h"
#include "quizdata/errors.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"
#include "reports/csv_writer.h"
#include "reports/result_rows.h"

using namespace quizdata;

namespace qcm {
namespace {

// The order the browser's own sort gives on a key: the list's rows, each
// with its record's 1-based position in the file.
std::optional<std::vector<int32_t>> SortedOrder(const std::string& file, const std::string& key, std::string& error) {
  // The column names are Windows-1252, so the key typed in UTF-8 is converted before the lookup.
  const Cp1252String ansi = Utf8ToCp1252(key).Bytes;
  const std::optional<int> index = reports::SortKeyIndex(ansi);
  if (!index) {
    std::string names;
    for (const auto& k : reports::SortKeys()) names += (names.empty() ? "" : ", ") + Ansi(k.Name);
    error = "clé de tri inconnue « " + key + " » (clés : " + names + ")";
    return std::nullopt;
  }
  // ReadRows reports a missing file in its outcome, which is turned here into the system's "no
  // such file" message in French.
  const reports::FileRows read = reports::ReadRows(file, reports::DateTimeTexts::FrenchNumeric());
  if (read.Outcome.Missing) {
    error = FrenchIoMessage(ENOENT) + " : " + file;
    return std::nullopt;
  }
  const auto column = static_cast<reports::ListColumn>(reports::SortKeys()[static_cast<size_t>(*index)].Column);
  std::vector<uint32_t> order(read.Rows.size());
  // SortOrder rearranges row indexes, not the rows, so it needs them to start as 0, 1, 2 and so
  // on.
  std::iota(order.begin(), order.end(), 0u);
  // Sorting depends on reading the cell texts back as values; if one cannot be read, the command
  // stops rather than list in a doubtful order.
  if (!reports::SortOrder(read.Rows, order, column)) {
    error = "une cellule de la colonne « " + Ansi(reports::Cell(reports::HeaderTexts(), column)) +
            " » ne se relit pas ; pas de tri";
    return std::nullopt;
  }
  // Turns sorted row indexes into file positions: with rows of records 1, 2, 3, the order 2, 0, 1
  // becomes 3, 1, 2.
  std::vector<int32_t> records;
  records.reserve(order.size());
  for (uint32_t i : order) records.push_back(read.Rows[i].Record);
  return records;
}

enum class Format { Text, Csv, Json };

// One row per record, written as it is read: the output is never held whole.
class RowWriter {
 public:
  explicit RowWriter(Format format) : format_(format) {}

  // Must come before the first Row. CSV gets its title row, JSON is left inside the open "records"
  // array for Row and End to continue, and Text has no heading.
  void Begin(const std::string& file) {
    if (format_ == Format::Csv) {
      for (const char* title : {"index", "debut", "duree", "titre", "groupe", "nom", "etat", "note", "pourcentage",
                                "questions"})
        csv_.Text(title);
      EndCsvRow();
    }
    if (format_ == Format::Json) out_ << "{\n    \"file\": " << JsonString(file) << ",\n    \"records\": [";
  }

  // The formats share the same cells, converted to UTF-8 once. JSON takes its dates from the
  // record instead, as ISO text and as the raw number.
  void Row(int index, const ResultRecord& rec) {
    // The browser's own row builder makes the cells.
    const auto cells = reports::RowCells(rec, texts_);
    std::array<std::string, reports::kColumnCount> utf8;
    for (size_t c = 0; c < cells.size(); ++c) utf8[c] = Cp1252ToUtf8(cells[c]);
    // u(column): the row's cell in UTF-8.
    const auto u = [&utf8](reports::ListColumn column) -> const std::string& { return reports::Cell(utf8, column); };
    using enum reports::ListColumn;
    switch (format_) {
      case Format::Json:
        // The separator is written before a record, not after it, because a record is not known to
        // be the last while it is written.
        out_ << (first_ ? "\n" : ",\n") << "        {\n            \"index\": " << index
             << ",\n            \"start\": " << JsonString(OleToIso(rec.StartTime())) << ",\n            \"start_ole\": ";
        out_.Double(rec.StartTime());
        out_ << ",\n            \"end\": " << JsonString(OleToIso(rec.EndTime())) << ",\n            \"end_ole\": ";
        out_.Double(rec.EndTime());
        // The percentage goes out without quotes and so is a JSON number, whereas the mark is a
        // string.
        out_ << ",\n            \"duration\": " << JsonString(u(Duration))
             << ",\n            \"title\": " << JsonString(u(Title)) << ",\n            \"group\": " << JsonString(u(Group))
             << ",\n            \"name\": " << JsonString(u(Name)) << ",\n            \"state\": " << JsonString(u(Status))
             << ",\n            \"mark\": " << JsonString(u(Mark)) << ",\n            \"percent\": " << u(Percent)
             << ",\n            \"question_count\": " << rec.QuestionCount() << "\n        }";
        break;
      case Format::Csv:
        // What pupils and teachers typed is a text; the rest the suite wrote.
        csv_.Integer(index).Value(u(Date)).Value(u(Duration)).Text(u(Title)).Text(u(Group)).Text(u(Name));
        csv_.Value(u(Status)).Value(u(Mark)).Value(u(Percent)).Integer(rec.QuestionCount());
        EndCsvRow();
        break;
      case Format::Text: {
        char number[16];
        // The widest int takes 11 characters; with two spaces and the terminator that is 14 of the
        // 16.
        std::snprintf(number, sizeof number, "%4d  ", index);
        out_ << number << u(Date) << "  " << u(Duration) << "  " << Padded(u(Title), 30) << "  "
             << Padded(u(Group), 10) << "  " << Padded(u(Name), 15) << "  " << Padded(u(Status), 5) << "  "
             << RightAligned(u(Mark), 2) << "/20  " << RightAligned(u(Percent), 3) << " %  (" << rec.QuestionCount()
             << " questions)\n";
        break;
      }
    }
    first_ = false;
  }

  // Closes what Begin opened, so a JSON document is complete only after this call. With no record
  // the array closes on the same line, as []. Text and CSV carry no warnings in their output.
  void End(const std::vector<std::string>& warnings) {
    if (format_ != Format::Json) return;
    out_ << (first_ ? "]" : "\n    ]") << ",\n    \"warnings\": [";
    for (size_t i = 0; i < warnings.size(); ++i)
      out_ << (i ? ",\n        " : "\n        ") << JsonString(warnings[i]);
    out_ << (warnings.empty() ? "]\n}\n" : "\n    ]\n}\n");
  }

 private:
  // Pads by characters, not bytes: "Élève" is 7 bytes but 5 characters and gets 10 spaces for a
  // width of 15. A longer text is kept whole and pushes the rest of its line to the right.
  static std::string Padded(const std::string& s, size_t width) {
    const size_t n = Utf8Length(s);
    return n >= width ? s : s + std::string(width - n, ' ');
  }
  static std::string RightAligned(const std::string& s, size_t width) {
    const size_t n = Utf8Length(s);
    return n >= width ? s : std::string(width - n, ' ') + s;
  }

  // csv_ builds the row in csv_row_; clearing it after the copy keeps the next row from repeating
  // this one.
  void EndCsvRow() {
    csv_.EndRow();
    out_ << csv_row_;
    csv_row_.clear();
  }

  Format format_;
  // The documented date form: the time written even at midnight.
  const reports::DateTimeTexts texts_ = reports::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
  FastOut& out_ = Out();
  std::string csv_row_;
  // Declared after csv_row_ because members are initialised in declaration order and the writer is
  // given that string.
  reports::CsvWriter csv_{reports::kPlainCsv, csv_row_};
  bool first_ = true;
};

}  // namespace

int List(Args args) {
  static const CommandSpec spec{
      "qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]",
      "Liste les résultats d'un fichier, une ligne par enregistrement.",
      {{"FICHIER.qcm", "le fichier de résultats"}},
      {{"csv", "", "sortie CSV"},
       {"json", "", "sortie JSON"},
       {"sort", "CLÉ",
        "trie comme le navigateur de résultats : Date et heure, Durée, Titre, Groupe, Nom, Note ou Pourcentage"}},
      1,
      1};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::string& file = parsed.Args->Positionals[0];
  // If both options are given, --json wins.
  const Format format = parsed.Args->Has("json")  ? Format::Json
                        : parsed.Args->Has("csv") ? Format::Csv
                                                  : Format::Text;

  if (const auto refused = NotResultRecords(file)) return Fail(*refused);
  std::optional<std::vector<int32_t>> order;
  // Sorting is settled before Begin writes anything, so an unknown key leaves standard output
  // empty.
  if (const std::optional<std::string> key = parsed.Args->Value("sort")) {
    std::string error;
    order = SortedOrder(file, *key, error);
    if (!order) return Fail(error);
  }

  std::vector<std::string> warnings;
  try {
    // Opened even for a sorted listing, where its records are not used, because TailBytes is asked
    // of it below.
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);  // also says at once when the file cannot be opened
    RowWriter rows(format);
    rows.Begin(file);
    if (order) {
      ReadRecordsAt(file, *order, [&rows](int32_t index, const ResultRecord& rec) { rows.Row(index, rec); });
    } else {
      // Without a sort, the count of records read is the position in the file, starting at 1.
      int index = 1;
      while (const ResultRecord* rec = reader.Next()) rows.Row(index++, *rec);
    }
    if (reader.TailBytes() != 0) warnings.push_back(PartialTailMessage(file));
    rows.End(warnings);
  } catch (const std::exception& e) {
    // Fail flushes the rows already written before its message, so a partial listing may precede
    // the error.
    return Fail(e.what());
  }
  // JSON output holds these warnings as well; on standard error they are printed for each format,
  // and the status stays 0.
  for (const std::string& w : warnings) Fail(w);
  return 0;
}

}  // namespace qcm
