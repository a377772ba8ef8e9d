// What the toolbar buttons and the menu entries do: each one to the model's
// part it concerns, most with the list's selection.
#include <QAction>
#include <QToolButton>

#include <functional>
#include <utility>

#include "ui/about_box.h"
#include "ui/browser_menus.h"
#include "ui/list_panel.h"
#include "ui/progress_window.h"
#include "ui/results_window.h"

namespace results::ui {

// Wires each control to its handler by the name it is registered under in menus_, so menus_,
// browser_ and the panels the handlers use must exist first. It has to run once only: connect adds
// a connection each time, and a second run would make one click carry out its command twice.
void ResultsWindow::ConnectCommands() {
  // The lambdas below copy this raw pointer, so browser_ must keep the same object for as long as
  // the connections last.
  Browser* b = browser_.get();
  // Builds a handler from a Browser method that takes a first and a last row. The selection is
  // read when the user clicks, not when the connection is made, and the parameter's type picks the
  // (int, int) form where a method is overloaded.
  const auto with_selection = [this](void (Browser::*command)(int, int)) {
    return [this, command] {
      const auto [top, bottom] = list_panel_->SelectionRows();
      (browser_.get()->*command)(top, bottom);
    };
  };
  // Buttons and menu entries that stand for the same command share one method, as BoRes and afResu
  // share ShowSelectedResults. A change to one of these should be made in both tables.
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"BoListe", [this] { ShowList(); }},
      {"BoQuest", [b] { b->ShowQuestionnaire(); }},
      {"BoRes", [this] { ShowSelectedResults(); }},
      {"BoAp", with_selection(&Browser::ShowPreview)},
      {"ToolButton1", [this] { StartPlayer(); }},
  };
  // connect copies run into the connection, so the handlers outlive the local table they are taken
  // from.
  for (const auto& [name, run] : buttons) connect(menus_->Button(name), &QToolButton::clicked, this, run);

  const std::pair<const char*, std::function<void()>> entries[] = {
      // Fichier
      {"fiNouveau", [b] { b->Editor().New(); }},
      {"fiOuvrir", [b] { b->Editor().OpenWithDialog(); }},
      {"fiImporter", [b] { b->Editor().ImportBank(); }},
      {"fiFermer", with_selection(&Browser::ShowList)},
      {"fiEnregistrer", [b] { b->Editor().Save(); }},
      {"fiEnregistrersous", [b] { b->Editor().SaveAs(); }},
      {"biOuvrir", [b] { b->Files().OpenWithDialog(); }},
      {"biAjouter", [b] { b->Files().AddWithDialog(); }},
      {"biEnregistrersous", [b] { b->Files().SaveAsWithDialog(); }},
      {"fiExporter",
       [this] {
         // Export belongs to Files(), not to Browser, so with_selection cannot name it and the
         // range is read here.
         const auto [top, bottom] = list_panel_->SelectionRows();
         browser_->Files().Export(top, bottom);
       }},
      {"fiImprimerplusieurs",
       [this] {
         const auto [top, bottom] = list_panel_->SelectionRows();
         browser_->Printing().PrintSeveralResults(top, bottom);
       }},
      {"fiImprimer", with_selection(&Browser::Print)},
      {"fiOptions", [b] { b->Printing().PrinterOptions(); }},
      {"fiQuitter", [this] { close(); }},
      // Edition
      {"edAnnuler", [b] { b->Pane().UndoDelete(); }},
      {"edCouper", [b] { b->Editor().Cut(); }},
      {"edCopier", [b] { b->Editor().Copy(); }},
      {"edColler", [b] { b->Editor().Paste(); }},
      {"edSupprimer", [this] { DeleteSelectedRows(); }},
      {"edSupprimercritere", [this] { list_panel_->DeleteByCriterion(); }},
      {"edRetour", [b] { b->Editor().ToggleWordWrap(); }},
      {"edVerifier", [b] { b->Editor().Check(); }},
      // Options
      {"opGestionfichier", [this] { ManageResultFiles(); }},
      // Affichage
      {"afListe", [this] { ShowList(); }},
      {"afQuestionnaire", [b] { b->ShowQuestionnaire(); }},
      {"afResu", [this] { ShowSelectedResults(); }},
      {"afApercu", with_selection(&Browser::ShowPreview)},
      {"afLitteral", [this] { ShowView(&ResultsViews::ShowLiteral); }},
      {"afGraphique", [this] { ShowView(&ResultsViews::ShowGraph); }},
      {"afAnalyse", [this] { ShowView(&ResultsViews::ShowAnalysis); }},
      {"afGrille", [this] { ShowClassGrid(); }},
      {"afProgression",
       [this] { ProgressWindow::ShowFor(this, *browser_, services_.Dialogs, list_panel_->SelectionRows().first); }},
      {"afTutor", [b] { b->Editor().ToggleTutorial(); }},
      // Aide
      {"aidSommaire", [this] { services_.Help.Contents(); }},
      {"aidIndex", [this] { services_.Help.Finder(); }},
      {"aidAbout", [this] { about_box_->exec(); }},
      // The list's pop-up menu
      {"Slectionnertout1", [this] { list_panel_->SelectAll(); }},
      {"Supprimer1", [this] { DeleteSelectedRows(); }},
  };
  for (const auto& [name, run] : entries) connect(menus_->Action(name), &QAction::triggered, this, run);

  // The index i links the entry's name in SortKeys() to the key given to SortOn, so both must
  // number the keys alike. It is captured by value, or each handler would see the loop's variable
  // after it has gone.
  for (int i = 0; i < 7; ++i)
    connect(menus_->Action(reports::SortKeys()[static_cast<size_t>(i)].Entry), &QAction::triggered, this,
            [b, i] { b->Pane().SortOn(i); });
  // Recent files are counted from 1 here: the first entry calls OpenRecent(1), not OpenRecent(0).
  for (int k = 1; k <= 5; ++k) {
    connect(menus_->RecentEntry(RecentKind::Bilan, k), &QAction::triggered, this, [b, k] { b->Files().OpenRecent(k); });
    QAction* questionnaire = menus_->RecentEntry(RecentKind::Qcm, k);
    questionnaire->setEnabled(true);
    connect(questionnaire, &QAction::triggered, this, [b, k] { b->Editor().OpenRecent(k); });
  }
}

// Takes the display as a member pointer, so the three view entries share the step that follows it.
void ResultsWindow::ShowView(void (ResultsViews::*display)()) {
  (browser_->Views().*display)();
  // The marks are read back from the model after the call, so they follow the view it really shows
  // and not just the entry clicked.
  menus_->CheckView(browser_->Views().GraphChecked(), browser_->Views().AnalysisChecked());
}

}  // namespace results::ui
