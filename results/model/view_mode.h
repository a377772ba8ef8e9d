#pragma once
// The view-mode switch: which panel each view shows and which commands it
// enables.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace results {

struct ViewModeSwitch {
  std::string Panel;  // empty for "Bilan vide": the shown panel stays
  std::vector<std::pair<std::string, bool>> Enables;  // control objectName, enabled
};

// Nothing for a name outside the eight views. Names are UTF-8.
std::optional<ViewModeSwitch> ViewModeTable(const std::string& name);

}  // namespace results
