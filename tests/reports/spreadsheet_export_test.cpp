// The spreadsheet export read back as a spreadsheet program would: the CSV
// with its byte order mark, semicolons, decimal commas and quotes, the ODS
// unzipped and its content.xml read cell by cell.
#include "reports/spreadsheet_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/sysmacros.h>
#include <zip.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>

#include "quizdata/errors.h"
#include "support/csv_split.h"
#include "support/records.h"
#include "support/write_targets.h"

using namespace reports;
using quizdata::ResultRecord;
namespace st = quizdata::status;

namespace {

const DateTimeTexts kTexts = DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();

// Two records: every kind of answer and status between them.
std::vector<ResultRecord> Records() {
  ResultRecord a;
  a.SetStartTime(46371.5);
  a.SetEndTime(46371.5 + 10.0 / 1440);
  a.SetTitle("Les capitales");
  a.SetQuestionnairePath("/classe/capitales.txt");
  a.SetGroup("4B");
  a.SetStudentName("DUPONT H\xC9L\xC8NE");
  a.SetStatus(1, st::WrongChoice2);
  a.SetChoiceCount(1, 2);
  for (int i = 1; const uint8_t c : std::initializer_list<uint8_t>{11, 12, 13, 10}) a.SetStatementCode(2, i++, c);
  a.SetStatus(3, st::OpenAnswer);
  a.SetAnswerText(3, "Oslo; \"la\" capitale\r\nde <Norv\xE8ge> & co");
  a.SetStatus(4, st::RightChoice);
  a.SetChoiceCount(4, 3);
  a.SetStatus(5, st::Skipped);
  a.SetChoiceCount(5, 2);
  for (int i = 1; i <= 3; ++i) a.SetStatementCode(6, i, st::ListTimedOut);
  for (int k = 7; k <= 100; ++k) a.SetStatus(k, st::EndMarker);
  a.SetQuestionCount(5);

  ResultRecord b = a;
  b.SetStudentName("MARTIN");
  b.SetStatus(1, st::TimedOut);
  for (int i = 1; i <= 4; ++i) b.SetStatementCode(2, i, st::ListSkipped);
  b.SetStatus(3, st::StoppedHere);  // nothing from here on
  return {a, b};
}

// The sheet every test expects, as text (numbers as the CSV writes them).
const std::vector<std::vector<std::string>>& Expected() {
  static const std::vector<std::vector<std::string>> rows = {
      {"Date et heure", "Durée", "Titre", "Groupe", "Nom", "Etat", "Note", "/100", "Q1 réponse", "Q1 score",
       "Q2 réponse", "Q2 score", "Q3 réponse", "Q3 score", "Q4 réponse", "Q4 score", "Q5 réponse", "Q5 score",
       "Q6 réponse", "Q6 score"},
      // Mark: -1 + (1/2 - 1/2) + 1 = 0; right answers 1.5 of 5: 30 %.
      {"15/12/2026 12:00:00", "00:10:00", "Les capitales", "4B", "DUPONT HÉLÈNE", "Fini", "0", "30", "2", "0", "VXv.",
       "0,5", "Oslo; \"la\" capitale\r\nde <Norvège> & co", "", "1", "1", "passé", "0", "temps", "0"},
      // The mark still counts the right answer behind the 98; the sheet does not.
      {"15/12/2026 12:00:00", "00:10:00", "Les capitales", "4B", "MARTIN", "Inac.", "4", "20", "temps", "0", "passé",
       "0", "", "", "", "", "", "", "", ""},
  };
  return rows;
}

// The export's CSV as a French spreadsheet splits it.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  return testsupport::SplitCsv(text, ';', "\r\n");
}

TEST(SpreadsheetExport, CsvReadsBackWithItsMarkSemicolonsCommasAndQuotes) {
  const std::string bytes = SpreadsheetBytes(Records(), SheetFormat::Csv, kTexts);
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(ReadCsv(bytes.substr(3)), Expected());
  // The typed answer is quoted whole, its quotes doubled.
  EXPECT_NE(bytes.find("\"Oslo; \"\"la\"\" capitale\r\nde <Norvège> & co\""), std::string::npos);
}

