// "Progression d'un élève" in the real window: opened from a row of the
// list, another pupil chosen in its dialog, following the list's rows, its
// chart's points named for a screen reader, and saved as a PDF.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fakes/fakes.h"
#include "support/class_runs.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/results_window.h"

namespace {

class ProgressIdleShell : public platform::Shell {
 public:
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};

struct ProgressOfAPupil : ::testing::Test {
  testsupport::TempDir dir;
  fakes::FakeDialogs dialogs;
  fakes::FakeHelp help;
  ProgressIdleShell shell;
  results::ui::ResultsWindow window{{dialogs, help, shell}, dir.path(), "/opt/qcm/testivo",
                                    reports::DateTimeTexts::FrenchNumeric()};

  ProgressOfAPupil() {
    testsupport::Write((dir / "classe.qcm").string(), testsupport::ClassRunRecords());
    window.show();
    QApplication::processEvents();
    dialogs.OpensAnswers.push_back(std::vector<std::string>{(dir / "classe.qcm").string()});
    window.findChild<QAction*>(QStringLiteral("biOuvrir"))->trigger();
    QApplication::processEvents();
  }
  ~ProgressOfAPupil() override {
    if (QWidget* w = Progress()) w->close();
  }

  QTableView* Grid() { return window.findChild<QTableView*>(QStringLiteral("StringGrid1")); }
  QWidget* Progress() { return window.findChild<QWidget*>(QStringLiteral("FenetreProgression")); }
  QTableWidget* Table() { return Progress()->findChild<QTableWidget*>(QStringLiteral("TableProgression")); }
  QWidget* Chart() { return Progress()->findChild<QWidget*>(QStringLiteral("CourbeProgression")); }
  QWidget* Point(int n) { return Chart()->findChild<QWidget*>(QStringLiteral("PointProgression%1").arg(n)); }
  QPushButton* Button(const char* name) { return Progress()->findChild<QPushButton*>(QString::fromLatin1(name)); }
  QString Cell(int row, int column) { return Table()->item(row, column)->text(); }

  // The list's row (from 0) of the first record with that name and group, as shown.
  int ListRowOf(const QString& name, const QString& group) {
    QAbstractItemModel* m = Grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 4).data().toString() == name && m->index(r, 3).data().toString() == group) return r;
    return -1;
  }
  void SelectListRow(int row) {
    QAbstractItemModel* m = Grid()->model();
    if (row < 0) {
      Grid()->selectionModel()->clear();  // no current row either
      return;
    }
    Grid()->selectionModel()->select(QItemSelection(m->index(row, 0), m->index(row, 7)),
                                     QItemSelectionModel::ClearAndSelect);
  }
  void OpenProgress() {
    window.findChild<QAction*>(QStringLiteral("afProgression"))->trigger();
    QApplication::processEvents();
  }
  QStringList Column(int column) {
    QStringList out;
    for (int r = 0; r < Table()->rowCount(); ++r) out << Cell(r, column);
    return out;
  }
};

