/*
 * Turns the bytes of the settings file into menu structures and back. Both readers split the bytes
 * into lines and share the entry parser, but ReadStartupMenu stops as soon as the menu proves to
 * be off, whereas ReadMenuSettings collects whatever the editor can show. WriteMenuSettings puts a
 * heading first, then the two flags, then the rows, and the readers depend on that order.
 */
#include "model/start_menu.h"

namespace player {
namespace {

using quizdata::Cp1252View;

// Lines end with CR LF, LF or CR; a last line without an end counts.
std::vector<Cp1252View> Lines(Cp1252View bytes) {
  // The views point into the caller's bytes, which must outlive them.
  std::vector<Cp1252View> out;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    out.push_back(bytes.substr(start, i - start));
    // CR LF counts as one end: "a\r\nb" gives "a" and "b", with no empty line between.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) out.push_back(bytes.substr(start));
  return out;
}

// The line is upper-cased but the word is not, so the word must be given in capitals. It may stand
// anywhere in the line.
bool Says(Cp1252View line, const char* word) { return quizdata::UpperAscii(line).find(word) != std::string::npos; }

std::string Utf8(Cp1252View bytes) { return quizdata::Cp1252ToUtf8(bytes); }

}  // namespace

MenuEntry ParseMenuEntry(Cp1252View line) {
  const size_t open = line.find('{');
  if (open == Cp1252View::npos) return {};
  const Cp1252View rest = line.substr(open + 1);
  const size_t close = rest.find('}');
  // "Test { a.txt } x" gives "Test" and "a.txt"; without a closing brace the path runs to the end
  // of the line.
  return {Utf8(quizdata::TrimView(line.substr(0, open))),
          Utf8(quizdata::TrimView(close == Cp1252View::npos ? rest : rest.substr(0, close)))};
}

StartupMenu ReadStartupMenu(Cp1252View bytes) {
  StartupMenu menu;
  const std::vector<Cp1252View> lines = Lines(bytes);
  if (lines.size() < 2) return menu;
  const Cp1252View second = lines[1];
  if (Says(second, "FERMETURE")) {
    menu.CloseAfterRun = Says(second, "VRAI");
    return menu;
  }
  if (!Says(second, "VALIDITE") || !Says(second, "VRAI")) return menu;
  if (lines.size() < 3) return menu;
  size_t next = 2;
  // The increment steps over the flag line, so entries start at index 3; without a FERMETURE line
  // they start at index 2.
  if (Says(lines[next], "FERMETURE")) menu.CloseAfterRun = Says(lines[next++], "VRAI");
  menu.Show = true;
  for (; next < lines.size() && static_cast<int>(menu.Entries.size()) < kMenuRows; ++next) {
    MenuEntry entry = ParseMenuEntry(lines[next]);
    if (entry.Title.empty()) break;
    menu.Entries.push_back(std::move(entry));
  }
  return menu;
}

StartMenuSettings ReadMenuSettings(Cp1252View bytes) {
  StartMenuSettings settings;
  const std::vector<Cp1252View> lines = Lines(bytes);
  for (size_t i = 1; i < 3 && i < lines.size(); ++i) {
    if (Says(lines[i], "VALIDITE")) settings.ShowAtStart = Says(lines[i], "VRAI");
    if (Says(lines[i], "FERMETURE")) settings.CloseAfterRun = Says(lines[i], "VRAI");
  }
  for (size_t i = 3, row = 0; i < lines.size() && row < kMenuRows; ++i, ++row) {
    // A row saved empty reads " {}", which does not trim to nothing, so the rows after it are
    // still read.
    if (quizdata::TrimView(lines[i]).empty()) break;
    settings.Rows[row] = ParseMenuEntry(lines[i]);
  }
  return settings;
}

quizdata::Cp1252String WriteMenuSettings(const StartMenuSettings& settings) {
  const auto bytes = [](const std::string& utf8) { return quizdata::Utf8ToCp1252(utf8).Bytes; };
  quizdata::Cp1252String out = "[ Menu de d\xE9marrage de Testivo]\r\n";
  out += std::string("VALIDITE : ") + (settings.ShowAtStart ? "VRAI" : "FAUX") + "\r\n";
  out += std::string("FERMETURE : ") + (settings.CloseAfterRun ? "VRAI" : "FAUX") + "\r\n";
  for (const MenuEntry& row : settings.Rows) out += bytes(row.Title) + " {" + bytes(row.Path) + "}\r\n";
  return out;
}

}  // namespace player
