/*
 * Runs the main window as the view of a Browser model: clicks and selection changes go to
 * browser_, and the model answers through the view methods at the end, which update the grid, the
 * captions and the controls. Controls are found by name in actions_ and widgets_, which the Build
 * methods fill, so these must run before anything looks a name up. The model counts rows from 1
 * and the Qt table from 0, and the code here converts between them. The list has two selection
 * modes, whole rows or one cell while the criterion dialog is open, and criterion_mode_ decides
 * how rows are reselected. Start-up has two parts, FormCreate in the constructor and FormShow
 * after the first display.
 */
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "list_layout.h"
#include "quizdata/text.h"
#include "result_table_model.h"

namespace results {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
// The model's criterion texts are in Windows-1252, so they pass through UTF-8 on their way to Qt.
// Showing them with Q alone would garble accented letters.
QString Ansi(const std::string& cp1252) { return Q(quizdata::Cp1252ToUtf8(cp1252)); }
// The way back, for the search text the user typed, which must reach the model in the same
// encoding as its own texts.
std::string Cp1252(const QString& s) { return quizdata::Utf8ToCp1252(s.toStdString()).Bytes; }

}  // namespace

// The order matters. The grid's table model needs browser_, the pop-up menu needs the entry
// edSupprimer made by BuildMenus, and FormCreate comes after all the widgets and dialogs because
// the model may call the view from then on.
TForm1::TForm1(Services services, std::filesystem::path program_folder, std::string player, DateTimeTexts texts)
    : services_(services), player_(std::move(player)) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Q(kCaptionStart));
  resize(580, 430);
  // Centres the window in the part of the screen that task bars leave free. rect() must already
  // have the new size, so resize comes first.
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The model receives this window as its view before any widget exists, so its calls to the view
  // have to wait until FormCreate.
  browser_ = std::make_unique<Browser>(*this, services_.Dialogs, std::move(program_folder), std::move(texts));
  BuildToolBar();
  BuildMenus();
  BuildPanels();
  effacer_ = new TEffacer(this);
  form4_ = new TForm4(services_.Dialogs, services_.Help, this);
  form2_ = new TForm2(this);
  // The two buttons differ only in the flag: false for this one, true for the one-by-one button
  // below. The text is read before the dialog closes.
  connect(effacer_, &TEffacer::ToutClicked, this, [this] {
    browser_->ToutClick(Cp1252(effacer_->Searched()), false);
    effacer_->close();
  });
  connect(effacer_, &TEffacer::UneParUneClicked, this, [this] {
    browser_->ToutClick(Cp1252(effacer_->Searched()), true);
    effacer_->close();
  });
  // Row selection comes back on the Closed signal and not in the two handlers above, so closing
  // the dialog without choosing either button restores it too.
  connect(effacer_, &TEffacer::Closed, this, [this] { SetListSelectionMode(true); });
  connect(form4_, &TForm4::DeleteFilesClicked, this, [this](const QStringList& files) {
    // File names are passed as UTF-8, unlike the criterion texts, which are converted to
    // Windows-1252.
    std::vector<std::string> v;
    for (const QString& f : files) v.push_back(f.toStdString());
    browser_->DeleteFiles(v);
  });

  // FormCreate: the hourglass stays until the settings have been read.
  setCursor(Qt::WaitCursor);
  // The three calls after this one read the model's state, so they must follow it.
  browser_->FormCreate();
  BoutonPlace();
  SortChecksChanged();
  RecentFilesChanged();
}

TForm1::~TForm1() = default;

// The object name is also the key in actions_, through which SetEnabled and the other methods
// reach the entry. Two entries of one name would leave only the later one reachable.
QAction* TForm1::Action(QMenu* menu, const char* name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  actions_[name] = a;
  return a;
}

