// The rich-text reader of the tutorial pages: what it understands, and that
// nothing it is given can break it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/rtf_reader.h"

using results::Alignment;
using results::ReadRtf;
using results::RichText;
using results::RunStyle;

namespace {

// One line per document: paragraphs joined by "|", each run as "{attributes}text"
// (b, i, u, sN for a size other than 12 pt, #RRGGBB for a colour), "<c>" before
// a centred paragraph.
std::string Describe(const RichText& text) {
  // Text without paragraphs comes back as "", and a paragraph without runs adds only its separator
  // and mark, so a blank paragraph still shows as "||". Right and justified paragraphs are marked
  // "<r>" and "<j>".
  std::string out;
  for (std::size_t p = 0; p < text.Paragraphs.size(); ++p) {
    if (p > 0) out += "|";
    const auto& para = text.Paragraphs[p];
    if (para.Align == Alignment::Center) out += "<c>";
    if (para.Align == Alignment::Right) out += "<r>";
    if (para.Align == Alignment::Justify) out += "<j>";
    for (const auto& run : para.Runs) {
      const RunStyle& s = run.Style;
      out += "{";
      if (s.Bold) out += "b";
      if (s.Italic) out += "i";
      if (s.Underline) out += "u";
      // Sizes are kept in half points: 24 is the 12 pt left unmarked, and \fs32, which is 16 pt,
      // shows as "s32".
      if (s.HalfPoints != 24) out += "s" + std::to_string(s.HalfPoints);
      if (s.Color) {
        char hex[8];
        // The buffer holds exactly the "#", six hex digits and the final NUL, so each component
        // must fit in two digits.
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", s.Color->R, s.Color->G, s.Color->B);
        out += hex;
      }
      out += "}" + run.Text;
    }
  }
  return out;
}

// QCM_SAMPLES is a path set by the build; the pages are in the "tutorial" folder beside it.
std::filesystem::path RtfPagesFolder() { return std::filesystem::path(QCM_SAMPLES).parent_path() / "tutorial"; }

// Binary mode keeps line ends and Windows-1252 bytes as they are on disk. A file that cannot be
// opened gives an empty string, so the caller has to check for that before relying on the content.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of a table test: What names the case in a failure, Rtf goes to the reader and Expected
// is in the notation of Describe.
struct RtfCase {
  const char* What;
  std::string Rtf;
  std::string Expected;
};

TEST(RtfReader, ReadsWhatThePagesUse) {
  // The space after a control word only ends that word, so "a\b b" holds no blank. Neighbouring
  // text of one style must end up in a single run: after \fs0 and after a bare \fs the size is the
  // default again, hence "{}bc" and not two runs. A last \par opens no further paragraph, while
  // two in a row leave an empty one: "a\par\par b\par" is three paragraphs, not four. Cases with
  // raw bytes or real line ends are ordinary literals, because a raw string would keep the escapes
  // as text.
  const std::vector<RtfCase> cases = {
      {"plain text", R"({\rtf1\ansi Bonjour})", "{}Bonjour"},
      {"bold on and off", R"({\rtf1 a\b b\b0 c})", "{}a{b}b{}c"},
      {"bold by parameter", R"({\rtf1\b1 a\b0 b})", "{b}a{}b"},
      {"a group scopes its style", R"({\rtf1 a{\i b}c})", "{}a{i}b{}c"},
      {"underline forms", R"({\rtf1\ul a\ulnone b\ul c\ul0 d})", "{u}a{}b{u}c{}d"},
      {"font sizes", R"({\rtf1\fs32 a\fs0 b\fs c})", "{s32}a{}bc"},
      {"colour table and \\cf", R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue128;}\cf1 r\cf2 n\cf0 d\cf9 e})",
       "{#FF0000}r{#000080}n{}de"},
      {"a colour entry with no component is the default", R"({\rtf1{\colortbl\red1\green2\blue3;;}\cf0 a\cf1 b})",
       "{#010203}a{}b"},
      {"\\plain resets every character style", R"({\rtf1{\colortbl ;\red9\green9\blue9;}\b\i\ul\fs30\cf1 a\plain b})",
       "{bius30#090909}a{}b"},
      {"paragraphs", R"({\rtf1 un\par deux})", "{}un|{}deux"},
      {"blank paragraphs stay", R"({\rtf1 a\par\par b\par})", "{}a||{}b"},
      {"alignment and \\pard", R"({\rtf1\qc titre\par\pard texte\par\qr d\par\ql g})", "<c>{}titre|{}texte|<r>{}d|{}g"},
      {"alignment of a group ends with it", R"({\rtf1{\qc a}\par})", "{}a"},
      {"line break and tab", R"({\rtf1 a\line b\tab c})", "{}a\nb\tc"},
      {"Windows-1252 escapes", R"({\rtf1 \'e9t\'e9 \'80 \'a3 \'C9})", "{}été € £ É"},
      {"raw Windows-1252 bytes", "{\\rtf1 \xE9t\xE9}", "{}été"},
      {"\\u with its one-character stand-in", R"({\rtf1 \u8364?x\u233\'e9y})", "{}€xéy"},
      {"\\uc2 skips two stand-ins, \\uc0 none", R"({\rtf1\uc2\u233 ab c{\uc0\u233 d}})", "{}é céd"},
      {"\\uc ends with its group", R"({\rtf1{\uc2 a}\u233??b})", "{}aé?b"},
      {"a negative \\u pair is a surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "{}😀"},
      {"a lone surrogate half", R"({\rtf1 \u-10179?x\u-8704?})", "{}�x�"},
      {"escaped symbols", R"({\rtf1 \\ \{ \} a\~b c\-d e\_f})", "{}\\ { } a\u00a0b cd e‑f"},
      {"typographic words", R"({\rtf1 \ldblquote a\rdblquote \emdash\bullet})", "{}“a”—•"},
      {"raw line ends are no text", "{\\rtf1 a\r\nb\nc}", "{}abc"},
      {"an escaped line end is a paragraph", "{\\rtf1 a\\\r\nb}", "{}a|{}b"},
      {"skipped destinations",
       R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
       R"({\*\generator Foo;}{\*\unknown x}{\pict\wmetafile8 0123abcd}texte})",
       "{}texte"},
      {"\\bin skips its bytes", "{\\rtf1 a{\\pict\\bin3 }}}}b}", "{}ab"},
      {"unknown control words are ignored", R"({\rtf1\foo\bar12 a\zzz-5 b\x})", "{}ab"},
      {"a minus with no digit is text", R"({\rtf1\b- a})", "{b}- a"},
  };
  for (const RtfCase& c : cases) {
    // All cases run even when one fails, and the streamed name tells which one it was.
    EXPECT_EQ(Describe(ReadRtf(c.Rtf)), c.Expected) << c.What;
  }
}

