// The real window on Qt's offscreen platform, driven by its objectNames.
#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>
#include <set>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QToolTip>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include "fakes/fakes.h"
#include "helpers.h"
#include "support/modal.h"
#include "platform/qt/qt_date_time_formats.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/answer_graph_widget.h"
#include "ui/browser_menus.h"
#include "ui/date_cell_delegate.h"
#include "ui/delete_by_criterion_dialog.h"
#include "ui/editor_panel.h"
#include "ui/results_panel.h"
#include "ui/results_window.h"

using namespace testing_results;
using platform::Choice;

namespace {

using testsupport::ExpectModalHandled;
using testsupport::WhenModal;

// Stands in for the platform shell and keeps the program names in call order, dropping the
// arguments. Start answers false, so to the window each launch looks like a failure and no real
// process is started.
class RecordingShell : public platform::Shell {
 public:
  std::vector<std::string> Started;
  bool Start(const std::string& program, const std::vector<std::string>&) override {
    Started.push_back(program);
    return false;
  }
};

// Shared fixture: a shown results window over fakes and a temporary directory. The member order
// matters. The window takes the fakes and dir when it is built, so it is declared last; members
// are destroyed in reverse, which makes the window go while the things it was given still exist.
struct Window : ::testing::Test {
  TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  RecordingShell shell;
  results::ui::ResultsWindow window{{dialogs, help, shell}, dir.path(), "/opt/qcm/testivo", FrenchTexts()};

  // Built from a fixed French locale, so the expected texts do not depend on the machine's
  // settings. It is static because the window's member initializer needs it, and because
  // WindowStartedOnAFile calls it without an instance of this fixture.
  static reports::DateTimeTexts FrenchTexts() {
    return reports::DateTimeTexts(
        platform::qt::QtDateTimeFormats(QLocale(QLocale::French, QLocale::France)).Patterns());
  }

  // A child widget's isVisible() is true just when its window is shown too, and layouts settle as
  // events are handled. The window is therefore shown and one round of events run before a test
  // body starts.
  Window() {
    window.show();
    QApplication::processEvents();
  }
  // findChild gives null when no action bears the name, and the callers use the result directly,
  // so the name must be an objectName that exists in the window. The same holds for Grid and
  // Panel.
  QAction* Act(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
  QTableView* Grid() { return window.findChild<QTableView*>(QStringLiteral("StringGrid1")); }
  // Panels are numbered from 0. The tests read the questionnaire's state in 0 ("Modifié",
  // "Annuler" or empty), the current view in 1, "Liste Modifiée" in 2, and a message or the page
  // number in 3.
  QString Panel(int i) { return window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text(); }
  // Reads what the model displays, not what is painted, so a value that is cut on screen still
  // comes back whole. The tests rely on column 0 for the date, 3 for the group and 4 for the name.
  QString Cell(int row, int column) { return Grid()->model()->index(row, column).data().toString(); }
  // Both ends are included: SelectRows(1, 2) selects two rows. The range runs over columns 0 to 7
  // and replaces the former selection. select() leaves the current index where it was, so a test
  // that depends on the current cell must call setCurrentIndex itself.
  void SelectRows(int first, int last) {  // 0-based, as the view counts
    auto* m = Grid()->model();
    Grid()->selectionModel()->select(QItemSelection(m->index(first, 0), m->index(last, 7)),
                                     QItemSelectionModel::ClearAndSelect);
  }
  // The answer is queued before the trigger because the window asks for the file while the action
  // runs. When the list has unsaved changes the window asks about them first, so the caller must
  // also queue a question answer before calling this.
  void OpenFile(const std::string& file) {
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    Act("biOuvrir")->trigger();
  }
  // objectNames of the menu entries and toolbar buttons the user can use now.
  std::set<std::string> Offered() {
    // A set merges actions and buttons whatever order they are found in, and makes two states
    // comparable with one equality. Separators, unnamed actions and hidden ones are left out, as
    // are the buttons whose names start with "qt_", the prefix Qt gives its own internal widgets.
    // Toolbar buttons are tested for being enabled, not visible, so one pushed out of a narrow
    // toolbar still counts.
    std::set<std::string> out;
    for (QAction* a : window.findChildren<QAction*>())
      if (!a->objectName().isEmpty() && !a->isSeparator() && a->isEnabled() && a->isVisible())
        out.insert(a->objectName().toStdString());
    for (QToolButton* b : window.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->findChildren<QToolButton*>())
      if (!b->objectName().startsWith(QStringLiteral("qt_")) && b->isEnabled())
        out.insert(b->objectName().toStdString());
    return out;
  }
};

// Checks the state before any file is open. The check that no dialog was called stands before the
// click on ToolButton1, because RecordingShell reports the launch as failed and this test says
// nothing of what the window does then.
TEST_F(Window, EmptyStartShowsTheListViewAndNoMessage) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Accès aux résultats de Testivo -"));
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
  EXPECT_EQ(Grid()->model()->rowCount(), 0);
  EXPECT_EQ(Grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Durée"));
  EXPECT_TRUE(Act("triDate")->isChecked());
  EXPECT_FALSE(Act("edAnnuler")->isEnabled());
  EXPECT_FALSE(Act("opGestionQCM")->isEnabled());
  EXPECT_FALSE(Act("afListe")->isEnabled());
  EXPECT_FALSE(Act("biMem1")->isVisible());
  EXPECT_TRUE(dialogs.Calls.empty());
  window.findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
  EXPECT_EQ(shell.Started, std::vector<std::string>{"/opt/qcm/testivo"});
}

// Walks one list through its life: four names sorted, two removed and brought back, one removed
// for good, then saved on closing. The steps build on each other, so moving one changes the rows
// that the later indexes refer to.
TEST_F(Window, OpenSortDeleteUndoAndQuitWithTheSaveQuestion) {
  Write(dir / "r.qcm", Names({"DURAND", "ARNAUD", "COLIN", "BLANC"}));
  OpenFile(dir / "r.qcm");
  ASSERT_EQ(Grid()->model()->rowCount(), 4);
  EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString(dir / "r.qcm")));
  EXPECT_TRUE(Act("biMem1")->isVisible());

  Act("triNom")->trigger();
  EXPECT_TRUE(Act("triNom")->isChecked());
  EXPECT_FALSE(Act("triDate")->isChecked());
  EXPECT_EQ(Cell(0, 4), QStringLiteral("ARNAUD"));
  EXPECT_EQ(Cell(3, 4), QStringLiteral("DURAND"));

  // Sorted by name the rows are ARNAUD, BLANC, COLIN, DURAND, so the 0-based rows 1 and 2 are the
  // middle two. More than one selected row is also what makes fiImprimerplusieurs available.
  SelectRows(1, 2);  // BLANC, COLIN
  EXPECT_EQ(Act("edSupprimer")->text(), QStringLiteral("&Supprimer la sélection"));
  EXPECT_TRUE(Act("fiImprimerplusieurs")->isEnabled());
  Act("edSupprimer")->trigger();
  EXPECT_EQ(Grid()->model()->rowCount(), 2);
  EXPECT_EQ(Panel(2), QStringLiteral("Liste Modifiée"));
  ASSERT_TRUE(Act("edAnnuler")->isEnabled());
  // One undo restores both rows of the deletion together and leaves nothing more to undo. The next
  // deletion takes row 0 and BLANC moves to the top, which shows that the rows came back in name
  // order.
  Act("edAnnuler")->trigger();
  EXPECT_EQ(Grid()->model()->rowCount(), 4);
  EXPECT_FALSE(Act("edAnnuler")->isEnabled());

  SelectRows(0, 0);
  Act("Supprimer1")->trigger();  // the pop-up entry
  EXPECT_EQ(Cell(0, 4), QStringLiteral("BLANC"));
  // The save question is asked from inside close(), so its answer has to be waiting. With Oui the
  // file is rewritten in the order of the list, by name, and not in the order in which it was
  // first written.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.TextsOf("question").size(), 1u);
  EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"BLANC", "COLIN", "DURAND"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "Ovrix.ini"));
}

// Alt and a letter reach one entry: no two entries of a menu share their letter.
TEST_F(Window, EachMenuGivesEachEntryItsOwnLetter) {
  QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
  // The pop-up menu is added by hand, since the search under the menu bar does not return it.
  // Should the name not be found, a null is added and the assertion in the loop reports it.
  menus.push_back(window.findChild<QMenu*>(QStringLiteral("PopupMenu1")));
  // Guards against passing on nothing: without it, a search that found no menus would leave the
  // loop with little or nothing to compare.
  ASSERT_GT(menus.size(), 5);
  for (QMenu* menu : menus) {
    ASSERT_TRUE(menu);
    // The map is renewed for each menu, since the same letter may serve in two different menus.
    // Letters are compared in lower case: "&Supprimer" and "&sortir" would clash on "s".
    std::map<QChar, QString> taken;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      const QString text = a->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      // An entry without "&" has no letter, and a "&" at the very end has nothing after it, so
      // reading the next character would run past the text.
      if (at < 0 || at + 1 >= text.size()) continue;
      const QChar letter = text[at + 1].toLower();
      EXPECT_FALSE(taken.count(letter)) << menu->objectName().toStdString() << ": « " << text.toStdString()
                                        << " » and « " << taken[letter].toStdString() << " »";
      taken[letter] = text;
    }
  }
}

