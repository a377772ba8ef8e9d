// The file dialogs' type and date columns in French, whatever the system
// locale the tests run under.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QMap>
#include <QMimeDatabase>
#include <QTreeView>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_services.h"
#include "ui_support.h"

namespace {

using namespace playertest;

// Builds a folder of entries with known contents and one fixed date, lists it through the real
// open dialog and compares the type and date cells with French texts. ListedRows runs the modal
// dialog and copies its cells into a map from inside the callback, because OpenFile does not
// return until the callback has rejected the dialog. The test collects the English type names
// first and installs the French translations after that, then checks the copied rows.
struct Row {
  QString Type, Date;
};

// The rows the open dialog lists for a folder, by name.
QMap<QString, Row> ListedRows(const std::string& folder) {
  QWidget parent;
  platform::qt::QtDialogs dialogs(&parent);
  QMap<QString, Row> rows;
  const auto modal = WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    auto* tree = d->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    const QAbstractItemModel* model = tree->model();
    // An empty type cell means the row is not complete yet, so the wait lasts until each row has
    // one. The n > 0 matters: with no rows the loop finds nothing empty and would pass at once.
    const auto filled = [&] {
      const int n = model->rowCount(tree->rootIndex());
      for (int r = 0; r < n; ++r)
        if (model->index(r, 2, tree->rootIndex()).data().toString().isEmpty()) return false;
      return n > 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(filled, 3000));
    for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
      const auto cell = [&](int column) { return model->index(r, column, tree->rootIndex()).data().toString(); };
      rows.insert(cell(0), {cell(2), cell(3)});
    }
    d->reject();
  });
  dialogs.OpenFile("Ouvrir", "Tous les fichiers|*.*", folder);
  ExpectModalHandled(modal);
  return rows;
}

TEST(FileDialogColumns, TypesAndDatesInFrench) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() / "images");
  std::ofstream(dir.path() / "capitales.txt") << "Les capitales\r\n";
  // The explicit length 4 keeps the bytes after the leading zero; without it the string would end
  // there and the file would be empty.
  std::ofstream(dir.path() / "bilan.qcm", std::ios::binary) << std::string("\0\x01\x02\xFF", 4);
  std::ofstream(dir.path() / "lisezmoi") << "Bonjour.\n";
  std::ofstream(dir.path() / "page.html") << "<html></html>\n";
  std::ofstream(dir.path() / "cube.obj") << "v 0 0 0\n";
  const QDateTime when(QDate(2026, 12, 15), QTime(14, 30));
  // Dates are set once all contents are written, since a later write would move the modification
  // time. The time is built as local time, so 14:30 is expected back in any time zone.
  for (const char* name : {"images", "capitales.txt", "bilan.qcm", "lisezmoi", "page.html", "cube.obj"}) {
    const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir.path() / name).c_str(), times, 0), 0) << name;
  }
  // What Qt could show for each type in English (*.obj names two types), to be sure none of it is shown.
  QMimeDatabase mimes;
  // A type's comment comes in the language of the default locale, so the English names must be
  // gathered before French is installed.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QMap<QString, QStringList> english;
  for (const char* name : {"capitales.txt", "page.html", "cube.obj"})
    for (const QMimeType& type : mimes.mimeTypesForFileName(name)) english[name] << type.comment().toLower();
  platform::qt::InstallFrenchTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance()));

  const QMap<QString, Row> rows = ListedRows(dir.path().string());
  ASSERT_EQ(rows.size(), 6);
  const struct {
    const char* name;
    const char* type;  // nullptr: any but the English
  } expected[] = {
      {"images", "Dossier"},
      {"capitales.txt", "Document texte brut"},
      {"bilan.qcm", "Inconnu"},
      {"lisezmoi", "Document texte brut"},  // told by its contents
      {"page.html", nullptr},
      {"cube.obj", nullptr},  // no French comment on some systems: "Fichier OBJ"
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const Row row = rows.value(e.name);
    if (e.type)
      EXPECT_EQ(row.Type.toStdString(), e.type);
    else
      EXPECT_FALSE(english.value(e.name).contains(row.Type.toLower())) << row.Type.toStdString();
    EXPECT_FALSE(row.Type.isEmpty());
    EXPECT_EQ(row.Date.toStdString(), "15/12/2026 14:30");
  }
}

}  // namespace
