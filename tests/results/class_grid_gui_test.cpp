// The class-by-question grid's window, opened from the group view of the
// real browser window on Qt's offscreen platform and found by objectNames.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "fakes/fakes.h"
#include "helpers.h"
#include "support/grid_records.h"
#include "ui/class_grid_window.h"
#include "ui/results_window.h"

namespace {

using reports::GridMark;
using results::ui::ClassGridTableModel;

// The window needs a shell to be built. This one refuses each launch, so no outside program starts
// from the test.
class GridShell : public platform::Shell {
 public:
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};

// W3C relative luminance of a colour.
double GridLuminance(const QColor& c) {
  // Undoes the sRGB gamma of one channel given as 0 to 1: a straight line near black, a power
  // curve above it. Black comes out as 0 and white as 1, and the three weights below add up to 1,
  // so the luminance also stays between 0 and 1.
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The window is declared after the folder, dialogs, help and shell it is built from: members are
// constructed in this order and destroyed in reverse, so those four outlive it.
struct GridWindow : ::testing::Test {
  testsupport::TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  GridShell shell;
  results::ui::ResultsWindow window{{dialogs, help, shell}, dir.path(), "testivo", testing_results::French()};
  std::string q = (dir / "q.txt").string();
  std::string r = (dir / "r.txt").string();

  GridWindow() {
    {
      // The stream is a temporary, closed at the end of the statement. The text is thus on disk
      // before the records below are made from its path.
      std::ofstream(q) << "Titre\n1. Un\nA\nB\n2. Deux\nA\nB\n3. Trois\nA\nB\n4. Cochez\nV-a\nV-b\nF-c\n5. Cinq\nV-x\n"
                          "6. Six\nV-z\n7. Ville ?\n\n8. Huit\nA\nB\nfin\n";
    }
    { std::ofstream(r) << "Autre\n1. Seule\nOui\nNon\nfin\n"; }
    // The order of the records gives the list's rows: the three short runs at 0 to 2, ÉLISE at 3
    // and SEUL, who answered the other questionnaire, at 4. The row ranges in the test rest on
    // this.
    std::vector<quizdata::ResultRecord> records = testsupport::GridSortRecords(q);
    records.push_back(testsupport::EveryGridCellRecord(q));
    quizdata::ResultRecord other = testsupport::Answered("SEUL", r, {{quizdata::status::RightChoice}});
    other.SetTitle("Autre");
    records.push_back(other);
    testsupport::Write((dir / "r.qcm").string(), records);
    window.show();
    QApplication::processEvents();
    // The answer must be queued before the action is triggered, since the trigger runs its slots
    // at once and the file dialog takes its answer from the queue.
    dialogs.OpensAnswers.push_back(std::vector<std::string>{(dir / "r.qcm").string()});
    Act("biOuvrir")->trigger();
  }
  QAction* Act(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
  // Looked up afresh at each call, and null until the grid has been opened. Table(), Model(),
  // Names() and Cell() all go through it without a check, so they may be called after that point
  // alone.
  QWidget* Grid() { return window.findChild<QWidget*>(QStringLiteral("FenetreGrille")); }
  QTableView* Table(const char* name) { return Grid()->findChild<QTableView*>(QString::fromLatin1(name)); }
  QAbstractItemModel* Model() { return Table("GrilleClasse")->model(); }
  // The rows' names in the order shown.
  QStringList Names() {
    QStringList names;
    for (int row = 0; row < Model()->rowCount(); ++row)
      names << Model()->index(row, ClassGridTableModel::kNameColumn).data().toString();
    return names;
  }
  // Questions count from 1, so question 1 is the first question column itself. The row is found by
  // name at each call because sorting moves it; an unknown name gives row -1, hence an invalid
  // index with no data, and the comparison fails.
  QModelIndex Cell(const QString& name, int question) {
    return Model()->index(static_cast<int>(Names().indexOf(name)), ClassGridTableModel::kFirstQuestionColumn + question - 1);
  }
  // Expects the list to be showing. Both rows count from 0 and are included, and ClearAndSelect
  // drops the earlier selection, so each call stands for a fresh choice by the user.
  void SelectAndShowResults(int first, int last) {
    auto* list = window.findChild<QTableView*>(QStringLiteral("StringGrid1"));
    list->selectionModel()->select(
        QItemSelection(list->model()->index(first, 0), list->model()->index(last, 7)),
        QItemSelectionModel::ClearAndSelect);
    window.findChild<QToolButton*>(QStringLiteral("BoRes"))->click();
    QApplication::processEvents();
  }
};

TEST_F(GridWindow, OpensFromTheGroupViewShowsEachCellAndFollowsTheGroup) {
  EXPECT_FALSE(Act("afGrille")->isEnabled()) << "the list";
  SelectAndShowResults(0, 0);
  EXPECT_FALSE(Act("afGrille")->isEnabled()) << "one result";
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  SelectAndShowResults(0, 3);  // the three short runs and ÉLISE's: one questionnaire
  // An assertion that stops the test here, because a disabled action ignores trigger() and all
  // that follows needs the grid.
  ASSERT_TRUE(Act("afGrille")->isEnabled());
  EXPECT_EQ(Act("afGrille")->text(), QStringLiteral("&Grille classe × questions ..."));
  Act("afGrille")->trigger();
  QApplication::processEvents();

  ASSERT_TRUE(Grid());
  EXPECT_TRUE(Grid()->isVisible());
  // The grid is a window of its own and blocks nothing: the later steps work in the browser window
  // while it stays open.
  EXPECT_TRUE(Grid()->isWindow());
  EXPECT_FALSE(Grid()->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Grid()->windowTitle(), QStringLiteral("Grille classe × questions - Capitales"));
  EXPECT_TRUE(Grid()->findChild<QLabel*>(QStringLiteral("ResumeGrille"))->text().contains(QStringLiteral("4 résultats, 8 questions")));
  EXPECT_TRUE(Grid()->findChild<QWidget*>(QStringLiteral("LegendeGrille"))->isVisible());

  // The names and marks on the left, the questions on the right.
  ASSERT_EQ(Model()->rowCount(), 4);
  // Both tables hide the columns that the other one shows: names and marks stay in place on the
  // left while the eight questions can scroll on the right.
  ASSERT_EQ(Model()->columnCount(), ClassGridTableModel::kFirstQuestionColumn + 8);
  EXPECT_TRUE(Table("GrilleClasse")->isColumnHidden(ClassGridTableModel::kNameColumn));
  EXPECT_FALSE(Table("GrilleClasse")->isColumnHidden(ClassGridTableModel::kFirstQuestionColumn));
  EXPECT_FALSE(Table("NomsGrille")->isColumnHidden(ClassGridTableModel::kMarkColumn));
  EXPECT_TRUE(Table("NomsGrille")->isColumnHidden(ClassGridTableModel::kFirstQuestionColumn));
  // Q1: CLO skipped, the three others right.
  EXPECT_EQ(Model()->headerData(ClassGridTableModel::kFirstQuestionColumn, Qt::Horizontal).toString(),
            QStringLiteral("Q1\n75\u202F%"));
  // The tool tip gives the question's text first and then its facility. The check stops after
  // "75", so it does not depend on the decimal sign that follows.
  EXPECT_TRUE(Model()->headerData(ClassGridTableModel::kFirstQuestionColumn, Qt::Horizontal, Qt::ToolTipRole)
                  .toString()
                  .startsWith(QStringLiteral("1. Un\nFacilité : 75")));
  EXPECT_EQ(Names(), (QStringList{"BOB", "ANNE", "ÉLISE", "CLO"}));  // by mark, highest first

  // The score is written with the decimal sign of the default locale, so the expected text is put
  // together from it: "0,5" on a French machine, "0.5" on an English one.
  const QString half = QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("5");
  // One cell for each mark, between ÉLISE, whose record has most of them, and CLO, who skipped
  // question 1 and had not reached question 3.
  const struct {
    const char* name;
    int question;
    GridMark mark;
    const char* symbol;
    QString spoken;
  } cells[] = {
      {"ÉLISE", 1, GridMark::Right, "✓", "ÉLISE, question 1 : juste"},
      {"ÉLISE", 2, GridMark::Wrong, "✗", "ÉLISE, question 2 : faux"},
      {"ÉLISE", 4, GridMark::Partly, "½", "ÉLISE, question 4 : partiellement juste (score " + half + ")"},
      {"ÉLISE", 7, GridMark::Open, "✎", "ÉLISE, question 7 : réponse tapée : Oslo"},
      {"ÉLISE", 8, GridMark::None, "", "ÉLISE, question 8 : rien d'enregistré"},
      {"CLO", 1, GridMark::Skipped, "–", "CLO, question 1 : passée ou temps écoulé"},
      {"CLO", 3, GridMark::NotReached, "·", "CLO, question 3 : non atteinte"},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(std::string(c.name) + " Q" + std::to_string(c.question));
    const QModelIndex cell = Cell(QString::fromUtf8(c.name), c.question);
    EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.symbol));
    EXPECT_EQ(cell.data(results::ui::kGridMarkRole).toInt(), static_cast<int>(c.mark));
    EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), c.spoken);
    // This holds for question 8 too, where nothing is recorded: a cell without a background yields
    // an invalid colour, and GridMarkColour gives an invalid one for None.
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), results::ui::GridMarkColour(c.mark));
  }
  // The tool tip puts the typed answer on its own line in French quotation marks with no-break
  // spaces; the spoken text above runs on after a colon.
  EXPECT_EQ(Cell(QStringLiteral("ÉLISE"), 7).data(Qt::ToolTipRole).toString(),
            QStringLiteral("ÉLISE, question 7 : réponse tapée\n«\u00A0Oslo\u00A0»"));

  // By name from the choice above the grid, by mark again from the mark's heading.
  auto* order = Grid()->findChild<QComboBox*>(QStringLiteral("TriGrille"));
  // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal is
  // sent by hand after the index is set.
  order->setCurrentIndex(1);
  emit order->activated(1);
  EXPECT_EQ(Names(), (QStringList{"ANNE", "BOB", "CLO", "ÉLISE"}));
  QHeaderView* heading = Table("NomsGrille")->horizontalHeader();
  // A header takes mouse events on its viewport. The point lies 5 pixels inside the section and
  // halfway down, wherever the column happens to be.
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                    QPoint(heading->sectionViewportPosition(ClassGridTableModel::kMarkColumn) + 5, heading->height() / 2));
  EXPECT_EQ(Names(), (QStringList{"BOB", "ANNE", "ÉLISE", "CLO"}));
  // The headings and the choice above the grid set one and the same order, so a click on a heading
  // must move the choice as well: 0 for the mark, 1 for the name.
  EXPECT_EQ(order->currentIndex(), 0);
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                    QPoint(heading->sectionViewportPosition(ClassGridTableModel::kNameColumn) + 5, heading->height() / 2));
  EXPECT_EQ(Names(), (QStringList{"ANNE", "BOB", "CLO", "ÉLISE"}));
  EXPECT_EQ(order->currentIndex(), 1);

  // The group view turns to the other questionnaire: the open grid follows.
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  // Row 4 is SEUL's, so this group spans two questionnaires and its file list gets two entries.
  SelectAndShowResults(0, 4);
  auto* files = window.findChild<QListWidget*>(QStringLiteral("ListFichier"));
  ASSERT_EQ(files->count(), 2);
  files->setCurrentRow(1);
  QApplication::processEvents();
  EXPECT_EQ(Grid()->windowTitle(), QStringLiteral("Grille classe × questions - Autre"));
  EXPECT_EQ(Names(), QStringList{"SEUL"});
  files->setCurrentRow(0);
  QApplication::processEvents();
  EXPECT_EQ(Model()->rowCount(), 4);
  EXPECT_EQ(Names(), (QStringList{"ANNE", "BOB", "CLO", "ÉLISE"})) << "the order chosen stays";

  // Back to the list: the entry goes, the grid stays as it was.
  window.findChild<QToolButton*>(QStringLiteral("BoListe"))->click();
  EXPECT_FALSE(Act("afGrille")->isEnabled());
  EXPECT_TRUE(Grid()->isVisible());
  EXPECT_EQ(Model()->rowCount(), 4);
  Grid()->close();
  EXPECT_TRUE(dialogs.TextsOf("error").empty());
}