// After a file opens the list has the keyboard: the arrow keys move through its rows.
TEST_F(Window, AnOpenedListHasTheKeyboard) {
  Write(dir / "r.qcm", Names({"A", "B"}));
  OpenFile(dir / "r.qcm");
  // QWidget::focusWidget gives the child that has the focus within this window, whether or not the
  // window is the active one, so the test does not need to activate it first.
  EXPECT_EQ(window.focusWidget(), Grid());
}

// A date column too narrow for the whole date shows the short date, which
// reads right, rather than a date cut to "09/12/20"; the tip gives it whole.
TEST_F(Window, ANarrowDateColumnShowsTheShortDate) {
  Write(dir / "r.qcm", Names({"A"}));
  OpenFile(dir / "r.qcm");
  // Row 0, column 0 is the date of the single record. The same index serves for the text, the tip
  // and the delegate, so the three are compared on one value.
  const QModelIndex date = Grid()->model()->index(0, 0);
  const QString whole = date.data().toString();
  // The short form expected further down is cut out by position, which is right just for this
  // 19-character layout. An assertion stops the test here if the layout differs.
  ASSERT_EQ(whole.size(), 19) << whole.toStdString();  // "JJ/MM/AAAA HH:MM:SS"
  EXPECT_EQ(date.data(Qt::ToolTipRole).toString(), whole);
  QAbstractItemDelegate* delegate = Grid()->itemDelegateForColumn(0);
  auto* dates = qobject_cast<results::ui::DateCellDelegate*>(delegate);
  ASSERT_NE(dates, nullptr);
  // Asks the delegate what it would draw in a cell of a given width, without resizing a column or
  // painting. initFrom copies the font from the grid, and the width needed for the text depends on
  // that font.
  const auto shown = [&](int width) {
    QStyleOptionViewItem option;
    option.initFrom(Grid());
    option.widget = Grid();
    option.rect = QRect(0, 0, width, 20);
    dates->initStyleOption(&option, date);
    return option.text;
  };
  EXPECT_EQ(shown(400), whole);
  // Takes the day and month with their slashes, then the last two digits of the year: "09/12/2025
  // 10:00:00" gives "09/12/" and "25", so "09/12/25".
  EXPECT_EQ(shown(60), whole.left(6) + whole.mid(8, 2));
  // Other columns are cut as they are.
  EXPECT_EQ(Grid()->itemDelegateForColumn(4), nullptr);
}

// "ovrix FILE.qcm" (a double click on a result file): the window comes up
// listing that file.
TEST(WindowStartedOnAFile, ListsThatFile) {
  // Does not use the Window fixture, because that one shows its window in its constructor and here
  // the file must be handed over first. The locals keep the fixture's order, so the window is
  // destroyed before the fakes and the directory.
  TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  RecordingShell shell;
  Write(dir / "classe.qcm", Names({"A", "B", "C"}));
  results::ui::ResultsWindow window{{dialogs, help, shell}, dir.path(), "/opt/qcm/testivo", Window::FrenchTexts()};
  // Called before show(), as at program start. The file does not go through the open dialog, which
  // is why the test can require that no dialog call was recorded.
  window.Model().Files().OpenAtStart(dir / "classe.qcm");
  window.show();
  QApplication::processEvents();
  // The second pass handles work that was queued while the first one ran.
  QApplication::processEvents();
  auto* grid = window.findChild<QTableView*>(QStringLiteral("StringGrid1"));
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString(dir / "classe.qcm"))) << window.windowTitle().toStdString();
  EXPECT_TRUE(dialogs.Calls.empty());
}

// Two groups that differ by case alone, "6A" and "6a", show that the criterion compares exactly.
// The dialog is not modal: the test goes on changing the current cell while it is open, and the
// dialog follows.
TEST_F(Window, DeleteByCriterionDialog) {
  std::vector<quizdata::ResultRecord> recs;
  for (auto [name, group] : {std::pair{"A", "6A"}, {"B", "6a"}, {"C", "6A"}}) {
    Rec r;
    r.Name = name;
    r.Group = group;
    recs.push_back(Make(r));
  }
  Write(dir / "r.qcm", recs);
  OpenFile(dir / "r.qcm");
  // The criterion comes from the current cell, its column giving the field and its content the
  // value, so the current index is set here instead of selecting whole rows.
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
  Act("edSupprimercritere")->trigger();
  results::ui::DeleteByCriterionDialog* effacer = window.CriterionDialog();
  ASSERT_TRUE(effacer->isVisible());
  // While the dialog is up the grid selects single cells, so that a field can be pointed at. Both
  // ways out of the dialog tested here must put row selection back, or the list's own commands
  // would be left with cells.
  EXPECT_EQ(Grid()->selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("Groupe"));
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("6A"));

  // Another cell refills the boxes while the dialog is up.
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(1, 4), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("Nom"));
  // Goes back to a group cell holding "6A". Left on the name cell of row 1, the criterion would be
  // the name "B", and the deletion would remove that row instead of A and C.
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(2, 3), QItemSelectionModel::ClearAndSelect);

  effacer->findChild<QPushButton*>(QStringLiteral("Tout"))->click();
  EXPECT_FALSE(effacer->isVisible());
  EXPECT_EQ(Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
  ASSERT_EQ(Grid()->model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 3), QStringLiteral("6a"));

  // Annuler deletes nothing and gives the rows back their selection.
  Act("edSupprimercritere")->trigger();
  effacer->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
  EXPECT_EQ(Grid()->model()->rowCount(), 1);
  EXPECT_EQ(Grid()->selectionBehavior(), QAbstractItemView::SelectRows);

  // One by one: each matching row is made current and asked about.
  Write(dir / "r2.qcm", recs);
  // The deletions above left the list modified, so opening another file asks about saving first.
  // Non drops the changes, and the answer must be queued before OpenFile.
  dialogs.QuestionAnswers.push_back(Choice::Non);  // keep r.qcm as it is
  OpenFile(dir / "r2.qcm");
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
  Act("edSupprimercritere")->trigger();
  // Answers are used in row order: Non keeps A and Oui removes C. B is not asked about, since its
  // "6a" does not match "6A", so two answers are enough and A and B remain.
  dialogs.QuestionAnswers = {Choice::Non, Choice::Oui};
  effacer->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  ASSERT_EQ(Grid()->model()->rowCount(), 2);
  EXPECT_EQ(Cell(0, 4), QStringLiteral("A"));
  EXPECT_EQ(Cell(1, 4), QStringLiteral("B"));
  dialogs.QuestionAnswers.push_back(Choice::Non);
}

// Compares whole sets, so a command that is wrongly enabled fails the test just as a missing one
// does. A new menu entry or toolbar button has to be added to the sets here when it is available
// in these states.
TEST_F(Window, EachViewOffersOnlyWhatWorks) {
  // Always there: the result files, sorting, help, the player, the literal
  // or graphic switch, the printer's options, a new or another questionnaire,
  // the tutorial.
  const std::set<std::string> common = {
      "fiMnBilan", "biOuvrir", "biAjouter", "biEnregistrersous", "fiQuitter", "opGestionfichier", "triDate",
      "triDuree", "triTitre", "triGroupe", "triNom", "triNote", "triPourcentage", "aidSommaire", "aidIndex",
      "aidAbout", "ToolButton1", "Slectionnertout1", "afLitteral", "afGraphique", "afAnalyse", "fiOptions", "fiNouveau",
      "fiOuvrir", "fiImporter", "afTutor"};
  // What a list with rows adds to the common set while at most one row is selected.
  // fiImprimerplusieurs is left out at this point and joins once two rows are selected.
  std::set<std::string> list = common;
  list.insert({"edSupprimer", "edSupprimercritere", "edMnTrier", "Supprimer1", "biMem1", "BoRes", "afResu", "BoAp",
               "afApercu", "fiImprimer", "BoQuest", "afQuestionnaire", "fiExporter", "afProgression"});
  std::set<std::string> empty = common;
  // By the time the empty file is listed, two files have been opened, so both recent entries are
  // visible. The commands that need a row are gone.
  empty.insert({"biMem1", "biMem2"});

  Write(dir / "r.qcm", Names({"A", "B"}));
  { std::ofstream(dir / "vide.qcm", std::ios::binary); }
  OpenFile(dir / "r.qcm");
  EXPECT_EQ(Offered(), list);
  SelectRows(0, 1);
  list.insert("fiImprimerplusieurs");
  EXPECT_EQ(Offered(), list);
  OpenFile(dir / "vide.qcm");
  EXPECT_EQ(Offered(), empty);
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
  // The pop-up's "Supprimer" follows the menu's: nothing to delete, not offered.
  EXPECT_FALSE(Act("Supprimer1")->isEnabled());
}

