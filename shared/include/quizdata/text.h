#pragma once
// Texts of the files are Windows-1252 bytes exactly as stored; conversion to
// Unicode happens only where a text reaches a screen, a dialog or a JSON.
//
// One rule tells the two apart everywhere: a string of Windows-1252 bytes is
// declared as Cp1252String (a view as Cp1252View); a plain std::string or
// std::string_view holds UTF-8. File paths are std::filesystem::path.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quizdata {

using Cp1252String = std::string;
using Cp1252View = std::string_view;

// Every one of the 256 bytes has a Unicode form; the five bytes Windows-1252
// leaves undefined map to the C1 controls of the same value, so all round-trip.
std::string Cp1252ToUtf8(Cp1252View bytes);

struct Cp1252Conversion {
  Cp1252String Bytes;                 // the converted text; '?' where a character had no form
  std::vector<char32_t> Unmappable;   // characters with no Windows-1252 form, in order
  bool InvalidUtf8 = false;           // the input was not valid UTF-8
  bool Ok() const { return Unmappable.empty() && !InvalidUtf8; }
};
Cp1252Conversion Utf8ToCp1252(std::string_view utf8);

// UTF-8 one character at a time. NextCodePoint reads the character at i and
// moves i past it; a broken or overlong sequence, or a surrogate, gives
// nothing and moves i by one byte.
void AppendUtf8(std::string& out, char32_t c);
std::optional<char32_t> NextCodePoint(std::string_view utf8, size_t& i);

// Byte-wise helpers: the same for Windows-1252 bytes and UTF-8.
// Removes the characters with codes 0 to 32 at both ends.
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);

// Upper-cases the letters a to z only; every other byte stays.
std::string UpperAscii(std::string_view s);

std::string RemoveSpaces(std::string_view s);

}  // namespace quizdata