TEST(RtfReader, BrokenInputGivesWhatItCan) {
  const std::vector<RtfCase> cases = {
      {"group never closed", R"({\rtf1 {\b a)", "{b}a"},
      {"closing braces too many", R"(}}}{\rtf1 a}}}b)", "{}ab"},
      {"empty input", "", ""},
      {"lone backslash at the end", "{\\rtf1 a\\", "{}a"},
      {"truncated \\' at the end", "{\\rtf1 a\\'", "{}a"},
      {"\\' with one hex digit", "{\\rtf1 a\\'4", "{}a"},
      {"\\' with no hex digit", "{\\rtf1 a\\'zz}", "{}azz"},
      {"huge font size", R"({\rtf1\fs99999999999999999999 a})", "{s1000}a"},
      {"huge colour index", R"({\rtf1{\colortbl ;\red1\green1\blue1;}\cf99999999999999999 a})", "{}a"},
      {"huge colour component", R"({\rtf1{\colortbl ;\red999\green-5\blue1;}\cf1 a})", "{#FF0001}a"},
      {"huge \\u", R"({\rtf1 \u99999999999 x?y})", "{}?y"},
      {"huge \\uc", R"({\rtf1\uc99999999\u233 abcdefghijklmnop})", "{}éklmnop"},
      {"huge \\bin", R"({\rtf1 a\bin99999999999999 bcd})", "{}a"},
      {"negative \\bin", R"({\rtf1 a\bin-5 b})", "{}ab"},
      {"control word of any length", "{\\rtf1\\" + std::string(100000, 'q') + " a}", "{}a"},
      {"NUL and control bytes", std::string("{\\rtf1 a") + '\0' + "\x01\x7f" "b}", "{}a\x7f" "b"},
  };
  for (const RtfCase& c : cases) {
    EXPECT_EQ(Describe(ReadRtf(c.Rtf)), c.Expected) << c.What;
  }
}

TEST(RtfReader, DeepNestingIsCappedAndTheOuterStyleComesBack) {
  // Deep enough that a reader calling itself once per group would risk running out of stack.
  const int depth = 200000;
  const std::string rtf =
      "{\\rtf1\\b " + std::string(depth, '{') + "\\b0 x" + std::string(depth, '}') + "y}";
  // Bold is switched off only in the innermost group, so "y" is bold again only if the closing
  // braces are matched with all 200000 opening ones. Were the levels beyond a cap not counted, the
  // extra closing braces would end the outer bold group too early.
  EXPECT_EQ(Describe(ReadRtf(rtf)), "{}x{b}y");
  // Only opening braces, and only closing ones.
  EXPECT_EQ(Describe(ReadRtf(std::string(depth, '{') + "a")), "{}a");
  // Closing braces with nothing open are ignored, and the text after them is still read.
  EXPECT_EQ(Describe(ReadRtf(std::string(depth, '}') + "a")), "{}a");
}

