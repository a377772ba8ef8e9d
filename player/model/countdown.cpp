/*
 * Reduces typed text to digits, then to bounded minutes and seconds, and applies the carry of the
 * seconds arrows. Everything works on values passed in and returned, with no state kept.
 */
#include "model/countdown.h"

#include <algorithm>

namespace player {
namespace {

// Value of the digits, saturating well above anything the fields accept.
long DigitsValue(const std::string& digits) {
  long v = 0;
  // Capping at each step, not at the end, keeps a long row of digits from overflowing.
  for (char c : digits) v = std::min(v * 10 + (c - '0'), 1000000L);
  return v;
}

std::string DigitsOnly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace

std::string FilterCountdownField(const std::string& text) {
  const std::string digits = DigitsOnly(text);
  if (digits.empty()) return "0";
  // Only the value is tested, so "07" stays "07" while "75" becomes "59".
  if (DigitsValue(digits) >= 60) return "59";
  return digits;
}

std::string SecondsWhileTyping(const std::string& text) {
  const std::string digits = DigitsOnly(text);
  if (!digits.empty() && DigitsValue(digits) > 60) return "60";
  return text;
}

CountdownValue SecondsArrowMoved(CountdownValue v) {
  v.Minutes = std::clamp(v.Minutes, 0, kCountdownArrowMax);
  v.Seconds = std::clamp(v.Seconds, 0, kCountdownArrowMax);
  // 4 min 60 s becomes 5 min 0 s; at 60 minutes the carry is dropped, yet the seconds still return
  // to 0.
  if (v.Seconds >= 60) {
    v.Minutes = std::min(v.Minutes + 1, kCountdownArrowMax);
    v.Seconds = 0;
  }
  return v;
}

bool CountdownAccepted(CountdownValue v) { return v.Minutes != 0 || v.Seconds != 0; }

int CountdownFieldValue(const std::string& text) {
  return static_cast<int>(std::min(DigitsValue(DigitsOnly(text)), static_cast<long>(kCountdownArrowMax)));
}

}  // namespace player
