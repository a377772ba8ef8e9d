#include "sheet_writers.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "quizdata/oledate.h"
#include "reports/csv_writer.h"

namespace reports::sheet {
namespace {

constexpr const char* kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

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

// A row's cells as CSV fields, without the row's end.
constexpr CsvForm kSheetCells{kFrenchSpreadsheetCsv.Separator, "", ""};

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

// A run of empty cells goes out as one.
void AppendEmptyCells(std::string& out, size_t count) {
  if (count == 1) out += "<table:table-cell/>";
  else if (count > 1)
    out += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
}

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

}  // namespace

void AppendCsvCells(std::string& out, std::span<const SheetCell> cells) {
  CsvWriter csv(kSheetCells, out);
  for (const SheetCell& c : cells) {
    if (!c.Number) csv.Text(c.Text);
    else if (c.Kind == SheetValue::Number) csv.Value(CommaNumber(*c.Number));
    else csv.Value(c.Text);  // a date or a duration, as the list shows it
  }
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

OdsContentWriter::OdsContentWriter(ByteSink sink, std::span<const size_t> widths) : out_(std::move(sink)) {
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

void OdsContentWriter::Row(std::span<const SheetCell> cells) {
  const size_t empty = AppendOdsCells(out_.Text(), cells);
  Row(std::string_view(), empty);
}

void OdsContentWriter::Row(std::string_view cells, size_t empty_after) {
  std::string& out = out_.Text();
  rows_written_ = true;
  out += cells;
  AppendEmptyCells(out, empty_after);
  out += "</table:table-row>";
  out_.MaybeFlush();
}

void OdsContentWriter::Finish() {
  std::string& out = out_.Text();
  if (!rows_written_) out += "<table:table-row><table:table-cell/></table:table-row>";
  out += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
  out_.Flush();
}

void Widen(std::vector<size_t>& widths, std::span<const SheetCell> cells) {
  if (widths.size() < cells.size()) widths.resize(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], ShownWidth(cells[i]));
}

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

}  // namespace reports::sheet
