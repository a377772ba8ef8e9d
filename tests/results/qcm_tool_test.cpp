// qcm list --sort and qcm merge call the browser's own sort and merge.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "helpers.h"
#include "support/qcm_runner.h"

using namespace testing_results;

namespace {

using ToolRun = testsupport::QcmOutput;
ToolRun Qcm(const QStringList& args) { return testsupport::RunQcm(args); }

TEST(QcmTool, ListSortedKeepsEachRecordsIndexInTheBrowsersOrder) {
  TempDir dir;
  std::vector<quizdata::ResultRecord> recs;
  for (auto [name, mark] : {std::pair{"D\xC9SIR\xC9", 3}, {"ZOE", 1}, {"ADAM", 3}, {"Zo\xE9", 2}}) {
    Rec r;
    r.Name = name;
    r.Right = mark;
    r.Count = 4;
    recs.push_back(Make(r));
  }
  Write(dir / "r.qcm", recs);
  struct Case {
    const char* key;
    std::vector<int> indices;
  };
  const Case cases[] = {{"Nom", {3, 1, 2, 4}}, {"Note", {2, 4, 1, 3}}, {"Date et heure", {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    const ToolRun r = Qcm({"list", QString::fromStdString(dir / "r.qcm"), "--json", "--sort", QString::fromUtf8(c.key)});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    std::vector<int> got;
    for (const QJsonValue& row : r.Json()["records"].toArray())
      got.push_back(row.toObject()["index"].toInt());
    EXPECT_EQ(got, c.indices) << c.key;
  }
  EXPECT_NE(Qcm({"list", QString::fromStdString(dir / "r.qcm"), "--sort", "Classe"}).Code, 0);
}

TEST(QcmTool, MergeAppendsInOrderAndRefusesTheTargetItself) {
  TempDir dir;
  Write(dir / "a.qcm", Names({"A1", "A2"}));
  Write(dir / "b.qcm", Names({"B1", "B2", "B3"}));
  const QString out = QString::fromStdString(dir / "total.qcm");
  ToolRun r = Qcm({"merge", out, QString::fromStdString(dir / "a.qcm"), QString::fromStdString(dir / "b.qcm")});
  EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(FileNames(dir / "total.qcm"), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3"}));
  r = Qcm({"merge", out, out});
  EXPECT_NE(r.Code, 0);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("Vous ne pouvez pas ajouter le même fichier.")));
  EXPECT_EQ(FileNames(dir / "total.qcm").size(), 5u);
}

}  // namespace
