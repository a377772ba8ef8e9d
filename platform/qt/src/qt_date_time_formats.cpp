/*
 * Copies a locale's date and time patterns and its names into the plain strings of
 * DateTimePatterns, so that callers need no Qt type.
 */
#include "platform/qt/qt_date_time_formats.h"

namespace platform::qt {

DateTimePatterns QtDateTimeFormats::Patterns() const {
  DateTimePatterns p;
  p.ShortDate = locale_.dateFormat(QLocale::ShortFormat).toStdString();
  p.LongTime = locale_.timeFormat(QLocale::LongFormat).toStdString();
  // QLocale numbers days from 1 for Monday to 7 for Sunday, so d - 1 puts Monday at index 0.
  for (int d = 1; d <= 7; ++d) {
    p.DayShort[static_cast<size_t>(d - 1)] = locale_.dayName(d, QLocale::ShortFormat).toStdString();
    p.DayLong[static_cast<size_t>(d - 1)] = locale_.dayName(d, QLocale::LongFormat).toStdString();
  }
  for (int m = 1; m <= 12; ++m) {
    p.MonthShort[static_cast<size_t>(m - 1)] = locale_.monthName(m, QLocale::ShortFormat).toStdString();
    p.MonthLong[static_cast<size_t>(m - 1)] = locale_.monthName(m, QLocale::LongFormat).toStdString();
  }
  p.Am = locale_.amText().toStdString();
  p.Pm = locale_.pmText().toStdString();
  return p;
}

}  // namespace platform::qt
