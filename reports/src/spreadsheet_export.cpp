#include "reports/spreadsheet_export.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "reports/item_analysis.h"
#include "reports/result_rows.h"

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

// Rows go straight into the file's bytes as they come, so an export of
// thousands of records never holds them as cells.
class CsvWriter {
 public:
  CsvWriter() { out_ = "\xEF\xBB\xBF"; }
  void Row(std::span<const SheetCell> cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) out_ += ';';
      const SheetCell& c = cells[i];
      if (c.Number) out_ += CommaNumber(*c.Number);
      else Field(c.Text);
    }
    out_ += "\r\n";
  }
  std::string Take() { return std::move(out_); }

 private:
  void Field(const std::string& typed) {
    // A student's typed answer or name must not become a formula in the
    // teacher's spreadsheet: a text that would start one is kept as text.
    const std::string text =
        !typed.empty() && std::string_view("=+-@\t\r").find(typed.front()) != std::string_view::npos ? "'" + typed
                                                                                                       : typed;
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
      out_ += text;
      return;
    }
    out_ += '"';
    for (const char ch : text) {
      if (ch == '"') out_ += '"';
      out_ += ch;
    }
    out_ += '"';
  }
  std::string out_;
};

class OdsWriter {
 public:
  OdsWriter() {
    content_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Résultats\">";
  }
  void Row(std::span<const SheetCell> cells) {
    if (!columns_written_) {
      content_ += "<table:table-column table:number-columns-repeated=\"" +
                  std::to_string(std::max<size_t>(1, cells.size())) + "\"/>";
      columns_written_ = true;
    }
    content_ += "<table:table-row>";
    size_t empty = 0;  // a run of empty cells goes out as one
    const auto flush_empty = [&] {
      if (empty == 1) content_ += "<table:table-cell/>";
      else if (empty > 1)
        content_ += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(empty) + "\"/>";
      empty = 0;
    };
    for (const SheetCell& c : cells) {
      if (c.Empty()) {
        ++empty;
        continue;
      }
      flush_empty();
      if (c.Number) {
        // The value alone: a spreadsheet shows it in its own number format.
        content_ += "<table:table-cell office:value-type=\"float\" office:value=\"";
        content_ += NumberText(*c.Number);
        content_ += "\"/>";
      } else {
        content_ += "<table:table-cell office:value-type=\"string\"><text:p>";
        // One paragraph a line: a line break inside text:p would be read as a blank.
        for (size_t i = 0; i < c.Text.size(); ++i) {
          const char ch = c.Text[i];
          const auto u = static_cast<unsigned char>(ch);
          if (ch == '\r' && i + 1 < c.Text.size() && c.Text[i + 1] == '\n') continue;
          if (ch == '\n' || ch == '\r') content_ += "</text:p><text:p>";
          else if (ch == '&') content_ += "&amp;";
          else if (ch == '<') content_ += "&lt;";
          else if (ch == '>') content_ += "&gt;";
          else if (ch == '"') content_ += "&quot;";
          else if (u < 0x20 && ch != '\t') continue;  // not allowed in XML
          else content_ += ch;
        }
        content_ += "</text:p></table:table-cell>";
      }
    }
    flush_empty();
    content_ += "</table:table-row>";
  }
  std::string Take() {
    if (!columns_written_) content_ += "<table:table-column/><table:table-row><table:table-cell/></table:table-row>";
    content_ += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    return Zip(content_);
  }

 private:
  static std::string Zip(const std::string& content);
  std::string content_;
  bool columns_written_ = false;
};

[[noreturn]] void ZipFailed(zip_error_t* error) {
  const std::string why = zip_error_strerror(error);
  zip_error_fini(error);
  throw quizdata::IoError("Impossible de créer le tableur : " + why);
}

