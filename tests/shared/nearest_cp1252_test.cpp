/*
 * Checks how text is fitted to Windows-1252 before it is stored: each character stays, takes a
 * near relative or is dropped. FitToCp1252 works on whole UTF-8 strings and reports what it
 * replaced and dropped, while NearestCp1252Character answers for a single character. Tables fix
 * chosen cases, and sweeps over all bytes and a large range of code points check that whatever
 * comes out can really be encoded. UpperInCp1252 is held to the same rule for capitals.
 */
#include <gtest/gtest.h>

#include <string>

#include "quizdata/nearest_cp1252.h"
#include "quizdata/text.h"

using namespace quizdata;

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

// Inputs and results are UTF-8 on both sides; the fitted text only has to be limited to characters
// Windows-1252 can hold.
TEST(NearestCp1252, TextsTakeTheNearestLettersAndDropTheRest) {
  const struct {
    const char* name;
    std::string in;
    std::string text;
    // Holds the characters that left nothing behind, in their order in the text. An accent lost
    // while its letter survives is not listed: the second acute after an e vanishes silently, but
    // an acute after a digit is reported.
    std::u32string dropped;
  } cases[] = {
      {"letters Windows-1252 has", "straße µ ÿ Ÿ œ Š ž ƒ", "straße µ ÿ Ÿ œ Š ž ƒ", U""},
      {"punctuation Windows-1252 has", "l’été « “a” – b — c… » ‘d’ •", "l’été « “a” – b — c… » ‘d’ •", U""},
      {"circumflex kept, tilde dropped", "ễ Nguyễn", "ê Nguyên", U""},
      {"double acute as a diaeresis", "ő Ő ű Erdős", "ö Ö ü Erdös", U""},
      {"bare letter", "ł Łódź Dvořák Şimşek ğ ă İ ı đ ħ", "l Lódz Dvorák Simsek g a I i d h", U""},
      {"accent of a Vietnamese letter", "ớ Ắ ự ầ", "ó Á u â", U""},
      {"caron letters Windows-1252 has, and capital sharp s", "ẞ š ǎ", "ß š a", U""},
      {"Greek mu is the micro sign", "μm", "µm", U""},
      {"other spaces", "a\u202Fb\u2009c\u3000d\u2007e\u2002f", "a\u00A0b\u00A0c d\u00A0e f", U""},
      {"other dashes and quotes", "a‐b−c‒dʼe′", "a-b-c–d’e'", U""},
      {"full-width forms", "Ａｂ０", "Ab0", U""},
      {"combining accents", "e\u0301te\u0301 c\u0327a n\u0303 e\u0300", "été ça ñ è", U""},
      {"the first accent that makes a letter", "a\u0306\u0301 o\u030B e\u0301\u0301", "á ö é", U""},
      {"accent with no letter before it", "\u0301a 1\u0301", "a 1", U"\u0301\u0301"},
      {"Greek", "Ωλ", "", U"Ωλ"},
      {"emoji and CJK", "a😀b漢", "ab", U"😀漢"},
      {"digraphs and ligatures", "ĳ ǆ", " ", U"ĳǆ"},
      {"C1 control with no Windows-1252 form", "\u0080\u0081", "\u0081", U"\u0080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cp1252Fit fit = FitToCp1252(c.in);
    EXPECT_EQ(fit.Text, c.text);
    // Dropped is copied into a u32string so that it compares with the literal.
    EXPECT_EQ(std::u32string(fit.Dropped.begin(), fit.Dropped.end()), c.dropped);
    EXPECT_FALSE(fit.InvalidUtf8);
  }
  // The literal is split because a hex escape would take the following b as another digit. C3
  // opens a two-byte sequence that b cannot finish, and C0 AF is an overlong form; both are left
  // out and the flag is raised.
  const Cp1252Fit broken = FitToCp1252("a\xC3" "b\xC0\xAF");
  EXPECT_TRUE(broken.InvalidUtf8);
  EXPECT_EQ(broken.Text, "ab");
}

TEST(NearestCp1252, EveryStandInIsStoredWithoutAQuestionMark) {
  // Every byte's character stands for itself.
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
    size_t i = 0;
    const char32_t c = *NextCodePoint(utf8, i);
    EXPECT_TRUE(InCp1252(c)) << b;
    EXPECT_EQ(NearestCp1252Character(c), c) << b;
  }
  // Every other character has a stand-in Windows-1252 holds, or none.
  for (char32_t c = 1; c < 0x30000; ++c) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::optional<char32_t> near = NearestCp1252Character(c);
    if (!near) continue;
    EXPECT_TRUE(InCp1252(*near)) << std::hex << static_cast<uint32_t>(c);
    // The same promise through the string path, which must end in text that encodes without loss.
    EXPECT_TRUE(Utf8ToCp1252(FitToCp1252(Utf8(c)).Text).Ok()) << std::hex << static_cast<uint32_t>(c);
  }
}