// A typed text that a spreadsheet would run as a formula stays a text.
TEST(SpreadsheetExport, CsvKeepsFormulaLikeTextsAsText) {
  struct Case {
    std::string Typed, Written;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+33 6", "'+33 6"},
      {"-", "'-"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t1", "'\t1"},
      {"\r=1", "\"'\r=1\""},
      {"Oslo", "Oslo"},
      {"a=b", "a=b"},
  };
  // The numbers, dates and durations the suite writes are never guarded.
  const std::vector<SheetCell> values = {SheetCell{"", -2.5}, SheetCell{"-01/01/2026", 46023.0, SheetValue::DateTime},
                                         SheetCell{"-00:00:01", -1.0 / 86400, SheetValue::Duration}};
  for (const Case& c : cases) {
    std::vector<std::vector<SheetCell>> rows = {{SheetCell{c.Typed, std::nullopt}}};
    rows[0].insert(rows[0].end(), values.begin(), values.end());
    EXPECT_EQ(CsvBytes(rows), "\xEF\xBB\xBF" + c.Written + ";-2,5;-01/01/2026;-00:00:01\r\n") << c.Typed;
  }
}

TEST(SpreadsheetExport, AnswerGivenForEachKindAndStatus) {
  const auto recs = Records();
  struct Case {
    int record, number;
    SheetCell cell;
  };
  const Case cases[] = {
      {0, 1, {{}, 2.0}},        {0, 2, {"VXv.", {}}},     {0, 4, {{}, 1.0}},   {0, 5, {"passé", {}}},
      {0, 6, {"temps", {}}},    {0, 7, {}},               {1, 1, {"temps", {}}}, {1, 2, {"passé", {}}},
      {1, 3, {}},               {1, 4, {}},               {0, 0, {}},          {0, 101, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnswerGiven(recs[static_cast<size_t>(c.record)], c.number), c.cell) << c.record << " Q" << c.number;
  EXPECT_EQ(LastQuestion(recs[0]), 6);
  EXPECT_EQ(LastQuestion(recs[1]), 2);
  ResultRecord two_students;  // the other student's entries stay 0
  two_students.SetStatus(2, st::RightChoice);
  two_students.SetStatus(4, st::EndMarker);
  EXPECT_EQ(AnswerGiven(two_students, 1), SheetCell{});
  EXPECT_EQ(LastQuestion(two_students), 2);
}

// --- Reading an ODS back.

struct Member {
  std::string Bytes;
  zip_uint16_t Method = 0;
  zip_uint64_t Index = 0;
};

std::map<std::string, Member> Unzip(const std::string& archive_bytes) {
  std::map<std::string, Member> out;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive_bytes.data(), archive_bytes.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  EXPECT_NE(za, nullptr) << zip_error_strerror(&error);
  if (!za) {
    if (src) zip_source_free(src);
    zip_error_fini(&error);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t s;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &s);
    Member m;
    m.Method = s.comp_method;
    m.Index = static_cast<zip_uint64_t>(i);
    m.Bytes.resize(static_cast<size_t>(s.size));
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    EXPECT_EQ(zip_fread(f, m.Bytes.data(), s.size), static_cast<zip_int64_t>(s.size));
    zip_fclose(f);
    out[s.name] = std::move(m);
  }
  zip_close(za);
  zip_error_fini(&error);
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const size_t end = s.find(';', i);
    const std::string name = s.substr(i + 1, end - i - 1);
    out += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : name == "quot" ? "\"" : "?";
    i = end;
  }
  return out;
}

struct OdsCell {
  std::string Type, Value, Text;  // Value: of a number, a date or a time; Text: paragraphs joined with "\n"
  std::string Style;
};

std::string Attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 3;
  return Unescape(tag.substr(from, tag.find('"', from) - from));
}

