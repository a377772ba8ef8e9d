#pragma once
// Unicode text brought to what Windows-1252 holds, so that a name or an
// imported text is stored as it is shown, never with a "?" in place of a
// letter. A letter Windows-1252 lacks stands in as the same letter with an
// accent Windows-1252 has (ễ → ê, ő → ö), else as the bare letter (ł → l);
// other spaces, dashes and quotes as their Windows-1252 kin. What has no
// stand-in (Greek, emoji, CJK ...) is dropped, and said so.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quizdata {

// Whether Windows-1252 holds c, as Utf8ToCp1252 converts it.
bool InCp1252(char32_t c);

// c itself when Windows-1252 holds it, else its stand-in; nothing when there is none.
std::optional<char32_t> NearestCp1252Character(char32_t c);

struct Cp1252Fit {
  std::string Text;               // UTF-8 that Utf8ToCp1252 converts without a "?"
  std::vector<char32_t> Dropped;  // characters with no stand-in, in order
  // Characters written as their stand-in, and combining accents joined to
  // the letter before them (or left out when Windows-1252 lacks that accent
  // on it), in order.
  std::vector<char32_t> Replaced;
  bool InvalidUtf8 = false;       // broken sequences were found, and dropped
};
// Every character replaced by NearestCp1252Character. A letter followed by
// combining accents (e, U+0301) is taken as the accented letter.
Cp1252Fit FitToCp1252(std::string_view utf8);

// The capital of c when Windows-1252 holds both (ÿ gives Ÿ); any other
// character stays as it is (ß, µ), so that upper-casing never moves letters.
char32_t UpperInCp1252(char32_t c);
// UpperInCp1252 on every character of UTF-8 text; broken bytes stay as they are.
std::string UpperInCp1252(std::string_view utf8);

// What the player's name fields keep of what is typed, so that a field shows
// what the record stores: each character as its nearest Windows-1252 one (the
// others dropped), in upper case where Windows-1252 has the capital. A name
// typed to look a pupil up is taken the same way, so it reads as stored.
std::string RecordableName(std::string_view typed);

}  // namespace quizdata
