// The bank's text: decoded to UTF-8 whatever it was written in, cut into
// lines, tidied into the one-line texts a questionnaire holds.
#include <algorithm>

#include "question_bank_parts.h"

namespace quizdata::bank {
namespace {

constexpr size_t kLabelLength = 40;  // characters of a question's text that name it in the report

std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) AppendUtf8(out, CodePointOrReplacement(s, i));
  return out;
}

std::string DecodeUtf16(std::string_view s, bool little_endian) {
  std::string out;
  const auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
    return little_endian ? (b << 8 | a) : (a << 8 | b);
  };
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::string DecodeBank(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ValidUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), false);
  if (!Utf8ToCp1252(bytes).InvalidUtf8) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Bytes of the control character (C0, DEL or C1) at i of UTF-8 text, 0 when none.
size_t ControlAt(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x20 || b == 0x7F) return 1;
  if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
      static_cast<unsigned char>(s[i + 1]) <= 0x9F)
    return 2;
  return 0;
}

// One line of text: line breaks, tabs and other control characters, with the
// spaces around them, become one space; the ends are trimmed.
std::string OneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    bool control = false;
    for (;;) {
      if (j >= s.size()) break;
      if (s[j] == ' ') {
        ++j;
      } else if (const size_t n = ControlAt(s, j)) {
        control = true;
        j += n;
      } else {
        break;
      }
    }
    if (j > i) {
      if (control) out += ' ';
      else out.append(s.substr(i, j - i));
      i = j;
    } else {
      out += s[i++];
    }
  }
  return Trim(out);
}

bool StartsWithNoCase(std::string_view s, std::string_view upper_prefix) {
  return s.size() >= upper_prefix.size() && UpperAscii(s.substr(0, upper_prefix.size())) == upper_prefix;
}

// The start of a text, to name a question in the report, cut after a word
// when it is long.
std::string Shortened(std::string_view utf8) {
  size_t i = 0, count = 0;
  while (i < utf8.size() && count < kLabelLength) {
    CodePointOrReplacement(utf8, i);
    ++count;
  }
  if (i >= utf8.size()) return std::string(utf8);
  std::string_view cut = utf8.substr(0, i);
  if (i < utf8.size() && utf8[i] != ' ') {
    const size_t space = cut.rfind(' ');
    if (space != npos && space > cut.size() / 2) cut = cut.substr(0, space);
  }
  return Trim(cut) + "…";
}

// Blank also when it holds nothing but no-break spaces (Windows-1252 bytes).
bool IsBlank(Cp1252View s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32 || c == kNoBreakSpace; });
}

}  // namespace quizdata::bank
