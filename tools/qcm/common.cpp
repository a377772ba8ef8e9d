/*
 * Buffers standard output, reports failures and turns stored values into printable text. Commands
 * append to the single buffer behind Out(), which goes to stdout when a text append brings it to
 * kFlushAt, when Flush is called, or when the static object is destroyed at exit. Fail empties
 * that buffer first, so listings and messages keep their order although they use two streams.
 */
#include "common.h"

#include <charconv>
#include <cstdio>

#include "quizdata/result_file.h"
#include "reports/date_texts.h"

namespace qcm {

FastOut& Out() {
  static FastOut out;
  return out;
}

int Fail(std::string_view message) {
  Out().Flush();
  std::string line = "qcm : ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  return 1;
}

std::optional<std::string> NotResultRecords(const std::string& file) {
  const quizdata::ResultFileCheck check = quizdata::CheckResultFile(file);
  switch (check.Kind) {
    case quizdata::AppendTarget::Missing:
    case quizdata::AppendTarget::ResultFile: return std::nullopt;
    case quizdata::AppendTarget::NotResultFile: return "le fichier " + file + " n'est pas un fichier de résultats";
    case quizdata::AppendTarget::NotRegular:
    case quizdata::AppendTarget::Unusable: return check.Message;
  }
  return std::nullopt;
}

std::string PartialTailMessage(const std::string& file) {
  return "Impossible de lire ce fichier:" + file +
         " (le dernier enregistrement est incomplet ; seuls les enregistrements entiers sont lus)";
}

std::string FrenchDateTime(double ole) {
  static const reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric().WithTimeAtMidnight();
  return Ansi(texts.DateTime(ole));
}

// The extra 4096 bytes leave room for the append that crosses kFlushAt, so short pieces cause no
// reallocation.
FastOut::FastOut() { buffer_.reserve(kFlushAt + 4096); }

FastOut::~FastOut() { Flush(); }

// Appends without testing kFlushAt; the next text append does that. A long long takes at most 20
// characters with its sign, so 24 always suffice.
FastOut& FastOut::Integer(long long n) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  buffer_.append(digits, r.ptr);
  return *this;
}

FastOut& FastOut::Unsigned(unsigned long long n) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  buffer_.append(digits, r.ptr);
  return *this;
}
FastOut& FastOut::Double(double d) {
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, d);
  buffer_.append(digits, r.ptr);
  return *this;
}

void FastOut::Flush() {
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
  std::fflush(stdout);
  buffer_.clear();
}

std::string JsonString(std::string_view utf8) {
  // Text with nothing to escape is copied in one append. The cast matters where char is signed:
  // the bytes of é, 0xC3 0xA9, would otherwise compare as below 0x20.
  bool plain = true;
  for (const char c : utf8) plain &= static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
  if (plain) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    out += utf8;
    out += '"';
    return out;
  }
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += u;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Continuation bytes (10xxxxxx) are skipped, so é, two bytes long, counts as 1.
size_t Utf8Length(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace qcm
