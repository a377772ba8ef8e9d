#include "reports/spreadsheet_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <string_view>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "reports/item_analysis.h"
#include "reports/result_rows.h"
#include "sheet_writers.h"
#include "zip_writer.h"

namespace reports {
namespace {

namespace st = quizdata::status;
using sheet::AppendCsvCells;
using sheet::AppendOdsCells;
using sheet::ByteSink;
using sheet::OdsContentWriter;
using sheet::SheetCsvWriter;
using sheet::Widen;
using sheet::WriteOdsArchive;

constexpr const char* kSkipped = "passé";
constexpr const char* kTimedOut = "temps";
// The list's columns that hold whole numbers: the mark and the percentage.
bool HoldsWholeNumbers(ListColumn column) { return column == ListColumn::Mark || column == ListColumn::Percent; }

// Calls visit with each row of the sheet, header first.
using EachRow = std::function<void(const std::function<void(std::span<const SheetCell>)>& visit)>;

void WriteCsv(const EachRow& rows, const ByteSink& out) {
  SheetCsvWriter w(out);
  rows([&w](std::span<const SheetCell> cells) { w.Row(cells); });
  w.Finish();
}

// Without a spool folder the content is made twice (see ZipWriter), so rows
// must give the same rows each time.
void WriteOds(const EachRow& rows, const ByteSink& out, const std::filesystem::path& spool_folder) {
  // A first pass measures the columns: their widths come before the rows.
  std::vector<size_t> widths;
  rows([&widths](std::span<const SheetCell> cells) { Widen(widths, cells); });
  WriteOdsArchive(out, spool_folder, [&rows, &widths](const ByteSink& sink) {
    OdsContentWriter w(sink, widths);
    rows([&w](std::span<const SheetCell> cells) { w.Row(cells); });
    w.Finish();
  });
}

void WriteSheet(SheetFormat format, const EachRow& rows, const ByteSink& out,
                const std::filesystem::path& spool_folder = {}) {
  if (format == SheetFormat::Csv) WriteCsv(rows, out);
  else WriteOds(rows, out, spool_folder);
}

// A pass over the records finds how many questions the columns need; the
// rows are then made from the records, read again at each making.
template <class EachRecord>
EachRow SheetOf(EachRecord each, const DateTimeTexts& texts) {
  int questions = 0;
  each([&](const quizdata::ResultRecord& r) { questions = std::max(questions, LastQuestion(r)); });
  return [each, questions, &texts](const std::function<void(std::span<const SheetCell>)>& visit) {
    visit(SheetHeader(questions));
    each([&](const quizdata::ResultRecord& r) { visit(SheetRow(r, questions, texts)); });
  };
}

EachRow RowsOf(std::span<const std::vector<SheetCell>> rows) {
  return [rows](const std::function<void(std::span<const SheetCell>)>& visit) {
    for (const auto& r : rows) visit(r);
  };
}

std::string BytesOf(SheetFormat format, const EachRow& rows) {
  std::string bytes;
  WriteSheet(format, rows, [&bytes](std::string_view part) { bytes.append(part); });
  return bytes;
}

// Rows set aside as they are made, each as wide as its own record's last
// question asks, in a file without a name beside the output (gone with the
// process whatever happens); copied back once the widest record is known,
// each with the empty cells that take it to the header's width.
class SpooledRows {
 public:
  explicit SpooledRows(const std::filesystem::path& folder) : spool_(folder) {}
  // False where the file system keeps no file without a name.
  bool Usable() const { return spool_.Usable(); }
  // The widest record's last question.
  int Questions() const { return questions_; }

  // A row made for its record's last question: its text, and the empty
  // cells that end it, which the text leaves out. Throws NoRoom where the
  // file system takes no more.
  struct NoRoom {};
  void Add(std::string_view text, size_t empty_after, int questions) {
    const Frame f{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(empty_after), questions};
    try {
      spool_.Write(std::string_view(reinterpret_cast<const char*>(&f), sizeof f));
      spool_.Write(text);
    } catch (const quizdata::IoError&) {
      throw NoRoom{};
    }
    questions_ = std::max(questions_, questions);
  }
  // Every row added is in the file.
  void Flush() {
    try {
      spool_.Flush();
    } catch (const quizdata::IoError&) {
      throw NoRoom{};
    }
  }

