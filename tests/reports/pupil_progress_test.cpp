// A pupil's progress: who is the pupil (a name typed as a pupil types it, or
// a row of the list), their rows in date order, the class average of each
// questionnaire, and the print of it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "reports/progress_layout.h"
#include "reports/pupil_progress.h"
#include "support/class_runs.h"

namespace {

using reports::ListedResult;
using reports::PupilProgress;

// The class's records as the list lists them, in file order.
std::vector<ListedResult> ClassList() {
  const reports::DateTimeTexts texts = reports::DateTimeTexts::FrenchNumeric();
  std::vector<ListedResult> listed;
  int32_t position = 0;
  for (const quizdata::ResultRecord& record : testsupport::ClassRunRecords()) {
    ListedResult r{{}, record.QuestionnairePath()};
    r.Row.Cells = reports::RowCells(record, texts);
    r.Row.Record = ++position;
    reports::ReadSortKeys(r.Row, texts);
    listed.push_back(std::move(r));
  }
  return listed;
}

std::vector<int32_t> RecordsOf(const PupilProgress& p) {
  std::vector<int32_t> records;
  for (const reports::ProgressRow& r : p.Rows) records.push_back(r.Row.Record);
  return records;
}

TEST(PupilProgress, ThePupilsRowsByDateEachWithItsClassAverage) {
  const std::vector<ListedResult> listed = ClassList();
  // Typed as a teacher might: small letters, blanks around; the Calcul run stored "DUPONT JEAN ".
  const PupilProgress p = reports::ProgressOf(listed, reports::TypedPupil("  dupont jean ", " 4a "));
  struct WantedRow {
    int32_t Record;
    const char* Date;
    const char* Title;
    const char* Mark;
    const char* Percent;
    const char* ClassAverage;
    int32_t ClassResults;
  };
  // Conjugaison with PAUL MARTIN and DUPONTEL MARIE-: (60 + 40 + 40) / 3. Capitales of
  // /classe/ only (the other "Capitales" is another questionnaire), the namesake
  // of 5B and DUPONT JEANNE included: (50 + 70 + 20 + 80 + 100) / 5. Calcul: (90 + 50 + 60 + 30) / 4.
  const WantedRow expected[] = {
      {3, "15/09/2025 14:00:00", "Conjugaison", "12", "60", "46,7", 3},
      {2, "06/10/2025 09:30:00", "Capitales", "14", "70", "64,0", 5},
      {8, "17/11/2025 08:00:00", "Capitales", "16", "80", "64,0", 5},
      {5, "12/01/2026 10:00:00", "Calcul", "18", "90", "57,5", 4},
  };
  ASSERT_EQ(p.Rows.size(), std::size(expected));
  for (size_t i = 0; i < p.Rows.size(); ++i) {
    const reports::ProgressRow& row = p.Rows[i];
    const WantedRow& e = expected[i];
    const reports::ProgressCells cells = reports::ProgressRowCells(row, ",");
    EXPECT_EQ(row.Row.Record, e.Record) << i;
    EXPECT_EQ(row.Source, static_cast<size_t>(e.Record - 1)) << i;
    EXPECT_EQ(cells[0], e.Date) << i;
    EXPECT_EQ(cells[1], e.Title) << i;
    EXPECT_EQ(cells[2], "4A") << i;
    EXPECT_EQ(cells[3], "Fini") << i;
    EXPECT_EQ(cells[4], e.Mark) << i;
    EXPECT_EQ(cells[5], e.Percent) << i;
    EXPECT_EQ(cells[6], e.ClassAverage) << i;
    EXPECT_EQ(row.ClassResults, e.ClassResults) << i;
  }
  EXPECT_EQ(reports::ProgressSummary(p), "4 résultats, du 15/09/25 au 12/01/26");
  // The same rows, whatever order the list is in.
  std::vector<ListedResult> reversed(listed.rbegin(), listed.rend());
  EXPECT_EQ(RecordsOf(reports::ProgressOf(reversed, p.Of)), (std::vector<int32_t>{3, 2, 8, 5}));
}

// Names are matched as records store them: converted as the player's name
// field converts what is typed, trimmed, the second of two students first
// name first, a name the player cut at 15 characters found by the whole name.
TEST(PupilProgress, WhoseRowsANameAndAGroupFind) {
  const std::vector<ListedResult> listed = ClassList();
  struct Case {
    const char* Name;  // UTF-8, as typed
    const char* Group;
    std::vector<int32_t> Records;  // in date order
  };
  const Case cases[] = {
      {"DUPONT JEAN", "4A", {3, 2, 8, 5}},
      {"DUPONT JEAN", "", {3, 2, 8, 7, 5}},  // any group: the namesake of 5B too
      {"DUPONT JEAN", "5B", {7}},
      {"DUPONT JEAN", "4", {}},
      {"DUPONT", "", {}},                    // a name is never found by its beginning
      {"dupont jeanne", "", {9}},
      {"PAUL MARTIN", "", {4}},              // the second of two, as stored
      {"MARTIN PAUL", "", {}},
      {"hélène roux", "4a", {12}},           // accents kept, in capitals as the player's field makes them
      {"Dupontel Marie-Claire", "", {13}},   // stored cut: "DUPONTEL MARIE-"
      {"DUPONTEL MARIE-", "", {13}},
      {"DUPONTEL MARIE-CLAIRE", "4A", {13}},
      {"   ", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecordsOf(reports::ProgressOf(listed, reports::TypedPupil(c.Name, c.Group))), c.Records)
        << c.Name << " / " << c.Group;
  EXPECT_EQ(reports::ProgressSummary(reports::ProgressOf(listed, reports::TypedPupil("MARTIN PAUL", ""))),
            "Aucun résultat de MARTIN PAUL, tous les groupes, dans la liste.");
}

TEST(PupilProgress, StoredTextsAgainstTheOneLookedUp) {
  struct Case {
    const char* Stored;
    const char* Sought;
    size_t Capacity;
    bool Matches;
  };
  const Case cases[] = {
      {"DUPONT JEAN", "DUPONT JEAN", 15, true},
      {"DUPONT JEAN ", "DUPONT JEAN", 15, true},    // no first-name row: the space after the name
      {" MARTIN", "MARTIN", 15, true},               // the second of two without a first-name row
      {"DUPONT JEAN", "DUPONT JEANNE", 15, false},   // not cut: the whole name
      {"DUPONTEL MARIE-", "DUPONTEL MARIE-CLAIRE", 15, true},
      {"DUPONTEL MARIE-", "DUPONTEL MARIE", 15, false},
      {" MARTINEZDUPONT", "MARTINEZDUPONTELLI", 15, true},  // cut after its leading space
      {"", "", 15, true},
      {"", "A", 15, false},
      {"4A", "4A", 10, true},
      {"CLASSE DE ", "CLASSE DE 4A", 10, true},
      {"CLASSE DE ", "CLASSE", 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports::StoredTextMatches(c.Stored, c.Sought, c.Capacity), c.Matches) << c.Stored << " / " << c.Sought;
}

TEST(PupilProgress, ARowsPupilIsItsNameInItsGroup) {
  const std::vector<ListedResult> listed = ClassList();
  struct Case {
    size_t Row;  // from 0, in file order
    std::vector<int32_t> Records;
  };
  const Case cases[] = {
      {4, {3, 2, 8, 5}},  // "DUPONT JEAN " of 4A: his rows in 4A, not the namesake's
      {6, {7}},           // the namesake in 5B
      {3, {4}},           // PAUL MARTIN
  };
  for (const Case& c : cases) {
    const reports::Pupil pupil = reports::PupilOfRow(listed[c.Row].Row);
    EXPECT_EQ(RecordsOf(reports::ProgressOf(listed, pupil)), c.Records) << c.Row;
  }
  EXPECT_EQ(reports::PupilText(reports::PupilOfRow(listed[4].Row)), "DUPONT JEAN, groupe 4A");
  reports::ListRow no_group = listed[0].Row;
  reports::Cell(no_group.Cells, reports::ListColumn::Group) = "";
  EXPECT_EQ(reports::PupilText(reports::PupilOfRow(no_group)), "DURAND LEA, sans groupe");
}

// ---- the chart and the print ----

std::vector<std::string> OpsStarting(const fakes::RecordingCanvas& canvas, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& op : canvas.Ops)
    if (op.rfind(start, 0) == 0) out.push_back(op);
  return out;
}

bool AnyOpWith(const fakes::RecordingCanvas& canvas, const std::string& part) {
  return std::any_of(canvas.Ops.begin(), canvas.Ops.end(),
                     [&part](const std::string& op) { return op.find(part) != std::string::npos; });
}

TEST(ProgressChart, PointsEvenlySpacedInDateOrderOnAZeroToHundredScale) {
  const std::vector<reports::ChartPoint> points = {{"15/09/25", 60, 46.7}, {"06/10/25", 100, 64}, {"17/11/25", 0, 64}};
  const reports::ChartArea area{100, 50, 1000, 500};
  const reports::ChartGeometry g = reports::ProgressChartGeometry(area, points, 20);
  ASSERT_EQ(g.Pupil.size(), 3u);
  ASSERT_EQ(g.Class.size(), 3u);
  // Inside the area, each point in the middle of its third of the plot.
  EXPECT_GT(g.Plot.Left, area.Left);
  EXPECT_GT(g.Plot.Top, area.Top);
  EXPECT_LE(g.Plot.Left + g.Plot.Width, area.Left + area.Width);
  EXPECT_LE(g.Plot.Top + g.Plot.Height, area.Top + area.Height);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(g.Pupil[static_cast<size_t>(i)].first, g.Plot.Left + g.Plot.Width * (2 * i + 1) / 6.0, 1) << i;
  EXPECT_EQ(g.Pupil[1].second, g.Plot.Top);                  // 100 %
  EXPECT_EQ(g.Pupil[2].second, g.Plot.Top + g.Plot.Height);  // 0 %
  EXPECT_NEAR(g.Pupil[0].second, g.Plot.Top + g.Plot.Height * 0.4, 1);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.Class[i].first, g.Pupil[i].first) << i;
  EXPECT_EQ(g.Class[1].second, g.Class[2].second);  // both 64 %

  fakes::RecordingCanvas canvas;
  reports::DrawProgressChart(canvas, area, points, {"Arial", 20, "DUPONT JEAN", std::nullopt});
  // One line for the pupil, one for the class, through the points the geometry gives.
  const auto lines = OpsStarting(canvas, "polyline");
  ASSERT_EQ(lines.size(), 2u);
  std::string pupil_line = "polyline";
  for (const auto& [x, y] : g.Pupil) pupil_line += " " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_EQ(lines[1], pupil_line);
  for (const char* text : {"100 %", "50 %", "0 %", "DUPONT JEAN", "moyenne de la classe", "15/09/25", "17/11/25"})
    EXPECT_TRUE(AnyOpWith(canvas, " " + std::string(text))) << text;
}

TEST(ProgressChart, DatesThatWouldRunIntoEachOtherAreLeftOut) {
  std::vector<reports::ChartPoint> points;
  for (int i = 0; i < 40; ++i) points.push_back({"0" + std::to_string(i % 10) + "/10/25", 50.0 + i, 50});
  fakes::RecordingCanvas canvas;  // 7 pixels a character: a date is 56 pixels wide
  reports::DrawProgressChart(canvas, {0, 0, 600, 300}, points, {"Arial", 10, "X", std::nullopt});
  const auto dates = OpsStarting(canvas, "text");
  const auto labels = std::count_if(dates.begin(), dates.end(),
                                    [](const std::string& op) { return op.find("/10/25") != std::string::npos; });
  EXPECT_GT(labels, 3);
  EXPECT_LT(labels, 40);
  // Each date shown clear of the one before.
  int previous_end = -1000;
  for (const std::string& op : dates) {
    if (op.find("/10/25") == std::string::npos) continue;
    const int x = std::stoi(op.substr(5));
    EXPECT_GT(x, previous_end) << op;
    previous_end = x + 56;
  }
}

reports::ProgressPrint ClassPrint() {
  const PupilProgress p = reports::ProgressOf(ClassList(), reports::TypedPupil("DUPONT JEAN", "4A"));
  return reports::ProgressPrintOf(p, "Fichier bilan : classe.qcm ; " + reports::ProgressSummary(p), ",");
}

TEST(ProgressPrint, TitleTableChartAndNoteOnOnePage) {
  fakes::FakePrinter printer;
  ASSERT_TRUE(reports::PrintProgress(printer, ClassPrint(), "Progression DUPONT JEAN"));
  const fakes::RecordingCanvas& canvas = printer.Canvas;
  EXPECT_EQ(canvas.Ops.front(), "begin Progression DUPONT JEAN");
  EXPECT_EQ(canvas.Ops.back(), "end");
  EXPECT_TRUE(OpsStarting(canvas, "newpage").empty());
  for (const char* text : {"Progression de DUPONT JEAN, groupe 4A", "Fichier bilan : classe.qcm ; 4 résultats",
                           "Moyenne de la classe", "15/09/2025 14:00:00", "Conjugaison", "46,7", "57,5",
                           "12/01/2026 10:00:00", "moyenne de la classe"})
    EXPECT_TRUE(AnyOpWith(canvas, text)) << text;
  // The chart's two lines, four points each, under the table's last row.
  const auto lines = OpsStarting(canvas, "polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 4);
  const auto at = [&canvas](const std::string& part) {
    return std::find_if(canvas.Ops.begin(), canvas.Ops.end(),
                        [&part](const std::string& op) { return op.find(part) != std::string::npos; }) -
           canvas.Ops.begin();
  };
  EXPECT_LT(at("12/01/2026 10:00:00"), at("polyline"));
  // Numbers to the right of their column: the percentages end where their title ends.
  const auto right_edge = [&canvas](const std::string& text) {
    for (const std::string& op : canvas.Ops)
      if (op.rfind("text ", 0) == 0 && op.size() > text.size() && op.ends_with(" " + text))
        return std::stoi(op.substr(5)) + 7 * static_cast<int>(text.size());
    return -1;
  };
  EXPECT_EQ(right_edge("/100"), right_edge("90"));
}

// "text X Y ..." or "polyline X,Y X,Y ...": the heights an operation draws at.
std::vector<int> HeightsOf(const std::string& op) {
  std::vector<int> ys;
  if (op.rfind("text ", 0) == 0) {
    const size_t y = op.find(' ', 5) + 1;
    ys.push_back(std::stoi(op.substr(y)));
  } else if (op.rfind("polyline", 0) == 0) {
    for (size_t comma = op.find(','); comma != std::string::npos; comma = op.find(',', comma + 1))
      ys.push_back(std::stoi(op.substr(comma + 1)));
  }
  return ys;
}

TEST(ProgressPrint, ALongTableRunsOnWithItsTitlesAndTheChartKeepsWhole) {
  reports::ProgressPrint print = ClassPrint();
  const reports::ProgressCells row = print.Rows.front();
  for (int i = 0; i < 120; ++i) print.Rows.push_back(row);
  print.Points.resize(print.Rows.size(), print.Points.front());
  fakes::FakePrinter printer;
  ASSERT_TRUE(reports::PrintProgress(printer, print, "p", "/tmp/sortie.pdf"));
  const fakes::RecordingCanvas& canvas = printer.Canvas;
  EXPECT_EQ(canvas.Ops.front(), "begin pdf /tmp/sortie.pdf p");
  struct Page {
    bool Titles = false, RowBeforeTitles = false, Rows = false, Chart = false, Legend = false;
  };
  std::vector<Page> pages(1);
  for (const std::string& op : canvas.Ops) {
    if (op == "newpage") pages.emplace_back();
    Page& page = pages.back();
    if (op.ends_with(" Titre")) page.Titles = true;
    if (op.ends_with(" Conjugaison")) {
      page.Rows = true;
      page.RowBeforeTitles |= !page.Titles;
    }
    if (op.rfind("polyline", 0) == 0) page.Chart = true;
    if (op.ends_with(" moyenne de la classe")) page.Legend = true;
    // Nothing below the bottom margin (15 mm at 600 dots per inch).
    for (const int y : HeightsOf(op)) EXPECT_LE(y, printer.Height - 354) << op;
  }
  ASSERT_GE(pages.size(), 3u);
  size_t chart_pages = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].Titles, pages[i].Rows) << "page " << i + 1;
    EXPECT_FALSE(pages[i].RowBeforeTitles) << "page " << i + 1;
    EXPECT_EQ(pages[i].Chart, pages[i].Legend) << "page " << i + 1;
    chart_pages += pages[i].Chart;
  }
  EXPECT_EQ(chart_pages, 1u);
  EXPECT_TRUE(pages.back().Chart);
  // A printer that cannot start prints nothing.
  fakes::FakePrinter refusing;
  refusing.Starts = false;
  EXPECT_FALSE(reports::PrintProgress(refusing, print, "p"));
  EXPECT_TRUE(refusing.Canvas.Ops.empty());
}

}  // namespace
