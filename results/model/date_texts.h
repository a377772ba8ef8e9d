#pragma once
// Dates and times of the list in the system's short date and long time
// formats (the time zone left out), and read back the same way for sorting.
// Formatting and parsing follow the locale's patterns directly: a list of
// thousands of rows cannot afford a QDateTime round trip per cell.
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

class DateTimeTexts {
 public:
  explicit DateTimeTexts(const QLocale& locale = QLocale::system());
  // Qt date and time patterns ("dd/MM/yyyy", "HH:mm:ss"); names from locale.
  DateTimeTexts(const QString& date_pattern, const QString& time_pattern, const QLocale& locale);

  // Windows-1252 texts, like every cell of the list.
  // The start of a run: date, a blank and time; no time part at exactly midnight.
  std::string DateTime(double ole) const;
  // A duration as a time of day in the long time format (wraps at 24 hours).
  std::string Duration(double start, double end) const;
  // Seconds from 1 January 1970 of a text written by DateTime; nothing when
  // the text does not follow the formats.
  std::optional<int64_t> Parse(std::string_view text) const;

  const QString& DatePattern() const { return date_pattern_; }
  const QString& TimePattern() const { return time_pattern_; }

 private:
  enum class Kind {
    Literal, Day, Day2, DayShortName, DayLongName, Month, Month2, MonthShortName, MonthLongName,
    Year2, Year4, Hour24, Hour24_2, Hour12, Hour12_2, Minute, Minute2, Second, Second2, Milli, Milli3,
    AmPmUpper, AmPmLower
  };
  struct Token {
    Kind kind;
    std::string text;  // literal bytes
  };
  struct Fields {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, milli = 0;
    bool pm = false, has_ampm = false;
  };

  static std::vector<Token> Tokenize(const QString& pattern, bool drop_zone);
  void Write(const std::vector<Token>& tokens, const Fields& f, std::string& out) const;
  bool Read(const std::vector<Token>& tokens, std::string_view text, size_t& pos, Fields& f) const;
  static bool HasTwelveHour(const std::vector<Token>& tokens);

  QString date_pattern_, time_pattern_;
  std::vector<Token> date_, time_;
  std::vector<std::string> day_short_, day_long_, month_short_, month_long_;  // 1-based in use
  std::string am_, pm_;
};

}  // namespace results
