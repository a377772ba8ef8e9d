// The filter bar above the list, typed into as a teacher does, on the real
// window: the grid shows the rows that pass, the status bar counts them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTableView>
#include <QTest>

#include "fakes/fakes.h"
#include "helpers.h"
#include "platform/qt/qt_date_time_formats.h"
#include "ui/results_window.h"

using namespace testing_results;

namespace {

class FilterTestShell : public platform::Shell {
 public:
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};

// 30 pupils, one a day in March 2025, in 6A and 5B by turns; three of them
// with accents and capitals to search through.
std::vector<quizdata::ResultRecord> ThirtyPupils() {
  std::vector<quizdata::ResultRecord> records;
  for (int i = 1; i <= 30; ++i) {
    Rec r;
    r.Name = i == 3    ? "LEF\xC8VRE Chlo\xE9"  // LEFÈVRE Chloé
             : i == 7  ? "Lefebvre Paul"
             : i == 12 ? "\xC9L\xC8VE Anne"  // ÉLÈVE Anne
                       : "NOM" + std::to_string(i) + " Pr\xE9nom";
    r.Group = i % 2 == 1 ? "6A" : "5B";
    r.Title = "Calcul";
    r.Start = quizdata::OleFromParts({2025, 3, i, 9, 30, 0, 0});
    records.push_back(Make(r));
  }
  return records;
}

struct FilterWindow : ::testing::Test {
  TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  FilterTestShell shell;
  results::ui::ResultsWindow window{
      {dialogs, help, shell},
      dir.path(),
      "/opt/qcm/testivo",
      reports::DateTimeTexts(platform::qt::QtDateTimeFormats(QLocale(QLocale::French, QLocale::France)).Patterns())};

  FilterWindow() {
    window.show();
    QApplication::processEvents();
    Write(dir / "classe.qcm", ThirtyPupils());
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "classe.qcm"});
    window.findChild<QAction*>(QStringLiteral("biOuvrir"))->trigger();
  }
  template <typename W>
  W* Find(const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Box() { return Find<QLineEdit>("FiltreListe"); }
  QTableView* Grid() { return Find<QTableView>("StringGrid1"); }
  int GridRows() { return Grid()->model()->rowCount(); }
  QLabel* CountPanel() { return Find<QLabel>("StatusPanel4"); }
  QString NameAt(int row) { return Grid()->model()->index(row, 4).data().toString(); }
  // Key by key, accented letters too (the test library types ASCII only).
  void Type(const QString& text) {
    Box()->clear();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(Box(), &press);
      QApplication::sendEvent(Box(), &release);
    }
    EXPECT_EQ(Box()->text(), text);
  }
};

TEST_F(FilterWindow, TypingShowsTheRowsThatMatchAndTheStatusBarCountsThem) {
  ASSERT_EQ(GridRows(), 30);
  EXPECT_EQ(Box()->placeholderText(), QStringLiteral("Filtrer : nom, prénom, groupe ou titre"));
  EXPECT_TRUE(CountPanel()->isHidden());  // no filter: the bar as it always was
  EXPECT_TRUE(CountPanel()->text().isEmpty());

  struct Case {
    QString Typed;
    std::vector<QString> Names;  // empty: only the count is checked
    int Rows;
  };
  const Case cases[] = {
      {QStringLiteral("lefevre"), {QStringLiteral("LEFÈVRE Chloé")}, 1},
      {QStringLiteral("LEFE"), {QStringLiteral("LEFÈVRE Chloé"), QStringLiteral("Lefebvre Paul")}, 2},
      {QStringLiteral("élève"), {QStringLiteral("ÉLÈVE Anne")}, 1},
      {QStringLiteral("eleve anne"), {QStringLiteral("ÉLÈVE Anne")}, 1},
      {QStringLiteral("5b"), {}, 15},
      {QStringLiteral("prenom"), {}, 27},
      {QStringLiteral("personne"), {}, 0},
  };
  for (const Case& c : cases) {
    Type(c.Typed);
    ASSERT_EQ(GridRows(), c.Rows) << c.Typed.toStdString();
    for (size_t i = 0; i < c.Names.size(); ++i) EXPECT_EQ(NameAt(static_cast<int>(i)), c.Names[i]);
    EXPECT_EQ(CountPanel()->text(), QStringLiteral("%1 / 30 lignes").arg(c.Rows));
    EXPECT_TRUE(CountPanel()->isVisible());
  }

  QTest::keyClick(Box(), Qt::Key_Escape);
  EXPECT_TRUE(Box()->text().isEmpty());
  EXPECT_EQ(GridRows(), 30);
  EXPECT_TRUE(CountPanel()->isHidden());
  EXPECT_TRUE(dialogs.TextsOf("error").empty());
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
}