// Fills widgets_ with the buttons. BoutonPlace and SetEnabled rely on these names.
void TForm1::BuildToolBar() {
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
  const Button buttons[] = {{"BoListe", QStringLiteral("&Liste des élèves"), QStyle::SP_FileDialogListView},
                            {"BoQuest", QStringLiteral("Questionnaire"), QStyle::SP_FileIcon},
                            {"BoRes", QStringLiteral("Résultats"), QStyle::SP_FileDialogInfoView},
                            {"BoAp", QStringLiteral("Aperçu "), QStyle::SP_FileDialogContentsView},
                            {"ToolButton1", QStringLiteral("Testivo"), QStyle::SP_MediaPlay}};
  for (const Button& b : buttons) {
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setText(b.text);
    button->setIcon(style()->standardIcon(b.icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    toolbar_->addWidget(button);
    // Buttons and panels share this map, so no button may have the name of a panel.
    widgets_[b.name] = button;
  }
  widgets_["ToolButton1"]->setToolTip(QStringLiteral("Lancement de Testivo"));
  connect(static_cast<QToolButton*>(widgets_["BoListe"]), &QToolButton::clicked, this, [this] {
    const auto [top, bottom] = SelectionRows();
    browser_->BoListeClick(top, bottom);
    // The click may leave the focus elsewhere; giving it back to the grid lets the keyboard work
    // on the list at once.
    grid_->setFocus();
  });
  connect(static_cast<QToolButton*>(widgets_["ToolButton1"]), &QToolButton::clicked, this, &TForm1::ToolButton1Click);
}

// Builds the entries and sets which of them start disabled; later changes come by name through
// SetEnabled. It must run before BuildPanels, whose pop-up menu forwards to an entry made here.
void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto menu = [bar](const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };

  QMenu* fichier = menu("mnFichier", QStringLiteral("&Fichier"));
  Action(fichier, "fiNouveau", QStringLiteral("&Nouveau questionnaire"));
  Action(fichier, "fiOuvrir", QStringLiteral("&Ouvrir un questionnaire"));
  Action(fichier, "fiFermer", QStringLiteral("&Fermer le questionnaire"))->setEnabled(false);
  Action(fichier, "fiEnregistrer", QStringLiteral("&Enregistrer le questionnaire"))->setEnabled(false);
  Action(fichier, "fiEnregistrersous", QStringLiteral("Enregistrer le questionnaire &sous"))->setEnabled(false);
  QMenu* bilan = fichier->addMenu(QStringLiteral("fichiers &bilan"));
  bilan->setObjectName(QStringLiteral("fiMnBilan"));
  bilan->menuAction()->setObjectName(QStringLiteral("fiMnBilan"));
  // The submenu is not made by Action, so its opening action is filed by hand.
  // SetEnabled("fiMnBilan") can then grey the submenu as a whole.
  actions_["fiMnBilan"] = bilan->menuAction();
  connect(Action(bilan, "biOuvrir", QStringLiteral("Ouvrir un a&utre fichier bilan")), &QAction::triggered, this,
          [this] { browser_->biOuvrirClick(); });
  connect(Action(bilan, "biAjouter", QStringLiteral("Ajou&ter un fichier bilan")), &QAction::triggered, this,
          [this] { browser_->biAjouterClick(); });
  connect(Action(bilan, "biEnregistrersous", QStringLiteral("&Enregistrer le fichier bilan sous")),
          &QAction::triggered, this, [this] { browser_->biEnregistrersousClick(); });
  // Kept in a member so that RecentFilesChanged can hide the line when there are no recent files
  // below it.
  bi_l1_ = bilan->addSeparator();
  bi_l1_->setObjectName(QStringLiteral("biL1"));
  // k runs from 1 for names, texts and biMemClick, while the array starts at 0: biMem1 is in slot
  // 0.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "biMem" + std::to_string(k);
    QAction* a = Action(bilan, name.c_str(), QStringLiteral("&%1 ").arg(k));
    connect(a, &QAction::triggered, this, [this, k] { browser_->biMemClick(k); });
    bi_mem_[static_cast<size_t>(k - 1)] = a;
  }
  Action(fichier, "fiImprimerplusieurs", QStringLiteral("Imprimer &plusieurs résultats individuels"))->setEnabled(false);
  Action(fichier, "fiImprimer", QStringLiteral("&Imprimer"));
  Action(fichier, "fiOptions", QStringLiteral("O&ptions d'impression"));
  connect(Action(fichier, "fiQuitter", QStringLiteral("&Quitter")), &QAction::triggered, this, &QWidget::close);
  fi_l5_ = fichier->addSeparator();
  fi_l5_->setObjectName(QStringLiteral("fiL5"));
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "fiMem" + std::to_string(k);
    fi_mem_[static_cast<size_t>(k - 1)] = Action(fichier, name.c_str(), QStringLiteral("&%1 ").arg(k));
  }

  QMenu* edition = menu("mnEdition", QStringLiteral("&Edition"));
  QAction* annuler = Action(edition, "edAnnuler", QStringLiteral("&Annuler la suppression"));
  annuler->setEnabled(false);
  connect(annuler, &QAction::triggered, this, [this] { browser_->edAnnulerClick(); });
  Action(edition, "edCouper", QStringLiteral("&Couper"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  Action(edition, "edCopier", QStringLiteral("Co&pier"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  Action(edition, "edColler", QStringLiteral("C&oller"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  // Must follow the three lines that create these entries, because indexing the map with an
  // unknown name would insert a null pointer.
  for (const char* n : {"edCouper", "edCopier", "edColler"}) actions_[n]->setEnabled(false);
  // SelectionRows gives 0 as the first row when nothing is selected or current, and the model is
  // then not asked to delete.
  auto remove_selection = [this] {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) browser_->edSupprimerClick(top, bottom);
  };
  connect(Action(edition, "edSupprimer", QStringLiteral("&Supprimer la ligne")), &QAction::triggered, this,
          remove_selection);
  connect(Action(edition, "edSupprimercritere", QStringLiteral("Supprimer selon un &critère ...")),
          &QAction::triggered, this, &TForm1::edSupprimercritereClick);
  QMenu* trier = edition->addMenu(QStringLiteral("&Trier"));
  trier->setObjectName(QStringLiteral("edMnTrier"));
  trier->menuAction()->setObjectName(QStringLiteral("edMnTrier"));
  actions_["edMnTrier"] = trier->menuAction();
  // Each text belongs to the sort key at the same position in SortKeys(), so "D&urée", at position
  // 1, triggers SortClick(1). The two lists must change together.
  const QString sort_texts[] = {QStringLiteral("&Date et heure"), QStringLiteral("D&urée"),  QStringLiteral("T&itre"),
                                QStringLiteral("&Groupe"),        QStringLiteral("&Nom"),     QStringLiteral("N&ote"),
                                QStringLiteral("&Pourcentage")};
  for (int i = 0; i < 7; ++i) {
    QAction* a = Action(trier, SortKeys()[static_cast<size_t>(i)].Entry, sort_texts[i]);
    // Choosing an entry makes Qt flip its mark without touching the other six. SortChecksChanged
    // sets all seven again from the model.
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { browser_->SortClick(i); });
  }
  Action(edition, "edRetour", QStringLiteral("&Retour à la ligne automatique"))->setEnabled(false);

  QMenu* options = menu("mnOptions", QStringLiteral("&Options"));
  connect(Action(options, "opGestionfichier", QStringLiteral("Gestion des fichiers &bilans ...")), &QAction::triggered,
          this, &TForm1::opGestionfichierClick);
  Action(options, "opGestionQCM", QStringLiteral("Gestion des &questionnaires ..."))->setEnabled(false);

  QMenu* affichage = menu("mnAffichage", QStringLiteral("&Affichage"));
  QAction* af_liste = Action(affichage, "afListe", QStringLiteral("&Liste des élèves"));
  af_liste->setEnabled(false);
  // The same steps as the button BoListe, focus included, so that both ways to the list behave
  // alike.
  connect(af_liste, &QAction::triggered, this, [this] {
    const auto [top, bottom] = SelectionRows();
    browser_->BoListeClick(top, bottom);
    grid_->setFocus();
  });
  Action(affichage, "afQuestionnaire", QStringLiteral("&Questionnaire"));
  Action(affichage, "afResu", QStringLiteral("Résultats"));
  Action(affichage, "afApercu", QStringLiteral("A&perçu"));
  QAction* litteral = Action(affichage, "afLitteral", QStringLiteral("L&ittéral"));
  QAction* graphique = Action(affichage, "afGraphique", QStringLiteral("Gr&aphique"));
  litteral->setCheckable(true);
  // Done in code, this sends no triggered signal, so it only sets the mark the menu starts with.
  litteral->setChecked(true);
  graphique->setCheckable(true);
  QAction* tutor = Action(affichage, "afTutor", QStringLiteral("&Affichage du tutoriel"));
  tutor->setCheckable(true);
  tutor->setChecked(true);

  QMenu* aide = menu("mnAide", QStringLiteral("A&ide"));
  connect(Action(aide, "aidSommaire", QStringLiteral("&Sommaire")), &QAction::triggered, this,
          [this] { services_.Help.Contents(); });
  connect(Action(aide, "aidIndex", QStringLiteral("&Index")), &QAction::triggered, this,
          [this] { services_.Help.Finder(); });
  connect(Action(aide, "aidAbout", QStringLiteral("&A propos")), &QAction::triggered, this,
          [this] { form2_->exec(); });
}

// Makes the stacked pages and fills the first with the list. A QStackedWidget shows the first page
// it is given, so panListe is what appears until ShowPanel picks another.
void TForm1::BuildPanels() {
  panels_ = new QStackedWidget(this);
  setCentralWidget(panels_);
  // The name given here is the one the model passes to ShowPanel.
  auto panel = [this](const char* name) {
    auto* w = new QWidget(panels_);
    w->setObjectName(QString::fromLatin1(name));
    panels_->addWidget(w);
    widgets_[name] = w;
    return w;
  };
  QWidget* liste = panel("panListe");
  panel("panQuest");
  panel("panResu");
  panel("panApercu");

  grid_ = new QTableView(liste);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  table_ = new ResultTableModel(browser_->List(), grid_);
  // setModel gives the grid a new selection model. The connections to selectionModel() further
  // down must therefore come after it, or they would listen to an object no longer in use.
  grid_->setModel(table_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // panListeResize shares the visible width among the columns, so no sideways scrolling is planned
  // for. The vertical bar is kept on so that this width does not change when rows come or go.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Makes the grid report mouse moves with no button held, which eventFilter uses to tell the
  // model the selected span.
  grid_->setMouseTracking(true);
  // Mouse and resize events go to the viewport but key presses go to the grid itself, so the
  // filter is needed on both.
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  // Needs the grid and its model in place, because it may select the model's current row.
  SetListSelectionMode(true);
  auto* layout = new QVBoxLayout(liste);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);

  auto* popup = new QMenu(grid_);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  connect(Action(popup, "Slectionnertout1", QStringLiteral("Sélectionner &tout")), &QAction::triggered, this, [this] {
    // An empty list has no last row to end the range at: rowCount() - 1 would be -1.
    if (table_->rowCount() == 0) return;
    grid_->selectionModel()->select(
        QItemSelection(table_->index(0, 0), table_->index(table_->rowCount() - 1, kColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
  });
  popup->addSeparator();
  // Forwards to the main menu's entry instead of deleting by itself. trigger() does nothing on a
  // disabled action, so this entry obeys the state of edSupprimer.
  connect(Action(popup, "Supprimer1", QStringLiteral("&Supprimer")), &QAction::triggered, actions_["edSupprimer"],
          &QAction::trigger);
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(grid_->viewport()->mapToGlobal(p)); });

  // Runs for the user's moves and also when SelectRow sets the current cell. Qt sends the signal
  // only if the cell really changes, so selecting the same cell again does not call the model once
  // more.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // The current cell is invalid when the grid has none, and the model is then left as it
            // was.
            if (!current.isValid()) return;
            // The column is passed as it is, the row plus one: the cell in table row 0 is row 1
            // for the model.
            browser_->StringGrid1SelectCell(current.column(), current.row() + 1);
            // Comes after the model has taken the new cell, because the criterion shown in the
            // dialog is read from it.
            RefreshCriterion();
          });
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) browser_->SelectionSpan(top, bottom);
  });

  auto* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFixedWidth(100);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    bar->addWidget(label);
    status_[static_cast<size_t>(i)] = label;
  }
}