// A letter whose capital lies outside Windows-1252, such as ÿ's opposite case µ or ƒ, stays as it
// is, and ß is not spelled SS. A broken UTF-8 byte passes through unchanged while the letters
// around it are still raised.
TEST(NearestCp1252, UpperCaseKeepsLettersWithoutAWindows1252Capital) {
  const struct {
    std::string in, upper;
  } cases[] = {
      {"straße", "STRAßE"},
      {"µ ƒ ª º", "µ ƒ ª º"},
      {"ÿ š ž œuvre", "Ÿ Š Ž ŒUVRE"},
      {"àéîõüçñøåæðþý", "ÀÉÎÕÜÇÑØÅÆÐÞÝ"},
      {"÷ × 1 - ’", "÷ × 1 - ’"},
      {"ğ ł", "ğ ł"},  // not Windows-1252 letters: left to NearestCp1252Character
      {std::string("a\xC3" "b"), std::string("A\xC3" "B")},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperInCp1252(c.in), c.upper) << c.in;
  // A capital is always a character Windows-1252 holds.
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
    size_t i = 0;
    // This overload takes one code point; the table above used the one for strings.
    EXPECT_TRUE(InCp1252(UpperInCp1252(*NextCodePoint(utf8, i)))) << b;
  }
}

// French typography writes its narrow spaces and its hyphens with
// characters Windows-1252 lacks; each has a kin that keeps the text as read.
TEST(NearestCp1252, FrenchTypographyTakesItsWindows1252Kin) {
  const struct {
    const char* name;
    std::string in;
    std::string text;
    // Lists the original characters, once for each occurrence and in text order. Combining accents
    // that merge into a letter count as replaced, not dropped.
    std::u32string replaced;
  } cases[] = {
      {"narrow no-break space before the high signs", "Quoi\u202F? Oui\u202F! Ainsi\u202F: a\u202F; b",
       "Quoi\u00A0? Oui\u00A0! Ainsi\u00A0: a\u00A0; b", U"\u202F\u202F\u202F\u202F"},
      {"narrow no-break space inside quotation marks", "«\u202Fmot\u202F»", "«\u00A0mot\u00A0»", U"\u202F\u202F"},
      {"thin space, before a sign or between thousands", "10\u2009000 ?\u2009", "10\u00A0000 ?\u00A0", U"\u2009\u2009"},
      {"hyphen and non-breaking hyphen", "porte\u2010fenêtre peut\u2011être", "porte-fenêtre peut-être",
       U"\u2010\u2011"},
      {"minus sign", "\u221230 °C", "-30 °C", U"\u2212"},
      {"what Windows-1252 has stays", "« l’été » — 3 € … 1\u00A0000", "« l’été » — 3 € … 1\u00A0000", U""},
      {"a combining accent joins its letter", "e\u0301te\u0301", "été", U"\u0301\u0301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cp1252Fit fit = FitToCp1252(c.in);
    EXPECT_EQ(fit.Text, c.text);
    EXPECT_EQ(std::u32string(fit.Replaced.begin(), fit.Replaced.end()), c.replaced);
    EXPECT_TRUE(fit.Dropped.empty());
    EXPECT_TRUE(Utf8ToCp1252(fit.Text).Ok());
  }
  // Follows one text down to the stored bytes: the narrow space becomes U+00A0, which is the
  // single byte A0.
  EXPECT_EQ(Utf8ToCp1252(FitToCp1252("Quoi\u202F?").Text).Bytes, "Quoi\xA0?");
}

}  // namespace
