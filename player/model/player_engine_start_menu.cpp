// The start menu: the list shown at start-up and after runs, and its editor.
#include <filesystem>

#include "model/engine_support.h"
#include "model/player_engine.h"
#include "quizdata/errors.h"

namespace player {
namespace {

constexpr const char* kMissingFile = "Le fichier correspondant au questionnaire n\"a pu être trouvé !";
constexpr const char* kNotWritten =
    "Le menu de départ n'a pas pu être enregistré ; ses réglages valent jusqu'à "
    "la fermeture de Testivo.\n";

}  // namespace

// The row must be a valid index, since it is not checked here. An empty path stays empty instead
// of turning into the start folder itself; "a.txt" with the start folder "/quiz" gives
// "/quiz/a.txt".
std::string PlayerEngine::MenuPath(int row) const {
  // A relative path in the menu is taken from the folder the program started in.
  const std::filesystem::path p(menu_[row].Path);
  return p.is_relative() && !p.empty() ? (std::filesystem::path(start_folder_) / p).string() : p.string();
}

std::optional<quizdata::Cp1252String> PlayerEngine::SettingsBytes() {
  // Settings that could not be written win over the disk, so every later reading in this session
  // sees the last edit.
  if (unsaved_settings_) return unsaved_settings_;
  if (!s_.Files.Exists(settings_path_)) return std::nullopt;
  return s_.Files.ReadAll(settings_path_);
}

void PlayerEngine::ShowStartMenuAtLaunch() {
  const auto bytes = SettingsBytes();
  if (!bytes) return;
  StartupMenu menu = ReadStartupMenu(*bytes);
  // Applied before the test of Show, because the file can set it while the menu is off.
  if (menu.CloseAfterRun) close_after_run_ = *menu.CloseAfterRun;
  if (!menu.Show) return;
  menu_ = std::move(menu.Entries);
  ShowMenuAndOpen();
}

void PlayerEngine::ShowMenuAndOpen() {
  // An empty list reads its rows again; it is still shown only once.
  if (menu_.empty() || menu_.front().Title.empty())
    if (const auto bytes = SettingsBytes()) menu_ = ReadStartupMenu(*bytes).Entries;
  std::vector<std::string> titles;
  for (const MenuEntry& e : menu_) titles.push_back(e.Title);
  // Cleared before the modal list opens: the window sets it through MenuRowSelected, so 0
  // afterwards means that nothing was chosen. Rows count from 1 here, so a value of 3 opens
  // menu_[2].
  return_to_menu_ = 0;
  s_.View.ShowStartMenu(titles);
  const int32_t chosen = return_to_menu_;
  if (chosen > 0 && chosen <= static_cast<int32_t>(menu_.size())) BeginRun(MenuPath(chosen - 1));
}

void PlayerEngine::MenuRowSelected(int row) {
  if (row >= 0 && row < static_cast<int>(menu_.size())) return_to_menu_ = row + 1;
}

bool PlayerEngine::MenuRowChosen(int row) {
  MenuRowSelected(row);
  if (return_to_menu_ > 0 && s_.Files.Exists(MenuPath(return_to_menu_ - 1))) return true;
  s_.Dialogs.Information(kMissingFile);
  // Forgets the row whose file is missing, so closing the list afterwards opens nothing.
  return_to_menu_ = 0;
  return false;
}

std::optional<std::string> PlayerEngine::BrowseQuestionnaire() {
  return s_.Dialogs.OpenFile(texts::kOpenTitle, texts::kQuestionnaireFilter, run_.WorkingFolder);
}

void PlayerEngine::OpenStartMenuEditor() {
  const auto bytes = SettingsBytes();
  const StartMenuSettings edited = s_.View.EditStartMenu(bytes ? ReadMenuSettings(*bytes) : StartMenuSettings{});
  return_to_menu_ = edited.ShowAtStart ? 1 : 0;
  close_after_run_ = edited.CloseAfterRun;
  const quizdata::Cp1252String written = WriteMenuSettings(edited);
  try {
    s_.Files.WriteAll(settings_path_, written);
    unsaved_settings_.reset();
  } catch (const quizdata::IoError& e) {
    // Kept as the exact bytes meant for the file, so SettingsBytes can hand them out in its place;
    // a later successful write drops them.
    unsaved_settings_ = written;
    s_.Dialogs.Error(kNotWritten + std::string(e.what()));
  }
  Render();
  // Goes back through SettingsBytes, so the menu shows what was just edited even when the write
  // failed.
  if (edited.ShowAtStart) ShowStartMenuAtLaunch();
}

}  // namespace player