// Switches the list between whole rows, for ordinary work, and single cells, for choosing a
// criterion. Column widths can be dragged only in row mode.
void TForm1::SetListSelectionMode(bool rows) {
  // Set before SelectRow is called below, which reads it to decide between a cell and a row.
  criterion_mode_ = !rows;
  grid_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  grid_->setSelectionMode(rows ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
  // Changing mode can leave a single cell selected, so the model's current row is selected again
  // as a whole row. A current row of 0 means there is none.
  if (rows && browser_->CurrentRow() > 0) SelectRow(browser_->CurrentRow());
}

// Gives the first and last selected row, counted from 1. Table rows 2 to 4 give {3, 5}, and {0, 0}
// means neither a selection nor a current cell. Only the outer bounds are returned: ranges 0 to 1
// and 5 to 6 would give {1, 7}, rows between included.
std::pair<int, int> TForm1::SelectionRows() const {
  // Ranges, not indexes: a whole list of thousands of rows is one range.
  int top = 0, bottom = 0;
  for (const QItemSelectionRange& r : grid_->selectionModel()->selection()) {
    // Since rows start at 1 here, a top of 0 can stand for "no range seen yet".
    if (top == 0 || r.top() + 1 < top) top = r.top() + 1;
    if (r.bottom() + 1 > bottom) bottom = r.bottom() + 1;
  }
  // With nothing selected, the row of the current cell stands in for the selection.
  if (top == 0 && grid_->currentIndex().isValid()) top = bottom = grid_->currentIndex().row() + 1;
  return {top, bottom};
}

// Gives the four view buttons one common width. It runs again on each resize, because the room
// depends on the toolbar's current width.
void TForm1::BoutonPlace() {
  // The quarter is taken of what the player's button leaves, so that it
  // stays on the toolbar instead of falling off its end.
  const QWidget* player = widgets_["ToolButton1"];
  // With a toolbar 580 wide, a player button of 60, spacings of 4 and a handle of 10, this leaves
  // 580 - 60 - 20 - 10 - 8 = 482 pixels.
  const int free = toolbar_->contentsRect().width() - player->sizeHint().width() -
                   5 * toolbar_->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, toolbar_) -
                   toolbar_->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, toolbar_) - 8;
  const int w = ViewButtonWidth(free);
  // On a very narrow toolbar the computed width can be tiny or negative; 10 is the least a button
  // gets.
  for (const char* name : {"BoListe", "BoQuest", "BoRes", "BoAp"}) widgets_[name]->setFixedWidth(std::max(w, 10));
}

