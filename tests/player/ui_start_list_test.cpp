// The start list "Questionnaires" on the real window: however it is left,
// a chosen row starts only when its file is there.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTableWidget>

#include "ui_support.h"

namespace {

using namespace playertest;

// Compared as a whole string, double quote included.
const std::string kMissingFile = "Le fichier correspondant au questionnaire n\"a pu être trouvé !";

// Row 0 of the menu, "Parti", names a file that is not written here; row 1, "Court", names one
// that is. The tests rely on that order.
struct MenuWindow : Window {
  MenuWindow() {
    // The start-up look at the settings, before there are any.
    QCoreApplication::processEvents();
    H.Write("court.txt", {"Court", "1. Oui ?", "Oui", "Non", ""});
    H.Write("Velto.ini", {"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Parti {parti.txt}", "Court {court.txt}"});
  }
};

// The name check is an EXPECT because ASSERT cannot be used in a function that returns a value.
// The result is null when the table is not found.
QTableWidget* Grid(QWidget* list) {
  EXPECT_EQ(list->objectName(), "TquestDep");
  return list->findChild<QTableWidget*>("tableau");
}

// visualItemRect gives viewport coordinates, so the clicks go to the grid's viewport and not to
// the grid.
QPoint RowCentre(QTableWidget* grid, int row) { return grid->visualItemRect(grid->item(row, 0)).center(); }

void ClickRow(QWidget* list, int row) {
  QTableWidget* grid = Grid(list);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowCentre(grid, row));
}

TEST(StartList, EveryWayOfChoosingChecksTheFile) {
  const struct {
    const char* gesture;
    std::function<void(QWidget* list, int row)> choose;
  } cases[] = {
      {"double click", [](QWidget* list, int row) {
         // QTest sends the second press alone; the first comes as a click.
         ClickRow(list, row);
         QTest::mouseDClick(Grid(list)->viewport(), Qt::LeftButton, {}, RowCentre(Grid(list), row));
       }},
      {"Enter", [](QWidget* list, int row) {
         ClickRow(list, row);
         QTest::keyClick(Grid(list), Qt::Key_Return);
       }},
      {"close box", [](QWidget* list, int row) {
         ClickRow(list, row);
         list->close();
       }},
      {"Escape", [](QWidget* list, int row) {
         ClickRow(list, row);
         QTest::keyClick(Grid(list), Qt::Key_Escape);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gesture);
    MenuWindow w;
    // Filled inside the list's handler but checked after the list has closed, so it is declared
    // outside both.
    std::shared_ptr<ModalAct> names;
    const auto list = WhenModal([&](QWidget* d) {
      c.choose(d, 0);  // its file is missing: the message, and the list stays
      EXPECT_EQ(w.H.Dialogs.TextsOf("information"), std::vector<std::string>{kMissingFile});
      EXPECT_TRUE(d->isVisible());
      // Prepared before row 1 is chosen, since that choice leads to the modal name dialog.
      names = WhenModal([](QWidget* n) { FillAndOk(n, {{"Edit1", "a"}}); });
      c.choose(d, 1);
      EXPECT_FALSE(d->isVisible());
    });
    w.W.Engine().ShowStartMenuAtLaunch();
    ExpectModalHandled(list);
    // Still null if the list's handler did not get as far as preparing the name dialog's.
    ASSERT_TRUE(names);
    ExpectModalHandled(names);
    EXPECT_EQ(w.W.Engine().screen().Caption, "Court");
    // Still the one message from row 0: starting row 1 adds none.
    EXPECT_EQ(w.H.Dialogs.TextsOf("information").size(), 1u);
  }
}

TEST(StartList, ClosingWithoutAChoiceStartsNothing) {
  const struct {
    const char* before;
    std::function<void(QWidget* list)> act;
    // In the second case the list is closed twice but one message is expected: after the refusal,
    // the next close goes through without asking for the missing file again.
    size_t messages;
  } cases[] = {
      {"nothing selected", [](QWidget*) {}, 0},
      {"a missing file refused", [](QWidget* list) {
         ClickRow(list, 0);
         list->close();
       }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    MenuWindow w;
    const auto list = WhenModal([&](QWidget* d) {
      c.act(d);
      d->close();  // the list is never a trap
      EXPECT_FALSE(d->isVisible());
    });
    // The list is handled during this call, so the handler must be in place before it.
    w.W.Engine().ShowStartMenuAtLaunch();
    ExpectModalHandled(list);
    EXPECT_EQ(w.H.Dialogs.TextsOf("information").size(), c.messages);
    EXPECT_FALSE(w.W.Engine().RunActive());
    EXPECT_EQ(w.W.Engine().screen().Caption, "Testivo");
  }
}

}  // namespace