// The cases run on one window and depend on their order, because opening an entry moves it to the
// top. The list goes from b, a to a, b after the first case and back to b, a after the second, so
// biMem2 means a.qcm again in the third.
TEST_F(Window, RecentResultFileReopensWhenFoundAndIsReportedWhenMissing) {
  Write(dir / "a.qcm", Names({"A1"}));
  Write(dir / "b.qcm", Names({"B1", "B2"}));
  OpenFile(dir / "a.qcm");
  OpenFile(dir / "b.qcm");  // biMem1 is b.qcm, biMem2 a.qcm
  struct Case {
    const char* entry;
    const char* removed;  // before the click, or nullptr
    const char* listed;   // the file listed after the click
    int rows;
    const char* message;  // information shown, or nullptr
  };
  // The case table keeps a pointer into this string, so the string must outlive the table and stay
  // unchanged while the loop runs.
  const std::string missing = "Le Fichier " + (dir / "a.qcm").string() + " n'a pu être trouvé !";
  const Case cases[] = {
      {"biMem2", nullptr, "a.qcm", 1, nullptr},
      {"biMem2", nullptr, "b.qcm", 2, nullptr},  // reopening moved a.qcm first
      {"biMem2", "a.qcm", "b.qcm", 2, missing.c_str()},
  };
  for (const Case& c : cases) {
    // Clears the calls of the earlier cases, so the messages compared below come from this click
    // alone. When the file is missing, the list that was open stays, with its two rows.
    dialogs.Calls.clear();
    if (c.removed) std::filesystem::remove(dir / c.removed);
    Act(c.entry)->trigger();
    EXPECT_EQ(window.Model().Files().CurrentResultFile(), dir / c.listed) << c.entry;
    EXPECT_EQ(Grid()->model()->rowCount(), c.rows) << c.entry;
    EXPECT_EQ(dialogs.TextsOf("information"),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.entry;
  }
}

TEST_F(Window, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses) {
  // A directory under the settings file's name makes the write fail whatever rights the user
  // running the tests has, which a read-only file would not do for an administrator.
  std::filesystem::create_directory(dir / "Ovrix.ini");  // in the way of the file
  EXPECT_TRUE(window.close());
  const std::vector<std::string> errors = dialogs.TextsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  // The end of the message is compared and not what precedes the line break, so the test does not
  // fix how the cause of the failure is worded.
  EXPECT_TRUE(errors[0].ends_with("\nLes réglages n'ont pas pu être enregistrés.")) << errors[0];
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Ovrix.ini"));
}

TEST_F(Window, AboutBoxAndFileManagementDialogAreModal) {
  QString title;
  // Set up before the action is triggered, because the trigger does not return until the modal
  // dialog is closed. The title is captured by reference and read once the dialog is done, so it
  // has to live outside the callback.
  const auto about = WhenModal([&title](QWidget* w) {
    title = w->windowTitle();
    w->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
  });
  Act("aidAbout")->trigger();
  ExpectModalHandled(about);
  EXPECT_EQ(title, QStringLiteral("A propos de Testivo"));

  Write(dir / "r.qcm", Names({"A"}));
  // Used by SpeedButton3 inside the dialog, which asks for a file. Queued here because nothing in
  // this function runs between the opening of the dialog and the click.
  dialogs.OpenAnswers.push_back(dir / "r.qcm");
  const auto files = WhenModal([](QWidget* w) {
    w->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();  // asks for a file to add
    w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
  });
  Act("opGestionfichier")->trigger();
  ExpectModalHandled(files);
  // Closing the dialog with BitBtn1 keeps the added file in the list of start files and also opens
  // it at once, as the current file and the row in the grid show.
  EXPECT_EQ(window.Model().Files().StartFiles(), std::vector<std::string>{dir / "r.qcm"});
  EXPECT_EQ(window.Model().Files().CurrentResultFile(), dir / "r.qcm");
  EXPECT_EQ(Grid()->model()->rowCount(), 1);
}

// A questionnaire of four questions: a two-line choice, a list of four
// statements, a typed answer and a choice, in Windows-1252 with CR LF.
void WriteQuestionnaire(const std::filesystem::path& file, const std::string& title) {
  // Binary mode keeps each "\r\n" as written; in text mode some platforms would turn it into
  // "\r\r\n".
  std::ofstream out(file, std::ios::binary);
  for (const char* line :
       {title.c_str(), "", "1) Capitale de la France ?", "Paris @ Oui", "Lyon", "", "2) Cochez les vraies",
        "V- un", "F- deux", "V- trois", "F- quatre", "", "3) Ecrivez un mot", "", "4) Encore", "A", "B", "fin"})
    out << line << "\r\n";
}

// What differs between the students of these tests. The defaults give a wrong first answer,
// "Lyon", and the typed word "chat". Designated initializers must name the fields in this order.
struct Answers {
  std::string Name;
  uint8_t First = quizdata::status::WrongChoice2;  // question 1
  std::string Typed = "chat";                       // question 3
};

// Builds one student's record for the four questions of WriteQuestionnaire: a choice, ticked
// statements, a typed answer and a skipped question. The start date also decides the row, since
// the list is sorted by date until another key is chosen.
quizdata::ResultRecord Answered(const std::filesystem::path& questionnaire, const Answers& a, double start) {
  Rec r;
  r.Name = a.Name;
  r.Start = start;
  r.Count = 4;
  quizdata::ResultRecord rec = Make(r);
  rec.SetQuestionnairePath(questionnaire.string());
  rec.SetSingleStudent(true);
  rec.SetStatus(1, a.First);
  rec.SetStatus(2, quizdata::status::TrueTicked);
  for (int i = 1; i <= 4; ++i)  // ticks statements 1 and 2
    rec.SetStatementCode(2, i, i == 1 ? 11 : i == 2 ? 12 : i == 3 ? 13 : 10);
  rec.SetStatus(3, quizdata::status::OpenAnswer);
  rec.SetAnswerText(3, a.Typed);
  rec.SetStatus(4, quizdata::status::Skipped);
  // The entries after the last question are marked as the end, up to the full size of the record.
  // The 5 has to stay one above the question count set in r.Count.
  for (int k = 5; k <= quizdata::kEntryCount; ++k) rec.SetStatus(k, quizdata::status::EndMarker);
  return rec;
}

// The rows of 20-pixel answer lines (and a grid line) whose middle holds a
// pixel of a colour; a mark drawn with an offset may reach a line's edge.
std::set<int> RowsWith(QWidget* w, QColor colour) {
  const QImage image = w->grab().toImage();
  std::set<int> rows;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour && y % 21 >= 4 && y % 21 < 17) rows.insert(y / 21);
  return rows;
}