TEST(RtfReader, EveryCutOfAShippedPageReads) {
  const std::string page = Slurp(RtfPagesFolder() / "Exemple.rtf");
  // Without this check a missing page would leave only the empty prefix to read, and the scramble
  // below would divide by zero in its modulo.
  ASSERT_FALSE(page.empty());
  for (std::size_t n = 0; n <= page.size(); ++n) {
    // Each prefix is a view on the same string, so no cut copies the page. The cuts fall inside
    // control words, escapes and groups alike.
    const RichText text = ReadRtf(std::string_view(page).substr(0, n));
    // A short prefix may hold no text yet, so only the whole page has to give paragraphs; for the
    // others it is enough that the reader returns.
    if (n == page.size()) {
      EXPECT_FALSE(text.Paragraphs.empty());
    }
  }
  // And a scramble of its bytes, the same one every run.
  std::string scrambled = page;
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    // The unsigned product wraps around, which is well defined, so the fixed seed gives the same
    // sequence each time. The low bits of such a generator repeat quickly, so position and new
    // byte are both taken from higher ones.
    seed = seed * 1103515245u + 12345u;
    // One byte is overwritten per round and never restored, so the damage piles up over the 2000
    // rounds.
    scrambled[(seed >> 8) % scrambled.size()] = static_cast<char>(seed >> 24);
    (void)ReadRtf(scrambled);
  }
}

TEST(RtfReader, MissingOrOddFilesGiveNothing) {
  // A file that cannot be read is reported by the empty result, not by an exception or an empty
  // page.
  EXPECT_FALSE(results::ReadRtfFile(RtfPagesFolder() / "absent.rtf"));
  EXPECT_FALSE(results::ReadRtfFile(RtfPagesFolder()));  // a folder
  EXPECT_TRUE(results::ReadRtfFile(RtfPagesFolder() / "Regles.rtf"));
}

TEST(RtfReader, RulesPageHeadingsAndKeywords) {
  const auto page = results::ReadRtfFile(RtfPagesFolder() / "Regles.rtf");
  ASSERT_TRUE(page);
  ASSERT_FALSE(page->Paragraphs.empty());
  const auto& title = page->Paragraphs.front();
  EXPECT_EQ(title.Align, Alignment::Center);
  // The title must be one run, or the style checked below would hold for only a part of it.
  ASSERT_EQ(title.Runs.size(), 1u);
  EXPECT_EQ(title.Runs[0].Text, "Écrire un questionnaire");
  EXPECT_TRUE(title.Runs[0].Style.Bold);
  EXPECT_EQ(title.Runs[0].Style.HalfPoints, 32);
  EXPECT_TRUE(title.Runs[0].Style.Color.has_value());

  std::vector<std::string> headings;
  for (const auto& p : page->Paragraphs) {
    // Headings are recognised by their look alone: a single bold run of 26 half points, which is
    // 13 pt. The title has 32 and stays out, and so does a paragraph with only some words in bold.
    if (p.Runs.size() == 1 && p.Runs[0].Style.Bold && p.Runs[0].Style.HalfPoints == 26) headings.push_back(p.Runs[0].Text);
  }
  const std::vector<std::string> expected = {"1. Le titre",         "2. Les options d'en-tête",
                                             "3. Les questions",    "4. Les commentaires",
                                             "5. Les images",       "6. Les limites",
                                             "7. Les erreurs fréquentes"};
  // Comparing whole lists also catches a heading that is missing, added or out of order.
  EXPECT_EQ(headings, expected);

  // Every header keyword a teacher may write, in one of its written forms.
  const std::string text = page->PlainText();
  for (const char* word :
       {"Ordre", "Désordre", "Un élève", "Un stagiaire", "2 élèves", "Deux élèves",
        "2 stagiaires", "Deux stagiaires", "Correction avec commentaire", "Sans correction", "Note", "Pourcentage",
        "Sans note", "Très grande police", "Grande police", "Moyenne police", "Petite police",
        "Minutage : 1 mn 30 s", "Sans minutage", "Fenêtre:MAXI", "Fenêtre:NORMALE", "Bilan : ", "Nom : ",
        "Prénom : ", "Groupe : ", "Chemin de recherche : ", "Options", "Aide", "V-", "F-", "@", "£",
        "100 questions", "10 affirmations"}) {
    // The search is case-sensitive, so "Grande police" is not satisfied by "Très grande police"
    // and has to be on the page in its own right.
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

}  // namespace
