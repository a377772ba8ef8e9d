#include "model/search_text.h"

#include <array>
#include <string_view>

namespace results {
namespace {

// What each Windows-1252 byte becomes; empty: the byte itself.
constexpr std::array<std::string_view, 256> SearchFoldTable() {
  std::array<std::string_view, 256> t{};
  constexpr std::string_view kLower[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] = kLower[c - 'A'];
  const auto range = [&t](int first, int last, std::string_view to) {
    for (int c = first; c <= last; ++c) t[static_cast<size_t>(c)] = to;
  };
  // Capitals and small letters sit 0x20 apart from 0xC0 on.
  for (int shift : {0x00, 0x20}) {
    range(0xC0 + shift, 0xC5 + shift, "a");  // À Á Â Ã Ä Å
    range(0xC6 + shift, 0xC6 + shift, "ae");
    range(0xC7 + shift, 0xC7 + shift, "c");
    range(0xC8 + shift, 0xCB + shift, "e");  // È É Ê Ë
    range(0xCC + shift, 0xCF + shift, "i");  // Ì Í Î Ï
    range(0xD0 + shift, 0xD0 + shift, "d");  // Ð ð
    range(0xD1 + shift, 0xD1 + shift, "n");
    range(0xD2 + shift, 0xD6 + shift, "o");  // Ò Ó Ô Õ Ö
    range(0xD8 + shift, 0xD8 + shift, "o");  // Ø ø
    range(0xD9 + shift, 0xDC + shift, "u");  // Ù Ú Û Ü
    range(0xDD + shift, 0xDD + shift, "y");  // Ý ý
  }
  t[0xDF] = "ss";
  t[0xFF] = "y";  // ÿ
  t[0x9F] = "y";  // Ÿ
  t[0x8C] = "oe";
  t[0x9C] = "oe";
  t[0x8A] = "s";  // Š š
  t[0x9A] = "s";
  t[0x8E] = "z";  // Ž ž
  t[0x9E] = "z";
  return t;
}

constexpr std::array<std::string_view, 256> kSearchFold = SearchFoldTable();

}  // namespace

void AppendFoldedForSearch(quizdata::Cp1252String& out, quizdata::Cp1252View text) {
  for (char c : text) {
    const std::string_view to = kSearchFold[static_cast<unsigned char>(c)];
    if (to.empty()) out += c;
    else out += to;
  }
}

quizdata::Cp1252String FoldForSearch(quizdata::Cp1252View text) {
  quizdata::Cp1252String out;
  out.reserve(text.size());
  AppendFoldedForSearch(out, text);
  return out;
}

}  // namespace results
