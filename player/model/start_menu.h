#pragma once
// "Velto.ini", the player's settings file: the start menu of up to ten
// questionnaires and whether the program closes after a run. Windows-1252
// lines ending with CR LF; titles and paths here are UTF-8.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "quizdata/text.h"

namespace player {

inline constexpr const char* kSettingsFileName = "Velto.ini";
inline constexpr int kMenuRows = 10;

struct MenuEntry {
  std::string Title;
  std::string Path;
  bool operator==(const MenuEntry&) const = default;
};

// The editor's whole content, as it writes it.
struct StartMenuSettings {
  bool ShowAtStart = false;    // "VALIDITE"
  bool CloseAfterRun = false;  // "FERMETURE"
  std::array<MenuEntry, kMenuRows> Rows;
  bool operator==(const StartMenuSettings&) const = default;
};

// What the program reads when it starts.
struct StartupMenu {
  bool Show = false;
  std::optional<bool> CloseAfterRun;  // set when the file's lines say it at start-up
  std::vector<MenuEntry> Entries;     // up to the first row without a title, ten at most
};

// An entry line: the title before the first "{", the path up to the first "}", both trimmed.
MenuEntry ParseMenuEntry(quizdata::Cp1252View line);

// The start-up reading: a FERMETURE line in place of VALIDITE ends the
// reading; a menu that is off leaves the FERMETURE line unread.
StartupMenu ReadStartupMenu(quizdata::Cp1252View bytes);

// The editor's reading: lines 2 and 3 set the check boxes; entry lines fill
// the rows, up to the first line that trims to nothing, ten at most.
StartMenuSettings ReadMenuSettings(quizdata::Cp1252View bytes);

// The exact bytes the editor writes.
quizdata::Cp1252String WriteMenuSettings(const StartMenuSettings& settings);

}  // namespace player