// Each kind its own colour, light enough for the black symbol on it to read
// at the highest contrast level (7:1), and different in lightness between
// right and wrong, so that they part without their hues too.
TEST(ClassGridColours, EveryKindItsOwnColourUnderABlackSymbol) {
  // The colours met so far. Each new one is looked for here before it is added, which compares
  // every pair once.
  std::vector<QColor> seen;
  for (const GridMark mark : reports::kGridMarks) {
    const QColor colour = results::ui::GridMarkColour(mark);
    if (mark == GridMark::None) {
      // An empty cell gets no colour of its own and keeps the table's background.
      EXPECT_FALSE(colour.isValid());
      continue;
    }
    ASSERT_TRUE(colour.isValid()) << reports::GridMarkName(mark);
    // Contrast is (lighter + 0.05) / (darker + 0.05), and black has luminance 0. A ratio of 7
    // therefore asks for a luminance of at least 7 × 0.05 - 0.05 = 0.30.
    EXPECT_GE((GridLuminance(colour) + 0.05) / 0.05, 7.0) << reports::GridMarkName(mark);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0) << reports::GridMarkName(mark);
    seen.push_back(colour);
  }
  EXPECT_GT(GridLuminance(results::ui::GridMarkColour(GridMark::Right)) -
                GridLuminance(results::ui::GridMarkColour(GridMark::Wrong)),
            0.15);
}

}  // namespace
