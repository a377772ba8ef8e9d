/*
 * Writes dates, times and durations from patterns, and reads dates back. The constructor cuts the
 * date and time patterns into token lists once; Write walks a list to form a text and Read walks
 * the same list to take one apart, so both follow one pattern. Patterns come in as UTF-8, while
 * the texts written and read are Windows-1252. ShortDate stands apart, with a fixed form and no
 * pattern.
 */
#include "reports/date_texts.h"

#include <chrono>
#include <cstdio>

#include "quizdata/oledate.h"
#include "quizdata/text.h"

namespace reports {
namespace {

using quizdata::Cp1252String;
using quizdata::Cp1252View;

Cp1252String Ansi(std::string_view utf8) { return quizdata::Utf8ToCp1252(utf8).Bytes; }

// Digits are gathered last first and then copied out in reverse. The width is a minimum: 7 in
// width 2 gives "07", but 123 in width 2 stays "123".
void Number(std::string& out, int v, int width) {
  char buf[16];
  int n = 0;
  unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n < width) buf[n++] = '0';
  if (v < 0) out += '-';
  while (n > 0) out += buf[--n];
}

// Stopping at max_digits lets fields touch: "0512" read two digits at a time gives 5, then 12.
// Both pos and value change even when too few digits are found, so a caller must give up on false.
bool ReadNumber(std::string_view text, size_t& pos, int min_digits, int max_digits, int& value) {
  int n = 0, v = 0;
  while (n < max_digits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    v = v * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  value = v;
  return n >= min_digits;
}

// Longest name first, so that "juin" never stops "juillet" short.
bool ReadName(std::string_view text, size_t& pos, const std::vector<std::string>& names, int& index) {
  size_t best = 0;
  // Slot 0 of the name tables is unused, so the index found is the day or month number itself. It
  // is left untouched when no name matches.
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (!n.empty() && n.size() > best && text.substr(pos).starts_with(n)) {
      best = n.size();
      index = static_cast<int>(i);
    }
  }
  if (best == 0) return false;
  pos += best;
  return true;
}

// Days since 1 January 1970, negative before it. The date must be a real one, which Parse checks
// first.
int64_t DaysFromCivil(int y, int m, int d) {
  using namespace std::chrono;
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}.time_since_epoch().count();
}

int WeekDay(int y, int m, int d) {  // 1 = Monday .. 7 = Sunday, as ISO counts them
  using namespace std::chrono;
  const weekday wd{sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}};
  return static_cast<int>(wd.iso_encoding());
}

// Blanks as Unicode counts them: a no-break space before the zone goes too.
bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Whether the character at s[i] is a blank; next is set past it. A byte
// that is no UTF-8 is no blank.
bool BlankAt(std::string_view s, size_t i, size_t& next) {
  next = i;
  const std::optional<char32_t> c = quizdata::NextCodePoint(s, next);
  return c && IsSpace(*c);
}

void ChopSpaces(std::string& s) {
  while (!s.empty()) {
    // Steps back over UTF-8 continuation bytes to the start of the last character. A three-byte
    // blank such as U+202F is then judged and removed whole, not byte by byte.
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    size_t next = 0;
    // The character must end exactly at the end of the text; otherwise the last bytes are not one
    // whole blank and stay.
    if (!BlankAt(s, start, next) || next != s.size()) return;
    s.resize(start);
  }
}

std::string Trimmed(std::string s) {
  ChopSpaces(s);
  size_t start = 0, next = 0;
  while (start < s.size() && BlankAt(s, start, next)) start = next;
  return s.substr(start);
}

std::string ZoneFree(std::string_view pattern) {
  // The 't' token (time zone) and the blanks before it go; quoted text stays.
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == 't') {
      // "HH:mm:ss t" becomes "HH:mm:ss": the blank is already in out when the token is met, so it
      // is taken back from there.
      ChopSpaces(out);
      while (i + 1 < pattern.size() && pattern[i + 1] == 't') ++i;
      continue;
    }
    out += c;
  }
  // A zone that came first, as in "t HH:mm", leaves a blank at the start, which goes here.
  return Trimmed(std::move(out));
}

}  // namespace