std::string OdsWriter::Zip(const std::string& content) {
  static const std::string kManifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.2\">\n"
      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
      std::string(kOdsMime) +
      "\"/>\n"
      " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
      " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
      " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
      "</manifest:manifest>\n";
  static const std::string kStyles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "office:version=\"1.2\"><office:styles/></office:document-styles>\n";
  static const std::string kMeta =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "office:version=\"1.2\"><office:meta/></office:document-meta>\n";
  const std::string mime = kOdsMime;

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) ZipFailed(&error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    ZipFailed(&error);
  }
  // The archive is written into buffer, which must outlive zip_close.
  zip_source_keep(buffer);
  auto fail = [&]() {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    zip_source_free(buffer);
    ZipFailed(&error);
  };
  // The mimetype comes first and stored, so a reader finds it at a fixed place.
  const std::pair<const char*, const std::string*> members[] = {
      {"mimetype", &mime}, {"META-INF/manifest.xml", &kManifest}, {"content.xml", &content},
      {"styles.xml", &kStyles}, {"meta.xml", &kMeta}};
  for (const auto& [name, data] : members) {
    zip_source_t* s = zip_source_buffer(archive, data->data(), data->size(), 0);
    if (!s) fail();
    const zip_int64_t index = zip_file_add(archive, name, s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(s);
      fail();
    }
    const bool stored = std::string_view(name) == "mimetype";
    // The fastest deflate: the cells repeat so much that it still takes off nearly all.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : 1) != 0)
      fail();
  }
  if (zip_close(archive) != 0) fail();

  std::string bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) != 0) {
    zip_error_set(&error, ZIP_ER_READ, 0);
    zip_source_free(buffer);
    ZipFailed(&error);
  }
  bytes.resize(static_cast<size_t>(stat.size));
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), stat.size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
    zip_error_set(&error, ZIP_ER_READ, 0);
    ZipFailed(&error);
  }
  zip_error_fini(&error);
  return bytes;
}

// Two passes over the records: the first finds how many questions the
// columns need, the second writes the rows.
template <class Writer, class EachRecord>
std::string Build(EachRecord each, const DateTimeTexts& texts) {
  int questions = 0;
  each([&](const quizdata::ResultRecord& r) { questions = std::max(questions, LastQuestion(r)); });
  Writer w;
  w.Row(SheetHeader(questions));
  each([&](const quizdata::ResultRecord& r) { w.Row(SheetRow(r, questions, texts)); });
  return w.Take();
}

template <class EachRecord>
std::string Build(SheetFormat format, EachRecord each, const DateTimeTexts& texts) {
  return format == SheetFormat::Csv ? Build<CsvWriter>(each, texts) : Build<OdsWriter>(each, texts);
}

}  // namespace

std::optional<SheetFormat> SheetFormatOfName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (ext == ".csv") return SheetFormat::Csv;
  if (ext == ".ods") return SheetFormat::Ods;
  return std::nullopt;
}

SheetCell AnswerGiven(const quizdata::ResultRecord& record, int number) {
  if (number < 1 || number > quizdata::kEntryCount) return {};
  if (number > record.ReachedEntries()) return {};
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
    case st::OpenAnswer: return {quizdata::Cp1252ToUtf8(record.AnswerText(number)), {}};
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
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (HoldsWholeNumbers(static_cast<ListColumn>(c)) && ec == std::errc() && end == text.data() + text.size())
      row.push_back({{}, static_cast<double>(value)});
    else
      row.push_back({quizdata::Cp1252ToUtf8(text), {}});
  }
  for (int n = 1; n <= questions; ++n) {
    row.push_back(AnswerGiven(record, n));
    row.push_back({{}, ItemScore(record, n)});
  }
  return row;
}

std::string CsvBytes(std::span<const std::vector<SheetCell>> rows) {
  CsvWriter w;
  for (const auto& r : rows) w.Row(r);
  return w.Take();
}

std::string OdsBytes(std::span<const std::vector<SheetCell>> rows) {
  OdsWriter w;
  for (const auto& r : rows) w.Row(r);
  return w.Take();
}

std::string SpreadsheetBytes(std::span<const quizdata::ResultRecord> records, SheetFormat format,
                             const DateTimeTexts& texts) {
  return Build(
      format,
      [&](const auto& visit) {
        for (const auto& r : records) visit(r);
      },
      texts);
}

void ExportSpreadsheet(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                       SheetFormat format, const std::filesystem::path& out, const DateTimeTexts& texts) {
  const std::string bytes = Build(
      format,
      [&](const auto& visit) {
        quizdata::ReadRecordsAt(result_file, positions,
                                [&](int32_t, const quizdata::ResultRecord& r) { visit(r); });
      },
      texts);
  quizdata::WriteFileAtomically(out, bytes);
}

}  // namespace reports