// A small scan of the table: rows of cells, their type, value and paragraphs.
std::vector<std::vector<OdsCell>> ReadTable(const std::string& xml) {
  std::vector<std::vector<OdsCell>> rows;
  size_t pos = 0;
  while ((pos = xml.find("<table:table-row", pos)) != std::string::npos) {
    const size_t row_end = xml.find("</table:table-row>", pos);
    std::vector<OdsCell> row;
    size_t c = pos;
    while ((c = xml.find("<table:table-cell", c)) != std::string::npos && c < row_end) {
      const size_t tag_end = xml.find('>', c);
      const std::string tag = xml.substr(c, tag_end - c + 1);
      OdsCell cell{Attribute(tag, "office:value-type"),
                   Attribute(tag, "office:value") + Attribute(tag, "office:date-value") +
                       Attribute(tag, "office:time-value"),
                   {},
                   Attribute(tag, "table:style-name")};
      if (tag.ends_with("/>")) {
        const std::string repeated = Attribute(tag, "table:number-columns-repeated");
        row.insert(row.end(), repeated.empty() ? 1 : std::stoul(repeated), cell);
        c = tag_end;
        continue;
      }
      const size_t cell_end = xml.find("</table:table-cell>", tag_end);
      size_t p = tag_end;
      bool first = true;
      while ((p = xml.find("<text:p>", p)) != std::string::npos && p < cell_end) {
        const size_t q = xml.find("</text:p>", p);
        cell.Text += (first ? "" : "\n") + Unescape(xml.substr(p + 8, q - p - 8));
        first = false;
        p = q;
      }
      row.push_back(cell);
      c = cell_end;
    }
    rows.push_back(std::move(row));
    pos = row_end;
  }
  return rows;
}

TEST(SpreadsheetExport, OdsReadsBackCellByCell) {
  const std::string bytes = SpreadsheetBytes(Records(), SheetFormat::Ods, kTexts);
  // The mimetype is the first member, stored, without extra field: its text
  // sits right after the local header.
  const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
  ASSERT_GT(bytes.size(), 38 + mime.size());
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, mime.size()), mime);

  const auto members = Unzip(bytes);
  ASSERT_TRUE(members.count("mimetype"));
  EXPECT_EQ(members.at("mimetype").Index, 0u);
  EXPECT_EQ(members.at("mimetype").Method, ZIP_CM_STORE);
  EXPECT_EQ(members.at("mimetype").Bytes, mime);
  for (const char* name : {"META-INF/manifest.xml", "content.xml", "styles.xml", "meta.xml"}) {
    ASSERT_TRUE(members.count(name)) << name;
    EXPECT_TRUE(members.at(name).Bytes.starts_with("<?xml")) << name;
  }
  EXPECT_NE(members.at("META-INF/manifest.xml").Bytes.find("manifest:full-path=\"content.xml\""), std::string::npos);

  const auto table = ReadTable(members.at("content.xml").Bytes);
  const auto& want = Expected();
  ASSERT_EQ(table.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(table[r].size(), want[r].size()) << "row " << r;
    for (size_t c = 0; c < want[r].size(); ++c) {
      const OdsCell& got = table[r][c];
      std::string text = want[r][c];
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
      if (text.empty()) {
        EXPECT_EQ(got.Type, "");
        continue;
      }
      // Every numeric cell of the sheet, and only those, is a float; the
      // start is a date and the duration a time, their text as in the list.
      const bool number = r > 0 && (c == 6 || c == 7 || (c >= 8 && c % 2 == 1) ||
                                    ((c == 8 || c == 14) && r == 1));
      if (r > 0 && c <= 1) {
        EXPECT_EQ(got.Type, c == 0 ? "date" : "time");
        EXPECT_EQ(got.Value, c == 0 ? "2026-12-15T12:00:00" : "PT00H10M00S");
        EXPECT_EQ(got.Text, text);
      } else if (number) {
        EXPECT_EQ(got.Type, "float");
        std::string point = text;
        std::replace(point.begin(), point.end(), ',', '.');
        EXPECT_EQ(got.Value, point);
      } else {
        EXPECT_EQ(got.Type, "string");
        // A line break becomes a new paragraph.
        if (const size_t crlf = text.find("\r\n"); crlf != std::string::npos) text.replace(crlf, 2, "\n");
        EXPECT_EQ(got.Text, text);
      }
    }
  }
}

// The elements named tag ("<number:date-style", ...) of xml, whole.
std::vector<std::string> Elements(const std::string& xml, const std::string& tag) {
  std::vector<std::string> found;
  const std::string close = "</" + tag.substr(1) + ">";
  for (size_t at = xml.find(tag + " "); at != std::string::npos; at = xml.find(tag + " ", at + 1)) {
    const size_t tag_end = xml.find('>', at);
    const size_t end = xml[tag_end - 1] == '/' ? tag_end + 1 : xml.find(close, at) + close.size();
    found.push_back(xml.substr(at, end - at));
  }
  return found;
}

