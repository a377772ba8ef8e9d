/*
 * Builds the browser window's toolbar and menus and keeps their controls reachable by objectName.
 * The constructor fills two maps, one of actions and one of toolbar buttons, and MapCommands
 * resolves the names of a fixed table through them into a list of controls per command. From then
 * on SetEnabledCommands works on those lists, while the Check and Show methods set marks and texts
 * on single entries. The calls have an order: constructor, AddListMenu, MapCommands, then
 * SetEnabledCommands. The widgets belong to their Qt parents, so the pointers held here are valid
 * only as long as the window and its menus live.
 */
#include "ui/browser_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "model/list_layout.h"
#include "reports/result_rows.h"

namespace results::ui {
namespace {

// One row of the table that ties a command to its controls. A command may have several, such as a
// toolbar button and a menu entry, which are then enabled and disabled together.
struct CommandControls {
  Command Of;
  std::vector<const char*> Names;  // objectNames of its buttons and entries
};

// Each name must match an objectName given in the build methods below, and each command needs a
// row, or MapCommands stops the program. Controls absent from the table, such as ToolButton1 or
// the recent file entries, are not switched individually by SetEnabledCommands.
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
    {Command::ClassGrid, {"afGrille"}},
    {Command::PupilProgress, {"afProgression"}},
    {Command::Tutorial, {"afTutor"}},
    {Command::HelpContents, {"aidSommaire"}},
    {Command::HelpIndex, {"aidIndex"}},
    {Command::About, {"aidAbout"}},
};

}  // namespace

BrowserMenus::BrowserMenus(QMainWindow& window) : window_(window) {
  BuildToolBar();
  BuildMainMenu();
}

// Registers the entry under its name as well as creating it; an entry added straight to a menu
// would be unknown to Action and MapCommands. A name used twice would replace the first entry in
// the map.
QAction* BrowserMenus::AddAction(QMenu* menu, const char* name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  actions_[name] = a;
  return a;
}

QMenu* BrowserMenus::AddSubmenu(QMenu* parent, const char* name, const QString& text) {
  QMenu* m = parent->addMenu(text);
  m->setObjectName(QString::fromLatin1(name));
  // The menu and its action carry the same name, and the action is what goes into the map.
  // Disabling that action closes off the whole submenu, which is how ResultFilesMenu and SortMenu
  // work.
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  actions_[name] = m->menuAction();
  return m;
}