  // visit(text, empty cells after it), row by row in order.
  void ForEach(const std::function<void(std::string_view text, size_t empty_after)>& visit) {
    std::string pending;
    spool_.CopyTo([&](std::string_view part) {
      pending.append(part);
      size_t at = 0;
      Frame f{};
      while (pending.size() - at >= sizeof f) {
        std::memcpy(&f, pending.data() + at, sizeof f);
        if (pending.size() - at - sizeof f < f.Bytes) break;
        visit(std::string_view(pending).substr(at + sizeof f, f.Bytes),
              f.EmptyAfter + 2 * static_cast<size_t>(questions_ - f.Questions));
        at += sizeof f + f.Bytes;
      }
      pending.erase(0, at);
    });
  }

 private:
  struct Frame {
    uint32_t Bytes;
    uint32_t EmptyAfter;
    int32_t Questions;
  };
  zip::Spool spool_;
  int questions_ = 0;
};

// The sheet of the records each gives, reading them once: a row cannot go
// out before the header, which needs the widest record's last question (and
// the spreadsheet, its columns' widths), so the rows are set aside as they
// are made. False, and nothing written, where they cannot be: no file
// without a name there, or no room for the rows (they take more than the
// packed spreadsheet they make).
template <class EachRecord>
bool WriteSheetReadingOnce(EachRecord each, SheetFormat format, const DateTimeTexts& texts, const ByteSink& out,
                           const std::filesystem::path& spool_folder) {
  SpooledRows rows(spool_folder);
  if (!rows.Usable()) return false;
  std::vector<size_t> widths;
  std::string text;
  try {
    each([&](const quizdata::ResultRecord& r) {
      const int questions = LastQuestion(r);
      const std::vector<SheetCell> cells = SheetRow(r, questions, texts);
      text.clear();
      size_t empty_after = 0;
      if (format == SheetFormat::Csv) {
        AppendCsvCells(text, cells);
      } else {
        Widen(widths, cells);
        empty_after = AppendOdsCells(text, cells);
      }
      rows.Add(text, empty_after, questions);
    });
    rows.Flush();
  } catch (const SpooledRows::NoRoom&) {
    return false;
  }
  const std::vector<SheetCell> header = SheetHeader(rows.Questions());
  if (format == SheetFormat::Csv) {
    SheetCsvWriter w(out);
    w.Row(header);
    rows.ForEach([&w](std::string_view fields, size_t empty_after) { w.Row(fields, empty_after); });
    w.Finish();
    return true;
  }
  Widen(widths, header);
  WriteOdsArchive(out, spool_folder, [&](const ByteSink& sink) {
    OdsContentWriter w(sink, widths);
    w.Row(header);
    rows.ForEach([&w](std::string_view cells, size_t empty_after) { w.Row(cells, empty_after); });
    w.Finish();
  });
  return true;
}

// An output that exists and is not a regular file (a pipe, a device) would be
// replaced by one: it is refused before anything is opened.
void RefuseUnlessRegular(const std::filesystem::path& out) {
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw quizdata::IoError("Le fichier " + out.string() +
                            " n'est pas un fichier ordinaire : il ne sera pas remplacé.");
}

}  // namespace

std::optional<SheetFormat> SheetFormatOfName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (ext == ".csv") return SheetFormat::Csv;
  if (ext == ".ods") return SheetFormat::Ods;
  return std::nullopt;
}

namespace {

// The answer cell of entry number, which the record reached.
SheetCell ReachedAnswer(const quizdata::ResultRecord& record, int number) {
  const quizdata::EntryView e = record.View(number);
  const uint8_t s = e.Status();
  switch (s) {
    case st::NoAnswer: return {};
    case st::RightChoice:
    case st::WrongChoice2:
    case st::WrongChoice3: return {{}, static_cast<double>(s)};
    case st::Skipped:
    case st::ListSkipped: return {kSkipped, {}};
    case st::TimedOut:
    case st::ListTimedOut: return {kTimedOut, {}};
    case st::OpenAnswer: return {quizdata::Cp1252ToUtf8(e.AnswerText()), {}};
    default: break;
  }
  if (s < 10) return {"?", {}};  // a code no player writes
  std::string marks;
  for (int k = 0; k < quizdata::kStatementSlots && e.Code(k) != 0; ++k) {
    switch (e.Code(k)) {
      case st::TrueTicked: marks += 'V'; break;
      case st::FalseTicked: marks += 'X'; break;
      case st::TrueUnticked: marks += 'v'; break;
      case st::FalseUnticked: marks += '.'; break;
      default: marks += '?';
    }
  }
  return {marks, {}};
}

}  // namespace

SheetCell AnswerGiven(const quizdata::ResultRecord& record, int number) {
  if (number < 1 || number > quizdata::kEntryCount) return {};
  if (number > record.ReachedEntries()) return {};
  return ReachedAnswer(record, number);
}