// The form a data style shows, in the letters of the README: "JJ/MM/AAAA hh:mm:ss".
std::string ShownForm(const std::string& style) {
  static const std::map<std::string, std::string> letters = {
      {"number:day", "JJ"},     {"number:month", "MM"},   {"number:year", "AAAA"},
      {"number:hours", "hh"},   {"number:minutes", "mm"}, {"number:seconds", "ss"}};
  std::string form;
  for (size_t at = style.find('<', 1); at != std::string::npos; at = style.find('<', at + 1)) {
    const size_t tag_end = style.find('>', at);
    const std::string tag = style.substr(at, tag_end - at + 1);
    const std::string name = tag.substr(1, tag.find_first_of(" />") - 1);
    if (name == "number:text") form += style.substr(tag_end + 1, style.find('<', tag_end) - tag_end - 1);
    else if (letters.count(name)) form += Attribute(tag, "number:style") == "long" ? letters.at(name) : "?";
  }
  return form;
}

// The config items of the table's entry in settings.xml.
std::map<std::string, std::string> TableViewSettings(const std::string& settings) {
  std::map<std::string, std::string> items;
  const size_t entry = settings.find("<config:config-item-map-entry config:name=\"Résultats\">");
  if (entry == std::string::npos) return items;
  const size_t end = settings.find("</config:config-item-map-entry>", entry);
  for (const std::string& item : Elements(settings.substr(entry, end - entry), "<config:config-item")) {
    const size_t value = item.find('>') + 1;
    items[Attribute(item, "config:name")] = item.substr(value, item.find('<', value) - value);
  }
  return items;
}

// The start a date, the duration a time, both shown in the list's form; each
// column as wide as its content; the column titles frozen in sight.
TEST(SpreadsheetExport, OdsTypesDatesAndDurationsSizesColumnsAndFreezesTheTitles) {
  const auto members = Unzip(SpreadsheetBytes(Records(), SheetFormat::Ods, kTexts));
  ASSERT_TRUE(members.count("content.xml") && members.count("settings.xml"));
  const std::string& content = members.at("content.xml").Bytes;
  const auto table = ReadTable(content);
  ASSERT_GE(table.size(), 2u);
  ASSERT_GE(table[1].size(), 2u);

  std::map<std::string, std::string> cell_styles;  // cell style: its data style
  for (const std::string& s : Elements(content, "<style:style"))
    if (Attribute(s, "style:family") == "table-cell")
      cell_styles[Attribute(s, "style:name")] = Attribute(s, "style:data-style-name");
  std::map<std::string, std::string> data_styles;  // name: form shown
  for (const char* kind : {"<number:date-style", "<number:time-style"})
    for (const std::string& s : Elements(content, kind)) data_styles[Attribute(s, "style:name")] = ShownForm(s);

  const OdsCell& date = table[1][0];
  EXPECT_EQ(date.Type, "date");
  EXPECT_EQ(date.Value, "2026-12-15T12:00:00");
  EXPECT_EQ(date.Text, "15/12/2026 12:00:00");
  EXPECT_EQ(data_styles[cell_styles[date.Style]], "JJ/MM/AAAA hh:mm:ss");
  const OdsCell& duration = table[1][1];
  EXPECT_EQ(duration.Type, "time");
  EXPECT_EQ(duration.Value, "PT00H10M00S");
  EXPECT_EQ(duration.Text, "00:10:00");
  EXPECT_EQ(data_styles[cell_styles[duration.Style]], "hh:mm:ss");
  for (const size_t c : {6u, 7u, 9u}) EXPECT_EQ(table[1][c].Type, "float") << c;

  // A width for every column, enough for its widest line (about 0.2 cm a
  // character of a 10-point font), within bounds.
  std::map<std::string, double> widths;
  for (const std::string& s : Elements(content, "<style:style"))
    if (Attribute(s, "style:family") == "table-column") {
      const std::string w = Attribute(s, "style:column-width");
      ASSERT_TRUE(w.ends_with("cm")) << s;
      widths[Attribute(s, "style:name")] = std::stod(w);
    }
  std::vector<double> column_cm;
  for (const std::string& c : Elements(content, "<table:table-column")) {
    ASSERT_TRUE(widths.count(Attribute(c, "table:style-name"))) << c;
    const std::string repeated = Attribute(c, "table:number-columns-repeated");
    column_cm.insert(column_cm.end(), repeated.empty() ? 1 : std::stoul(repeated),
                     widths[Attribute(c, "table:style-name")]);
  }
  ASSERT_EQ(column_cm.size(), Expected()[0].size());
  for (size_t c = 0; c < column_cm.size(); ++c) {
    size_t widest = 0;
    for (const auto& row : Expected()) {
      size_t line = 0;
      for (const char ch : row[c]) {
        if (ch == '\r' || ch == '\n') line = 0;
        else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) widest = std::max(widest, ++line);
      }
    }
    EXPECT_GE(column_cm[c], 0.2 * static_cast<double>(widest)) << "column " << c;
    EXPECT_GE(column_cm[c], 1.0) << "column " << c;
    EXPECT_LE(column_cm[c], 12.0) << "column " << c;
  }
  EXPECT_GT(column_cm[0], column_cm[9]);  // the date beside a score

  EXPECT_NE(members.at("META-INF/manifest.xml").Bytes.find("manifest:full-path=\"settings.xml\""), std::string::npos);
  const std::map<std::string, std::string> view = TableViewSettings(members.at("settings.xml").Bytes);
  const std::map<std::string, std::string> frozen_first_row = {
      {"HorizontalSplitMode", "0"}, {"VerticalSplitMode", "2"},     {"HorizontalSplitPosition", "0"},
      {"VerticalSplitPosition", "1"}, {"ActiveSplitRange", "2"},    {"PositionLeft", "0"},
      {"PositionRight", "0"},       {"PositionTop", "0"},           {"PositionBottom", "1"}};
  EXPECT_EQ(view, frozen_first_row);
}

