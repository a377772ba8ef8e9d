#pragma once
// The browser window's toolbar, main menu and the list's pop-up menu: built
// on the window, their buttons and entries found by objectName, and each
// Command's controls enabled or disabled together. Whoever has the model
// connects them.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "model/browser_settings.h"
#include "model/commands.h"

class QAction;
class QMainWindow;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;

namespace results::ui {

class BrowserMenus {
 public:
  // The toolbar, then the main menu.
  explicit BrowserMenus(QMainWindow& window);
  BrowserMenus(const BrowserMenus&) = delete;
  BrowserMenus& operator=(const BrowserMenus&) = delete;

  // "PopupMenu1", opened by a right click on the list.
  void AddListMenu(QTableView* grid);
  // Each Command to its buttons and entries, once all are built; a name
  // that matches none stops the program.
  void MapCommands();

  // By objectName; a wrong name stops the program.
  QAction* Action(const std::string& name) const;
  QToolButton* Button(const std::string& name) const;
  // The recent file entries, k from 1 to 5.
  QAction* RecentEntry(RecentKind kind, int k) const;

  // Every command in the set is enabled, every other one disabled.
  void SetEnabledCommands(const CommandSet& enabled);
  // The entries after their separator, hidden when unused.
  void ShowRecentFiles(RecentKind kind, const std::vector<std::string>& paths);
  // key: index into reports::SortKeys(), -1 when none is checked.
  void CheckSortKey(int key);
  // "L&ittéral" when neither the graph nor the analysis is.
  void CheckView(bool graph, bool analysis);
  void CheckEditor(bool wrap, bool tutorial);
  // The view buttons share what the player's button leaves of the toolbar.
  void PlaceViewButtons();

 private:
  void BuildToolBar();
  void BuildMainMenu();
  QAction* AddAction(QMenu* menu, const char* name, const QString& text);
  QMenu* AddSubmenu(QMenu* parent, const char* name, const QString& text);

  QMainWindow& window_;
  QToolBar* toolbar_ = nullptr;
  std::map<std::string, QAction*> actions_;      // by objectName
  std::map<std::string, QToolButton*> buttons_;  // by objectName
  std::array<std::vector<QObject*>, kCommandCount> command_controls_;
  std::array<QAction*, 5> recent_result_entries_{}, recent_questionnaire_entries_{};
  QAction* recent_results_separator_ = nullptr;
  QAction* recent_questionnaires_separator_ = nullptr;
};

}  // namespace results::ui