void BrowserMenus::BuildToolBar() {
  toolbar_ = new QToolBar(&window_);
  toolbar_->setObjectName(QStringLiteral("ToolBar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  window_.addToolBar(Qt::TopToolBarArea, toolbar_);
  struct Button {
    const char* name;
    QString text;
    QStyle::StandardPixmap icon;
  };
  // The names are the keys under which Button finds the buttons, and PlaceViewButtons asks for the
  // first four by name. The last one starts the player and keeps its natural width.
  const Button buttons[] = {{"BoListe", QStringLiteral("&Liste des élèves"), QStyle::SP_FileDialogListView},
                            {"BoQuest", QStringLiteral("Questionnaire"), QStyle::SP_FileIcon},
                            {"BoRes", QStringLiteral("Résultats"), QStyle::SP_FileDialogInfoView},
                            {"BoAp", QStringLiteral("Aperçu "), QStyle::SP_FileDialogContentsView},
                            {"ToolButton1", QStringLiteral("Testivo"), QStyle::SP_MediaPlay}};
  for (const Button& b : buttons) {
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setText(b.text);
    button->setIcon(window_.style()->standardIcon(b.icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    toolbar_->addWidget(button);
    buttons_[b.name] = button;
  }
  buttons_["ToolButton1"]->setToolTip(QStringLiteral("Lancement de Testivo"));
}

void BrowserMenus::BuildMainMenu() {
  QMenuBar* bar = window_.menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Top-level menus get a name but are not put into actions_, so Action cannot find them.
  auto menu = [bar](const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };

  QMenu* fichier = menu("mnFichier", QStringLiteral("&Fichier"));
  AddAction(fichier, "fiNouveau", QStringLiteral("&Nouveau questionnaire"));
  AddAction(fichier, "fiOuvrir", QStringLiteral("&Ouvrir un questionnaire"));
  AddAction(fichier, "fiImporter", QStringLiteral("I&mporter ..."));
  AddAction(fichier, "fiFermer", QStringLiteral("&Fermer le questionnaire"));
  AddAction(fichier, "fiEnregistrer", QStringLiteral("&Enregistrer le questionnaire"));
  AddAction(fichier, "fiEnregistrersous", QStringLiteral("Enregistrer le questionnaire &sous"));
  QMenu* bilan = AddSubmenu(fichier, "fiMnBilan", QStringLiteral("fichiers &bilan"));
  AddAction(bilan, "biOuvrir", QStringLiteral("Ouvrir un a&utre fichier bilan"));
  AddAction(bilan, "biAjouter", QStringLiteral("Ajou&ter un fichier bilan"));
  AddAction(bilan, "biEnregistrersous", QStringLiteral("&Enregistrer le fichier bilan sous"));
  // Kept in a member because ShowRecentFiles hides the separator together with the entries below
  // it.
  recent_results_separator_ = bilan->addSeparator();
  recent_results_separator_->setObjectName(QStringLiteral("biL1"));
  // Entries are named from 1 but stored from 0: k = 3 creates biMem3 at index 2. The text is a
  // placeholder with the digit as mnemonic, and ShowRecentFiles adds the path later.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "biMem" + std::to_string(k);
    recent_result_entries_[static_cast<size_t>(k - 1)] = AddAction(bilan, name.c_str(), QStringLiteral("&%1 ").arg(k));
  }
  AddAction(fichier, "fiExporter", QStringLiteral("E&xporter ..."));
  AddAction(fichier, "fiImprimerplusieurs", QStringLiteral("Imprimer &plusieurs résultats individuels"));
  AddAction(fichier, "fiImprimer", QStringLiteral("&Imprimer"));
  AddAction(fichier, "fiOptions", QStringLiteral("Op&tions d'impression"));
  AddAction(fichier, "fiQuitter", QStringLiteral("&Quitter"));
  recent_questionnaires_separator_ = fichier->addSeparator();
  recent_questionnaires_separator_->setObjectName(QStringLiteral("fiL5"));
  // Same scheme as the result files above, here directly in the file menu: k = 5 creates fiMem5 at
  // index 4.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "fiMem" + std::to_string(k);
    recent_questionnaire_entries_[static_cast<size_t>(k - 1)] =
        AddAction(fichier, name.c_str(), QStringLiteral("&%1 ").arg(k));
  }

  QMenu* edition = menu("mnEdition", QStringLiteral("&Edition"));
  AddAction(edition, "edAnnuler", QStringLiteral("&Annuler la suppression"));
  // A shortcut belongs to its action, so it stops working whenever SetEnabledCommands disables the
  // command, as Cut is in a view that does not list it.
  AddAction(edition, "edCouper", QStringLiteral("&Couper"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  AddAction(edition, "edCopier", QStringLiteral("Co&pier"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  AddAction(edition, "edColler", QStringLiteral("C&oller"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  AddAction(edition, "edSupprimer", QStringLiteral("&Supprimer la ligne"));
  AddAction(edition, "edSupprimercritere", QStringLiteral("Supprimer se&lon un critère ..."));
  QMenu* trier = AddSubmenu(edition, "edMnTrier", QStringLiteral("&Trier"));
  // The order must follow reports::SortKeys(), since the loop below pairs text i with the entry
  // name of key i. Swapping two texts alone would make an entry sort by something other than what
  // it says.
  const QString sort_texts[] = {QStringLiteral("&Date et heure"), QStringLiteral("D&urée"),  QStringLiteral("T&itre"),
                                QStringLiteral("&Groupe"),        QStringLiteral("&Nom"),     QStringLiteral("N&ote"),
                                QStringLiteral("&Pourcentage")};
  for (int i = 0; i < 7; ++i)
    AddAction(trier, reports::SortKeys()[static_cast<size_t>(i)].Entry, sort_texts[i])->setCheckable(true);
  AddAction(edition, "edRetour", QStringLiteral("&Retour à la ligne automatique"))->setCheckable(true);
  AddAction(edition, "edVerifier", QStringLiteral("&Vérifier le questionnaire"))->setShortcut(QKeySequence(Qt::Key_F9));

  QMenu* options = menu("mnOptions", QStringLiteral("&Options"));
  AddAction(options, "opGestionfichier", QStringLiteral("Gestion des fichiers &bilans ..."));
  AddAction(options, "opGestionQCM", QStringLiteral("Gestion des &questionnaires ..."));

  QMenu* affichage = menu("mnAffichage", QStringLiteral("&Affichage"));
  AddAction(affichage, "afListe", QStringLiteral("&Liste des élèves"));
  AddAction(affichage, "afQuestionnaire", QStringLiteral("&Questionnaire"));
  AddAction(affichage, "afResu", QStringLiteral("&Résultats"));
  AddAction(affichage, "afApercu", QStringLiteral("A&perçu"));
  QAction* litteral = AddAction(affichage, "afLitteral", QStringLiteral("L&ittéral"));
  QAction* graphique = AddAction(affichage, "afGraphique", QStringLiteral("Gr&aphique"));
  litteral->setCheckable(true);
  litteral->setChecked(true);
  QAction* analyse = AddAction(affichage, "afAnalyse", QStringLiteral("Anal&yse"));
  graphique->setCheckable(true);
  analyse->setCheckable(true);
  // An action group is exclusive by default, so choosing one of the three displays unchecks the
  // other two. The literal display starts checked.
  auto* literal_or_graph = new QActionGroup(affichage);
  literal_or_graph->addAction(litteral);
  literal_or_graph->addAction(graphique);
  literal_or_graph->addAction(analyse);
  AddAction(affichage, "afGrille", QStringLiteral("&Grille classe × questions ..."));
  AddAction(affichage, "afProgression", QStringLiteral("Pr&ogression d'un élève ..."));
  QAction* tutor = AddAction(affichage, "afTutor", QStringLiteral("Affichage du &tutoriel"));
  tutor->setCheckable(true);
  tutor->setChecked(true);

  QMenu* aide = menu("mnAide", QStringLiteral("A&ide"));
  AddAction(aide, "aidSommaire", QStringLiteral("&Sommaire"));
  AddAction(aide, "aidIndex", QStringLiteral("&Index"));
  AddAction(aide, "aidAbout", QStringLiteral("&A propos"));
}

// Must run before MapCommands, because DeleteRows lists Supprimer1, which is created here. The
// grid owns the menu.
void BrowserMenus::AddListMenu(QTableView* grid) {
  auto* popup = new QMenu(grid);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  AddAction(popup, "Slectionnertout1", QStringLiteral("Sélectionner &tout"));
  popup->addSeparator();
  AddAction(popup, "Supprimer1", QStringLiteral("&Supprimer"));
  // The signal is emitted only under the Qt::CustomContextMenu policy, which is not set here. A
  // table view reports the point relative to its viewport, so the viewport and not the grid
  // converts it to screen coordinates; otherwise the menu would be off by the height of the
  // header.
  QObject::connect(grid, &QWidget::customContextMenuRequested, popup,
                   [grid, popup](const QPoint& p) { popup->popup(grid->viewport()->mapToGlobal(p)); });
}

// Call it once, after all controls exist: a second call would append the same controls again.
// Looking the names up at start-up turns a misspelt one into an immediate stop instead of a
// control that silently never changes state.
void BrowserMenus::MapCommands() {
  for (const CommandControls& row : kCommandControls) {
    // The command's enumeration value is the index, the same one SetEnabledCommands casts back
    // into a Command.
    std::vector<QObject*>& controls = command_controls_[static_cast<size_t>(row.Of)];
    for (const char* name : row.Names) {
      if (const auto a = actions_.find(name); a != actions_.end()) controls.push_back(a->second);
      else if (const auto b = buttons_.find(name); b != buttons_.end()) controls.push_back(b->second);
      else qFatal("no control named %s", name);
    }
  }
  for (size_t c = 0; c < command_controls_.size(); ++c)
    if (command_controls_[c].empty()) qFatal("command %zu has no control", c);
}

// Ends the program on an unknown name, so callers use the result without testing it for null.
QAction* BrowserMenus::Action(const std::string& name) const {
  const auto a = actions_.find(name);
  if (a == actions_.end()) qFatal("no entry named %s", name.c_str());
  return a->second;
}

QToolButton* BrowserMenus::Button(const std::string& name) const {
  const auto b = buttons_.find(name);
  if (b == buttons_.end()) qFatal("no button named %s", name.c_str());
  return b->second;
}

// k outside 1 to 5 makes at() throw std::out_of_range; k = 0 does so too, as -1 becomes a huge
// index when cast to size_t.
QAction* BrowserMenus::RecentEntry(RecentKind kind, int k) const {
  const auto& entries = kind == RecentKind::Bilan ? recent_result_entries_ : recent_questionnaire_entries_;
  return entries.at(static_cast<size_t>(k - 1));
}

// Sets each mapped command both ways, on or off, so the result does not depend on which view was
// shown before.
void BrowserMenus::SetEnabledCommands(const CommandSet& enabled) {
  for (size_t c = 0; c < command_controls_.size(); ++c) {
    const bool on = enabled.Has(static_cast<Command>(c));
    for (QObject* control : command_controls_[c]) {
      // Only actions and tool buttons are ever put into these lists by MapCommands; what is not an
      // action is therefore a widget, and the static_cast relies on that.
      if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(on);
      else static_cast<QWidget*>(control)->setEnabled(on);
    }
  }
}

// With two paths, entries 1 and 2 show them and entries 3 to 5 are hidden; paths after the fifth
// are not shown. The text is rebuilt from the digit each time, so repeated calls do not pile up
// paths.
void BrowserMenus::ShowRecentFiles(RecentKind kind, const std::vector<std::string>& paths) {
  const bool results = kind == RecentKind::Bilan;
  const auto& entries = results ? recent_result_entries_ : recent_questionnaire_entries_;
  for (size_t k = 0; k < entries.size(); ++k) {
    const bool visible = k < paths.size();
    entries[k]->setVisible(visible);
    if (visible) entries[k]->setText(QStringLiteral("&%1 ").arg(k + 1) + QString::fromStdString(paths[k]));
  }
  (results ? recent_results_separator_ : recent_questionnaires_separator_)->setVisible(!paths.empty());
}

// The sort entries are in no action group, so each is set here, which also clears the earlier
// mark. With key = 2 only the third entry is checked, with -1 none. setChecked does not emit
// triggered, so a slot connected to that signal does not start a sort.
void BrowserMenus::CheckSortKey(int key) {
  for (int i = 0; i < 7; ++i) Action(reports::SortKeys()[static_cast<size_t>(i)].Entry)->setChecked(key == i);
}

// Literal has no flag of its own: it is checked exactly when both arguments are false.
void BrowserMenus::CheckView(bool graph, bool analysis) {
  Action("afLitteral")->setChecked(!graph && !analysis);
  Action("afGraphique")->setChecked(graph);
  Action("afAnalyse")->setChecked(analysis);
}

void BrowserMenus::CheckEditor(bool wrap, bool tutorial) {
  Action("edRetour")->setChecked(wrap);
  Action("afTutor")->setChecked(tutorial);
}

void BrowserMenus::PlaceViewButtons() {
  // The quarter is taken of what the player's button leaves, so that it
  // stays on the toolbar instead of falling off its end.
  const QWidget* player = Button("ToolButton1");
  // Takes away the player's button, five item spacings, the handle's extent and 8 pixels. A
  // contents width of 800 with a button of 60, spacings of 4 and a handle of 10 leaves 800 - 60 -
  // 20 - 10 - 8 = 702.
  const int free = toolbar_->contentsRect().width() - player->sizeHint().width() -
                   5 * toolbar_->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, toolbar_) -
                   toolbar_->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, toolbar_) - 8;
  const int w = ViewButtonWidth(free);
  // The lower bound of 10 keeps the buttons present when a narrow toolbar leaves little or even a
  // negative width. The widths are fixed, so they follow a resize only when this method runs
  // again.
  for (const char* name : {"BoListe", "BoQuest", "BoRes", "BoAp"}) Button(name)->setFixedWidth(std::max(w, 10));
}

}  // namespace results::ui