// Uses the viewport's width, which leaves out the vertical scroll bar, so the last column does not
// slip under it.
void TForm1::panListeResize() {
  const auto widths = ColumnWidths(grid_->viewport()->width());
  for (int c = 0; c < kColumnCount; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

void TForm1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  BoutonPlace();
  panListeResize();
}

// Watches the grid and its viewport. The mouse and resize cases go on to normal handling; only F1
// is used up here.
bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_->viewport() && e->type() == QEvent::MouseMove) {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) browser_->SelectionSpan(top, bottom);
  } else if (watched == grid_->viewport() && e->type() == QEvent::Resize) {
    // The viewport can change size without the window doing so, for example when the layout
    // settles, so resizeEvent alone would not be enough.
    panListeResize();
  } else if (watched == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    services_.Help.Context(20);
    // Returning true keeps the grid from handling the key as well.
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// Qt sends this event each time the window is shown again, so shown_ keeps the start-up steps to
// the first time.
void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (shown_) return;
  shown_ = true;
  BoutonPlace();
  panListeResize();
  // Once the window is on screen, so that a message about a start file has
  // the window behind it.
  QTimer::singleShot(0, this, [this] {
    // The hourglass set in the constructor goes only after the model has finished its start,
    // messages included.
    browser_->FormShow();
    unsetCursor();
  });
}

