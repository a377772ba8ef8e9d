// The toolbar, the main menu and the grid's pop-up menu of the results window,
// and which of their buttons and entries each Command stands for.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "ui/about_box.h"
#include "ui/result_table_model.h"
#include "ui/results_window.h"

namespace results::ui {
namespace {

// Ties one command to the controls that are enabled and disabled together with it.
struct CommandControls {
  Command Of;
  std::vector<const char*> Names;  // objectNames of its buttons and entries
};

// MapCommands needs at least one name here for each command, and each name must be one that the
// toolbar or a menu has registered. A command with two controls lists both: ListView greys the
// button BoListe and the entry afListe in one go. Entries without a row, such as biMem1, are not
// touched by SetEnabledCommands.
const CommandControls kCommandControls[] = {
    {Command::ListView, {"BoListe", "afListe"}},
    {Command::QuestionnaireView, {"BoQuest", "afQuestionnaire"}},
    {Command::ResultsView, {"BoRes", "afResu"}},
    {Command::PreviewView, {"BoAp", "afApercu"}},
    {Command::NewQuestionnaire, {"fiNouveau"}},
    {Command::OpenQuestionnaire, {"fiOuvrir"}},
    {Command::ImportQuestionBank, {"fiImporter"}},
    {Command::CloseQuestionnaire, {"fiFermer"}},
    {Command::SaveQuestionnaire, {"fiEnregistrer"}},
    {Command::SaveQuestionnaireAs, {"fiEnregistrersous"}},
    {Command::ResultFilesMenu, {"fiMnBilan"}},
    {Command::Export, {"fiExporter"}},
    {Command::PrintSeveral, {"fiImprimerplusieurs"}},
    {Command::Print, {"fiImprimer"}},
    {Command::PrintOptions, {"fiOptions"}},
    {Command::Quit, {"fiQuitter"}},
    {Command::UndoDelete, {"edAnnuler"}},
    {Command::Cut, {"edCouper"}},
    {Command::Copy, {"edCopier"}},
    {Command::Paste, {"edColler"}},
    {Command::DeleteRows, {"edSupprimer", "Supprimer1"}},
    {Command::DeleteByCriterion, {"edSupprimercritere"}},
    {Command::SortMenu, {"edMnTrier"}},
    {Command::WordWrap, {"edRetour"}},
    {Command::CheckQuestionnaire, {"edVerifier"}},
    {Command::ManageResultFiles, {"opGestionfichier"}},
    {Command::ManageQuestionnaires, {"opGestionQCM"}},
    {Command::LiteralView, {"afLitteral"}},
    {Command::GraphView, {"afGraphique"}},
    {Command::AnalysisView, {"afAnalyse"}},
    {Command::Tutorial, {"afTutor"}},
    {Command::HelpContents, {"aidSommaire"}},
    {Command::HelpIndex, {"aidIndex"}},
    {Command::About, {"aidAbout"}},
};

}  // namespace

// Adds an entry owned by the menu and files it in actions_ under its object name, which is how
// MapCommands and ConnectEditor find it later. Names must be unique across all menus, the pop-up
// included, because a second entry of the same name would take the first one's place in the map.
QAction* ResultsWindow::Action(QMenu* menu, const char* name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  actions_[name] = a;
  return a;
}

// Has to run before MapCommands and ConnectEditor, which both look the buttons up in buttons_.
void ResultsWindow::BuildToolBar() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("ToolBar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  struct Button {
    const char* name;
    QString text;
    QStyle::StandardPixmap icon;
  };
  // The order of this table is the order of the buttons from left to right.
  const Button buttons[] = {{"BoListe", QStringLiteral("&Liste des élèves"), QStyle::SP_FileDialogListView},
                            {"BoQuest", QStringLiteral("Questionnaire"), QStyle::SP_FileIcon},
                            {"BoRes", QStringLiteral("Résultats"), QStyle::SP_FileDialogInfoView},
                            {"BoAp", QStringLiteral("Aperçu "), QStyle::SP_FileDialogContentsView},
                            {"ToolButton1", QStringLiteral("Testivo"), QStyle::SP_MediaPlay}};
  for (const Button& b : buttons) {
    // The toolbar is the parent and deletes the button; buttons_ only points to it.
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setText(b.text);
    button->setIcon(style()->standardIcon(b.icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    toolbar_->addWidget(button);
    buttons_[b.name] = button;
  }
  buttons_["ToolButton1"]->setToolTip(QStringLiteral("Lancement de Testivo"));
  // The cast holds because the loop above puts nothing but QToolButtons under these names.
  connect(static_cast<QToolButton*>(buttons_["BoListe"]), &QToolButton::clicked, this, &ResultsWindow::ShowList);
  connect(static_cast<QToolButton*>(buttons_["BoRes"]), &QToolButton::clicked, this, &ResultsWindow::ShowSelectedResults);
  connect(static_cast<QToolButton*>(buttons_["ToolButton1"]), &QToolButton::clicked, this,
          &ResultsWindow::StartPlayer);
}

// Builds the entries and connects those whose handlers need only the model, the services or this
// window. The handlers reach browser_ and about_box_ through this when they run, so the objects
// need to exist by the first click, not while the menus are built. It must come before
// MapCommands, which looks the entries up.
void ResultsWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // A top-level menu is not filed in actions_, so its name cannot be used in kCommandControls.
  auto menu = [bar](const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  // A submenu is filed under the action that opens it. Disabling that action closes off the whole
  // submenu, which is how ResultFilesMenu and SortMenu work with a single name each.
  auto submenu = [this](QMenu* parent, const char* name, const QString& text) {
    QMenu* m = parent->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    actions_[name] = m->menuAction();
    return m;
  };

  // The editor's entries are connected with the editor, the printing's with the printing.
  QMenu* fichier = menu("mnFichier", QStringLiteral("&Fichier"));
  Action(fichier, "fiNouveau", QStringLiteral("&Nouveau questionnaire"));
  Action(fichier, "fiOuvrir", QStringLiteral("&Ouvrir un questionnaire"));
  Action(fichier, "fiImporter", QStringLiteral("&Importer ..."));
  Action(fichier, "fiFermer", QStringLiteral("&Fermer le questionnaire"));
  Action(fichier, "fiEnregistrer", QStringLiteral("&Enregistrer le questionnaire"));
  Action(fichier, "fiEnregistrersous", QStringLiteral("Enregistrer le questionnaire &sous"));
  QMenu* bilan = submenu(fichier, "fiMnBilan", QStringLiteral("fichiers &bilan"));
  connect(Action(bilan, "biOuvrir", QStringLiteral("Ouvrir un a&utre fichier bilan")), &QAction::triggered, this,
          [this] { browser_->Files().OpenWithDialog(); });
  connect(Action(bilan, "biAjouter", QStringLiteral("Ajou&ter un fichier bilan")), &QAction::triggered, this,
          [this] { browser_->Files().AddWithDialog(); });
  connect(Action(bilan, "biEnregistrersous", QStringLiteral("&Enregistrer le fichier bilan sous")),
          &QAction::triggered, this, [this] { browser_->Files().SaveAsWithDialog(); });
  recent_results_separator_ = bilan->addSeparator();
  recent_results_separator_->setObjectName(QStringLiteral("biL1"));
  // For k = 1 this gives the name biMem1, slot 0 and the text "&1 ", whose digit is the entry's
  // access key. The handler copies k, so each entry keeps its own number.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "biMem" + std::to_string(k);
    QAction* a = Action(bilan, name.c_str(), QStringLiteral("&%1 ").arg(k));
    connect(a, &QAction::triggered, this, [this, k] { browser_->Files().OpenRecent(k); });
    recent_result_entries_[static_cast<size_t>(k - 1)] = a;
  }
  // The rows are read when the entry is chosen, so the export follows the selection of that
  // moment.
  connect(Action(fichier, "fiExporter", QStringLiteral("E&xporter ...")), &QAction::triggered, this, [this] {
    const auto [top, bottom] = SelectionRows();
    browser_->Files().Export(top, bottom);
  });
  Action(fichier, "fiImprimerplusieurs", QStringLiteral("Imprimer &plusieurs résultats individuels"));
  Action(fichier, "fiImprimer", QStringLiteral("&Imprimer"));
  Action(fichier, "fiOptions", QStringLiteral("O&ptions d'impression"));
  // Quitting goes through close() and not straight to the application's end, so closeEvent still
  // has its say.
  connect(Action(fichier, "fiQuitter", QStringLiteral("&Quitter")), &QAction::triggered, this, &QWidget::close);
  recent_questionnaires_separator_ = fichier->addSeparator();
  recent_questionnaires_separator_->setObjectName(QStringLiteral("fiL5"));
  // These entries are only stored here; ConnectEditor enables and connects them through the same k
  // - 1 slots.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "fiMem" + std::to_string(k);
    QAction* a = Action(fichier, name.c_str(), QStringLiteral("&%1 ").arg(k));
    recent_questionnaire_entries_[static_cast<size_t>(k - 1)] = a;
  }

