#pragma once
// Texts are std::string holding Windows-1252 bytes exactly as in the files;
// conversion to Unicode happens only where a text reaches a screen or a JSON.
#include <string>
#include <string_view>
#include <vector>

namespace quizdata {

// Every one of the 256 bytes has a Unicode form; the five bytes Windows-1252
// leaves undefined map to the C1 controls of the same value, so all round-trip.
std::string Cp1252ToUtf8(std::string_view bytes);

struct Cp1252Conversion {
  std::string Bytes;                  // the converted text; '?' where a character had no form
  std::vector<char32_t> Unmappable;   // characters with no Windows-1252 form, in order
  bool InvalidUtf8 = false;           // the input was not valid UTF-8
  bool Ok() const { return Unmappable.empty() && !InvalidUtf8; }
};
Cp1252Conversion Utf8ToCp1252(std::string_view utf8);

// Removes the characters with codes 0 to 32 at both ends.
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);

// Upper-cases the letters a to z only; every other byte stays.
std::string UpperAscii(std::string_view s);

std::string RemoveSpaces(std::string_view s);

}  // namespace quizdata
