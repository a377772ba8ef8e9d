// The real window on Qt's offscreen platform, driven by its objectNames.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <set>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "fakes/fakes.h"
#include "helpers.h"
#include "platform/qt/qt_date_time_formats.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/delete_by_criterion_dialog.h"
#include "ui/results_window.h"

using namespace testing_results;
using platform::Choice;

namespace {

// Acts on the next modal dialog once its event loop runs; gives up (and the
// test fails) when none shows within about two seconds, so that a dialog
// that never opens cannot hang the suite.
void WhenModal(std::function<void(QWidget*)> act, int tries_left = 200) {
  QTimer::singleShot(10, [act, tries_left] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      act(w);
    } else if (tries_left > 0) {
      WhenModal(act, tries_left - 1);
    } else {
      ADD_FAILURE() << "no modal dialog showed";
    }
  });
}

class RecordingShell : public platform::Shell {
 public:
  std::vector<std::string> Started;
  bool Start(const std::string& program, const std::vector<std::string>&) override {
    Started.push_back(program);
    return false;
  }
};

struct Window : ::testing::Test {
  TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  RecordingShell shell;
  results::ui::ResultsWindow window{{dialogs, help, shell}, dir.path(), "/opt/qcm/testivo", FrenchTexts()};

  static results::DateTimeTexts FrenchTexts() {
    return results::DateTimeTexts(
        platform::qt::QtDateTimeFormats(QLocale(QLocale::French, QLocale::France)).Patterns());
  }

  Window() {
    window.show();
    QApplication::processEvents();
  }
  QAction* Act(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
  QTableView* Grid() { return window.findChild<QTableView*>(QStringLiteral("StringGrid1")); }
  QString Panel(int i) { return window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text(); }
  QString Cell(int row, int column) { return Grid()->model()->index(row, column).data().toString(); }
  void SelectRows(int first, int last) {  // 0-based, as the view counts
    auto* m = Grid()->model();
    Grid()->selectionModel()->select(QItemSelection(m->index(first, 0), m->index(last, 7)),
                                     QItemSelectionModel::ClearAndSelect);
  }
  void OpenFile(const std::string& file) {
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    Act("biOuvrir")->trigger();
  }
  // objectNames of the menu entries and toolbar buttons the user can use now.
  std::set<std::string> Offered() {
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

  SelectRows(1, 2);  // BLANC, COLIN
  EXPECT_EQ(Act("edSupprimer")->text(), QStringLiteral("&Supprimer la sélection"));
  EXPECT_FALSE(Act("fiImprimerplusieurs")->isEnabled());  // until printing is built
  Act("edSupprimer")->trigger();
  EXPECT_EQ(Grid()->model()->rowCount(), 2);
  EXPECT_EQ(Panel(2), QStringLiteral("Liste Modifiée"));
  ASSERT_TRUE(Act("edAnnuler")->isEnabled());
  Act("edAnnuler")->trigger();
  EXPECT_EQ(Grid()->model()->rowCount(), 4);
  EXPECT_FALSE(Act("edAnnuler")->isEnabled());

  SelectRows(0, 0);
  Act("Supprimer1")->trigger();  // the pop-up entry
  EXPECT_EQ(Cell(0, 4), QStringLiteral("BLANC"));
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.TextsOf("question").size(), 1u);
  EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"BLANC", "COLIN", "DURAND"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "Ovrix.ini"));
}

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
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
  Act("edSupprimercritere")->trigger();
  results::ui::DeleteByCriterionDialog* effacer = window.CriterionDialog();
  ASSERT_TRUE(effacer->isVisible());
  EXPECT_EQ(Grid()->selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("Groupe"));
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("6A"));

  // Another cell refills the boxes while the dialog is up.
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(1, 4), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(effacer->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("Nom"));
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
  dialogs.QuestionAnswers.push_back(Choice::Non);  // keep r.qcm as it is
  OpenFile(dir / "r2.qcm");
  Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
  Act("edSupprimercritere")->trigger();
  dialogs.QuestionAnswers = {Choice::Non, Choice::Oui};
  effacer->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  ASSERT_EQ(Grid()->model()->rowCount(), 2);
  EXPECT_EQ(Cell(0, 4), QStringLiteral("A"));
  EXPECT_EQ(Cell(1, 4), QStringLiteral("B"));
  dialogs.QuestionAnswers.push_back(Choice::Non);
}