int LastQuestion(const quizdata::ResultRecord& record) {
  int last = 0;
  const int reached = record.ReachedEntries();
  for (int n = 1; n <= reached; ++n)
    if (record.View(n).Status() != st::NoAnswer) last = n;
  return last;
}

namespace {
// Appended, not "Q" + ...: GCC 12 at -O2 warns falsely (-Wrestrict) on that form.
std::string QuestionTitle(int number, std::string_view what) {
  std::string title = "Q";
  title += std::to_string(number);
  title += what;
  return title;
}
}  // namespace

std::string AnswerTitle(int number) { return QuestionTitle(number, " réponse"); }
std::string ScoreTitle(int number) { return QuestionTitle(number, " score"); }

std::vector<SheetCell> SheetHeader(int questions) {
  std::vector<SheetCell> row;
  row.reserve(kColumnCount + 2 * static_cast<size_t>(std::max(0, questions)));
  for (const auto& title : HeaderTexts()) row.push_back({quizdata::Cp1252ToUtf8(title), {}});
  for (int n = 1; n <= questions; ++n) {
    row.push_back({AnswerTitle(n), {}});
    row.push_back({ScoreTitle(n), {}});
  }
  return row;
}

std::vector<SheetCell> SheetRow(const quizdata::ResultRecord& record, int questions, const DateTimeTexts& texts) {
  std::vector<SheetCell> row;
  row.reserve(kColumnCount + 2 * static_cast<size_t>(std::max(0, questions)));
  const auto cells = RowCells(record, texts);
  for (size_t c = 0; c < cells.size(); ++c) {
    const std::string& text = cells[c];
    if (static_cast<ListColumn>(c) == ListColumn::Date) {
      row.push_back({quizdata::Cp1252ToUtf8(text), record.StartTime(), SheetValue::DateTime});
      continue;
    }
    if (static_cast<ListColumn>(c) == ListColumn::Duration) {
      row.push_back({quizdata::Cp1252ToUtf8(text), record.EndTime() - record.StartTime(), SheetValue::Duration});
      continue;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (HoldsWholeNumbers(static_cast<ListColumn>(c)) && ec == std::errc() && end == text.data() + text.size())
      row.push_back({{}, static_cast<double>(value)});
    else
      row.push_back({quizdata::Cp1252ToUtf8(text), {}});
  }
  // Where the run ended is looked for once, not at every question.
  const int reached = record.ReachedEntries();
  for (int n = 1; n <= questions; ++n) {
    if (n > reached) {
      row.push_back({});
      row.push_back({});
      continue;
    }
    row.push_back(ReachedAnswer(record, n));
    row.push_back({{}, ReachedItemScore(record.View(n))});
  }
  return row;
}

std::string CsvBytes(std::span<const std::vector<SheetCell>> rows) { return BytesOf(SheetFormat::Csv, RowsOf(rows)); }

std::string OdsBytes(std::span<const std::vector<SheetCell>> rows) { return BytesOf(SheetFormat::Ods, RowsOf(rows)); }

std::string SpreadsheetBytes(std::span<const quizdata::ResultRecord> records, SheetFormat format,
                             const DateTimeTexts& texts) {
  const auto each = [records](const auto& visit) {
    for (const auto& r : records) visit(r);
  };
  return BytesOf(format, SheetOf(each, texts));
}

void ExportSpreadsheet(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                       SheetFormat format, const std::filesystem::path& out, const DateTimeTexts& texts) {
  RefuseUnlessRegular(out);
  std::error_code ec;
  if (std::filesystem::equivalent(result_file, out, ec))
    throw quizdata::IoError("Le fichier " + out.string() +
                            " est le fichier de résultats exporté : il ne sera pas remplacé.");
  const auto each = [&result_file, positions](const auto& visit) {
    quizdata::ReadRecordsAt(result_file, positions, [&](int32_t, const quizdata::ResultRecord& r) { visit(r); });
  };
  // What killed exports left beside the output goes first.
  quizdata::RemoveStaleScratchFiles(out);
  quizdata::AtomicFile file(out);
  const ByteSink to_file = [&file](std::string_view part) { file.Write(part.data(), part.size()); };
  const std::filesystem::path folder = std::filesystem::absolute(out).parent_path();
  // Where no rows can be set aside, the records are read once for the
  // header and again for the rows (and the spreadsheet's widths).
  if (!WriteSheetReadingOnce(each, format, texts, to_file, folder))
    WriteSheet(format, SheetOf(each, texts), to_file, folder);
  file.Commit();
}

}  // namespace reports
