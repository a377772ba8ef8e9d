/*
 * Checks how dates and times are written by a locale's patterns and read back. DateTimeTexts takes
 * a set of patterns, drops the time zone from the time pattern, writes instants and durations as
 * Windows-1252 text, and parses such text into a number that sorts by time. The helpers build OLE
 * dates and French, English or German patterns, so the results don't hang on the machine's own
 * locale. The tests cover single texts first, then a round trip over several patterns, then texts
 * that must be refused.
 */
#include "reports/date_texts.h"

#include <gtest/gtest.h>

#include "quizdata/oledate.h"
#include "support/records.h"

using reports::DateTimeTexts;
using testsupport::French;
using testsupport::FrenchPatterns;

namespace {

double At(int y, int mo, int d, int h, int mi, int s) { return quizdata::OleFromParts({y, mo, d, h, mi, s, 0}); }

// Takes the patterns by value, so a test can change the two that it needs while the names of days
// and months stay those of the chosen language.
platform::DateTimePatterns With(platform::DateTimePatterns p, const char* date, const char* time) {
  p.ShortDate = date;
  p.LongTime = time;
  return p;
}

platform::DateTimePatterns English() {
  platform::DateTimePatterns p;
  p.DayShort = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  p.DayLong = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  p.MonthShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  p.MonthLong = {"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"};
  p.Am = "AM";
  p.Pm = "PM";
  return p;
}

// Starts from the English set, so the long month names and AM/PM stay English. That does no harm
// with the one German pattern used here, which has short months and a 24-hour clock.
platform::DateTimePatterns German() {
  platform::DateTimePatterns p = English();
  p.DayShort = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
  p.DayLong = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  p.MonthShort = {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
  return p;
}

TEST(DateTexts, FrenchShortDateAndLongTimeWithoutZone) {
  const DateTimeTexts t = French();
  EXPECT_EQ(t.TimePattern(), "HH:mm:ss");
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 9, 5, 7)), "14/03/2025 09:05:07");
  // Exactly midnight shows the date alone.
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 0, 0, 0)), "14/03/2025");
  // OLE dates count in days, so ten minutes are 10 / 1440. The span runs over midnight, from 23:55
  // to 00:05, and must still give ten minutes.
  const double start = At(2025, 3, 14, 23, 55, 0);
  EXPECT_EQ(t.Duration(start, start + 10.0 / 1440), "00:10:00");
  // A day and an hour wraps to one hour.
  EXPECT_EQ(t.Duration(start, start + 25.0 / 24), "01:00:00");
}

TEST(DateTexts, ShortDatesFitEightCharacters) {
  // Seconds count from 1970 and may be negative. The day must be rounded down, not towards zero:
  // -3600 / 86400 cut towards zero is day 0 and would show 01/01/70 instead of 31/12/69.
  const struct {
    int64_t Seconds;
    const char* Text;
  } cases[] = {
      {0, "01/01/70"},
      {-3600, "31/12/69"},               // an hour before 1970: the day before
      {951782400, "29/02/00"},           // 29 February 2000
      {1797292800 + 86399, "15/12/26"},  // the last second of a day
      {4102444800 - 1, "31/12/99"},      // 2099
  };
  for (const auto& c : cases) EXPECT_EQ(reports::ShortDate(c.Seconds), c.Text) << c.Seconds;
}

TEST(DateTexts, TheQcmToolsFixedFormNeedsNoLocale) {
  const DateTimeTexts t = DateTimeTexts::FrenchNumeric();
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 9, 5, 7)), "14/03/2025 09:05:07");
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 0, 0, 0)), "14/03/2025");
  // Both sides must hold the same instant, so times parsed with the fixed form can be compared
  // with times parsed through the French locale.
  EXPECT_EQ(*t.Parse("14/03/2025 09:05:07"), *French().Parse("14/03/2025 09:05:07"));
}

TEST(DateTexts, TheZoneAndTheBlanksBeforeItGo) {
  struct Case {
    const char* time;
    const char* kept;
  };
  // An unquoted t goes together with the blanks around it, so "HH:mm:ss t" becomes "HH:mm:ss". A
  // quoted 'et' is literal text and stays. In the fifth case the t goes but the lone 0xA0 byte
  // stays, as it is not a UTF-8 blank.
  const Case cases[] = {{"HH:mm:ss t", "HH:mm:ss"},
                        {"HH:mm:ss\u00a0t", "HH:mm:ss"},        // no-break space
                        {"h:mm:ss\u202fAP tttt", "h:mm:ss\u202fAP"},  // narrow one stays inside
                        {"HH 'h' mm 'et' ss", "HH 'h' mm 'et' ss"},  // quoted t stays
                        {"HH:mm:ss\xA0t", "HH:mm:ss\xA0"},  // a byte that is no UTF-8 is no blank
                        {" HH:mm:ss ", "HH:mm:ss"}};
  for (const Case& c : cases) EXPECT_EQ(DateTimeTexts(With(English(), "dd/MM/yyyy", c.time)).TimePattern(), c.kept) << c.time;
}

