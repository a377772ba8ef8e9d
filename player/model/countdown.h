#pragma once
// Rules of the countdown dialog "Chronomètre": its two fields and their arrows.
#include <string>

namespace player {

constexpr int kCountdownArrowMax = 60;

// After a key: digits only, "0" when empty, "59" from 60 on.
std::string FilterCountdownField(const std::string& text);
// While a key is down in the seconds field: above 60 reads "60".
std::string SecondsWhileTyping(const std::string& text);

struct CountdownValue {
  int Minutes = 0;
  int Seconds = 30;
  bool operator==(const CountdownValue&) const = default;
};

// The seconds arrows reaching 60 carry one minute; arrows never pass 60.
CountdownValue SecondsArrowMoved(CountdownValue value);
// "&OK" does nothing for a countdown of no time.
bool CountdownAccepted(CountdownValue value);
// Value of a filtered field.
int CountdownFieldValue(const std::string& text);

}  // namespace player
