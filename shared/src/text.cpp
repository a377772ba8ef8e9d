/*
 * Converts between Windows-1252 bytes and UTF-8, and offers small helpers that trim, upper-case
 * and strip spaces byte by byte. Both conversions meet at the code point: Cp1252ToUtf8 maps a byte
 * to one and encodes it with AppendUtf8, while Utf8ToCp1252 decodes with NextCodePoint and looks
 * the result up with CodePointToByte. The two directions share the kHigh table, so any byte turned
 * into UTF-8 comes back as itself. Input that cannot be converted does not stop the work: it
 * becomes '?' and is reported in the result.
 */
#include "quizdata/text.h"

#include <array>

namespace quizdata {
namespace {

// Unicode of bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

// Returns -1 when Windows-1252 has no such character. U+20AC is found at index 0 and gives 0x80;
// U+0085 gives -1, because byte 0x85 stands for U+2026.
int CodePointToByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}


// Control characters count as blank too. Without the cast, bytes from 0x80 up would be negative
// where char is signed, and accented letters would be trimmed away.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string Cp1252ToUtf8(Cp1252View bytes) {
  // Most texts are plain ASCII, the same bytes in both; long listings call this per cell.
  bool ascii = true;
  for (const char ch : bytes) ascii &= static_cast<unsigned char>(ch) < 0x80;
  if (ascii) return std::string(bytes);
  // Three bytes an entry are enough: no code point of the table reaches U+10000.
  struct Table {
    std::array<std::array<char, 3>, 256> Bytes{};
    std::array<unsigned char, 256> Length{};
    Table() {
      for (int b = 0; b < 256; ++b) {
        std::string u;
        AppendUtf8(u, ByteToCodePoint(static_cast<unsigned char>(b)));
        Length[static_cast<size_t>(b)] = static_cast<unsigned char>(u.size());
        for (size_t i = 0; i < u.size(); ++i) Bytes[static_cast<size_t>(b)][i] = u[i];
      }
    }
  };
  static const Table table;
  std::string out;
  // A first guess, not a bound: the euro sign takes three bytes, and the string then grows.
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out.append(table.Bytes[b].data(), table.Length[b]);
  }
  return out;
}

// Checks nothing, so c must be a real code point. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes
// C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Needs i < s.size(). Success moves i past the whole character, failure by one byte only, so that
// decoding picks up again at the next byte: E2 82 'A' gives two failures, then 'A'.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  char32_t c = 0;
  size_t len = 0;
  if (b0 < 0x80) { c = b0; len = 1; }
  else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; len = 2; }
  else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; len = 3; }
  else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; len = 4; }
  // A stray continuation byte leaves len at 0; the size test keeps the loop below from reading
  // past a cut sequence.
  bool valid = len > 0 && i + len <= s.size();
  for (size_t k = 1; valid && k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) valid = false;
    else c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not text.
  if (valid && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) ||
                (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
    valid = false;
  if (!valid) {
    ++i;
    return std::nullopt;
  }
  i += len;
  return c;
}

Cp1252Conversion Utf8ToCp1252(std::string_view s) {
  Cp1252Conversion r;
  r.Bytes.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const std::optional<char32_t> c = NextCodePoint(s, i);
    if (!c) {
      r.InvalidUtf8 = true;
      r.Bytes += '?';
      continue;
    }
    const int b = CodePointToByte(*c);
    if (b < 0) {
      // A character met twice is listed twice.
      r.Unmappable.push_back(*c);
      r.Bytes += '?';
    } else {
      r.Bytes += static_cast<char>(b);
    }
  }
  return r;
}

// The result points into s and must not outlive its characters.
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string RemoveSpaces(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace quizdata