// How many pixels of a widget's image have a colour.
int PixelsOf(QWidget* w, QColor colour) {
  const QImage image = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// Compared for equality with the painted pixels, so they must stay the same as the colours the
// widgets draw with.
const QColor kGreen(0, 0x80, 0), kRed(0xFF, 0, 0), kBlack(0, 0, 0);

// Adds access to the results view by objectName, and the steps a user takes to reach it. Results()
// needs rows selected in the list beforehand; Question() needs the view to be filled.
struct ResultsViews : Window {
  QListWidget* List(const char* name) { return window.findChild<QListWidget*>(QString::fromLatin1(name)); }
  QTableWidget* Table(const char* name) { return window.findChild<QTableWidget*>(QString::fromLatin1(name)); }
  QWidget* Widget(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
  QString Text(const char* table, int row, int column) {
    const QTableWidgetItem* item = Table(table)->item(row, column);
    // A cell without an item reads as an empty text, so a comparison fails with a message instead
    // of crashing on a null pointer.
    return item ? item->text() : QString();
  }
  void Results() {
    // A click on a disabled button does nothing. Checking it first reports a selection that does
    // not allow the view here, rather than through some later expectation.
    EXPECT_TRUE(window.findChild<QToolButton*>(QStringLiteral("BoRes"))->isEnabled());
    window.findChild<QToolButton*>(QStringLiteral("BoRes"))->click();
    QApplication::processEvents();
  }
  void Question(int index) {
    // The index counts from 0 while the questions are numbered from 1: Question(2) shows question
    // 3, the typed answer.
    List("ListBox1")->setCurrentRow(index);
    QApplication::processEvents();
  }
  void F1OnQuestions() {
    // Sent straight to the list, so the test depends neither on the keyboard focus nor on the
    // window being active.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(List("ListBox1"), &press);
  }
};

TEST_F(ResultsViews, OneStudentsAnswersMarksReasonsAndGraph) {
  window.resize(800, 600);
  WriteQuestionnaire(dir / "q.txt", "Test");
  // A single selected record gives the individual view, without the list of questionnaires. Its
  // default first answer is the wrong one, so the expected and the ticked marks fall on different
  // lines.
  Write(dir / "r.qcm", {Answered(dir / "q.txt", {.Name = "MARTIN"}, 46000.5)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 0);
  Results();
  EXPECT_EQ(Panel(1), QStringLiteral("Individuel"));
  EXPECT_EQ(window.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("panResu"));
  EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString((dir / "q.txt").string())));
  EXPECT_FALSE(List("ListFichier")->isVisible());
  EXPECT_FALSE(Widget("Panel3")->isVisible());

  QTableWidget* eleve = Table("Eleve");
  ASSERT_EQ(eleve->rowCount(), 12);
  EXPECT_EQ(Text("Eleve", 1, 0), QStringLiteral("GROUPE"));
  EXPECT_EQ(Text("Eleve", 2, 1), QStringLiteral("MARTIN"));
  EXPECT_EQ(Text("Eleve", 11, 0), QStringLiteral("BON"));
  EXPECT_EQ(eleve->rowHeight(1), 15);

  ASSERT_EQ(List("ListBox1")->count(), 4);
  EXPECT_EQ(List("ListBox1")->item(1)->text(), QStringLiteral("2) Cochez les vraies"));
  EXPECT_EQ(List("ListBox1")->currentRow(), 0);
  ASSERT_EQ(Table("StringGrid2")->rowCount(), 2);
  EXPECT_EQ(Text("StringGrid2", 0, 0), QStringLiteral("Paris "));  // cut before the comment
  EXPECT_EQ(Text("StringGrid2", 1, 0), QStringLiteral("Lyon"));
  EXPECT_EQ(Table("StringGrid2")->columnWidth(1), 0);
  // Expected: a green tick on the first line, a red cross on the second; the
  // student ticked the second.
  QWidget* expected = Widget("DrawGrid1");
  QWidget* ticked = Widget("DrawGrid2");
  ASSERT_TRUE(expected->isVisible());
  // The column of marks takes one fifteenth of the question list's width, so the fixed window size
  // set at the start matters to the pixel checks that follow.
  EXPECT_EQ(expected->width(), qRound(List("ListBox1")->width() / 15.0));
  EXPECT_EQ(RowsWith(expected, kGreen), std::set<int>{0});
  EXPECT_EQ(RowsWith(expected, kRed), std::set<int>{1});
  EXPECT_EQ(RowsWith(ticked, kBlack), std::set<int>{1});

  Question(1);  // statements V F V F, the first two ticked
  EXPECT_EQ(Table("StringGrid2")->rowCount(), 4);
  EXPECT_EQ(RowsWith(expected, kGreen), (std::set<int>{0, 2}));
  EXPECT_EQ(RowsWith(expected, kRed), (std::set<int>{1, 3}));
  EXPECT_EQ(RowsWith(ticked, kBlack), (std::set<int>{0, 1}));
  EXPECT_EQ(Panel(3), QString());

  Question(2);  // the typed answer in place of the empty line
  EXPECT_EQ(Text("StringGrid2", 0, 0), QStringLiteral("chat"));
  EXPECT_TRUE(RowsWith(ticked, kBlack).empty());

  Question(3);
  EXPECT_EQ(Panel(3), QStringLiteral("Cette question n'a pas été traitée: passage sans réponse."));

  F1OnQuestions();
  // The help page depends on the view: 30 for one student's answers here, 40 for the group view in
  // the next test but one.
  EXPECT_EQ(help.Contexts, std::vector<int>{30});

  // The graph instead of the lines: the student's line 2 is a full red bar.
  Question(0);
  Act("afGraphique")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(Act("afGraphique")->isChecked());
  EXPECT_FALSE(Act("afLitteral")->isChecked());
  EXPECT_TRUE(Widget("Graph")->isVisible());
  EXPECT_FALSE(Widget("lesReponses")->isVisible());
  EXPECT_GT(PixelsOf(Widget("Graph"), kRed), 100);
  EXPECT_EQ(PixelsOf(Widget("Graph"), kGreen), 0);  // an empty bar
  Act("afLitteral")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(Act("afLitteral")->isChecked());
  EXPECT_FALSE(Act("afGraphique")->isChecked());
  EXPECT_TRUE(Widget("lesReponses")->isVisible());
  EXPECT_FALSE(Widget("Graph")->isVisible());

  // Back to the list and in again: the same question is selected.
  Question(1);
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
  SelectRows(0, 0);
  Results();
  // The view is filled anew on coming back, yet question 2, left selected before going to the
  // list, is selected again and not the first one.
  EXPECT_EQ(List("ListBox1")->currentRow(), 1);
}

// A typed answer over several lines shows whole: on one line in its cell, as typed in its tip.
TEST_F(ResultsViews, ATypedAnswerWithLineBreaksShowsWhole) {
  WriteQuestionnaire(dir / "q.txt", "Test");
  // Holds a line break and is long. In the cell the "\r\n" pair becomes a single space, not two,
  // while the tip keeps the pair as it was typed.
  const std::string typed = "Oslo, je crois.\r\n" + std::string(170, 'x') + " fin";
  Write(dir / "r.qcm", {Answered(dir / "q.txt", {.Name = "MARTIN", .Typed = typed}, 46000.5)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 0);
  Results();
  Question(2);
  const QString shown = Text("StringGrid2", 0, 0);
  EXPECT_EQ(shown, QString::fromStdString("Oslo, je crois. " + std::string(170, 'x') + " fin"));
  EXPECT_EQ(Table("StringGrid2")->item(0, 0)->toolTip(), QString::fromStdString(typed));
  // Going back to an ordinary question must also clear the tip, or the typed answer would still
  // appear over "Paris".
  Question(0);
  EXPECT_TRUE(Table("StringGrid2")->item(0, 0)->toolTip().isEmpty());
}

TEST_F(ResultsViews, GroupCountsTitlesTopAnswersAndToolTips) {
  window.resize(800, 600);
  WriteQuestionnaire(dir / "q.txt", "Test");
  WriteQuestionnaire(dir / "autre.txt", "Autre");
  // Three records use q.txt and one uses autre.txt. On q.txt, ARNAUD and COLIN chose the right
  // line and DURAND the wrong one; "chat" was typed twice and "chien" once. BLANC also typed
  // "chat" but belongs to the other questionnaire and must not be counted.
  std::vector<quizdata::ResultRecord> recs = {
      Answered(dir / "q.txt", {.Name = "ARNAUD", .First = quizdata::status::RightChoice, .Typed = "chat"}, 46000.1),
      Answered(dir / "autre.txt", {.Name = "BLANC"}, 46000.2),
      Answered(dir / "q.txt", {.Name = "COLIN", .First = quizdata::status::RightChoice, .Typed = "chien"}, 46000.3),
      Answered(dir / "q.txt", {.Name = "DURAND", .Typed = "chat"}, 46000.4)};
  recs[1].SetTitle("Autre");
  Write(dir / "r.qcm", recs);
  OpenFile(dir / "r.qcm");
  SelectRows(0, 3);
  Results();
  EXPECT_EQ(Panel(1), QStringLiteral("Global"));
  QListWidget* files = List("ListFichier");
  ASSERT_TRUE(files->isVisible());
  EXPECT_TRUE(Widget("Panel3")->isVisible());
  ASSERT_EQ(files->count(), 2);
  // The names come from the records and not from the questionnaire's text, whose first line is
  // "Test" here.
  EXPECT_EQ(files->item(0)->text(), QStringLiteral("Capitales"));
  EXPECT_EQ(files->item(1)->text(), QStringLiteral("Autre"));
  EXPECT_EQ(files->currentRow(), 0);  // the last record's questionnaire

  EXPECT_EQ(Text("Eleve", 1, 0), QStringLiteral("QUESTIONNAIRE  "));
  // The number of selected records for this questionnaire: three of the four, BLANC's being
  // counted under the other one.
  EXPECT_EQ(Text("Eleve", 1, 1), QStringLiteral("3"));
  EXPECT_FALSE(Widget("DrawGrid1")->isVisible());
  QTableWidget* lines = Table("StringGrid2");
  // In the group view a column of counts comes first, so the answer's text moves from column 0 to
  // column 1. The last column is kept at width 0.
  ASSERT_EQ(lines->columnCount(), 3);
  EXPECT_EQ(lines->columnWidth(2), 0);
  ASSERT_EQ(lines->rowCount(), 2);
  EXPECT_EQ(Text("StringGrid2", 0, 0), QStringLiteral("2"));
  EXPECT_EQ(Text("StringGrid2", 0, 1), QStringLiteral("Paris "));
  EXPECT_EQ(Text("StringGrid2", 1, 0), QStringLiteral("1"));

  Question(2);  // typed answers, the most frequent first
  EXPECT_EQ(Panel(3), QStringLiteral("Seules les 10 réponses les plus fréquentes apparaissent ici."));
  // Equal answers are grouped: "chat" from ARNAUD and DURAND counts 2 and "chien" from COLIN
  // counts 1, so three records give two lines.
  ASSERT_EQ(lines->rowCount(), 2);
  EXPECT_EQ(Text("StringGrid2", 0, 1), QStringLiteral("chat"));
  EXPECT_EQ(Text("StringGrid2", 0, 0), QStringLiteral("2"));
  EXPECT_EQ(Text("StringGrid2", 1, 1), QStringLiteral("chien"));

  F1OnQuestions();
  EXPECT_EQ(help.Contexts, std::vector<int>{40});

  // Another questionnaire of the selection.
  files->setCurrentRow(1);
  QApplication::processEvents();
  EXPECT_EQ(Text("Eleve", 1, 1), QStringLiteral("1"));
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("autre.txt")));

  // The graph of question 1 of the first questionnaire: a green bar for the
  // right line, a red one for the other, each naming its students.
  files->setCurrentRow(0);
  Question(0);
  Act("afGraphique")->trigger();
  QApplication::processEvents();
  auto* graph = window.findChild<results::ui::AnswerGraphWidget*>(QStringLiteral("Graph"));
  ASSERT_TRUE(graph->isVisible());
  EXPECT_GT(PixelsOf(graph, kGreen), 100);
  EXPECT_GT(PixelsOf(graph, kRed), 50);
  // The layout has to exist before it is read. The assertions on it and on the number of bars stop
  // the test before anything is dereferenced or indexed.
  ASSERT_TRUE(graph->Layout());
  ASSERT_EQ(graph->Layout()->Bars.size(), 2u);
  const results::Rect plot = graph->Layout()->PlotArea;
  {  // the bars stand inside the plot area, on its bottom
    const QImage image = graph->grab().toImage();
    const QRect inside(plot.Left, plot.Top, plot.Width, plot.Height);
    // The minimums start at the image's size and the maximum at 0, so an image without bars fails
    // the comparisons below instead of passing them.
    int outside = 0, lowest = 0, green_top = image.height(), green_left = image.width();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == kGreen || image.pixelColor(x, y) == kRed) {
          outside += !inside.contains(x, y);
          lowest = std::max(lowest, y);
          if (image.pixelColor(x, y) == kGreen) green_top = std::min(green_top, y), green_left = std::min(green_left, x);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GE(lowest, inside.bottom() - 2);
    // The first green pixel must stand exactly where the layout puts bar 0. BarAt works on
    // positions too, so a shift between drawing and layout would make the tips answer for the
    // wrong place.
    EXPECT_EQ(green_top, graph->Layout()->Bars[0].Box.Top);
    EXPECT_EQ(green_left, graph->Layout()->Bars[0].Box.Left);
  }
  for (auto [bar, names] : {std::pair{0, "ARNAUD;COLIN;"}, {1, "DURAND;"}}) {
    const results::Rect b = graph->Layout()->Bars[static_cast<size_t>(bar)].Box;
    // The middle of the bar, well away from its edges. The help event is sent directly, which
    // shows the tip without waiting for the mouse to rest there.
    const QPoint at(b.Left + b.Width / 2, b.Top + b.Height / 2);
    EXPECT_EQ(graph->BarAt(at), bar);
    QHelpEvent tip(QEvent::ToolTip, at, graph->mapToGlobal(at));
    QApplication::sendEvent(graph, &tip);
    // Compares the first six characters, "ARNAUD" and "DURAND", since the text on screen may be
    // laid out differently. The exact list of names is checked on the layout instead.
    EXPECT_TRUE(QToolTip::text().contains(QString::fromLatin1(names).left(6))) << QToolTip::text().toStdString();
    EXPECT_EQ(graph->Layout()->Bars[static_cast<size_t>(bar)].Tooltip, names);
  }
}