  QMenu* edition = menu("mnEdition", QStringLiteral("&Edition"));
  connect(Action(edition, "edAnnuler", QStringLiteral("&Annuler la suppression")), &QAction::triggered, this,
          [this] { browser_->Pane().UndoDelete(); });
  // A disabled action does not answer its shortcut either, so switching off Command::Cut also
  // stops Ctrl+X, and likewise for the two below.
  Action(edition, "edCouper", QStringLiteral("&Couper"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  Action(edition, "edCopier", QStringLiteral("Co&pier"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  Action(edition, "edColler", QStringLiteral("C&oller"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  connect(Action(edition, "edSupprimer", QStringLiteral("&Supprimer la ligne")), &QAction::triggered, this,
          &ResultsWindow::DeleteSelectedRows);
  connect(Action(edition, "edSupprimercritere", QStringLiteral("Supprimer selon un &critère ...")),
          &QAction::triggered, this, &ResultsWindow::DeleteByCriterion);
  QMenu* trier = submenu(edition, "edMnTrier", QStringLiteral("&Trier"));
  // Text i must describe key i of SortKeys(): the third text, "T&itre", is put on key 2 and sorts
  // by SortOn(2). Reordering one list without the other would make entries sort by the wrong
  // column.
  const QString sort_texts[] = {QStringLiteral("&Date et heure"), QStringLiteral("D&urée"),  QStringLiteral("T&itre"),
                                QStringLiteral("&Groupe"),        QStringLiteral("&Nom"),     QStringLiteral("N&ote"),
                                QStringLiteral("&Pourcentage")};
  for (int i = 0; i < 7; ++i) {
    QAction* a = Action(trier, reports::SortKeys()[static_cast<size_t>(i)].Entry, sort_texts[i]);
    // Qt flips a checkable entry's mark before triggered is sent, and these entries are in no
    // exclusive group. Keeping a single mark is therefore left to code that sets the marks from
    // the model.
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { browser_->Pane().SortOn(i); });
  }
  Action(edition, "edRetour", QStringLiteral("&Retour à la ligne automatique"))->setCheckable(true);
  Action(edition, "edVerifier", QStringLiteral("&Vérifier le questionnaire"))->setShortcut(QKeySequence(Qt::Key_F9));

  QMenu* options = menu("mnOptions", QStringLiteral("&Options"));
  connect(Action(options, "opGestionfichier", QStringLiteral("Gestion des fichiers &bilans ...")), &QAction::triggered,
          this, &ResultsWindow::ManageResultFiles);
  Action(options, "opGestionQCM", QStringLiteral("Gestion des &questionnaires ..."));

  QMenu* affichage = menu("mnAffichage", QStringLiteral("&Affichage"));
  connect(Action(affichage, "afListe", QStringLiteral("&Liste des élèves")), &QAction::triggered, this,
          &ResultsWindow::ShowList);
  Action(affichage, "afQuestionnaire", QStringLiteral("&Questionnaire"));
  connect(Action(affichage, "afResu", QStringLiteral("Résultats")), &QAction::triggered, this,
          &ResultsWindow::ShowSelectedResults);
  Action(affichage, "afApercu", QStringLiteral("A&perçu"));
  QAction* litteral = Action(affichage, "afLitteral", QStringLiteral("L&ittéral"));
  QAction* graphique = Action(affichage, "afGraphique", QStringLiteral("Gr&aphique"));
  litteral->setCheckable(true);
  // setChecked sends toggled but not triggered, so marking the starting view does not call the
  // model.
  litteral->setChecked(true);
  QAction* analyse = Action(affichage, "afAnalyse", QStringLiteral("Anal&yse"));
  graphique->setCheckable(true);
  analyse->setCheckable(true);
  // An action group is exclusive by default: checking one of the three views unchecks the other
  // two.
  auto* literal_or_graph = new QActionGroup(affichage);
  literal_or_graph->addAction(litteral);
  literal_or_graph->addAction(graphique);
  literal_or_graph->addAction(analyse);
  // The model changes its view first and the marks are updated after it, so that they can reflect
  // the new state. The two handlers below keep the same order.
  connect(analyse, &QAction::triggered, this, [this] {
    browser_->Views().ShowAnalysis();
    ViewChecksChanged();
  });
  connect(litteral, &QAction::triggered, this, [this] {
    browser_->Views().ShowLiteral();
    ViewChecksChanged();
  });
  connect(graphique, &QAction::triggered, this, [this] {
    browser_->Views().ShowGraph();
    ViewChecksChanged();
  });
  QAction* tutor = Action(affichage, "afTutor", QStringLiteral("&Affichage du tutoriel"));
  tutor->setCheckable(true);
  tutor->setChecked(true);

  QMenu* aide = menu("mnAide", QStringLiteral("A&ide"));
  connect(Action(aide, "aidSommaire", QStringLiteral("&Sommaire")), &QAction::triggered, this,
          [this] { services_.Help.Contents(); });
  connect(Action(aide, "aidIndex", QStringLiteral("&Index")), &QAction::triggered, this,
          [this] { services_.Help.Finder(); });
  connect(Action(aide, "aidAbout", QStringLiteral("&A propos")), &QAction::triggered, this,
          [this] { about_box_->exec(); });
}

// Needs grid_ and table_, and must run before MapCommands because DeleteRows lists this menu's
// Supprimer1 next to the main menu's edSupprimer.
void ResultsWindow::BuildPopupMenu() {
  auto* popup = new QMenu(grid_);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  connect(Action(popup, "Slectionnertout1", QStringLiteral("Sélectionner &tout")), &QAction::triggered, this, [this] {
    // Without rows the last index below would be row -1, which is not a valid cell, so the
    // selection is left as it is.
    if (table_->rowCount() == 0) return;
    // One range covers the whole list, from the first cell to the last: with 30 rows it runs from
    // row 0 to row 29. It replaces what was selected before.
    grid_->selectionModel()->select(
        QItemSelection(table_->index(0, 0), table_->index(table_->rowCount() - 1, reports::kColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
  });
  popup->addSeparator();
  connect(Action(popup, "Supprimer1", QStringLiteral("&Supprimer")), &QAction::triggered, this,
          &ResultsWindow::DeleteSelectedRows);
  // A scroll area reports this point in its viewport's coordinates, so the viewport does the
  // mapping; mapping from the grid would shift the menu by the header's height.
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(grid_->viewport()->mapToGlobal(p)); });
}

// Turns the names of kCommandControls into pointers once, so that SetEnabledCommands needs no
// lookups. It runs after the toolbar and all menus are built, and only once, as it appends to the
// lists.
void ResultsWindow::MapCommands() {
  for (const CommandControls& row : kCommandControls) {
    std::vector<QObject*>& controls = command_controls_[static_cast<size_t>(row.Of)];
    for (const char* name : row.Names) {
      // Entries are searched before buttons. A name found in neither map ends the program at once,
      // so a misspelling shows at the first start and not as a control that never greys.
      if (const auto a = actions_.find(name); a != actions_.end()) controls.push_back(a->second);
      else if (const auto b = buttons_.find(name); b != buttons_.end()) controls.push_back(b->second);
      else qFatal("no control named %s", name);
    }
  }
  // The opposite check: a command added to the enum without a row in the table also stops the
  // program, and c tells which one.
  for (size_t c = 0; c < command_controls_.size(); ++c)
    if (command_controls_[c].empty()) qFatal("command %zu has no control", c);
}

// Sets each mapped control on or off on every call, so the set must hold all commands that are to
// be enabled, not only those that changed. Command's values serve as array indexes here and in
// MapCommands, so they have to run from 0 without gaps.
void ResultsWindow::SetEnabledCommands(const CommandSet& enabled) {
  for (size_t c = 0; c < command_controls_.size(); ++c) {
    const bool on = enabled.Has(static_cast<Command>(c));
    for (QObject* control : command_controls_[c]) {
      // The list mixes entries and buttons as QObjects. What is not a QAction can only be a
      // widget, because MapCommands takes its pointers from those two maps alone.
      if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(on);
      else static_cast<QWidget*>(control)->setEnabled(on);
    }
  }
}

}  // namespace results::ui