TEST(DateTexts, TextsReadBackToTheirInstantInOrder) {
  struct Case {
    platform::DateTimePatterns formats;
  };
  // The patterns differ in what makes parsing hard: fields without leading zeros, AM/PM, month
  // names, a quoted letter between digits, and day and month names that end in a dot.
  const Case cases[] = {
      {With(FrenchPatterns(), "dd/MM/yyyy", "HH:mm:ss")},
      {With(English(), "M/d/yyyy", "h:mm:ss AP")},
      {With(FrenchPatterns(), "d MMMM yyyy", "H'h'mm:ss")},
      {With(German(), "dddd d MMM yyyy", "HH:mm:ss")},
  };
  // Listed in rising order, which the comparison below relies on. The first is midnight, written
  // without a time, so Parse must also take a date alone.
  const double values[] = {At(2024, 6, 1, 0, 0, 0),   At(2024, 6, 30, 0, 30, 0), At(2024, 7, 1, 12, 0, 0),
                           At(2024, 7, 1, 12, 30, 5), At(2024, 12, 31, 23, 59, 59), At(2025, 1, 2, 9, 0, 0)};
  for (const Case& c : cases) {
    const DateTimeTexts t(c.formats);
    // Empty on the first turn, when there is nothing to compare with. Later each parsed value must
    // be strictly greater than the one before, so two instants that collapse into one also fail.
    std::optional<int64_t> previous;
    for (double v : values) {
      const std::string text = t.DateTime(v);
      const std::optional<int64_t> back = t.Parse(text);
      ASSERT_TRUE(back.has_value()) << c.formats.ShortDate << " " << c.formats.LongTime << ": " << text;
      if (previous) {
        EXPECT_LT(*previous, *back) << text;
      }
      previous = back;
    }
  }
}

TEST(DateTexts, NamesAndLiteralsAreWrittenInWindows1252) {
  const DateTimeTexts t(With(FrenchPatterns(), "d MMMM yyyy", "H'h'mm"));
  // The patterns hold UTF-8 names but the text comes out in Windows-1252, where û is the single
  // byte FB and é is E9. Parse below has to accept those same bytes.
  EXPECT_EQ(t.DateTime(At(2024, 8, 15, 9, 30, 0)), "15 ao\xFBt 2024 9h30");
  EXPECT_EQ(t.DateTime(At(2024, 2, 1, 10, 0, 0)), "1 f\xE9vrier 2024 10h00");
  EXPECT_TRUE(t.Parse("15 ao\xFBt 2024 9h30").has_value());
}

TEST(DateTexts, TwelveHourClockKeepsMiddayAndMidnightApart) {
  const DateTimeTexts t(With(English(), "dd/MM/yyyy", "h:mm:ss AP"));
  EXPECT_EQ(t.DateTime(At(2025, 1, 2, 0, 30, 0)), "02/01/2025 12:30:00 AM");
  EXPECT_EQ(t.DateTime(At(2025, 1, 2, 12, 30, 0)), "02/01/2025 12:30:00 PM");
  // 12:30 AM is half past midnight and must come before 1:00 AM. Reading its 12 as hour twelve
  // would put it after.
  EXPECT_LT(*t.Parse("02/01/2025 12:30:00 AM"), *t.Parse("02/01/2025 1:00:00 AM"));
  EXPECT_LT(*t.Parse("02/01/2025 11:59:59 AM"), *t.Parse("02/01/2025 12:00:00 PM"));
}

TEST(DateTexts, RejectsTextsThatAreNoDate) {
  const DateTimeTexts t = French();
  // One fault each: nothing at all, letters, a day February lacks, month 13, hour 24, missing
  // seconds, text after the time, and a day and month of one digit where the pattern wants two.
  for (const char* bad : {"", "abc", "31/02/2025", "14/13/2025", "14/03/2025 24:00:00", "14/03/2025 10:00",
                          "14/03/2025 10:00:00 x", "1/3/2025"})
    EXPECT_FALSE(t.Parse(bad).has_value()) << bad;
}

}  // namespace