// The model decides: if FormClose returns false the event is ignored and the window stays open,
// with the help left alone.
void TForm1::closeEvent(QCloseEvent* e) {
  // Closed first whatever the model answers, so if the window stays open the list is back in row
  // mode.
  if (effacer_->isVisible()) effacer_->close();
  if (browser_->FormClose()) {
    services_.Help.Close();
    e->accept();
  } else {
    e->ignore();
  }
}

// Opens the dialog that deletes by criterion. Cell mode is set first, then a cell is made current,
// then the texts are read, because selecting the cell can change the criterion in the model.
void TForm1::edSupprimercritereClick() {
  SetListSelectionMode(false);
  // With no current row (0) the first row is used. On an empty list 1 <= 0 fails and no cell is
  // selected.
  const int row = std::max(browser_->CurrentRow(), 1);
  if (row <= table_->rowCount()) {
    const QModelIndex i = table_->index(row - 1, browser_->CriterionColumn());
    grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  }
  effacer_->SetCriterion(Ansi(browser_->CriterionField()), Ansi(browser_->CriterionText()));
  // show() does not wait for an answer, so the user can click other cells while the dialog is open
  // and RefreshCriterion keeps its texts up to date.
  effacer_->show();
  effacer_->raise();
}

// The pointer is tested because BuildPanels connects the grid's signal to this method before the
// constructor has made the dialog.
void TForm1::RefreshCriterion() {
  if (effacer_ && effacer_->isVisible())
    effacer_->SetCriterion(Ansi(browser_->CriterionField()), Ansi(browser_->CriterionText()));
}