// A field of LibreOffice's CSV, and whether it came quoted (its texts do;
// its numbers and dates do not).
struct ReadField {
  std::string Text;
  bool Quoted = false;
};

std::vector<std::vector<ReadField>> ReadOfficeCsv(const std::string& text) {
  std::vector<std::vector<ReadField>> rows(1);
  ReadField field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field.Text += '"', ++i;
      else if (c == '"') quoted = false;
      else field.Text += c;
    } else if (c == '"') {
      quoted = field.Quoted = true;
    } else if (c == ',' || c == '\n') {
      rows.back().push_back(std::move(field));
      field = {};
      if (c == '\n') rows.emplace_back();
    } else if (c != '\r') {
      field.Text += c;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// The ODS opened by LibreOffice itself, when it is installed: its cells
// read back as the types written, and a pupil's formula-like text as text.
TEST(SpreadsheetExport, OdsOpensInLibreOfficeWithTypedCells) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice (LibreOffice) is not installed: the ODS is not opened by a spreadsheet program";
  testsupport::TempDir dir;
  std::vector<ResultRecord> records = Records();
  ResultRecord hostile = records[0];
  hostile.SetStudentName("=1+2");
  hostile.SetAnswerText(3, "=SOMME(A1:A9)");
  records.push_back(hostile);
  testsupport::Write(dir / "r.qcm", records);
  const std::vector<int32_t> all = {1, 2, 3};
  ExportSpreadsheet(dir / "r.qcm", all, SheetFormat::Ods, dir / "out.ods", kTexts);

  // Comma, quote, UTF-8; every text quoted, values as shown, no formula.
  const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,true,false";
  const std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                              "' soffice -env:UserInstallation=file://" + (dir / "profil").string() +
                              " --headless --convert-to '" + filter + "' out.ods >log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::Bytes(dir / "log");
  const auto rows = ReadOfficeCsv(testsupport::Bytes(dir / "out.csv"));
  ASSERT_EQ(rows.size(), 4u) << testsupport::Bytes(dir / "out.csv");
  for (const size_t r : {1u, 3u}) {
    SCOPED_TRACE("row " + std::to_string(r));
    ASSERT_GE(rows[r].size(), 14u);
    EXPECT_EQ(rows[r][0].Text, "15/12/2026 12:00:00");
    EXPECT_FALSE(rows[r][0].Quoted);
    EXPECT_EQ(rows[r][1].Text, "00:10:00");
    EXPECT_FALSE(rows[r][1].Quoted);
    EXPECT_TRUE(rows[r][2].Quoted);
    EXPECT_EQ(rows[r][2].Text, "Les capitales");
    for (const size_t c : {6u, 7u, 8u, 9u, 11u}) EXPECT_FALSE(rows[r][c].Quoted) << c;
    EXPECT_EQ(rows[r][7].Text, "30");
    EXPECT_TRUE(rows[r][11].Text == "0.5" || rows[r][11].Text == "0,5") << rows[r][11].Text;
  }
  EXPECT_EQ(rows[3][4].Text, "=1+2");
  EXPECT_TRUE(rows[3][4].Quoted);
  EXPECT_EQ(rows[3][12].Text, "=SOMME(A1:A9)");
  EXPECT_TRUE(rows[3][12].Quoted);
}

