#pragma once
// The parts of the question-bank import: the bank's text decoded and
// tidied, the questions as the GIFT and Aiken readers find them, before the
// questionnaire is written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/text.h"

namespace quizdata::bank {

inline constexpr char kNoBreakSpace = '\xA0';  // Windows-1252
inline constexpr size_t npos = std::string_view::npos;

// ---------------------------------------------------------------- text (question_bank_text.cpp)

// The character at i of UTF-8 text, moving i past it; U+FFFD for a broken sequence.
inline char32_t CodePointOrReplacement(std::string_view s, size_t& i) { return NextCodePoint(s, i).value_or(0xFFFD); }
// The bank as UTF-8, whatever it was written in.
std::string DecodeBank(std::string_view bytes);
// Lines ended by LF, CR LF or CR.
std::vector<std::string> SplitLines(std::string_view text);
// One line of text: line breaks, tabs and other control characters, with the
// spaces around them, become one space; the ends are trimmed.
std::string OneLine(std::string_view s);
bool StartsWithNoCase(std::string_view s, std::string_view upper_prefix);
// The start of a text, to name a question in the report.
std::string Shortened(std::string_view utf8);
// Blank also when it holds nothing but no-break spaces (Windows-1252 bytes).
bool IsBlank(Cp1252View s);

// ---------------------------------------------------------------- what both formats give

struct BankAnswer {
  std::string Text;  // UTF-8, one line
  std::string Comment;
};

struct BankQuestion {
  int Line = 0;
  std::string Title;  // GIFT's "::title::"
  std::string Text;   // UTF-8, one line
  bool Open = false;
  std::vector<BankAnswer> Answers;  // the right one first
  std::string Refusal;              // why it cannot be written; empty when it can
  // What the questionnaire has no place for, left out when it is written
  // (French, a phrase that follows "sans": "son commentaire général ...").
  std::vector<std::string> LeftOut;
};

// ---------------------------------------------------------------- the readers

// GIFT (gift_reader.cpp): questions separated by blank lines.
std::vector<BankQuestion> ReadGift(const std::vector<std::string>& lines);
// Where what is found unescaped ("\\{" is no brace) in GIFT text, from from.
size_t FindUnescaped(std::string_view s, std::string_view what, size_t from = 0);

// Aiken (aiken_reader.cpp).
std::vector<BankQuestion> ReadAiken(const std::vector<std::string>& lines);
// "ANSWER: B" gives "B".
std::optional<std::string_view> AikenAnswer(std::string_view line);

}  // namespace quizdata::bank
