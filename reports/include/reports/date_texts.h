#pragma once
// Dates and times of the list in the system's short date and long time
// formats (the time zone left out), and read back the same way for sorting.
// Formatting and parsing follow the patterns directly: a list of thousands
// of rows cannot afford a calendar library round trip per cell.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/text.h"

namespace reports {

// "JJ/MM/AA" of a time in seconds from 1 January 1970 (as DateTimeTexts::Parse
// gives it): the date where a column has room for eight characters only.
quizdata::Cp1252String ShortDate(int64_t seconds);

class DateTimeTexts {
 public:
  // Patterns in Qt's letters ("dd/MM/yyyy", "HH:mm:ss"), names and AM/PM
  // texts in UTF-8, as platform::DateTimeFormats gives them.
  explicit DateTimeTexts(const platform::DateTimePatterns& formats);
  // Numeric patterns only: names are left empty, the AM/PM texts are "AM" and "PM".
  static DateTimeTexts Fixed(std::string date_pattern, std::string time_pattern);
  // "JJ/MM/AAAA hh:mm:ss", the form the qcm tool documents.
  static DateTimeTexts FrenchNumeric() { return Fixed("dd/MM/yyyy", "HH:mm:ss"); }

  // The same texts, with the time written at midnight too: the qcm tool's
  // rows always give the time.
  DateTimeTexts WithTimeAtMidnight() const {
    DateTimeTexts t = *this;
    t.time_at_midnight_ = true;
    return t;
  }

  // The start of a run: date, a blank and time; no time part at exactly
  // midnight unless asked for.
  quizdata::Cp1252String DateTime(double ole) const;
  // The date part alone, and the time of day alone.
  quizdata::Cp1252String Date(double ole) const;
  quizdata::Cp1252String Time(double ole) const;
  // A duration as a time of day in the long time format (wraps at 24 hours).
  quizdata::Cp1252String Duration(double start, double end) const;
  // Seconds from 1 January 1970 of a text written by DateTime; nothing when
  // the text does not follow the formats.
  std::optional<int64_t> Parse(quizdata::Cp1252View text) const;

  // UTF-8, the time pattern without its time zone.
  const std::string& DatePattern() const { return date_pattern_; }
  const std::string& TimePattern() const { return time_pattern_; }

 private:
  enum class Kind {
    Literal, Day, Day2, DayShortName, DayLongName, Month, Month2, MonthShortName, MonthLongName,
    Year2, Year4, Hour24, Hour24_2, Hour12, Hour12_2, Minute, Minute2, Second, Second2, Milli, Milli3,
    AmPmUpper, AmPmLower
  };
  struct Token {
    Kind kind;
    quizdata::Cp1252String text;  // literal bytes
  };
  struct Fields {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, milli = 0;
    bool pm = false, has_ampm = false;
  };

  static Fields FieldsOf(double ole);
  static std::vector<Token> Tokenize(std::string_view pattern);
  void Write(const std::vector<Token>& tokens, const Fields& f, quizdata::Cp1252String& out) const;
  bool Read(const std::vector<Token>& tokens, quizdata::Cp1252View text, size_t& pos, Fields& f) const;
  static bool HasTwelveHour(const std::vector<Token>& tokens);

  std::string date_pattern_, time_pattern_;
  std::vector<Token> date_, time_;
  // Index 1..7 (Monday first) and 1..12; index 0 stays empty.
  std::vector<quizdata::Cp1252String> day_short_, day_long_, month_short_, month_long_;
  quizdata::Cp1252String am_, pm_;
  bool time_at_midnight_ = false;
};

}  // namespace reports