TEST(SpreadsheetExport, ExportWritesTheChosenRowsOrLeavesTheOldFileWhole) {
  testsupport::TempDir dir;
  const auto recs = Records();
  testsupport::Write(dir / "r.qcm", recs);
  const std::vector<int32_t> second_only = {2};
  ExportSpreadsheet(dir / "r.qcm", second_only, SheetFormat::Csv, dir / "out.csv", kTexts);
  const auto rows = ReadCsv(testsupport::Bytes(dir / "out.csv").substr(3));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][4], "MARTIN");
  EXPECT_EQ(rows[0].size(), 8u + 2 * 2);  // its last question is the second

  // A record that is not in the file: nothing is written, the old file stays.
  const std::string before = testsupport::Bytes(dir / "out.csv");
  const std::vector<int32_t> beyond = {1, 9};
  EXPECT_THROW(ExportSpreadsheet(dir / "r.qcm", beyond, SheetFormat::Ods, dir / "out.csv", kTexts),
               quizdata::IoError);
  EXPECT_EQ(testsupport::Bytes(dir / "out.csv"), before);
  // No scratch file left behind either.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2);
  // A folder that does not exist.
  EXPECT_THROW(ExportSpreadsheet(dir / "r.qcm", second_only, SheetFormat::Csv, dir / "absent" / "x.csv", kTexts),
               quizdata::IoError);
}

