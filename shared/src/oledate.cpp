/*
 * Converts between calendar fields and OLE dates, doubles whose whole part counts days from 30
 * December 1899 and whose fraction is the time of day. Both directions pass through std::chrono
 * day counts from 1970, shifted by one constant. The fraction is read by its size alone, so -1.25
 * means 29 December 1899 at 06:00. The text functions format what the splitting functions return,
 * and no state is kept between calls.
 */
#include "quizdata/oledate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace quizdata {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// 30 December 1899 counted from 1 January 1970.
constexpr int64_t kEpochOffsetDays = -25569;

int64_t DaysFromCivil(int y, int m, int d) {
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

}  // namespace

double OleFromParts(const DateTimeParts& p) {
  // The offset is negative, so subtracting it adds: 1 January 1970 is day 0 for chrono and becomes
  // 0 + 25569.
  const int64_t days = DaysFromCivil(p.Year, p.Month, p.Day) - kEpochOffsetDays;
  const double time =
      (p.Hour * 3600000.0 + p.Minute * 60000.0 + p.Second * 1000.0 + p.Millisecond) / static_cast<double>(kMsPerDay);
  // Before the epoch the fraction still counts forward from midnight.
  return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

DateTimeParts OleTimeOfDay(double ole) {
  DateTimeParts p;
  if (!std::isfinite(ole)) return p;
  double frac = std::fabs(ole - std::trunc(ole));
  int64_t ms = std::llround(frac * kMsPerDay);
  // A fraction within half a millisecond of a full day rounds up to 86400000, which would read as
  // hour 24. With no date to carry into, it stays at 23:59:59.999.
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Millisecond = static_cast<int>(ms % 1000);
  return p;
}

DateTimeParts OleToParts(double ole) {
  DateTimeParts p;
  // Beyond year 9999 or before year 100 no date is meaningful.
  if (!std::isfinite(ole) || ole < -657434.0 || ole >= 2958466.0) return p;
  int64_t days = static_cast<int64_t>(std::trunc(ole));
  int64_t ms = std::llround(std::fabs(ole - std::trunc(ole)) * kMsPerDay);
  // Here a full day is carried into the date: 1.9999999999 rounds to 86400000 ms and becomes day 2
  // at 00:00.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += ole >= 0 ? 1 : -1;
  }
  const std::chrono::sys_days sd{std::chrono::days{days + kEpochOffsetDays}};
  const std::chrono::year_month_day ymd{sd};
  p.Year = static_cast<int>(ymd.year());
  p.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Millisecond = static_cast<int>(ms % 1000);
  return p;
}

double OleNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same clock reading as the local time, so seconds and milliseconds belong
  // together.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return OleFromParts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec, static_cast<int>(ms)});
}

std::string OleToIso(double ole) {
  const DateTimeParts p = OleToParts(ole);
  // Listings write two of these per record: plain digits, no printf.
  if (p.Year < 0 || p.Year > 9999) {
    // Rounding can carry the last instant of 9999 into year 10000, whose five digits do not fit
    // the fixed template below.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second);
    return buf;
  }
  std::string out = "0000-00-00T00:00:00";
  auto two = [&out](size_t at, int v) {
    out[at] = static_cast<char>('0' + v / 10 % 10);
    out[at + 1] = static_cast<char>('0' + v % 10);
  };
  two(0, p.Year / 100);
  two(2, p.Year % 100);
  two(5, p.Month);
  two(8, p.Day);
  two(11, p.Hour);
  two(14, p.Minute);
  two(17, p.Second);
  return out;
}

// Shows only the fraction of the difference, without its sign: 0.25 gives 06:00:00, and so does
// 1.25. Milliseconds are cut, not rounded.
std::string DurationText(double start, double end) {
  const DateTimeParts p = OleTimeOfDay(end - start);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
  return buf;
}

}  // namespace quizdata