// Members are initialised in the order the class declares them, so each pattern must be declared
// before the token list made from it. The name tables have one slot more than needed, so that days
// 1 to 7 and months 1 to 12 index them directly.
DateTimeTexts::DateTimeTexts(const platform::DateTimePatterns& formats)
    : date_pattern_(formats.ShortDate),
      time_pattern_(ZoneFree(formats.LongTime)),
      date_(Tokenize(date_pattern_)),
      time_(Tokenize(time_pattern_)),
      day_short_(8),
      day_long_(8),
      month_short_(13),
      month_long_(13),
      am_(Ansi(formats.Am)),
      pm_(Ansi(formats.Pm)) {
  // WeekDay counts from Monday, so the day names in formats must start with Monday too.
  for (size_t d = 1; d <= 7; ++d) {
    day_short_[d] = Ansi(formats.DayShort[d - 1]);
    day_long_[d] = Ansi(formats.DayLong[d - 1]);
  }
  for (size_t m = 1; m <= 12; ++m) {
    month_short_[m] = Ansi(formats.MonthShort[m - 1]);
    month_long_[m] = Ansi(formats.MonthLong[m - 1]);
  }
}

// Day and month names keep the defaults of DateTimePatterns; only the two patterns and the AM and
// PM texts are set.
DateTimeTexts DateTimeTexts::Fixed(std::string date_pattern, std::string time_pattern) {
  platform::DateTimePatterns p;
  p.ShortDate = std::move(date_pattern);
  p.LongTime = std::move(time_pattern);
  p.Am = "AM";
  p.Pm = "PM";
  return DateTimeTexts(p);
}

// Takes the pattern one run of equal characters at a time, the run's length choosing the form:
// "dd/MM/yyyy" gives Day2, "/", Month2, "/", Year4. Each case may change run to the number of
// characters it really used, since the loop moves on by that.
std::vector<DateTimeTexts::Token> DateTimeTexts::Tokenize(std::string_view p) {
  std::vector<Token> tokens;
  // Literals gather UTF-8 bytes and turn into Windows-1252 once whole.
  auto literal = [&tokens](const std::string& s) {
    if (!tokens.empty() && tokens.back().kind == Kind::Literal) tokens.back().text += s;
    else tokens.push_back({Kind::Literal, s});
  };
  size_t i = 0;
  while (i < p.size()) {
    const char ch = p[i];
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == ch) ++run;
    switch (ch) {
      case 'd':
        // Five or more letters count as four.
        tokens.push_back({run == 1 ? Kind::Day : run == 2 ? Kind::Day2 : run == 3 ? Kind::DayShortName : Kind::DayLongName, {}});
        break;
      case 'M':
        tokens.push_back({run == 1 ? Kind::Month : run == 2 ? Kind::Month2 : run == 3 ? Kind::MonthShortName : Kind::MonthLongName, {}});
        break;
      case 'y':
        // Only two or four letters make a year; any other number of them is plain text.
        if (run == 2 || run == 4) tokens.push_back({run == 2 ? Kind::Year2 : Kind::Year4, {}});
        else literal(std::string(run, 'y'));
        break;
      case 'H': tokens.push_back({run == 1 ? Kind::Hour24 : Kind::Hour24_2, {}}); break;
      case 'h': tokens.push_back({run == 1 ? Kind::Hour12 : Kind::Hour12_2, {}}); break;
      case 'm': tokens.push_back({run == 1 ? Kind::Minute : Kind::Minute2, {}}); break;
      case 's': tokens.push_back({run == 1 ? Kind::Second : Kind::Second2, {}}); break;
      case 'z': tokens.push_back({run == 3 ? Kind::Milli3 : Kind::Milli, {}}); break;
      case 'A':
      case 'a':
        tokens.push_back({ch == 'A' ? Kind::AmPmUpper : Kind::AmPmLower, {}});
        // The marker is "AP" or a lone "A", so the run of equal letters does not apply. The first
        // letter alone decides the case written.
        run = i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p') ? 2 : 1;
        break;
      case '\'': {
        // Only two quotes are used up, however long the run: in "'''x'" the first two give a quote
        // and the third opens the quoted x.
        if (run >= 2) {  // '' is a quote
          literal("'");
          run = 2;
          break;
        }
        // Quoted text runs to the next single quote, with a doubled one inside standing for
        // itself: 'o''clock' gives o'clock. Without a closing quote it takes the rest of the
        // pattern.
        size_t j = i + 1;
        std::string text;
        while (j < p.size()) {
          if (p[j] == '\'') {
            if (j + 1 < p.size() && p[j + 1] == '\'') {
              text += '\'';
              j += 2;
              continue;
            }
            break;
          }
          text += p[j++];
        }
        literal(text);
        // Counts both quotes. When the closing one is absent this goes one past the end, which
        // still ends the loop.
        run = j - i + 1;
        break;
      }
      default:
        // A non-ASCII character can arrive here in several runs, one for each byte; joining
        // neighbouring literals puts it together again before the conversion.
        literal(std::string(run, ch));
    }
    i += run;
  }
  for (Token& t : tokens)
    if (t.kind == Kind::Literal) t.text = Ansi(t.text);
  return tokens;
}

