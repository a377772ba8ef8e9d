// The editor's menu entries and toolbar button, connected to the editor model.
#include <QAction>
#include <QToolButton>

#include "ui/editor_panel.h"
#include "ui/results_window.h"

namespace results::ui {

// Looks its controls up in buttons_, actions_ and recent_questionnaire_entries_, so the toolbar
// and the menus must be built before it runs. A second run would connect each handler twice.
void ResultsWindow::ConnectEditor() {
  // The panel gets its model before any entry below can send that model a command.
  editor_panel_->Attach(browser_->Editor(), browser_->Files().ProgramFolder());

  // The rows are read at the moment of the click, so the handler works on the selection the user
  // sees then.
  const auto with_selection = [this](void (Browser::*command)(int, int)) {
    return [this, command] {
      const auto [top, bottom] = SelectionRows();
      (browser_.get()->*command)(top, bottom);
    };
  };
  connect(static_cast<QToolButton*>(buttons_["BoQuest"]), &QToolButton::clicked, this,
          [this] { browser_->ShowQuestionnaire(); });
  connect(actions_["afQuestionnaire"], &QAction::triggered, this, [this] { browser_->ShowQuestionnaire(); });
  connect(actions_["fiNouveau"], &QAction::triggered, this, [this] { browser_->Editor().New(); });
  connect(actions_["fiOuvrir"], &QAction::triggered, this, [this] { browser_->Editor().OpenWithDialog(); });
  connect(actions_["fiImporter"], &QAction::triggered, this, [this] { browser_->Editor().ImportBank(); });
  // Closing goes to Browser::ShowList with the selected rows, not to a method of Editor() as the
  // entries around it do.
  connect(actions_["fiFermer"], &QAction::triggered, this, with_selection(&Browser::ShowList));
  connect(actions_["fiEnregistrer"], &QAction::triggered, this, [this] { browser_->Editor().Save(); });
  connect(actions_["fiEnregistrersous"], &QAction::triggered, this, [this] { browser_->Editor().SaveAs(); });
  for (int k = 1; k <= 5; ++k) {
    // Entries are stored from 0 and recent files numbered from 1: for k = 1 the entry is slot 0
    // and the call is OpenRecent(1).
    QAction* entry = recent_questionnaire_entries_[static_cast<size_t>(k - 1)];
    entry->setEnabled(true);
    connect(entry, &QAction::triggered, this, [this, k] { browser_->Editor().OpenRecent(k); });
  }
  connect(actions_["edCouper"], &QAction::triggered, this, [this] { browser_->Editor().Cut(); });
  connect(actions_["edCopier"], &QAction::triggered, this, [this] { browser_->Editor().Copy(); });
  connect(actions_["edColler"], &QAction::triggered, this, [this] { browser_->Editor().Paste(); });
  connect(actions_["edRetour"], &QAction::triggered, this, [this] { browser_->Editor().ToggleWordWrap(); });
  connect(actions_["edVerifier"], &QAction::triggered, this, [this] { browser_->Editor().Check(); });
  connect(actions_["afTutor"], &QAction::triggered, this, [this] { browser_->Editor().ToggleTutorial(); });
}

}  // namespace results::ui
