#include "quizdata/nearest_cp1252.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "quizdata/text.h"

namespace quizdata {
namespace {

// Each letter's stand-in, sixteen letters a line, from its Unicode
// decomposition: the first of its accents that Windows-1252 has on that
// letter, else the bare letter; a double acute counts as a diaeresis and a
// double grave as a grave. A blank where there is no single letter to stand
// in (digraphs, letters of other alphabets written in Latin).
constexpr char32_t kExtendedFirst = 0x0100;
constexpr std::u16string_view kExtended =  // U+0100 to U+024F, Latin Extended-A and B
    u"AaAaAaCcCcCcCcDd"  // 0100 ĀāĂăĄąĆćĈĉĊċČčĎď
    u"DdEeEeEeEeEeGgGg"  // 0110 ĐđĒēĔĕĖėĘęĚěĜĝĞğ
    u"GgGgHhHhIiIiIiIi"  // 0120 ĠġĢģĤĥĦħĨĩĪīĬĭĮį
    u"Ii  JjKk LlLlLl "  // 0130 İıĲĳĴĵĶķĸĹĺĻļĽľĿ
    u" LlNnNnNn   OoOo"  // 0140 ŀŁłŃńŅņŇňŉŊŋŌōŎŏ
    u"ÖöŒœRrRrRrSsSsSs"  // 0150 ŐőŒœŔŕŖŗŘřŚśŜŝŞş
    u"ŠšTtTtTtUuUuUuUu"  // 0160 ŠšŢţŤťŦŧŨũŪūŬŭŮů
    u"ÜüUuWwYyŸZzZzŽžs"  // 0170 ŰűŲųŴŵŶŷŸŹźŻżŽžſ
    u"bBBb   Cc DDd   "  // 0180 ƀƁƂƃƄƅƆƇƈƉƊƋƌƍƎƏ
    u" FƒG   IKkl  NnO"  // 0190 ƐƑƒƓƔƕƖƗƘƙƚƛƜƝƞƟ
    u"Oo  Pp     tTtTU"  // 01A0 ƠơƢƣƤƥƦƧƨƩƪƫƬƭƮƯ
    u"u VYyZz         "  // 01B0 ưƱƲƳƴƵƶƷƸƹƺƻƼƽƾƿ
    u"             AaI"  // 01C0 ǀǁǂǃǄǅǆǇǈǉǊǋǌǍǎǏ
    u"iOoUuÜüÜüÜüÜü Ää"  // 01D0 ǐǑǒǓǔǕǖǗǘǙǚǛǜǝǞǟ
    u"AaÆæGgGgKkOoOo  "  // 01E0 ǠǡǢǣǤǥǦǧǨǩǪǫǬǭǮǯ
    u"j   Gg  NnÅåÆæØø"  // 01F0 ǰǱǲǳǴǵǶǷǸǹǺǻǼǽǾǿ
    u"ÀàAaÈèEeÌìIiÒòOo"  // 0200 ȀȁȂȃȄȅȆȇȈȉȊȋȌȍȎȏ
    u"RrRrÙùUuSsTt  Hh"  // 0210 ȐȑȒȓȔȕȖȗȘșȚțȜȝȞȟ
    u"Nd  ZzAaEeÖöÕõOo"  // 0220 ȠȡȢȣȤȥȦȧȨȩȪȫȬȭȮȯ
    u"OoYylntj  ACcLTs"  // 0230 ȰȱȲȳȴȵȶȷȸȹȺȻȼȽȾȿ
    u"z  BU EeJj qRrYy";  // 0240 ɀɁɂɃɄɅɆɇɈɉɊɋɌɍɎɏ
constexpr char32_t kAdditionalFirst = 0x1E00;
constexpr std::u16string_view kAdditional =  // U+1E00 to U+1EFF, Latin Extended Additional
    u"AaBbBbBbÇçDdDdDd"  // 1E00 ḀḁḂḃḄḅḆḇḈḉḊḋḌḍḎḏ
    u"DdDdÈèÉéEeEeEeFf"  // 1E10 ḐḑḒḓḔḕḖḗḘḙḚḛḜḝḞḟ
    u"GgHhHhHhHhHhIiÏï"  // 1E20 ḠḡḢḣḤḥḦḧḨḩḪḫḬḭḮḯ
    u"KkKkKkLlLlLlLlMm"  // 1E30 ḰḱḲḳḴḵḶḷḸḹḺḻḼḽḾḿ
    u"MmMmNnNnNnNnÕõÕõ"  // 1E40 ṀṁṂṃṄṅṆṇṈṉṊṋṌṍṎṏ
    u"ÒòÓóPpPpRrRrRrRr"  // 1E50 ṐṑṒṓṔṕṖṗṘṙṚṛṜṝṞṟ
    u"SsSsSsŠšSsTtTtTt"  // 1E60 ṠṡṢṣṤṥṦṧṨṩṪṫṬṭṮṯ
    u"TtUuUuUuÚúÜüVvVv"  // 1E70 ṰṱṲṳṴṵṶṷṸṹṺṻṼṽṾṿ
    u"WwWwWwWwWwXxXxYy"  // 1E80 ẀẁẂẃẄẅẆẇẈẉẊẋẌẍẎẏ
    u"ZzZzZzhtwy s  ß "  // 1E90 ẐẑẒẓẔẕẖẗẘẙẚẛẜẝẞẟ
    u"AaAaÂâÂâÂâÂâÂâÁá"  // 1EA0 ẠạẢảẤấẦầẨẩẪẫẬậẮắ
    u"ÀàAaÃãAaEeEeEeÊê"  // 1EB0 ẰằẲẳẴẵẶặẸẹẺẻẼẽẾế
    u"ÊêÊêÊêÊêIiIiOoOo"  // 1EC0 ỀềỂểỄễỆệỈỉỊịỌọỎỏ
    u"ÔôÔôÔôÔôÔôÓóÒòOo"  // 1ED0 ỐốỒồỔổỖỗỘộỚớỜờỞở
    u"ÕõOoUuUuÚúÙùUuUu"  // 1EE0 ỠỡỢợỤụỦủỨứỪừỬửỮữ
    u"UuYyYyYyYy    Yy";  // 1EF0 ỰựỲỳỴỵỶỷỸỹỺỻỼỽỾỿ
static_assert(kExtended.size() == 0x150 && kAdditional.size() == 0x100);

// Spaces, dashes, quotes and signs whose kin Windows-1252 has, by code.
struct StandIn {
  char32_t From;
  char32_t To;
};
constexpr StandIn kKin[] = {
    {0x02B9, U'\''},   {0x02BA, U'"'},    {0x02BB, 0x2018},  // ʹ ʺ ʻ
    {0x02BC, 0x2019},  {0x02CA, 0x00B4},  {0x02CB, U'`'},    // ʼ ˊ ˋ
    {0x02DA, 0x00B0},                                        // ˚
    {0x03BC, 0x00B5},                                        // Greek mu: the micro sign
    {0x1680, U' '},                                          // Ogham space
    {0x2000, U' '},    {0x2001, U' '},    {0x2002, U' '},    {0x2003, U' '},  {0x2004, U' '},
    {0x2005, U' '},    {0x2006, U' '},    {0x2007, 0x00A0},  {0x2008, U' '},  {0x2009, 0x00A0},
    {0x200A, U' '},  // spaces; the figure space and the thin space (French: before « ; ! ? ») do not break
    {0x2010, U'-'},    {0x2011, U'-'},    {0x2012, 0x2013},  {0x2015, 0x2014},  // ‐ ‑ ‒ ―
    {0x201B, 0x2018},  {0x201F, 0x201C},  {0x2023, 0x2022},  {0x2024, U'.'},    // ‛ ‟ ‣ ․
    {0x2027, 0x00B7},  {0x202F, 0x00A0},  {0x2032, U'\''},   {0x2033, U'"'},    // ‧, narrow no-break space, ′ ″
    {0x2035, U'`'},    {0x2043, U'-'},    {0x2044, U'/'},    {0x205F, U' '},    // ‵ ⁃ ⁄, math space
    {0x2212, U'-'},    {0x2215, U'/'},    {0x2217, U'*'},    {0x2219, 0x00B7},  // − ∕ ∗ ∙
    {0x2223, U'|'},    {0x223C, U'~'},    {0x3000, U' '},                       // ∣ ∼, ideographic space
};
static_assert(std::is_sorted(std::begin(kKin), std::end(kKin),
                             [](const StandIn& a, const StandIn& b) { return a.From < b.From; }));

// The letters an accent makes in Windows-1252, for a letter followed by a combining accent.
struct Accent {
  char32_t Mark;
  std::u16string_view Bare, Accented;
};
constexpr Accent kAccents[] = {
    {0x0300, u"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},      // grave
    {0x0301, u"AEIOUYaeiouy", u"ÁÉÍÓÚÝáéíóúý"},  // acute
    {0x0302, u"AEIOUaeiou", u"ÂÊÎÔÛâêîôû"},      // circumflex
    {0x0303, u"ANOano", u"ÃÑÕãñõ"},              // tilde
    {0x0308, u"AEIOUYaeiouy", u"ÄËÏÖÜŸäëïöüÿ"},  // diaeresis
    {0x030A, u"Aa", u"Åå"},                      // ring
    {0x030B, u"OUou", u"ÖÜöü"},                  // double acute
    {0x030C, u"SZsz", u"ŠŽšž"},                  // caron
    {0x030F, u"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},      // double grave
    {0x0327, u"Cc", u"Çç"},                      // cedilla
};

bool IsCombiningAccent(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

bool IsAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// The letters of Windows-1252, which a combining accent may follow.
bool IsCp1252Letter(char32_t c) {
  if (IsAsciiLetter(c)) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  constexpr std::u32string_view kOthers = U"ªµºŠšŒœŽžŸƒ";
  return kOthers.find(c) != std::u32string_view::npos;
}

std::optional<char32_t> WithAccent(char32_t letter, char32_t mark) {
  for (const Accent& a : kAccents) {
    if (a.Mark != mark) continue;
    const size_t at = a.Bare.find(static_cast<char16_t>(letter));
    if (at != std::u16string_view::npos) return a.Accented[at];
  }
  return std::nullopt;
}

std::optional<char32_t> FromTable(std::u16string_view table, char32_t first, char32_t c) {
  if (c < first || c - first >= table.size()) return std::nullopt;
  const char16_t letter = table[c - first];
  if (letter == u' ') return std::nullopt;
  return letter;
}

}  // namespace

bool InCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  if (c > 0xFFFF) return false;
  std::string utf8;
  AppendUtf8(utf8, c);
  return Utf8ToCp1252(utf8).Ok();
}

std::optional<char32_t> NearestCp1252Character(char32_t c) {
  if (InCp1252(c)) return c;
  if (const auto letter = FromTable(kExtended, kExtendedFirst, c)) return letter;
  if (const auto letter = FromTable(kAdditional, kAdditionalFirst, c)) return letter;
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;  // full-width forms of ASCII
  const auto* kin = std::lower_bound(std::begin(kKin), std::end(kKin), c,
                                     [](const StandIn& s, char32_t code) { return s.From < code; });
  if (kin != std::end(kKin) && kin->From == c) return kin->To;
  return std::nullopt;
}

Cp1252Fit FitToCp1252(std::string_view utf8) {
  Cp1252Fit fit;
  fit.Text.reserve(utf8.size());
  // The letter last written (0 when the last character was not one), which
  // the combining accents that follow may still change while it is bare.
  char32_t letter = 0;
  size_t letter_at = 0;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextCodePoint(utf8, i);
    if (!c) {
      fit.InvalidUtf8 = true;
      letter = 0;
      continue;
    }
    if (IsCombiningAccent(*c) && letter != 0) {
      fit.Replaced.push_back(*c);
      // An accent Windows-1252 lacks on the letter leaves it as it is.
      if (IsAsciiLetter(letter))
        if (const auto with = WithAccent(letter, *c)) {
          fit.Text.resize(letter_at);
          AppendUtf8(fit.Text, *with);
          letter = *with;
        }
      continue;
    }
    const std::optional<char32_t> near = NearestCp1252Character(*c);
    if (!near) {
      fit.Dropped.push_back(*c);
      letter = 0;
      continue;
    }
    if (*near != *c) fit.Replaced.push_back(*c);
    letter_at = fit.Text.size();
    AppendUtf8(fit.Text, *near);
    letter = IsCp1252Letter(*near) ? *near : 0;
  }
  return fit;
}

char32_t UpperInCp1252(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  switch (c) {
    case U'ÿ': return U'Ÿ';
    case U'š': return U'Š';
    case U'ž': return U'Ž';
    case U'œ': return U'Œ';
    default: return c;
  }
}

std::string UpperInCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t from = i;
    if (const std::optional<char32_t> c = NextCodePoint(utf8, i))
      AppendUtf8(out, UpperInCp1252(*c));
    else
      out += utf8[from];
  }
  return out;
}

std::string RecordableName(std::string_view typed) { return UpperInCp1252(FitToCp1252(typed).Text); }

}  // namespace quizdata