TEST_F(ProgressOfAPupil, TheRowsPupilInDateOrderWithTheClassAveragesAndNamedPoints) {
  const int row = ListRowOf(QStringLiteral("DUPONT JEAN "), QStringLiteral("4A"));
  ASSERT_GE(row, 0);
  SelectListRow(row);
  ASSERT_TRUE(window.findChild<QAction*>(QStringLiteral("afProgression"))->isEnabled());
  OpenProgress();
  ASSERT_NE(Progress(), nullptr);
  ASSERT_TRUE(Progress()->isVisible());
  EXPECT_TRUE(Progress()->isWindow());
  EXPECT_FALSE(Progress()->isModal());
  EXPECT_EQ(Progress()->windowTitle(), QStringLiteral("Progression de DUPONT JEAN, groupe 4A"));
  EXPECT_EQ(Progress()->findChild<QLabel*>(QStringLiteral("ResumeProgression"))->text(),
            QStringLiteral("4 résultats, du 15/09/25 au 12/01/26"));
  const QString sep = QLocale().decimalPoint();
  ASSERT_EQ(Table()->rowCount(), 4);
  EXPECT_EQ(Column(0), (QStringList{"15/09/2025 14:00:00", "06/10/2025 09:30:00", "17/11/2025 08:00:00",
                                    "12/01/2026 10:00:00"}));
  EXPECT_EQ(Column(1), (QStringList{"Conjugaison", "Capitales", "Capitales", "Calcul"}));
  EXPECT_EQ(Column(5), (QStringList{"60", "70", "80", "90"}));
  EXPECT_EQ(Column(6), (QStringList{"46" + sep + "7", "64" + sep + "0", "64" + sep + "0", "57" + sep + "5"}));
  EXPECT_EQ(Table()->horizontalHeaderItem(6)->text(), QStringLiteral("Moyenne de la classe"));

  // One point a row, each named with its date, questionnaire, percentage and class average.
  EXPECT_EQ(Chart()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^PointProgression"))).size(), 4);
  EXPECT_EQ(Point(1)->accessibleName(),
            QStringLiteral("15/09/2025 14:00:00, Conjugaison : 60 %, moyenne de la classe 46") + sep +
                QStringLiteral("7 %"));
  EXPECT_EQ(Point(4)->accessibleDescription(), QStringLiteral("Résultat 4 sur 4 : note 18 /20, 90 % ; moyenne de la "
                                                              "classe 57") + sep + QStringLiteral("5 % sur 4 résultats."));
  EXPECT_FALSE(Chart()->accessibleDescription().isEmpty());
  // A point reached by the keyboard is the table's current row, and the next one is an arrow away.
  Point(2)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Table()->currentRow(), 1);
  QTest::keyClick(Point(2), Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(Table()->currentRow(), 2);
  // Tab goes from the table to the point last reached, and from there on to the buttons.
  Table()->setFocus();
  QTest::keyClick(Table(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Point(3));
  QTest::keyClick(Point(3), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Button("AutreEleve"));

  // The list stays usable, and the window follows its rows.
  const int first = ListRowOf(QStringLiteral("DUPONT JEAN"), QStringLiteral("4A"));
  window.Model().Pane().DeleteRows(first + 1, first + 1);
  QApplication::processEvents();
  EXPECT_EQ(Table()->rowCount(), 3);
  window.Model().Pane().UndoDelete();
  QApplication::processEvents();
  EXPECT_EQ(Table()->rowCount(), 4);
}

TEST_F(ProgressOfAPupil, AnotherPupilByNameAndGroupAndTheProgressAsAPdf) {
  // No row chosen: the dialog comes first; cancelled, no window.
  SelectListRow(-1);
  auto cancel = testsupport::WhenModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("DialogueEleve"));
    dialog->findChild<QPushButton*>(QStringLiteral("Annuler"))->click();
  });
  OpenProgress();
  testsupport::ExpectModalHandled(cancel);
  ASSERT_NE(Progress(), nullptr);
  EXPECT_FALSE(Progress()->isVisible());

  // Typed as a pupil types it: the field shows it as the record stores it.
  auto type = testsupport::WhenModal([](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("NomEleve"));
    QTest::keyClicks(name, QStringLiteral("paul martin"));
    EXPECT_EQ(name->text(), QStringLiteral("PAUL MARTIN"));
    dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  OpenProgress();
  testsupport::ExpectModalHandled(type);
  ASSERT_TRUE(Progress()->isVisible());
  EXPECT_EQ(Progress()->windowTitle(), QStringLiteral("Progression de PAUL MARTIN, tous les groupes"));
  ASSERT_EQ(Table()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Conjugaison"));

  // A name no row holds: said in the window, nothing to print.
  auto nobody = testsupport::WhenModal([](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("NomEleve"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("martin paul"));
    dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  Button("AutreEleve")->click();
  testsupport::ExpectModalHandled(nobody);
  EXPECT_EQ(Table()->rowCount(), 0);
  EXPECT_EQ(Progress()->findChild<QLabel*>(QStringLiteral("ResumeProgression"))->text(),
            QStringLiteral("Aucun résultat de MARTIN PAUL, tous les groupes, dans la liste."));
  EXPECT_FALSE(Button("PdfProgression")->isEnabled());
  EXPECT_FALSE(Button("ImprimerProgression")->isEnabled());

  // Back to DUPONT JEAN of 4A, saved as a PDF where the user says, through the browser's printer.
  auto dupont = testsupport::WhenModal([](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("NomEleve"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Dupont Jean"));
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("GroupeEleve")), QStringLiteral("4a"));
    dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  Button("AutreEleve")->click();
  testsupport::ExpectModalHandled(dupont);
  ASSERT_EQ(Table()->rowCount(), 4);
  const std::filesystem::path pdf = dir / "progression.pdf";
  dialogs.SaveAnswers.push_back(pdf.string());
  Button("PdfProgression")->click();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.TextsOf("save"), std::vector<std::string>{"Enregistrer la progression en PDF"});
  EXPECT_TRUE(dialogs.TextsOf("error").empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  // Its text, read back by poppler when it is there.
  const std::filesystem::path text = dir / "progression.txt";
  if (std::system(("pdftotext -layout '" + pdf.string() + "' '" + text.string() + "' 2>/dev/null").c_str()) == 0) {
    std::ifstream t(text);
    const std::string read{std::istreambuf_iterator<char>(t), {}};
    for (const char* part : {"Progression de DUPONT JEAN, groupe 4A", "15/09/2025 14:00:00", "Conjugaison",
                             "moyenne de la classe"})
      EXPECT_NE(read.find(part), std::string::npos) << part << "\n" << read;
  }
  // Cancelled: nothing asked of the printer.
  dialogs.SaveAnswers.push_back(std::nullopt);
  Button("PdfProgression")->click();
  EXPECT_EQ(dialogs.TextsOf("save").size(), 2u);
}

}  // namespace