TEST_F(ResultsViews, PanesKeepTheirProportionsAndTheGraphFollowsTheSize) {
  window.resize(800, 600);
  WriteQuestionnaire(dir / "q.txt", "Test");
  Write(dir / "r.qcm", {Answered(dir / "q.txt", {.Name = "MARTIN"}, 46000.5)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 0);
  Results();
  QWidget* panel = Widget("panResu");
  QWidget* left = Widget("PanResLeft");
  EXPECT_NEAR(left->width(), panel->width() / 3, 2);

  // The left pane dragged to half the panel: a ratio of 4 kept on resizing.
  auto* splitter = window.findChild<QSplitter*>(QStringLiteral("Splitter1"));
  splitter->setSizes({panel->width() / 2, panel->width() / 2});
  // setSizes moves the panes without emitting splitterMoved, which Qt keeps for moves by the user.
  // The signal is emitted by hand so that the panel takes note of the new ratio.
  emit splitter->splitterMoved(panel->width() / 2, 1);
  EXPECT_EQ(static_cast<results::ui::ResultsPanel*>(panel)->Ratios().Splitter1, 4);
  Act("afGraphique")->trigger();
  QApplication::processEvents();
  auto* graph = window.findChild<results::ui::AnswerGraphWidget*>(QStringLiteral("Graph"));
  const int plot_before = graph->Layout()->PlotArea.Width, graph_before = graph->width();
  window.resize(1000, 600);
  QApplication::processEvents();
  EXPECT_NEAR(left->width(), panel->width() / 2, 2);
  ASSERT_GT(graph->width(), graph_before);
  // The plot area gains exactly the pixels the graph gains, so the margins around it stay the same
  // width when the window grows.
  EXPECT_EQ(graph->Layout()->PlotArea.Width - plot_before, graph->width() - graph_before);
}

// The group view's two vertical splitters dragged by their handles with the
// mouse: each keeps the share its top pane was given when the window grows,
// and the other splitters keep theirs.
TEST_F(ResultsViews, DraggedVerticalSplittersKeepTheirPanesShare) {
  window.resize(800, 600);
  WriteQuestionnaire(dir / "q.txt", "Test");
  // Two records, so that the group view opens with its list of questionnaires, which one selected
  // record would leave hidden.
  Write(dir / "r.qcm", {Answered(dir / "q.txt", {.Name = "MARTIN"}, 46000.5),
                        Answered(dir / "q.txt", {.Name = "DURAND"}, 46000.6)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 1);
  Results();
  auto* panel = static_cast<results::ui::ResultsPanel*>(Widget("panResu"));
  ASSERT_TRUE(Widget("ListFichier")->isVisible());
  struct Case {
    const char* splitter;
    // A pointer to the ratio that belongs to the splitter lets one loop check both that this ratio
    // changes and that the two others do not.
    int results::PaneRatios::*ratio;
  } cases[] = {{"Splitter3", &results::PaneRatios::Splitter3}, {"Splitter4", &results::PaneRatios::Splitter4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.splitter);
    // The previous round left the window at 900 pixels high, so each round starts again from the
    // same size.
    window.resize(800, 600);
    QApplication::processEvents();
    auto* splitter = window.findChild<QSplitter*>(QString::fromLatin1(c.splitter));
    const results::PaneRatios before = panel->Ratios();
    QSplitterHandle* handle = splitter->handle(1);
    // Positions are relative to the handle. The drag goes from its centre 60 pixels down, which
    // enlarges the top pane.
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle + QPoint(0, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, 60));
    QApplication::processEvents();
    const results::PaneRatios after = panel->Ratios();
    EXPECT_NE(after.*c.ratio, before.*c.ratio);
    for (auto other : {&results::PaneRatios::Splitter1, &results::PaneRatios::Splitter3,
                       &results::PaneRatios::Splitter4}) {
      if (other != c.ratio) {
        EXPECT_EQ(after.*other, before.*other);
      }
    }

    const double share = static_cast<double>(splitter->sizes()[0]) / splitter->height();
    window.resize(800, 900);
    QApplication::processEvents();
    // The kept ratio is an integer, so the share is restored approximately; the tolerance leaves
    // room for that rounding.
    EXPECT_NEAR(static_cast<double>(splitter->sizes()[0]) / splitter->height(), share, 0.06);
  }
}

TEST_F(ResultsViews, MissingQuestionnaireIsSearchedForOrTheViewStays) {
  WriteQuestionnaire(dir / "ailleurs.txt", "Test");
  Write(dir / "r.qcm", {Answered(dir / "parti.txt", {.Name = "MARTIN"}, 46000.5)});
  OpenFile(dir / "r.qcm");
  const std::string missing = "Le Fichier " + (dir / "parti.txt").string() + " n'a pu être trouvé !";

  // Non: the message, and the list stays.
  SelectRows(0, 0);
  // Forgets the calls made while opening the file, so that the lists compared below hold exactly
  // the question and the message of this click.
  dialogs.Calls.clear();
  dialogs.QuestionAnswers.push_back(Choice::Non);
  Results();
  EXPECT_EQ(dialogs.TextsOf("question"), std::vector<std::string>{missing + " Voulez-vous le rechercher vous-même ?"});
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{missing});
  EXPECT_EQ(List("ListBox1")->count(), 0);

  // Oui and a file chosen: its questions are shown.
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  SelectRows(0, 0);
  // Two answers are needed: Oui to the question, then the file for the open dialog. The
  // questionnaire found this way has another name than the recorded one, and its four questions
  // are shown all the same.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.OpenAnswers.push_back((dir / "ailleurs.txt").string());
  Results();
  EXPECT_EQ(Panel(1), QStringLiteral("Individuel"));
  EXPECT_EQ(List("ListBox1")->count(), 4);
}

// Page n of a PDF rendered at 150 dpi (pdftoppm); empty when there is no
// such page or it cannot be rendered.
QImage PdfPage(const std::filesystem::path& pdf, int page) {
  // Given without an extension, because pdftoppm adds ".png" itself with -singlefile. The image is
  // written next to the PDF, in the test's own directory.
  const std::filesystem::path png = pdf.parent_path() / ("page" + std::to_string(page));
  const std::string n = std::to_string(page);
  const std::string command = "pdftoppm -r 150 -png -singlefile -f " + n + " -l " + n + " '" + pdf.string() + "' '" +
                              png.string() + "' 2>/dev/null";
  QImage image;
  // A command that fails, including one that cannot be found, leaves the image null. A null result
  // for a page that should not exist therefore proves something just when another page of the same
  // file was rendered.
  if (std::system(command.c_str()) == 0) image.load(QString::fromStdString(png.string() + ".png"));
  return image;
}