// A marker anywhere in the list, even after the hour, makes the h tokens count to twelve.
bool DateTimeTexts::HasTwelveHour(const std::vector<Token>& tokens) {
  for (const Token& t : tokens)
    if (t.kind == Kind::AmPmUpper || t.kind == Kind::AmPmLower) return true;
  return false;
}

void DateTimeTexts::Write(const std::vector<Token>& tokens, const Fields& f, Cp1252String& out) const {
  const bool twelve = HasTwelveHour(tokens);
  // Hours 0 and 12 both give 12, and 13 gives 1. Without a marker in the pattern the h tokens
  // write the 24-hour value instead, as the text could not tell morning from evening.
  const int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Day: Number(out, f.day, 1); break;
      case Kind::Day2: Number(out, f.day, 2); break;
      case Kind::DayShortName: out += day_short_[static_cast<size_t>(WeekDay(f.year, f.month, f.day))]; break;
      case Kind::DayLongName: out += day_long_[static_cast<size_t>(WeekDay(f.year, f.month, f.day))]; break;
      case Kind::Month: Number(out, f.month, 1); break;
      case Kind::Month2: Number(out, f.month, 2); break;
      case Kind::MonthShortName: out += month_short_[static_cast<size_t>(f.month)]; break;
      case Kind::MonthLongName: out += month_long_[static_cast<size_t>(f.month)]; break;
      case Kind::Year2: Number(out, f.year % 100, 2); break;
      case Kind::Year4: Number(out, f.year, 4); break;
      case Kind::Hour24: Number(out, f.hour, 1); break;
      case Kind::Hour24_2: Number(out, f.hour, 2); break;
      case Kind::Hour12: Number(out, twelve ? h12 : f.hour, 1); break;
      case Kind::Hour12_2: Number(out, twelve ? h12 : f.hour, 2); break;
      case Kind::Minute: Number(out, f.minute, 1); break;
      case Kind::Minute2: Number(out, f.minute, 2); break;
      case Kind::Second: Number(out, f.second, 1); break;
      case Kind::Second2: Number(out, f.second, 2); break;
      case Kind::Milli: Number(out, f.milli, 1); break;
      case Kind::Milli3: Number(out, f.milli, 3); break;
      case Kind::AmPmUpper: out += quizdata::UpperAscii(f.hour < 12 ? am_ : pm_); break;
      case Kind::AmPmLower: {
        std::string s = f.hour < 12 ? am_ : pm_;
        for (char& c : s)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out += s;
        break;
      }
    }
  }
}

// Fills f token by token and stops at the first mismatch, leaving pos and f partly changed. Ranges
// are not checked here: "99" passes as a day, and Parse refuses it afterwards.
bool DateTimeTexts::Read(const std::vector<Token>& tokens, Cp1252View text, size_t& pos, Fields& f) const {
  for (const Token& t : tokens) {
    int v = 0;
    switch (t.kind) {
      case Kind::Literal:
        if (!text.substr(pos).starts_with(t.text)) return false;
        pos += t.text.size();
        break;
      case Kind::Day: case Kind::Day2:
        if (!ReadNumber(text, pos, t.kind == Kind::Day2 ? 2 : 1, 2, f.day)) return false;
        break;
      case Kind::DayShortName:
        // A day name must be one of the known ones, but it is not compared with the date.
        if (!ReadName(text, pos, day_short_, v)) return false;
        break;
      case Kind::DayLongName:
        if (!ReadName(text, pos, day_long_, v)) return false;
        break;
      case Kind::Month: case Kind::Month2:
        if (!ReadNumber(text, pos, t.kind == Kind::Month2 ? 2 : 1, 2, f.month)) return false;
        break;
      case Kind::MonthShortName:
        if (!ReadName(text, pos, month_short_, f.month)) return false;
        break;
      case Kind::MonthLongName:
        if (!ReadName(text, pos, month_long_, f.month)) return false;
        break;
      case Kind::Year2:
        if (!ReadNumber(text, pos, 2, 2, v)) return false;
        f.year = 1900 + v;
        break;
      case Kind::Year4:
        if (!ReadNumber(text, pos, 4, 4, f.year)) return false;
        break;
      case Kind::Hour24: case Kind::Hour12: case Kind::Hour24_2: case Kind::Hour12_2: {
        const bool two = t.kind == Kind::Hour24_2 || t.kind == Kind::Hour12_2;
        if (!ReadNumber(text, pos, two ? 2 : 1, 2, f.hour)) return false;
        break;
      }
      case Kind::Minute: case Kind::Minute2:
        if (!ReadNumber(text, pos, t.kind == Kind::Minute2 ? 2 : 1, 2, f.minute)) return false;
        break;
      case Kind::Second: case Kind::Second2:
        if (!ReadNumber(text, pos, t.kind == Kind::Second2 ? 2 : 1, 2, f.second)) return false;
        break;
      case Kind::Milli: case Kind::Milli3:
        if (!ReadNumber(text, pos, t.kind == Kind::Milli3 ? 3 : 1, 3, f.milli)) return false;
        break;
      case Kind::AmPmUpper: case Kind::AmPmLower: {
        const std::string up = quizdata::UpperAscii(text.substr(pos));
        const std::string am = quizdata::UpperAscii(am_), pm = quizdata::UpperAscii(pm_);
        f.has_ampm = true;
        // One marker may begin with the other, so the longer match wins: with "AM" and "A" as the
        // two texts, "AM" reads as morning. ASCII case is ignored. If both texts are empty nothing
        // can match and the read fails.
        if (!pm.empty() && up.starts_with(pm) && (am.size() <= pm.size() || !up.starts_with(am))) {
          f.pm = true;
          pos += pm.size();
        } else if (!am.empty() && up.starts_with(am)) {
          f.pm = false;
          pos += am.size();
        } else {
          return false;
        }
        break;
      }
    }
  }
  return true;
}

