// The file dialogs the player opens: French throughout and wide enough.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <fstream>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_services.h"
#include "ui_support.h"

namespace {

using namespace playertest;

// Checks the French size format directly, then opens the real dialog on a folder with one file and
// gathers its visible wording and widths. Sizes are divided by 1024 and written with a decimal
// comma: 1536 / 1024 gives "1,50 Kio". The callback stores texts and measurements in locals of the
// test and rejects the dialog, and the checks run after OpenFile has returned.
TEST(PlayerFileDialog, SizesInFrenchUnits) {
  EXPECT_EQ(platform::qt::QtDialogs::FrenchSize(12), "12 octets");
  EXPECT_EQ(platform::qt::QtDialogs::FrenchSize(1536), "1,50 Kio");
}

TEST(PlayerFileDialog, OpenDialogShowsFrenchTextsAndWholeColumns) {
  platform::qt::InstallFrenchTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  testsupport::TempDir dir;
  {
    std::ofstream(dir.path() / "capitales.txt") << std::string(2000, 'x');
  }
  QWidget parent;
  platform::qt::QtDialogs dialogs(&parent);
  QStringList seen;
  QString size_text;
  int type_needed = 0, type_width = 0, dialog_width = 0;
  const auto modal = WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    auto* tree = d->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 3000));
    QTest::qWait(100);
    // findChildren searches the whole widget tree, hidden widgets included, so tooltips and labels
    // not on view are checked too.
    for (auto* l : d->findChildren<QLabel*>()) seen << l->text();
    for (auto* b : d->findChildren<QAbstractButton*>()) seen << b->text() << b->toolTip();
    for (int c = 0; c < tree->header()->count(); ++c)
      seen << tree->model()->headerData(c, Qt::Horizontal).toString();
    // The folder holds a single file, so row 0 is that file; column 1 is its size and column 2 its
    // type.
    const QModelIndex file = tree->model()->index(0, 1, tree->rootIndex());
    size_text = file.data().toString();
    const QString type = tree->model()->index(0, 2, tree->rootIndex()).data().toString();
    type_needed = tree->fontMetrics().horizontalAdvance(type);
    type_width = tree->header()->sectionSize(2);
    dialog_width = d->width();
    d->reject();
  });
  // The callback rejects the dialog, so no file is chosen and the result must be false.
  EXPECT_FALSE(dialogs.OpenFile("Ouvrir", "Questionnaires|*.txt|Tous les fichiers|*.*", dir.path().string()));
  ExpectModalHandled(modal);
  // 2000 / 1024 = 1.953, shown with two decimals.
  EXPECT_EQ(size_text, "1,95 Kio");
  for (const char* english : {"Look in", "File name", "Files of type", "Cancel", "Open", "Size", "Date Modified",
                              "bytes", "KiB", "Back", "Detail View", "List View"})
    for (const QString& s : seen) EXPECT_FALSE(s.contains(english)) << s.toStdString();
  EXPECT_GE(type_width, type_needed);
  EXPECT_GE(dialog_width, 700);
}

}  // namespace
