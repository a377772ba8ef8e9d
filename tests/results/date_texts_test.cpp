/*
 * Checks how instants, held as numbers of days, are turned into texts by a date pattern, a time
 * pattern and a locale, and how those texts are read back. DateTime and Parse have to be inverse
 * to each other as far as order goes: a later instant must give a greater parsed value, whatever
 * the pattern. Duration is checked for spans that cross midnight or exceed a day. Parse must
 * refuse a text that does not fit the pattern exactly.
 */
#include "date_texts.h"

#include <gtest/gtest.h>

#include "helpers.h"
#include "quizdata/oledate.h"

using results::DateTimeTexts;
using testing_results::French;

namespace {

// Builds the instant from its parts, with the last one, below the second, at 0.
double At(int y, int mo, int d, int h, int mi, int s) { return quizdata::OleFromParts({y, mo, d, h, mi, s, 0}); }

TEST(DateTexts, FrenchShortDateAndLongTimeWithoutZone) {
  const DateTimeTexts t = French();
  EXPECT_EQ(t.TimePattern().toStdString(), "HH:mm:ss");
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 9, 5, 7)), "14/03/2025 09:05:07");
  // Exactly midnight shows the date alone.
  EXPECT_EQ(t.DateTime(At(2025, 3, 14, 0, 0, 0)), "14/03/2025");
  const double start = At(2025, 3, 14, 23, 55, 0);
  // One unit is a day, so 10 minutes are 10 / 1440. The span runs from 23:55 to 00:05 the next
  // day.
  EXPECT_EQ(t.Duration(start, start + 10.0 / 1440), "00:10:00");
  // A day and an hour wraps to one hour.
  EXPECT_EQ(t.Duration(start, start + 25.0 / 24), "01:00:00");
}

TEST(DateTexts, TextsReadBackToTheirInstantInOrder) {
  struct Case {
    const char* date;
    const char* time;
    QLocale locale;
  };
  const Case cases[] = {
      {"dd/MM/yyyy", "HH:mm:ss", QLocale(QLocale::French, QLocale::France)},
      {"M/d/yyyy", "h:mm:ss AP", QLocale(QLocale::English, QLocale::UnitedStates)},
      {"d MMMM yyyy", "H'h'mm:ss", QLocale(QLocale::French, QLocale::France)},
      {"dddd d MMM yyyy", "HH:mm:ss", QLocale(QLocale::German, QLocale::Germany)},
  };
  // In rising order, as the loop compares neighbours. 30/06 before 01/07 would be reversed if the
  // texts were compared as such, and the first value is midnight, whose text has no time.
  const double values[] = {At(2024, 6, 1, 0, 0, 0),   At(2024, 6, 30, 0, 30, 0), At(2024, 7, 1, 12, 0, 0),
                           At(2024, 7, 1, 12, 30, 5), At(2024, 12, 31, 23, 59, 59), At(2025, 1, 2, 9, 0, 0)};
  for (const Case& c : cases) {
    const DateTimeTexts t(QString::fromLatin1(c.date), QString::fromLatin1(c.time), c.locale);
    std::optional<int64_t> previous;
    for (double v : values) {
      const std::string text = t.DateTime(v);
      const std::optional<int64_t> back = t.Parse(text);
      ASSERT_TRUE(back.has_value()) << c.date << " " << c.time << ": " << text;
      if (previous) {
        EXPECT_LT(*previous, *back) << text;
      }
      previous = back;
    }
  }
}

TEST(DateTexts, TwelveHourClockKeepsMiddayAndMidnightApart) {
  const DateTimeTexts t(QStringLiteral("dd/MM/yyyy"), QStringLiteral("h:mm:ss AP"),
                        QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(t.DateTime(At(2025, 1, 2, 0, 30, 0)), "02/01/2025 12:30:00 AM");
  EXPECT_EQ(t.DateTime(At(2025, 1, 2, 12, 30, 0)), "02/01/2025 12:30:00 PM");
  // 12 AM is hour 0 and must come before 1 AM.
  EXPECT_LT(*t.Parse("02/01/2025 12:30:00 AM"), *t.Parse("02/01/2025 1:00:00 AM"));
  EXPECT_LT(*t.Parse("02/01/2025 11:59:59 AM"), *t.Parse("02/01/2025 12:00:00 PM"));
}

TEST(DateTexts, RejectsTextsThatAreNoDate) {
  const DateTimeTexts t = French();
  // The last ones are near misses: a time without seconds, something after the time, and a day and
  // month of one digit where the pattern has two.
  for (const char* bad : {"", "abc", "31/02/2025", "14/13/2025", "14/03/2025 24:00:00", "14/03/2025 10:00",
                          "14/03/2025 10:00:00 x", "1/3/2025"})
    EXPECT_FALSE(t.Parse(bad).has_value()) << bad;
}

}  // namespace
