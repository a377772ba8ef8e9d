#include "reports/spreadsheet_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"
#include "reports/csv_writer.h"
#include "reports/item_analysis.h"
#include "reports/result_rows.h"
#include "zip_writer.h"

namespace reports {
namespace {

namespace st = quizdata::status;

constexpr const char* kSkipped = "passé";
constexpr const char* kTimedOut = "temps";
constexpr const char* kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";
// The list's columns that hold whole numbers: the mark and the percentage.
bool HoldsWholeNumbers(ListColumn column) { return column == ListColumn::Mark || column == ListColumn::Percent; }

// The shortest text that reads back as the same double, with a point.
std::string NumberText(double v) {
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  return std::string(digits, r.ptr);
}

std::string CommaNumber(double v) {
  std::string s = NumberText(v);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Where a file's bytes go, in order, as they are made.
using zip::ByteSink;

// Text gathered into writes of a good size: an export of thousands of
// records goes out as it is made, never held whole.
class SinkBuffer {
 public:
  explicit SinkBuffer(ByteSink sink) : sink_(std::move(sink)) { text_.reserve(kFlushAt + kFlushAt / 4); }
  std::string& Text() { return text_; }
  // Once a row is complete.
  void MaybeFlush() {
    if (text_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    if (text_.empty()) return;
    sink_(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  ByteSink sink_;
  std::string text_;
};

// A row's cells as CSV fields, without the row's end: the form the rows are
// set aside in before the header can be written.
constexpr CsvForm kSheetCells{kFrenchSpreadsheetCsv.Separator, "", ""};

void AppendCsvCells(std::string& out, std::span<const SheetCell> cells) {
  CsvWriter csv(kSheetCells, out);
  for (const SheetCell& c : cells) {
    if (!c.Number) csv.Text(c.Text);
    else if (c.Kind == SheetValue::Number) csv.Value(CommaNumber(*c.Number));
    else csv.Value(c.Text);  // a date or a duration, as the list shows it
  }
}

// The export's rows through the suite's one CSV writer.
class SheetCsvWriter {
 public:
  explicit SheetCsvWriter(ByteSink sink) : out_(std::move(sink)) { out_.Text() += kFrenchSpreadsheetCsv.Start; }
  void Row(std::span<const SheetCell> cells) {
    AppendCsvCells(out_.Text(), cells);
    EndRow();
  }
  // A row's fields as AppendCsvCells wrote them, then empty ones.
  void Row(std::string_view fields, size_t empty_after) {
    out_.Text() += fields;
    out_.Text().append(empty_after, kFrenchSpreadsheetCsv.Separator);
    EndRow();
  }
  void Finish() { out_.Flush(); }

 private:
  void EndRow() {
    out_.Text() += kFrenchSpreadsheetCsv.RowEnd;
    out_.MaybeFlush();
  }
  SinkBuffer out_;
};

constexpr std::string_view kTableName = "Résultats";

// Number of characters of UTF-8 text.
size_t CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The widest line a cell shows, in characters.
size_t ShownWidth(const SheetCell& c) {
  if (c.Number && c.Kind == SheetValue::Number) return NumberText(*c.Number).size();
  size_t widest = 0, from = 0;
  for (;;) {
    const size_t end = c.Text.find_first_of("\r\n", from);
    widest = std::max(widest, CharacterCount(std::string_view(c.Text).substr(from, end - from)));
    if (end == std::string::npos) return widest;
    from = end + 1;
  }
}

// A column's width in tenths of a centimetre: its widest cell in a 10-point
// font with some room, within bounds so that a long typed answer does not
// push the next columns out of sight.
int ColumnTenths(size_t characters) {
  return static_cast<int>(std::clamp<size_t>(3 + characters * 23 / 10, 12, 120));
}

std::string Centimetres(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "cm"; }

// "2026-12-15T12:00:00": the value of a date cell, from the same parts as the
// text the list shows.
std::string OdsDateValue(double ole) { return quizdata::OleToIso(ole); }

// "PT00H10M00S": the value of a duration cell, the time the list shows.
std::string OdsTimeValue(double days) {
  const quizdata::DateTimeParts p = quizdata::OleTimeOfDay(days);
  const auto two = [](int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  return "PT" + two(p.Hour) + "H" + two(p.Minute) + "M" + two(p.Second) + "S";
}

void AppendXmlText(std::string& out, const std::string& text) {
  // One paragraph a line: a line break inside text:p would be read as a blank.
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (ch == '\n' || ch == '\r') out += "</text:p><text:p>";
    else if (ch == '&') out += "&amp;";
    else if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '"') out += "&quot;";
    else if (u < 0x20 && ch != '\t') continue;  // not allowed in XML
    else out += ch;
  }
}

// A row's start and cells, but for its last run of empty cells, which is
// left for the row's end to write (with the empty cells that may follow):
// how many they are.
// A run of empty cells goes out as one.
void AppendEmptyCells(std::string& out, size_t count) {
  if (count == 1) out += "<table:table-cell/>";
  else if (count > 1)
    out += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
}

size_t AppendOdsCells(std::string& out, std::span<const SheetCell> cells) {
  out += "<table:table-row>";
  size_t empty = 0;
  const auto flush_empty = [&] {
    AppendEmptyCells(out, empty);
    empty = 0;
  };
  for (const SheetCell& c : cells) {
    if (c.Empty()) {
      ++empty;
      continue;
    }
    flush_empty();
    if (c.Number && c.Kind == SheetValue::Number) {
      // The value alone: a spreadsheet shows it in its own number format.
      out += "<table:table-cell office:value-type=\"float\" office:value=\"";
      out += NumberText(*c.Number);
      out += "\"/>";
      continue;
    }
    // Dates and durations keep the list's text beside their value, for a
    // reader that ignores the types.
    if (c.Number && c.Kind == SheetValue::DateTime) {
      out += "<table:table-cell table:style-name=\"ce_date\" office:value-type=\"date\" office:date-value=\"";
      out += OdsDateValue(*c.Number);
      out += "\"><text:p>";
    } else if (c.Number) {
      out += "<table:table-cell table:style-name=\"ce_duree\" office:value-type=\"time\" office:time-value=\"";
      out += OdsTimeValue(*c.Number);
      out += "\"><text:p>";
    } else {
      out += "<table:table-cell office:value-type=\"string\"><text:p>";
    }
    AppendXmlText(out, c.Text);
    out += "</text:p></table:table-cell>";
  }
  return empty;
}

// The spreadsheet's content.xml, row by row, its columns as wide as the
// widths measured (in characters) on the same rows.
class OdsContentWriter {
 public:
  OdsContentWriter(ByteSink sink, std::span<const size_t> widths) : out_(std::move(sink)) {
    std::string& out = out_.Text();
    out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles>"
        // The date form the CSV and the list show: 15/12/2026 12:00:00.
        "<number:date-style style:name=\"N_date\">"
        "<number:day number:style=\"long\"/><number:text>/</number:text>"
        "<number:month number:style=\"long\"/><number:text>/</number:text>"
        "<number:year number:style=\"long\"/><number:text> </number:text>"
        "<number:hours number:style=\"long\"/><number:text>:</number:text>"
        "<number:minutes number:style=\"long\"/><number:text>:</number:text>"
        "<number:seconds number:style=\"long\"/></number:date-style>"
        // A duration: 00:10:00.
        "<number:time-style style:name=\"N_duree\" number:truncate-on-overflow=\"false\">"
        "<number:hours number:style=\"long\"/><number:text>:</number:text>"
        "<number:minutes number:style=\"long\"/><number:text>:</number:text>"
        "<number:seconds number:style=\"long\"/></number:time-style>"
        "<style:style style:name=\"ce_date\" style:family=\"table-cell\" style:data-style-name=\"N_date\"/>"
        "<style:style style:name=\"ce_duree\" style:family=\"table-cell\" style:data-style-name=\"N_duree\"/>";
    // A style per width; the columns in runs of the same width.
    std::vector<int> styles;  // tenths of a centimetre, in order of their style number
    std::string columns;
    for (size_t i = 0; i < widths.size();) {
      const int tenths = ColumnTenths(widths[i]);
      size_t run = 1;
      while (i + run < widths.size() && ColumnTenths(widths[i + run]) == tenths) ++run;
      const auto style = static_cast<size_t>(std::find(styles.begin(), styles.end(), tenths) - styles.begin());
      if (style == styles.size()) {
        styles.push_back(tenths);
        out += "<style:style style:name=\"co" + std::to_string(style + 1) +
               "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" +
               Centimetres(tenths) + "\"/></style:style>";
      }
      columns += "<table:table-column table:style-name=\"co" + std::to_string(style + 1) + "\"";
      if (run > 1) columns += " table:number-columns-repeated=\"" + std::to_string(run) + "\"";
      columns += "/>";
      i += run;
    }
    out += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"";
    out += kTableName;
    out += "\">";
    out += columns.empty() ? "<table:table-column/>" : columns;
  }

  void Row(std::span<const SheetCell> cells) {
    const size_t empty = AppendOdsCells(out_.Text(), cells);
    Row(std::string_view(), empty);
  }
  // A row's start and cells as AppendOdsCells wrote them (appended to the
  // row's start already written, when empty), then empty cells.
  void Row(std::string_view cells, size_t empty_after) {
    std::string& out = out_.Text();
    rows_written_ = true;
    out += cells;
    AppendEmptyCells(out, empty_after);
    out += "</table:table-row>";
    out_.MaybeFlush();
  }
  void Finish() {
    std::string& out = out_.Text();
    if (!rows_written_) out += "<table:table-row><table:table-cell/></table:table-row>";
    out += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    out_.Flush();
  }

 private:
  SinkBuffer out_;
  bool rows_written_ = false;
};


const std::string& OdsManifest() {
  static const std::string manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.2\">\n"
      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
      std::string(kOdsMime) +
      "\"/>\n"
      " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
      " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
      " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
      " <manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>\n"
      "</manifest:manifest>\n";
  return manifest;
}

constexpr std::string_view kOdsStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "office:version=\"1.2\"><office:styles/></office:document-styles>\n";
constexpr std::string_view kOdsMeta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "office:version=\"1.2\"><office:meta/></office:document-meta>\n";

// The view a spreadsheet opens on: the first row frozen, so the column
// titles stay in sight while scrolling, in the items a spreadsheet program
// writes itself for a frozen row.
const std::string& OdsSettings() {
  const auto item = [](const char* name, const char* type, const char* value) {
    return std::string("<config:config-item config:name=\"") + name + "\" config:type=\"" + type + "\">" + value +
           "</config:config-item>";
  };
  static const std::string settings =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" office:version=\"1.2\">"
      "<office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
      "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>" +
      item("ViewId", "string", "view1") +
      "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry config:name=\"" +
      std::string(kTableName) + "\">" + item("HorizontalSplitMode", "short", "0") +
      item("VerticalSplitMode", "short", "2") + item("HorizontalSplitPosition", "int", "0") +
      item("VerticalSplitPosition", "int", "1") + item("ActiveSplitRange", "short", "2") +
      item("PositionLeft", "int", "0") + item("PositionRight", "int", "0") + item("PositionTop", "int", "0") +
      item("PositionBottom", "int", "1") +
      "</config:config-item-map-entry></config:config-item-map-named>" +
      item("ActiveTable", "string", std::string(kTableName).c_str()) +
      "</config:config-item-map-entry></config:config-item-map-indexed>"
      "</config:config-item-set></office:settings></office:document-settings>\n";
  return settings;
}

// Calls visit with each row of the sheet, header first.
using EachRow = std::function<void(const std::function<void(std::span<const SheetCell>)>& visit)>;

void WriteCsv(const EachRow& rows, const ByteSink& out) {
  SheetCsvWriter w(out);
  rows([&w](std::span<const SheetCell> cells) { w.Row(cells); });
  w.Finish();
}

// Widths in characters, column by column, widened to the cells'.
void Widen(std::vector<size_t>& widths, std::span<const SheetCell> cells) {
  if (widths.size() < cells.size()) widths.resize(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], ShownWidth(cells[i]));
}

// The archive around the content.xml that content writes.
void WriteOdsArchive(const ByteSink& out, const std::filesystem::path& spool_folder,
                     const std::function<void(const ByteSink&)>& content) {
  zip::ZipWriter zip(out, std::time(nullptr));
  zip.SpoolIn(spool_folder);
  // The mimetype comes first and stored, so a reader finds it at a fixed place.
  zip.AddStored("mimetype", kOdsMime);
  zip.AddDeflated("META-INF/manifest.xml", OdsManifest());
  zip.AddDeflated("content.xml", content);
  zip.AddDeflated("styles.xml", kOdsStyles);
  zip.AddDeflated("meta.xml", kOdsMeta);
  zip.AddDeflated("settings.xml", OdsSettings());
  zip.Finish();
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

std::string AnswerTitle(int number) { return "Q" + std::to_string(number) + " réponse"; }
std::string ScoreTitle(int number) { return "Q" + std::to_string(number) + " score"; }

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