// The browser's export and qcm export write through ExportSpreadsheet: an
// output that is a pipe, a device or the results themselves is refused and
// left as it was; a link is written through, as by every writer of the suite.
TEST(SpreadsheetExport, ExportRefusesWhatIsNotARegularFileAndWritesThroughALink) {
  enum class Outcome { Written, WrittenThroughLink, Refused };
  struct Case {
    const char* What;
    Outcome Expect;
    const char* Says;
  };
  const Case cases[] = {
      {"a text in prose", Outcome::Written, ""},
      {"a named pipe", Outcome::Refused, "n'est pas un fichier ordinaire : il ne sera pas remplacé."},
      {"a character device", Outcome::Refused, "n'est pas un fichier ordinaire : il ne sera pas remplacé."},
      {"a link to a text elsewhere", Outcome::WrittenThroughLink, ""},
      {"a link to a named pipe", Outcome::Refused, "n'est pas un fichier ordinaire : il ne sera pas remplacé."},
      {"the result file exported", Outcome::Refused, "est le fichier de résultats exporté : il ne sera pas remplacé."},
  };
  const std::vector<int32_t> both = {1, 2};
  for (const SheetFormat format : {SheetFormat::Csv, SheetFormat::Ods}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (format == SheetFormat::Csv ? " (CSV)" : " (ODS)"));
      testsupport::TempDir dir, elsewhere;
      testsupport::Write(dir / "r.qcm", Records());
      const std::string prose = "Des notes, pas un tableur.\n";
      std::ofstream(elsewhere / "notes.txt", std::ios::binary) << prose;
      std::filesystem::path out = dir / "sortie";
      const std::string what = c.What;
      if (const std::optional<bool> planted = testsupport::PlantNonOutput(out, what, prose)) {
        // Only a device node may be beyond this machine's rights: that row is skipped.
        if (!*planted && what == "a character device") continue;
        ASSERT_TRUE(*planted) << what;
      } else if (what == "a link to a text elsewhere") {
        std::filesystem::create_symlink(elsewhere / "notes.txt", out);
      } else if (what == "a link to a named pipe") {
        ASSERT_EQ(::mkfifo((elsewhere / "tube").c_str(), 0600), 0);
        std::filesystem::create_symlink(elsewhere / "tube", out);
      } else {
        out = dir / "r.qcm";
      }
      const auto kind = [](const std::filesystem::path& p) { return std::filesystem::symlink_status(p).type(); };
      const auto kind_before = kind(out);
      const std::string results = testsupport::Bytes(dir / "r.qcm");
      const std::string magic = format == SheetFormat::Csv ? "\xEF\xBB\xBF" : "PK\x03\x04";
      try {
        ExportSpreadsheet(dir / "r.qcm", both, format, out, kTexts);
        EXPECT_NE(c.Expect, Outcome::Refused);
      } catch (const quizdata::IoError& e) {
        EXPECT_EQ(c.Expect, Outcome::Refused) << e.what();
        EXPECT_EQ(e.what(), "Le fichier " + out.string() + " " + c.Says);
      }
      EXPECT_TRUE(testsupport::Bytes(dir / "r.qcm") == results);
      if (c.Expect == Outcome::Refused) {
        EXPECT_EQ(kind(out), kind_before);
      }
      if (c.Expect == Outcome::Written) {
        EXPECT_TRUE(testsupport::Bytes(out).starts_with(magic));
      }
      if (c.Expect == Outcome::WrittenThroughLink) {
        EXPECT_EQ(kind(out), std::filesystem::file_type::symlink);
        EXPECT_TRUE(testsupport::Bytes(elsewhere / "notes.txt").starts_with(magic));
      } else {
        EXPECT_EQ(testsupport::Bytes(elsewhere / "notes.txt"), prose);
      }
      size_t files = 0;  // nothing left beside the output
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
      EXPECT_EQ(files, out == dir / "r.qcm" ? 1u : 2u);
    }
  }
}

// 300 records of every width: now and then one stopped at its third
// question or one with nothing answered, most ending on a typed answer (its
// score cell empty) or a choice, the widest last with a run of questions
// left without an answer.
std::vector<ResultRecord> RecordsOfEveryWidth() {
  std::vector<ResultRecord> many;
  for (int i = 0; i < 300; ++i) {
    ResultRecord r = Records()[i % 50 == 1 ? 1 : 0];  // now and then one stopped at its third question
    r.SetStudentName("ELEVE " + std::to_string(i));
    if (i % 50 == 2) r = ResultRecord();  // nothing answered at all
    // The last answer typed (its score cell empty), or a choice.
    for (int k = 7; i % 50 > 2 && k <= 60 + i % 7; ++k) {
      r.SetStatus(k, i % 3 == 0 && k == 60 + i % 7 ? st::RightChoice : st::OpenAnswer);
      r.SetAnswerText(k, "r\xE9ponse " + std::to_string(i * 100 + k) + " ; \"cit\xE9" "e\" & <b>");
    }
    many.push_back(r);
  }
  // The widest comes last, with a run of questions left without an answer.
  for (int k = 61; k < 70; ++k) many.back().SetStatus(k, st::NoAnswer);
  many.back().SetStatus(70, st::WrongChoice2);
  return many;
}