TEST_F(Window, EachViewOffersOnlyWhatWorks) {
  // Always there: the result files, sorting, help, the player; the editor,
  // printing and the results views are not built yet and so not offered.
  const std::set<std::string> common = {
      "fiMnBilan", "biOuvrir", "biAjouter", "biEnregistrersous", "fiQuitter", "opGestionfichier", "triDate",
      "triDuree", "triTitre", "triGroupe", "triNom", "triNote", "triPourcentage", "aidSommaire", "aidIndex",
      "aidAbout", "ToolButton1", "Slectionnertout1"};
  std::set<std::string> list = common;
  list.insert({"edSupprimer", "edSupprimercritere", "edMnTrier", "Supprimer1", "biMem1"});
  std::set<std::string> empty = common;
  empty.insert({"biMem1", "biMem2"});

  Write(dir / "r.qcm", Names({"A", "B"}));
  { std::ofstream(dir / "vide.qcm", std::ios::binary); }
  OpenFile(dir / "r.qcm");
  EXPECT_EQ(Offered(), list);
  SelectRows(0, 1);
  EXPECT_EQ(Offered(), list);
  OpenFile(dir / "vide.qcm");
  EXPECT_EQ(Offered(), empty);
  EXPECT_EQ(Panel(1), QStringLiteral("Liste"));
  // The pop-up's "Supprimer" follows the menu's: nothing to delete, not offered.
  EXPECT_FALSE(Act("Supprimer1")->isEnabled());
}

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
  const std::string missing = "Le Fichier " + (dir / "a.qcm").string() + " n'a pu \u00eatre trouv\u00e9 !";
  const Case cases[] = {
      {"biMem2", nullptr, "a.qcm", 1, nullptr},
      {"biMem2", nullptr, "b.qcm", 2, nullptr},  // reopening moved a.qcm first
      {"biMem2", "a.qcm", "b.qcm", 2, missing.c_str()},
  };
  for (const Case& c : cases) {
    dialogs.Calls.clear();
    if (c.removed) std::filesystem::remove(dir / c.removed);
    Act(c.entry)->trigger();
    EXPECT_EQ(window.Model().CurrentResultFile(), dir / c.listed) << c.entry;
    EXPECT_EQ(Grid()->model()->rowCount(), c.rows) << c.entry;
    EXPECT_EQ(dialogs.TextsOf("information"),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.entry;
  }
}

TEST_F(Window, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses) {
  std::filesystem::create_directory(dir / "Ovrix.ini");  // in the way of the file
  EXPECT_TRUE(window.close());
  const std::vector<std::string> errors = dialogs.TextsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].ends_with("\nLes r\u00e9glages n'ont pas pu \u00eatre enregistr\u00e9s.")) << errors[0];
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Ovrix.ini"));
}

TEST_F(Window, AboutBoxAndFileManagementDialogAreModal) {
  QString title;
  WhenModal([&title](QWidget* w) {
    title = w->windowTitle();
    w->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
  });
  Act("aidAbout")->trigger();
  EXPECT_EQ(title, QStringLiteral("A propos de Testivo"));

  Write(dir / "r.qcm", Names({"A"}));
  dialogs.OpenAnswers.push_back(dir / "r.qcm");
  WhenModal([](QWidget* w) {
    w->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();  // asks for a file to add
    w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
  });
  Act("opGestionfichier")->trigger();
  EXPECT_EQ(window.Model().StartFiles(), std::vector<std::string>{dir / "r.qcm"});
  EXPECT_EQ(window.Model().CurrentResultFile(), dir / "r.qcm");
  EXPECT_EQ(Grid()->model()->rowCount(), 1);
}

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
  EXPECT_EQ(QtDialogs::QtFilter("bilan|*.qcm|tous les fichiers|*.*"),
            QStringLiteral("bilan (*.qcm);;tous les fichiers (*)"));
  EXPECT_EQ(QtDialogs::DefaultSuffix("bilan|*.qcm|tous les fichiers|*.*"), QStringLiteral("qcm"));
  EXPECT_EQ(QtDialogs::DefaultSuffix("tous les fichiers|*.*"), QString());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
