/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, including input that
 * has no exact result, then the trimming and upper-casing of single-byte text.
 */
#include <gtest/gtest.h>

#include "quizdata/text.h"

using namespace quizdata;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // The counter is an int because an 8-bit one could never reach 256.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  const Cp1252Conversion back = Utf8ToCp1252(utf8);
  EXPECT_TRUE(back.Ok());
  EXPECT_EQ(back.Bytes, all);
}

TEST(Cp1252, HighBytesMapToTheirUnicodeCharacters) {
  const struct {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"\x80", "€"},
      {"\x9C", "œ"},
      {"\x8C", "Œ"},
      {"\x85", "…"},
      {"\x92", "’"},
      {"\xE9\xE8\xEA", "éèê"},
      {"\xA3", "£"},
      {"\x81", "\xC2\x81"},  // undefined in the code page: kept as C1 control
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8).Bytes, c.cp1252);
  }
}

TEST(Cp1252, CharactersWithoutAFormAreReportedNotMangled) {
  // "→" and an emoji have no Windows-1252 form.
  const Cp1252Conversion r = Utf8ToCp1252("a→b😀");
  EXPECT_FALSE(r.Ok());
  ASSERT_EQ(r.Unmappable.size(), 2u);
  // Code points are listed in input order, and each costs one "?" in Bytes, even the four-byte
  // emoji.
  EXPECT_EQ(r.Unmappable[0], U'\u2192');
  EXPECT_EQ(r.Unmappable[1], U'\U0001F600');
  EXPECT_EQ(r.Bytes, "a?b?");

  const Cp1252Conversion bad = Utf8ToCp1252("x\xC3");  // cut in the middle of a character
  EXPECT_TRUE(bad.InvalidUtf8);
  // C0 AF would decode to "/", which UTF-8 allows only as the single byte 2F.
  const Cp1252Conversion overlong = Utf8ToCp1252("\xC0\xAF");
  EXPECT_TRUE(overlong.InvalidUtf8);
}

TEST(Text, TrimRemovesCodesZeroToThirtyTwoOnly) {
  EXPECT_EQ(Trim(std::string("\x01\t \r\n abc \x1F\x20", 12)), "abc");
  // The explicit length keeps the NULs; a plain literal would end at the first one.
  EXPECT_EQ(Trim(std::string("\0a\0", 3)), "a");
  // A non-breaking space (160) and DEL (127) are text.
  EXPECT_EQ(Trim("\xA0" "a\x7F"), "\xA0" "a\x7F");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Text, UpperCasingTouchesOnlyAsciiLetters) {
  // The byte E9 stays as it is rather than becoming C9, its capital.
  EXPECT_EQ(UpperAscii("pr\xE9nom : abc-z09"), "PR\xE9NOM : ABC-Z09");
}