// A box of the layout at 150 dpi, from the printable area's corner, on the
// rendered A4 page: 10 mm margins (59 pixels), 190 mm of printable width
// over which the layout's x spreads; its bands keep their height.
QRect OnPage(QRect box) {
  // Traced for QRect(28, 9, 200, 14): x is 59 + 25 = 84, y is 59 + 9 = 68, the width shrinks to
  // 181 and the height stays 14.
  constexpr double kWide = 190.0 / 210;
  return {59 + qRound(box.x() * kWide), 59 + box.y(), qRound(box.width() * kWide), box.height()};
}

// The first pixel row holding ink, or the height when the page is blank.
int FirstInkRow(const QImage& image) {
  // Rows are scanned from the top, so the first hit is the highest ink. The threshold of 230
  // counts light grey as ink but leaves out near-white noise. A blank page gives its height, which
  // is why a lower bound alone would not prove that something was printed.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).lightness() < 230) return y;
  return image.height();
}

// The preview on screen: the page panels, zoom by mouse, "Page s/n", and
// the way back to the list.
TEST_F(ResultsViews, PreviewShowsThePagesAndZoomsByMouse) {
  window.resize(800, 600);
  WriteQuestionnaire(dir / "q.txt", "Test");
  std::vector<quizdata::ResultRecord> records;
  for (int i = 0; i < 3; ++i) records.push_back(Answered(dir / "q.txt", {.Name = "ELEVE" + std::to_string(i)}, 46000.5 + i));
  Write(dir / "r.qcm", records);
  OpenFile(dir / "r.qcm");
  SelectRows(0, 2);
  // Started from the list, the button previews the list itself, not the students' answers, as the
  // panel's "Aperçu-Liste" confirms. Three rows fit on one page, so the second page panel stays
  // hidden.
  window.findChild<QToolButton*>(QStringLiteral("BoAp"))->click();
  QApplication::processEvents();
  QWidget* preview = Widget("panApercu");
  ASSERT_TRUE(preview->isVisible());
  EXPECT_EQ(Panel(1), QStringLiteral("Aperçu-Liste"));
  EXPECT_EQ(Panel(3), QStringLiteral("Page 1/1"));
  EXPECT_FALSE(window.findChild<QToolButton*>(QStringLiteral("BoRes"))->isEnabled());
  QWidget* page = Widget("Page");
  EXPECT_EQ(Widget("PanPage")->width(), 341);
  EXPECT_FALSE(Widget("PanPageB")->isVisible());
  QTest::mouseClick(page, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Widget("PanPage")->width(), 410);
  // The left click enlarged the page from 341 to 410 pixels. Two right clicks then bring it below
  // where it started, to 293, so both directions are covered.
  QTest::mouseClick(Widget("Page"), Qt::RightButton);
  QTest::mouseClick(Widget("Page"), Qt::RightButton);
  QApplication::processEvents();
  EXPECT_EQ(Widget("PanPage")->width(), 293);
  // What the page shows: dark text where the title row stands.
  QImage shot(page->size(), QImage::Format_RGB32);
  page->render(&shot);
  int dark = 0;
  for (int y = 0; y < shot.height() / 4; ++y)
    for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 50);
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  QApplication::processEvents();
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
}

// "&Imprimer" on one student's result sent to a PDF file, rendered back
// and looked at where the layout puts the header, the text and the marks.
TEST_F(ResultsViews, OneResultPrintedToPdfHasItsTextAndMarksInPlace) {
  WriteQuestionnaire(dir / "q.txt", "Test");
  Write(dir / "r.qcm", {Answered(dir / "q.txt", {.Name = "MARTIN"}, 46000.5)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 0);
  Results();
  const std::string pdf = dir / "impression.pdf";
  // Set before the action, so the print goes to this file without a dialog and works on a machine
  // with no printer.
  window.Printer().PrintToFile(QString::fromStdString(pdf));
  Act("fiImprimer")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.TextsOf("information").back(), "Envoi de q.txt vers l'imprimante...");
  EXPECT_EQ(Panel(1), QStringLiteral("Individuel"));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // 150 dpi: a quarter of the layout's 600-dpi pixels.
  const QImage image = PdfPage(pdf, 1);
  ASSERT_FALSE(image.isNull()) << "pdftoppm (poppler-utils) is needed";
  // Keeps a copy of the rendered page when the variable is set, since the temporary directory's
  // copy is not meant to be looked at afterwards. The result of the test does not depend on it.
  if (const char* keep = std::getenv("QCM_KEEP_PRINT")) image.save(QString::fromLatin1(keep));
  // 210 mm at 150 dots per inch is about 1240 pixels. The boxes below are computed for that scale,
  // so a wrong page size would put them all in the wrong place.
  EXPECT_NEAR(image.width(), 1240, 2);  // A4
  // Counts the pixels of a box that satisfy a test on their colour. QRect's right and bottom are
  // the last pixels inside, hence the inclusive bounds.
  const auto dark_in = [&](QRect box, auto is) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) n += is(image.pixelColor(x, y));
    return n;
  };
  // Ranges instead of exact colours, because rendering the PDF blends the edges of thin strokes.
  // Green and red marks may also pass as dark, so the black tick is told from them by its column.
  const auto dark = [](QColor c) { return c.lightness() < 160; };
  const auto green = [](QColor c) { return c.green() > 90 && c.red() < 80 && c.blue() < 80; };
  const auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
  // Nothing in the 10 mm a printer cannot reach; the header starts just below.
  const int first_ink = FirstInkRow(image);
  EXPECT_GE(first_ink, 59);
  EXPECT_LT(first_ink, 59 + 20);
  // The strip covers the left 59 pixels over the full height of the page, with a looser idea of
  // ink than for text: not even pale grey may appear there.
  EXPECT_EQ(dark_in(QRect(0, 0, 59, 1754), [](QColor c) { return c.lightness() < 230; }), 0);
  // Header, grey bold, in band -1 (top 34 at 600 dpi); text from x 309.
  EXPECT_GT(dark_in(OnPage(QRect(28, 9, 200, 14)), [](QColor c) { return c.lightness() < 200; }), 30);
  // Line 0, the title, in band 0: y 126..206 at 600 dpi.
  EXPECT_GT(dark_in(OnPage(QRect(77, 31, 60, 15)), dark), 10);
  // Nothing left of the marks' columns, nothing far down the page.
  EXPECT_EQ(dark_in(OnPage(QRect(0, 0, 25, 1600)), dark), 0);
  EXPECT_EQ(dark_in(OnPage(QRect(0, 1450, 1240, 130)), dark), 0);
  // Question 1 ("Paris", document line 3 in band 3): the green tick in the expected
  // column; "Lyon" (band 4), the student's wrong answer: a red cross there
  // and a black tick in the first column.
  EXPECT_GT(dark_in(OnPage(QRect(51, 31 + 3 * 20, 23, 20)), green), 5);
  // Band n starts at 31 + 20n pixels, so band 4 starts at 111, and OnPage adds the margin to give
  // 170. The expected column begins at x 51 and the student's at 28, each 23 wide.
  EXPECT_GT(dark_in(OnPage(QRect(51, 31 + 4 * 20, 23, 20)), red), 5);
  EXPECT_GT(dark_in(OnPage(QRect(28, 31 + 4 * 20, 23, 20)), dark), 5);
}

// A questionnaire longer than a page: page 2 starts with the continuation
// header and goes on with the next line.
TEST_F(ResultsViews, ALongResultPrintsOnTwoPagesUnderTheContinuationHeader) {
  {
    // The inner block closes the stream, so the file is complete before the program reads it. One
    // title line and thirty questions of three lines make 91 written lines, more than the 79 of
    // one page and fewer than the 158 of two.
    std::ofstream out(dir / "long.txt", std::ios::binary);
    out << "Long\r\n";
    for (int q = 1; q <= 30; ++q) out << q << ") Question " << q << "\r\nOui\r\nNon\r\n";
  }
  Write(dir / "r.qcm", {Answered(dir / "long.txt", {.Name = "MARTIN"}, 46000.5)});
  OpenFile(dir / "r.qcm");
  SelectRows(0, 0);
  Results();
  const std::string pdf = dir / "long.pdf";
  window.Printer().PrintToFile(QString::fromStdString(pdf));
  Act("fiImprimer")->trigger();
  QApplication::processEvents();
  const QImage page2 = PdfPage(pdf, 2);
  ASSERT_FALSE(page2.isNull()) << "a second page";
  if (const char* keep = std::getenv("QCM_KEEP_PRINT2")) page2.save(QString::fromLatin1(keep));
  // An empty image would also come from a missing pdftoppm. The assertion on page 2 has already
  // shown that the tool works on this file, so here it means there is no third page.
  EXPECT_TRUE(PdfPage(pdf, 3).isNull()) << "92 document lines hold on two pages of 79";
  EXPECT_GE(FirstInkRow(page2), 59);
  int header = 0, band0 = 0;
  // The header's box is wider than in the one-page test. Band 0 is where the first line of a page
  // stands, so ink in both shows a header followed by text, not a header alone.
  const QRect header_box = OnPage(QRect(28, 9, 272, 14)), band0_box = OnPage(QRect(77, 31, 123, 15));
  for (int y = header_box.top(); y <= header_box.bottom(); ++y)
    for (int x = header_box.left(); x <= header_box.right(); ++x) header += page2.pixelColor(x, y).lightness() < 200;
  for (int y = band0_box.top(); y <= band0_box.bottom(); ++y)
    for (int x = band0_box.left(); x <= band0_box.right(); ++x) band0 += page2.pixelColor(x, y).lightness() < 160;
  EXPECT_GT(header, 30);
  EXPECT_GT(band0, 10);
}