// Written as it is made, in writes of many rows, the sheet in the file is the
// one its bytes give: the CSV byte for byte, the ODS member for member. The
// file's rows are set aside as read, each as wide as its own record asks, and
// widened once the widest is known: rows of every width.
TEST(SpreadsheetExport, ExportedFileHoldsTheSheetOfItsRecords) {
  testsupport::TempDir dir;
  const std::vector<ResultRecord> many = RecordsOfEveryWidth();
  testsupport::Write(dir / "r.qcm", many);
  std::vector<int32_t> positions;
  for (int32_t p = 300; p >= 1; --p) positions.push_back(p);
  std::vector<ResultRecord> chosen(many.rbegin(), many.rend());

  ExportSpreadsheet(dir / "r.qcm", positions, SheetFormat::Csv, dir / "out.csv", kTexts);
  const std::string csv = SpreadsheetBytes(chosen, SheetFormat::Csv, kTexts);
  EXPECT_GT(csv.size(), 500000u);  // many writes
  EXPECT_TRUE(testsupport::Bytes(dir / "out.csv") == csv);

  // The file's content is deflated once, set aside and copied after its
  // header; in memory it is made twice: the same archive, but for its times.
  ExportSpreadsheet(dir / "r.qcm", positions, SheetFormat::Ods, dir / "out.ods", kTexts);
  const std::string archive = SpreadsheetBytes(chosen, SheetFormat::Ods, kTexts);
  EXPECT_EQ(testsupport::Bytes(dir / "out.ods").size(), archive.size());
  const auto written = Unzip(testsupport::Bytes(dir / "out.ods"));
  const auto made = Unzip(archive);
  ASSERT_EQ(written.size(), made.size());
  for (const auto& [name, member] : made) {
    ASSERT_TRUE(written.count(name)) << name;
    EXPECT_EQ(written.at(name).Index, member.Index) << name;
    EXPECT_EQ(written.at(name).Method, member.Method) << name;
    EXPECT_TRUE(written.at(name).Bytes == member.Bytes) << name;
  }
  // A content of a few mebibytes is deflated in pieces that follow one
  // another as one stream: read back whole, every row in its place.
  const std::string& content = written.at("content.xml").Bytes;
  EXPECT_GT(content.size(), 2u << 20);
  const auto table = ReadTable(content);
  ASSERT_EQ(table.size(), chosen.size() + 1);
  for (size_t i = 0; i < chosen.size(); ++i) {
    const int number = 299 - static_cast<int>(i);
    ASSERT_GE(table[i + 1].size(), 5u);
    EXPECT_EQ(table[i + 1][4].Text, number % 50 == 2 ? "" : "ELEVE " + std::to_string(number)) << i;
    if (number % 50 > 2) {
      EXPECT_EQ(table[i + 1][8 + 2 * 6].Text, "réponse " + std::to_string(number * 100 + 7) + " ; \"citée\" & <b>")
          << i;
    }
  }
}

// The rows set aside take more room than the packed spreadsheet they make:
// where the folder has room for the spreadsheet but not for them, the
// records are read twice instead, and the sheet is the same. Run in a child
// whose files may not grow past 1 MB (the rows take 3 MB, the archive less
// than 200 kB).
TEST(SpreadsheetExport, WithoutRoomForTheRowsTheRecordsAreReadTwice) {
  testsupport::TempDir dir;
  const std::vector<ResultRecord> many = RecordsOfEveryWidth();
  testsupport::Write(dir / "r.qcm", many);
  std::vector<int32_t> positions;
  for (int32_t p = 1; p <= 300; ++p) positions.push_back(p);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      ExportSpreadsheet(dir / "r.qcm", positions, SheetFormat::Ods, dir / "out.ods", kTexts);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the export failed";
  const auto written = Unzip(testsupport::Bytes(dir / "out.ods"));
  const auto made = Unzip(SpreadsheetBytes(many, SheetFormat::Ods, kTexts));
  ASSERT_EQ(written.size(), made.size());
  for (const auto& [name, member] : made) {
    ASSERT_TRUE(written.count(name)) << name;
    EXPECT_TRUE(written.at(name).Bytes == member.Bytes) << name;
  }
}

TEST(SpreadsheetExport, FormatOfAFileName) {
  EXPECT_EQ(SheetFormatOfName("notes.csv"), SheetFormat::Csv);
  EXPECT_EQ(SheetFormatOfName("/a/b/Notes.ODS"), SheetFormat::Ods);
  EXPECT_EQ(SheetFormatOfName("notes.xls"), std::nullopt);
  EXPECT_EQ(SheetFormatOfName("csv"), std::nullopt);
}

TEST(SpreadsheetExport, NoRecordsGivesAHeaderAlone) {
  EXPECT_EQ(ReadCsv(SpreadsheetBytes({}, SheetFormat::Csv, kTexts).substr(3)),
            (std::vector<std::vector<std::string>>{std::vector<std::string>(Expected()[0].begin(),
                                                                            Expected()[0].begin() + 8)}));
  const auto table = ReadTable(Unzip(SpreadsheetBytes({}, SheetFormat::Ods, kTexts)).at("content.xml").Bytes);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].size(), 8u);
}

}  // namespace
