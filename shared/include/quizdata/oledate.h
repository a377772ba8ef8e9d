#pragma once
// Date-times as stored in records: days since 30 December 1899, local time.
#include <cstdint>
#include <string>

namespace quizdata {

struct DateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  bool operator==(const DateTimeParts&) const = default;
};

double OleFromParts(const DateTimeParts& p);
DateTimeParts OleToParts(double ole);
// The time of day of a value (its fraction), to the millisecond.
DateTimeParts OleTimeOfDay(double ole);

// Now, in local time.
double OleNow();

// "YYYY-MM-DDTHH:MM:SS", local, no zone.
std::string OleToIso(double ole);
// A duration as a time of day: "HH:MM:SS", wrapping at 24 hours.
std::string DurationText(double start, double end);

}  // namespace quizdata