// With no printer installed, "&Imprimer" says so and writes the pages to
// the PDF file the user names; cancelling that dialog prints nothing.
TEST_F(ResultsViews, WithoutAPrinterTheListGoesToAPdfFileTheUserNames) {
  // The fallback to a PDF file applies when the system has no printer; with one installed, the
  // print would go elsewhere and the checks would not hold.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
  Write(dir / "r.qcm", Names({"A", "B"}));
  OpenFile(dir / "r.qcm");
  SelectRows(0, 1);
  // An empty answer stands for a cancelled save dialog. The request is still recorded, so the
  // number of "save" texts counts the times the user was asked, not the files written.
  dialogs.SaveAnswers.push_back(std::nullopt);
  Act("fiImprimer")->trigger();
  EXPECT_EQ(dialogs.TextsOf("save").size(), 1u);
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
  const std::string pdf = dir / "liste.pdf";
  dialogs.SaveAnswers.push_back(pdf);
  Act("fiImprimer")->trigger();
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // A file that was merely created, or left empty by a failed print, would pass the existence
  // check; the size shows that pages were written.
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  const auto infos = dialogs.TextsOf("information");
  // Two prints so far, the cancelled one included: the message comes before the file is asked for,
  // once for each attempt.
  EXPECT_EQ(std::count(infos.begin(), infos.end(),
                       "Aucune imprimante n'est installée : l'impression sera enregistrée dans un fichier PDF."),
            2);
  // The next print asks again rather than overwrite this one.
  dialogs.SaveAnswers.push_back(std::nullopt);
  Act("fiImprimer")->trigger();
  EXPECT_EQ(dialogs.TextsOf("save").size(), 3u);
}

// "Imprimer dans un fichier (PDF)" chosen in the printer options: each print
// asks for its own file, and none overwrites the file named in the options.
TEST_F(ResultsViews, APdfChosenInThePrinterOptionsIsAskedForAtEachPrint) {
  Write(dir / "r.qcm", Names({"A", "B"}));
  OpenFile(dir / "r.qcm");
  // A reference to the printer the window really uses, set here as the options dialog would leave
  // it. SetupChosen comes after the format and file name are in place, since it announces a
  // finished setup.
  QPrinter& device = window.Printer().Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(QString::fromStdString((dir / "reglage.pdf").string()));
  window.Printer().SetupChosen();
  SelectRows(0, 1);
  for (const char* name : {"un.pdf", "deux.pdf"}) {
    dialogs.SaveAnswers.push_back((dir / name).string());
    Act("fiImprimer")->trigger();
    ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_GT(std::filesystem::file_size(dir / name), 1000u) << name;
  }
  EXPECT_EQ(dialogs.TextsOf("save").size(), 2u);
  // PDF was chosen deliberately, so the notice about a missing printer must not appear, whether or
  // not the machine has one.
  for (const std::string& info : dialogs.TextsOf("information"))
    EXPECT_EQ(info.find("Aucune imprimante"), std::string::npos) << info;
  EXPECT_FALSE(std::filesystem::exists(dir / "reglage.pdf"));
}

// The model tests use patterns written out by hand, the window those that Qt gives for French.
// Comparing them field by field keeps the two sets of expected dates valid for each other, and
// points at a change in Qt's locale data directly.
TEST(QtDateTimeFormats, FrenchIsWhatTheModelTestsUse) {
  const platform::DateTimePatterns qt =
      platform::qt::QtDateTimeFormats(QLocale(QLocale::French, QLocale::France)).Patterns();
  const platform::DateTimePatterns plain = FrenchPatterns();
  EXPECT_EQ(qt.ShortDate, plain.ShortDate);
  EXPECT_EQ(qt.LongTime, plain.LongTime);
  EXPECT_EQ(qt.DayShort, plain.DayShort);
  EXPECT_EQ(qt.DayLong, plain.DayLong);
  EXPECT_EQ(qt.MonthShort, plain.MonthShort);
  EXPECT_EQ(qt.MonthLong, plain.MonthLong);
  EXPECT_EQ(qt.Am, plain.Am);
  EXPECT_EQ(qt.Pm, plain.Pm);
}

TEST(QtDialogsFilters, PipeFiltersBecomeQtFiltersWithTheirExtension) {
  using platform::qt::QtDialogs;
  // Pairs of name and pattern become Qt's own filter syntax. "*.*" turns into "*", because Qt
  // would otherwise demand a dot in the name and hide files without an extension.
  EXPECT_EQ(QtDialogs::QtFilter("bilan|*.qcm|tous les fichiers|*.*"),
            QStringLiteral("bilan (*.qcm);;tous les fichiers (*)"));
  // The suffix comes from the first filter, "*.qcm". A pattern that accepts any file offers none,
  // so the result is empty then.
  EXPECT_EQ(QtDialogs::DefaultSuffix("bilan|*.qcm|tous les fichiers|*.*"), QStringLiteral("qcm"));
  EXPECT_EQ(QtDialogs::DefaultSuffix("tous les fichiers|*.*"), QString());
}

}  // namespace


