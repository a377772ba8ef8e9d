#pragma once
// The views of the browser and the switch between them: which panel each
// view shows and which commands it enables.
#include <optional>

#include "model/commands.h"

namespace results {

// Each with the name status panel 1 shows for it ("Bilan vide" is never shown).
enum class ViewMode {
  List,               // "Liste"
  EmptyList,          // "Bilan vide": the file to list is missing or empty
  Questionnaire,      // "Questionnaire"
  PreviewIndividual,  // "Aperçu-QI"
  PreviewGroup,       // "Aperçu-QG"
  PreviewList,        // "Aperçu-Liste"
  Individual,         // "Individuel"
  Group,              // "Global"
};

struct ViewModeSwitch {
  std::optional<Panel> Shows;  // nothing for EmptyList: the shown panel stays
  CommandSet Enabled;          // every command outside it is disabled
};

// The text status panel 1 shows for the view, UTF-8.
const char* ViewModeName(ViewMode mode);

// What the view offers; kWorkingCommands takes out what has nothing behind it.
ViewModeSwitch SwitchFor(ViewMode mode);

}  // namespace results