// Fills the dialog from the model, runs it and gives its lists back. Both outcomes pass the same
// three values, so it is the model that decides what a cancel keeps.
void TForm1::opGestionfichierClick() {
  auto list = [](const std::vector<std::string>& v) {
    QStringList out;
    for (const std::string& s : v) out << Q(s);
    return out;
  };
  auto back = [](const QStringList& l) {
    std::vector<std::string> out;
    for (const QString& s : l) out.push_back(s.toStdString());
    return out;
  };
  form4_->SetLists(list(browser_->StartFiles()), list(browser_->DeleteList()), browser_->KeepBoxChecked());
  if (form4_->exec() == QDialog::Accepted)
    browser_->Form4Ok(back(form4_->StartFiles()), back(form4_->DeleteFiles()), form4_->KeepChecked());
  else
    browser_->Form4Cancel(back(form4_->StartFiles()), back(form4_->DeleteFiles()), form4_->KeepChecked());
}

void TForm1::ToolButton1Click() {
  // What the shell reports is not ours to show.
  services_.Shell.Start(player_, {});
}

// An unknown name leaves the page shown as it is. Only names made by the panel lambda in
// BuildPanels are pages of the stack, although the map also holds buttons.
void TForm1::ShowPanel(const std::string& panel) {
  const auto it = widgets_.find(panel);
  if (it != widgets_.end()) panels_->setCurrentWidget(it->second);
}

// Entries are looked up before widgets and an unknown name is ignored. A button and its menu entry
// have separate names, so BoListe and afListe each need a call.
void TForm1::SetEnabled(const std::string& control, bool on) {
  if (const auto a = actions_.find(control); a != actions_.end()) a->second->setEnabled(on);
  else if (const auto w = widgets_.find(control); w != widgets_.end()) w->second->setEnabled(on);
}

void TForm1::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

// The number indexes the labels unchecked, so it must be from 0 to 3.
void TForm1::SetStatus(int panel, const std::string& text) { status_[static_cast<size_t>(panel)]->setText(Q(text)); }

// Called when the list's content has changed. The current row is selected again only if the new
// list still reaches that far, and not while the user is choosing a cell.
void TForm1::RowsChanged() {
  table_->Refresh();
  // A reset drops the selection; the current row stays the model's.
  if (!criterion_mode_ && browser_->CurrentRow() > 0 && browser_->CurrentRow() <= table_->rowCount())
    SelectRow(browser_->CurrentRow());
}

// Selects a row counted from 1: row 5 is table row 4. The table is refreshed before the test so
// that a row just added counts as valid. A row outside the list clears the selection.
void TForm1::SelectRow(int row) {
  table_->Refresh();
  if (row < 1 || row > table_->rowCount()) {
    grid_->selectionModel()->clearSelection();
    return;
  }
  // Without a current cell the column is -1, so the first column is used; otherwise the user's
  // column is kept.
  const int column = std::max(grid_->currentIndex().column(), 0);
  const QModelIndex i = table_->index(row - 1, criterion_mode_ ? browser_->CriterionColumn() : column);
  // In row mode the Rows flag widens the selection from this one cell to its whole row.
  grid_->selectionModel()->setCurrentIndex(
      i, criterion_mode_ ? QItemSelectionModel::ClearAndSelect
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->scrollTo(i);
}

void TForm1::ScrollToLast() { grid_->scrollToBottom(); }

// Checks the entry whose index equals the model's sort key and clears the others; a key outside 0
// to 6 leaves all unchecked. setChecked does not send triggered, so this cannot start another
// sort.
void TForm1::SortChecksChanged() {
  for (int i = 0; i < 7; ++i)
    actions_[SortKeys()[static_cast<size_t>(i)].Entry]->setChecked(browser_->CheckedSortKey() == i);
}

// Shows as many entries as there are paths, up to five, and hides the rest. With two paths, slots
// 0 and 1 are shown as numbers 1 and 2.
void TForm1::RecentFilesChanged() {
  auto show = [](const std::vector<std::string>& paths, std::array<QAction*, 5>& entries, QAction* separator) {
    for (size_t k = 0; k < 5; ++k) {
      const bool visible = k < paths.size();
      entries[k]->setVisible(visible);
      // The path is added after arg has done its work, so a percent sign in a file name is not
      // taken for a placeholder.
      if (visible) entries[k]->setText(QStringLiteral("&%1 ").arg(k + 1) + Q(paths[k]));
    }
    separator->setVisible(!paths.empty());
  };
  show(browser_->Recent(RecentKind::Bilan).Paths(), bi_mem_, bi_l1_);
  show(browser_->Recent(RecentKind::Qcm).Paths(), fi_mem_, fi_l5_);
}

// Changes the main menu's entry only; the pop-up menu's entry keeps its own text.
void TForm1::SetDeleteCaption(const std::string& caption) { actions_["edSupprimer"]->setText(Q(caption)); }

}  // namespace results