namespace {

// Typing as a keyboard does, accents included (QTest's key table is ASCII).
void Type(QWidget* w, const QString& text) {
  // The character travels in the event's text with no key code, which is enough for the editor to
  // insert it. The events go straight to the widget, so it needs no focus.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// For tests of the questionnaire editor. Shown() takes the first stacked widget found in the
// window, and its current page's objectName tells which view is up: "panQuest" is the editor.
struct EditorWindow : Window {
  QPlainTextEdit* Edit() { return window.findChild<QPlainTextEdit*>(QStringLiteral("Edit1")); }
  QWidget* Shown() { return window.findChild<QStackedWidget*>()->currentWidget(); }
};

TEST_F(EditorWindow, ATeacherOpensTypesLeavesAndCannotLoseTheText) {
  const std::string q = dir / "q.txt";
  { std::ofstream(q, std::ios::binary) << "Titre\r\n1. Oui ?\r\noui\r\nnon\r\n"; }
  dialogs.OpenAnswers.push_back(q);
  Act("fiOuvrir")->trigger();
  ASSERT_EQ(Shown()->objectName(), QStringLiteral("panQuest"));
  // Line ends are normalised on loading, and the last "\r\n" does not appear as an empty fifth
  // line. Saving puts it back, as the bytes at the end of the test show.
  EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("Titre\n1. Oui ?\noui\nnon"));
  EXPECT_EQ(Panel(0), QString());
  EXPECT_TRUE(Act("fiMem1")->isVisible());
  EXPECT_TRUE(Act("fiMem1")->isEnabled());

  Edit()->moveCursor(QTextCursor::End);
  Type(Edit(), QStringLiteral("\u00a0!"));  // a no-break space, kept as typed
  EXPECT_EQ(Panel(0), QStringLiteral("Modifié"));
  // Annuler stops the change of view: the editor stays, with its text, and the status bar says so.
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  EXPECT_EQ(Shown()->objectName(), QStringLiteral("panQuest"));
  EXPECT_EQ(Panel(0), QStringLiteral("Annuler"));

  // Closing: "Oui", then the file cannot be written (a folder took its name): the window stays.
  std::filesystem::remove(q);
  std::filesystem::create_directory(q);
  // Agreeing to save is not enough to close: the write fails on the directory, so close() returns
  // false and the text is still there to be saved another way.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  // Read through EditorText, because QPlainTextEdit::toPlainText turns no-break spaces into
  // ordinary ones and the difference would be lost.
  EXPECT_TRUE(window.QuestionnairePanel().EditorText().ends_with("\u00a0!"));

  std::filesystem::remove(q);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  EXPECT_TRUE(window.close());
  // The no-break space is one byte, 0xA0, in the file, although it takes two in the UTF-8 text
  // that EditorText returns. The lines end in CR LF, the last one included.
  EXPECT_EQ(Bytes(q), "Titre\r\n1. Oui ?\r\noui\r\nnon\xA0!\r\n");
}

TEST_F(EditorWindow, ASoftLineBreakIsSavedAsALineAndWrapIsOnlyShown) {
  Act("fiNouveau")->trigger();
  ASSERT_EQ(Shown()->objectName(), QStringLiteral("panQuest"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Accès aux résultats de Testivo - Nouveau questionnaire"));
  QTest::keyClicks(Edit(), QStringLiteral("Titre"));
  // Shift+Return inserts a line separator inside the paragraph, not a new paragraph. The file must
  // still get a real line end there, or the title and the question would be joined.
  QTest::keyClick(Edit(), Qt::Key_Return, Qt::ShiftModifier);
  Type(Edit(), QStringLiteral("1. Une question très longue qui dépasse la largeur de la fenêtre d'un bon bout de texte ?"));
  Act("edRetour")->trigger();
  EXPECT_TRUE(Act("edRetour")->isChecked());
  // The long question is now wrapped on screen. The bytes compared below hold it on one line, so
  // wrapping adds nothing to the file.
  EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Panel(0), QStringLiteral("Modifié"));
  const std::string target = dir / "nouveau.txt";
  // A new questionnaire has no file yet, so saving asks for a name. From then on the title shows
  // the path and the "Modifié" mark is gone.
  dialogs.SaveAnswers.push_back(target);
  Act("fiEnregistrer")->trigger();
  EXPECT_EQ(Bytes(target),
            "Titre\r\n1. Une question tr\xE8s longue qui d\xE9passe la largeur de la fen\xEAtre d'un bon bout de texte ?\r\n");
  EXPECT_EQ(window.windowTitle(), QString::fromStdString("Accès aux résultats de Testivo - " + target));
  EXPECT_EQ(Panel(0), QString());
}

TEST_F(EditorWindow, TheTutorialComesWithTheEditorAndGoesWithTheList) {
  Act("fiNouveau")->trigger();
  QWidget* tutorial = window.findChild<QWidget*>(QStringLiteral("Ttutor"));
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->isVisible());
  EXPECT_EQ(tutorial->frameGeometry().height(), window.frameGeometry().height());
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  EXPECT_FALSE(tutorial->isVisible());
  // The check mark holds what the user wants, not what is on screen: leaving the editor hides the
  // tutorial but keeps the mark. Triggering the entry then shows it, a second time hides it and
  // removes the mark, and after that a new questionnaire no longer brings it up.
  EXPECT_TRUE(Act("afTutor")->isChecked());
  Act("afTutor")->trigger();  // shown from the list too, on demand
  EXPECT_TRUE(tutorial->isVisible());
  Act("afTutor")->trigger();
  EXPECT_FALSE(tutorial->isVisible());
  EXPECT_FALSE(Act("afTutor")->isChecked());
  Act("fiNouveau")->trigger();
  EXPECT_FALSE(tutorial->isVisible());
}

TEST_F(EditorWindow, TheCheckPanelListsWarningsAndLeadsToTheirLine) {
  Act("fiNouveau")->trigger();
  Edit()->setPlainText(QStringLiteral("Titre\n1. Capitale ?\nRome\nMilan\n2. Suivante ?\noui\n\nnon"));
  Act("edVerifier")->trigger();
  auto* panel = window.findChild<QWidget*>(QStringLiteral("panVerif"));
  auto* list = window.findChild<QListWidget*>(QStringLiteral("ListeVerif"));
  ASSERT_TRUE(panel->isVisible());
  // Row 1 is read next, so two rows are required first. Row 0 is left alone and the test does not
  // fix how many warnings follow.
  ASSERT_GE(list->count(), 2);
  QListWidgetItem* warning = list->item(1);
  EXPECT_TRUE(warning->text().contains(QStringLiteral("troisième réponse"))) << warning->text().toStdString();
  // Emits the signal that a double click or Enter on the row would cause. The cursor goes to block
  // 1, counted from 0: the second line, "1. Capitale ?".
  emit list->itemActivated(warning);
  EXPECT_EQ(Edit()->textCursor().blockNumber(), 1);  // the question's line
  QTest::keyClick(Edit(), Qt::Key_F1);
  EXPECT_EQ(help.Contexts, std::vector<int>{10});
  window.findChild<QToolButton*>(QStringLiteral("FermerVerif"))->click();
  EXPECT_FALSE(panel->isVisible());
}

// The window's parts on their own, without the model behind them.

TEST(BrowserMenus, ACommandEnablesAllItsControlsAndOnlyThem) {
  QMainWindow window;
  results::ui::BrowserMenus menus(window);
  // The table view is a child of the window and is deleted with it. Its menu is added before
  // MapCommands, so that Supprimer1 exists when the commands are tied to their controls.
  menus.AddListMenu(new QTableView(&window));
  menus.MapCommands();
  // One command may drive several controls: ListView the button BoListe and the entry afListe,
  // DeleteRows both edSupprimer and Supprimer1. Commands left out of the set are switched off, not
  // left as they were.
  menus.SetEnabledCommands({results::Command::ListView, results::Command::DeleteRows});
  EXPECT_TRUE(menus.Button("BoListe")->isEnabled());
  EXPECT_TRUE(menus.Action("afListe")->isEnabled());
  EXPECT_TRUE(menus.Action("edSupprimer")->isEnabled());
  EXPECT_TRUE(menus.Action("Supprimer1")->isEnabled());  // the list's pop-up menu
  EXPECT_FALSE(menus.Button("BoRes")->isEnabled());
  EXPECT_FALSE(menus.Action("afResu")->isEnabled());
  EXPECT_FALSE(menus.Action("fiImprimer")->isEnabled());
  EXPECT_TRUE(menus.Action("biOuvrir")->isEnabled());  // no command of its own: left as it is
}

TEST(BrowserMenus, RecentFilesFollowTheirSeparatorAndChecksAreExclusive) {
  QMainWindow window;
  results::ui::BrowserMenus menus(window);
  menus.ShowRecentFiles(results::RecentKind::Bilan, {"/un.qcm", "/deux.qcm"});
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("biL1"))->isVisible());
  // Entries count from 1 and carry their number as the keyboard letter. Visibility here is a
  // property of the action itself, so it can be read although the window is not shown.
  EXPECT_EQ(menus.RecentEntry(results::RecentKind::Bilan, 2)->text(), QStringLiteral("&2 /deux.qcm"));
  EXPECT_FALSE(menus.RecentEntry(results::RecentKind::Bilan, 3)->isVisible());
  // An empty list hides the separator along with the entries, or the menu would show a line with
  // nothing under it.
  menus.ShowRecentFiles(results::RecentKind::Qcm, {});
  EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("fiL5"))->isVisible());
  EXPECT_FALSE(menus.RecentEntry(results::RecentKind::Qcm, 1)->isVisible());

  menus.CheckView(true, false);
  EXPECT_FALSE(menus.Action("afLitteral")->isChecked());
  EXPECT_TRUE(menus.Action("afGraphique")->isChecked());
  menus.CheckSortKey(4);
  // The sort key is an index from 0 into SortKeys(), whose Entry is the objectName of the menu
  // action. Reordering that table changes which entry gets the check mark.
  EXPECT_TRUE(menus.Action(reports::SortKeys()[4].Entry)->isChecked());
  EXPECT_FALSE(menus.Action(reports::SortKeys()[0].Entry)->isChecked());
}

TEST(EditorPanel, WarningsLeadToTheirLineAndF1AsksForTheEditorsHelp) {
  fakes::FakeHelp help;
  QWidget window;
  // Created with new and a parent, so the window deletes it. The help fake is declared before the
  // window and therefore outlives the panel.
  auto* panel = new results::ui::EditorPanel(help, &window, {}, &window);
  window.show();
  panel->SetEditorText("Titre\n1. Capitale ?\nRome\nMilan");
  // Line numbers in the report count from 1: the value 2 leads to block 1 of the editor, whose
  // blocks count from 0.
  const std::vector<results::CheckLine> report = {{"résumé", 0}, {"la question 1", 2}};
  panel->ShowCheckReport(&report);
  auto* list = panel->findChild<QListWidget*>(QStringLiteral("ListeVerif"));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("résumé"));
  emit list->itemActivated(list->item(1));
  auto* edit = panel->findChild<QPlainTextEdit*>(QStringLiteral("Edit1"));
  EXPECT_EQ(edit->textCursor().blockNumber(), 1);
  QTest::keyClick(edit, Qt::Key_F1);
  EXPECT_EQ(help.Contexts, std::vector<int>{10});
  // A null report closes the check panel. The window is shown in this test, so the hidden state
  // really comes from this call and not from an unshown parent.
  panel->ShowCheckReport(nullptr);
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("panVerif"))->isVisible());
  // Not attached to a model: no tutorial yet, and nothing to check.
  panel->ShowTutorial(true);
  EXPECT_FALSE(panel->TutorialShown());
  // Has no expectation after it: what is tested is that the call returns when no model is
  // attached.
  panel->EditorChecksChanged();
}

TEST(EditorPanel, TheTextComesBackWithSoftBreaksAsLines) {
  fakes::FakeHelp help;
  QWidget window;
  // A local with a parent works here because it is declared after the window: it is destroyed
  // first and leaves the parent's list of children. In the other order it would be deleted twice.
  results::ui::EditorPanel panel(help, &window, {}, &window);
  auto* edit = panel.findChild<QPlainTextEdit*>(QStringLiteral("Edit1"));
  edit->setPlainText(QStringLiteral("Titre"));
  edit->moveCursor(QTextCursor::End);
  // Puts in directly the separator that Shift+Return would insert. In the returned text it becomes
  // "\n" while the no-break space stays, so the two special characters are treated differently.
  edit->insertPlainText(QString(QChar::LineSeparator) + QStringLiteral("1. Oui\u00a0?"));
  EXPECT_EQ(panel.EditorText(), "Titre\n1. Oui\u00a0?");
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform when QApplication is constructed, so this has to come first. It
  // replaces a value already in the environment, and the tests run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before a test creates a widget and until the last one is gone, so it lives in main
  // around the whole run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