TEST_F(FilterWindow, TheDatesNarrowTheListAndShowAllBringsEveryRowBack) {
  auto* from = Find<QCheckBox>("FiltreDu");
  auto* from_date = Find<QDateEdit>("FiltreDateDu");
  auto* to = Find<QCheckBox>("FiltreAu");
  auto* to_date = Find<QDateEdit>("FiltreDateAu");
  auto* show_all = Find<QAbstractButton>("FiltreEffacer");
  EXPECT_FALSE(show_all->isEnabled());
  // Open dates show the list's first and last days, ready to be narrowed.
  EXPECT_FALSE(from_date->isEnabled());
  EXPECT_EQ(from_date->date(), QDate(2025, 3, 1));
  EXPECT_EQ(to_date->date(), QDate(2025, 3, 30));
  EXPECT_EQ(from_date->text(), QStringLiteral("01/03/2025"));

  from->setChecked(true);
  EXPECT_EQ(GridRows(), 30);  // from the first day: every row, and a count
  EXPECT_EQ(CountPanel()->text(), QStringLiteral("30 / 30 lignes"));
  from_date->setDate(QDate(2025, 3, 20));
  EXPECT_EQ(GridRows(), 11);  // 20 to 30 March
  to->setChecked(true);
  to_date->setDate(QDate(2025, 3, 25));
  EXPECT_EQ(GridRows(), 6);
  Type(QStringLiteral("6a"));  // the 21st, 23rd and 25th
  EXPECT_EQ(GridRows(), 3);
  EXPECT_EQ(CountPanel()->text(), QStringLiteral("3 / 30 lignes"));

  // What acts on the list acts on the rows shown: all of them deleted here.
  window.findChild<QAction*>(QStringLiteral("Slectionnertout1"))->trigger();
  window.findChild<QAction*>(QStringLiteral("edSupprimer"))->trigger();
  EXPECT_EQ(GridRows(), 0);
  EXPECT_EQ(CountPanel()->text(), QStringLiteral("0 / 27 lignes"));
  EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("afResu"))->isEnabled());

  ASSERT_TRUE(show_all->isEnabled());
  show_all->click();
  EXPECT_EQ(GridRows(), 27);
  EXPECT_TRUE(Box()->text().isEmpty());
  EXPECT_FALSE(from->isChecked());
  EXPECT_FALSE(to->isChecked());
  EXPECT_TRUE(CountPanel()->isHidden());
  EXPECT_EQ(NameAt(19), QStringLiteral("NOM20 Prénom"));  // in date order, the 21st gone
  EXPECT_EQ(NameAt(20), QStringLiteral("NOM22 Prénom"));
  EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("afResu"))->isEnabled());

  // The list is modified; closing without saving keeps the file whole.
  dialogs.QuestionAnswers.push_back(platform::Choice::Non);
  window.close();
  EXPECT_EQ(FileNames(dir / "classe.qcm").size(), 30u);
}

TEST_F(FilterWindow, CtrlFLeadsToTheBoxAndEnterBackToTheList) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), Box());
  QTest::keyClicks(Box(), QStringLiteral("anne"));
  QTest::keyClick(Box(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  EXPECT_EQ(GridRows(), 1);
  EXPECT_TRUE(Grid()->selectionModel()->isRowSelected(0, {}));
  QTest::keyClick(Box(), Qt::Key_F1);
  EXPECT_EQ(help.Contexts, std::vector<int>{20});
}

}  // namespace