DateTimeTexts::Fields DateTimeTexts::FieldsOf(double ole) {
  const quizdata::DateTimeParts p = quizdata::OleToParts(ole);
  // The values are given by place, so they must follow the order in which Fields declares its
  // members.
  return Fields{p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.Millisecond};
}

Cp1252String DateTimeTexts::DateTime(double ole) const {
  const Fields f = FieldsOf(ole);
  Cp1252String out;
  out.reserve(20);
  Write(date_, f, out);
  // At midnight the date stands alone unless time_at_midnight_ is set; milliseconds do not count
  // in this test. Parse accepts the short form too.
  if (time_at_midnight_ || f.hour != 0 || f.minute != 0 || f.second != 0) {
    out += ' ';
    Write(time_, f, out);
  }
  return out;
}

Cp1252String DateTimeTexts::Date(double ole) const {
  Cp1252String out;
  Write(date_, FieldsOf(ole), out);
  return out;
}

Cp1252String DateTimeTexts::Time(double ole) const {
  Cp1252String out;
  Write(time_, FieldsOf(ole), out);
  return out;
}

// The difference is written through the time pattern, like a time of day. That pattern shows no
// days, so f needs no date.
Cp1252String DateTimeTexts::Duration(double start, double end) const {
  const quizdata::DateTimeParts p = quizdata::OleTimeOfDay(end - start);
  Fields f;
  f.hour = p.Hour;
  f.minute = p.Minute;
  f.second = p.Second;
  f.milli = p.Millisecond;
  Cp1252String out;
  Write(time_, f, out);
  return out;
}

// Reads a date, or a date, one space and a time, in the form DateTime writes. The result is in
// seconds since 1 January 1970, with no time zone applied and milliseconds dropped.
std::optional<int64_t> DateTimeTexts::Parse(Cp1252View text) const {
  Fields f;
  size_t pos = 0;
  if (!Read(date_, text, pos, f)) return std::nullopt;
  if (pos < text.size()) {
    if (text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!Read(time_, text, pos, f)) return std::nullopt;
  }
  // Anything left over makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  if (f.has_ampm) {
    if (f.hour < 1 || f.hour > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. The hour has to be within 1 to 12
    // first, or "13 PM" would pass as 13.
    f.hour = f.hour % 12 + (f.pm ? 12 : 0);
  }
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
  // Catches days the month does not have, such as 31 April, which the simple ranges above let
  // through.
  if (!ymd.ok()) return std::nullopt;
  // 2 January 1970 at 01:00:00 gives 86400 + 3600 = 90000.
  return DaysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

Cp1252String ShortDate(int64_t seconds) {
  using namespace std::chrono;
  // Rounds down for times before 1970 as well, where plain division would round towards zero: -1
  // gives day -1, which is 31 December 1969, and so does -86400.
  const int64_t whole_days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const year_month_day ymd{sys_days{days{whole_days}}};
  char text[16];
  // The second remainder keeps the two digits positive for a negative year: -1 gives 99.
  std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), (static_cast<int>(ymd.year()) % 100 + 100) % 100);
  return text;
}

}  // namespace reports
