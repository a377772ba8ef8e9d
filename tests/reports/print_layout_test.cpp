// The printed pages: the page geometry, the document of marks or counts
// beside the questionnaire's lines, and the three layouts on a recording
// canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "reports/group_stats.h"
#include "reports/print_layout.h"

using quizdata::Cp1252String;
using quizdata::ResultRecord;
using namespace reports;

namespace {

// A4 at 600 dpi.
constexpr int kPageWidth = 4960, kPageHeight = 7016;

// The questionnaire as the editor holds it.
const char* const kQuestionnaire =
    "Test d'impression\r\n"
    "1. Capitale de l'Italie ?\r\n"
    "Rome\r\n"
    "Milan\r\n"
    "Naples\r\n"
    "2. Cochez les vraies.\r\n"
    "V-Paris est en France\r\n"
    "v-Lyon est en France\r\n"
    "F-Berlin est en France\r\n"
    "3. Capitale de la Norv\xE8ge ?\r\n"
    "\r\n"
    "4. Deux r\xE9ponses\r\n"
    "Oui\r\n"
    "Non\r\n";

ResultRecord Answered(const char* name, uint8_t choice1, const char* typed) {
  ResultRecord r;
  r.SetStudentName(name);
  r.SetStatus(1, choice1);
  r.SetChoiceCount(1, 3);
  r.SetStatementCode(2, 1, 11);  // V- ticked
  r.SetStatementCode(2, 2, 13);  // v- not ticked
  r.SetStatementCode(2, 3, 12);  // F- ticked
  r.SetStatus(3, 6);
  r.SetAnswerText(3, typed);
  r.SetStatus(4, 1);
  r.SetChoiceCount(4, 2);
  for (int k = 5; k <= 100; ++k) r.SetStatus(k, 99);
  r.SetQuestionCount(4);
  return r;
}

struct Expected {
  const char* text;
  bool green, red, black;
  int count;
};

void ExpectDocument(const PrintDocument& doc, const std::vector<Expected>& want) {
  ASSERT_EQ(doc.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " " + doc[i].Text);
    EXPECT_EQ(doc[i].Text, want[i].text);
    EXPECT_EQ(doc[i].Green, want[i].green);
    EXPECT_EQ(doc[i].Red, want[i].red);
    EXPECT_EQ(doc[i].Black, want[i].black);
    EXPECT_EQ(doc[i].Count, want[i].count);
  }
}

std::vector<std::string> Texts(const fakes::RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const std::string& op : canvas.Ops)
    if (op.rfind("text ", 0) == 0) texts.push_back(op);
  return texts;
}

bool Has(const fakes::RecordingCanvas& canvas, const std::string& op) {
  return std::find(canvas.Ops.begin(), canvas.Ops.end(), op) != canvas.Ops.end();
}

}  // namespace

TEST(PageMetrics, A4At600DpiHasInchFifthMarginsAndEightyPixelLines) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  EXPECT_DOUBLE_EQ(kPageWidth * m.MarginLeft(), 114.3);
  EXPECT_DOUBLE_EQ(kPageWidth * m.MarginRight(), 114.3);
  EXPECT_DOUBLE_EQ(kPageHeight * m.MarginTop(), 114.3);
  EXPECT_DOUBLE_EQ(kPageHeight * m.MarginBottom(), 114.3);
  EXPECT_NEAR(kPageHeight * m.LineGap(), 11.43, 1e-9);
  EXPECT_NEAR(kPageWidth * m.TextIndent(), 11.43, 1e-9);
  EXPECT_NEAR(kPageWidth * m.MarkWidth(), 91.44, 1e-9);
  EXPECT_EQ(m.FontHeight(kPageWidth), 57);
  const PrintSurface s = PaperSurface(m, kPageWidth, kPageHeight);
  EXPECT_EQ(s.LineHeight, 80);
  EXPECT_EQ(s.LinesPerPage, 85);  // (7016 - 228.6) / 80 = 84.8
}

TEST(PrintDocument, FitLineCutsAfterEightyCharacters) {
  const Cp1252String eighty(80, 'a');
  EXPECT_EQ(FitLine(eighty), eighty);
  EXPECT_EQ(FitLine(eighty + "b"), eighty + " ...");
  EXPECT_EQ(FitLine(""), "");
}

TEST(PrintDocument, TextLinesAreTheEditorsLines) {
  EXPECT_EQ(TextLines("a\r\nb\r\n"), (std::vector<Cp1252String>{"a", "b"}));
  EXPECT_EQ(TextLines("a\n\nb"), (std::vector<Cp1252String>{"a", "", "b"}));
  EXPECT_TRUE(TextLines("").empty());
}

// Line 2 of three chosen: green tick on the first, red crosses on the
// others, black tick on the second; a lower-case "v-" statement is green;
// the typed answer is a line of its own.
TEST(PrintDocument, IndividualMarksEveryAnswerLine) {
  const auto lines = TextLines(kQuestionnaire);
  ExpectDocument(BuildIndividualDocument(lines, Answered("MARTIN", 2, "Oslo")),
                 {{"Test d'impression", false, false, false, 0},
                  {"1. Capitale de l'Italie ?", false, false, false, 0},
                  {"Rome", true, false, false, 0},
                  {"Milan", false, true, true, 0},
                  {"Naples", false, true, false, 0},
                  {"2. Cochez les vraies.", false, false, false, 0},
                  {"V-Paris est en France", true, false, true, 0},
                  {"v-Lyon est en France", true, false, false, 0},
                  {"F-Berlin est en France", false, true, true, 0},
                  {"3. Capitale de la Norv\xE8ge ?", false, false, false, 0},
                  {"Oslo", false, false, false, 0},
                  {"", false, false, false, 0},
                  {"4. Deux r\xE9ponses", false, false, false, 0},
                  {"Oui", true, false, true, 0},
                  {"Non", false, true, false, 0},
                  {"fin", false, false, false, 0}});
  // A blank typed answer, a skipped question (its next line unmarked) and
  // a record that stopped.
  ResultRecord r = Answered("DURAND", 4, "  ");
  r.SetStatus(4, 98);
  const PrintDocument doc = BuildIndividualDocument(lines, r);
  EXPECT_EQ(doc[2], (PrintLine{.Text = "Rome"}));
  EXPECT_EQ(doc[3], (PrintLine{.Text = "Milan"}));
  EXPECT_EQ(doc[10].Text, "*** aucune r\xE9ponse ***");
  EXPECT_FALSE(doc[13].Green || doc[13].Red || doc[13].Black);
  EXPECT_EQ(doc.back().Text, "fin");
  // Stopped at the statement list, its statements' codes still there: no mark, as the view shows none.
  ResultRecord stopped = Answered("MARTIN", 2, "Oslo");
  stopped.SetStatus(2, 98);
  const PrintDocument at_list = BuildIndividualDocument(lines, stopped);
  for (size_t i = 6; i <= 8; ++i)
    EXPECT_FALSE(at_list[i].Green || at_list[i].Red || at_list[i].Black) << at_list[i].Text;
}

// Counts beside the answer lines, colours by position except for "V-" and
// "F-" (a lower-case "v-" is positional), typed answers with black bars.
TEST(PrintDocument, GroupCountsEveryAnswerLine) {
  GroupStats stats;
  stats.Add(Answered("MARTIN", 2, "Oslo"));
  stats.Add(Answered("DURAND", 1, "Oslo"));
  stats.Add(Answered("PETIT", 2, "oslo"));
  ExpectDocument(BuildGroupDocument(TextLines(kQuestionnaire), stats),
                 {{"Test d'impression", false, false, false, 0},
                  {"1. Capitale de l'Italie ?", false, false, false, 0},
                  {"Rome", true, false, false, 1},
                  {"Milan", false, true, false, 2},
                  {"Naples", false, true, false, 0},
                  {"2. Cochez les vraies.", false, false, false, 0},
                  {"V-Paris est en France", true, false, false, 3},
                  {"v-Lyon est en France", false, true, false, 0},
                  {"F-Berlin est en France", false, true, false, 3},
                  {"3. Capitale de la Norv\xE8ge ?", false, false, false, 0},
                  {"Oslo", false, false, true, 2},
                  {"oslo", false, false, true, 1},
                  {"", false, false, false, 0},
                  {"4. Deux r\xE9ponses", false, false, false, 0},
                  {"Oui", true, false, false, 3},
                  {"Non", false, true, false, 0},
                  {"fin", false, false, false, 0}});
}

// The document of a questionnaire longer than 256 lines keeps every line.
TEST(PrintDocument, GrowsPastTwoHundredFiftySixLines) {
  Cp1252String text = "Titre\r\n";
  for (int q = 1; q <= 100; ++q) text += std::to_string(q) + ". Question\r\nOui\r\nNon\r\n";
  const PrintDocument doc = BuildIndividualDocument(TextLines(text), ResultRecord());
  EXPECT_EQ(doc.size(), 302u);
  EXPECT_EQ(doc[300].Text, "Non");
}

// Marks and text at the geometry's pixels: band k's text top is
// 114.3 + 11.43 + 80 k, the mark boxes 91 pixels wide.
TEST(PrintLayouts, IndividualPageDrawsTextAndMarksWhereTheGeometrySays) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  const PrintSurface s = PaperSurface(m, kPageWidth, kPageHeight);
  const std::vector<HeaderRow> header = {
      {"GROUPE", "4B-ANGLAIS"}, {"NOM", "MARTIN ÉLODIE-ANNE"}, {"DATE", "15/12/2026"}, {"HEURE", "10:05:00"},
      {"DUREE", "00:12:34"},   {"NOMBRE", "1"}, {"QUESTION", "Ordre"}, {"CORRECTION ", "Avec"},
      {"MINUTAGE", "Sans"},    {"NOTE", "7 /20"}, {"BON", "50 %"}};
  fakes::RecordingCanvas canvas;
  const PrintDocument doc = BuildIndividualDocument(TextLines(kQuestionnaire), Answered("MARTIN", 2, "Oslo"));
  IndividualLayout(canvas, m, s, doc, header, 100, 0);
  const auto texts = Texts(canvas);
  ASSERT_EQ(texts.size(), doc.size());  // the header and every line but "fin"
  EXPECT_EQ(texts[0],
            "text 114 34 Gr. : 4B-ANGLA, Nom : MARTIN ÉLO, le 15/12/2026,  Temps : 12:34, Note : 7 /20, "
            "/100 : 50 %");
  EXPECT_EQ(texts[1], "text 309 126 Test d'impression");
  EXPECT_EQ(texts[3], "text 309 286 Rome");
  // Rome (band 2): the green tick in the expected column at x 206.
  EXPECT_TRUE(Has(canvas, "polyline 217,326 229,348 271,296"));
  // Milan (band 3, y 366): red cross at 206 and black tick at 114.
  EXPECT_TRUE(Has(canvas, "line 221 379 282 433"));
  EXPECT_TRUE(Has(canvas, "line 282 382 221 435"));
  EXPECT_TRUE(Has(canvas, "polyline 125,406 137,428 179,376"));
  EXPECT_TRUE(Has(canvas, "pen 0,128,0 14"));  // round(57 / 4)
}

// A "fin" line of the questionnaire ends the print there; a long line is cut.
TEST(PrintLayouts, FinLineEndsThePrintAndLongLinesAreCut) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  const PrintSurface s = PaperSurface(m, kPageWidth, kPageHeight);
  const Cp1252String long_line(90, 'x');
  const PrintDocument doc =
      BuildIndividualDocument(TextLines("Titre\r\n" + long_line + "\r\nfin\r\napr\xE8s\r\n"), ResultRecord());
  fakes::RecordingCanvas canvas;
  IndividualLayout(canvas, m, s, doc, {}, 100, 0);
  const auto texts = Texts(canvas);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "text 309 206 " + std::string(80, 'x') + " ...");
}

// Printed whole: a new page every L lines under the continuation header,
// lines going on from band 0; no page for the "fin" line alone. A group
// print repeats its own header.
TEST(PrintLayouts, PrintedDocumentsBreakPagesUnderTheirHeaders) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  const PrintSurface s{kPageWidth, 80, 5};
  Cp1252String text;
  for (int i = 0; i < 10; ++i) text += "ligne " + std::to_string(i) + "\r\n";
  const PrintDocument doc = BuildIndividualDocument(TextLines(text), ResultRecord());
  ASSERT_EQ(doc.size(), 11u);
  const std::vector<HeaderRow> header = {{"GROUPE", "4B"}, {"NOM", "MARTIN"}, {"DATE", "15/12/2026"},
                                         {"HEURE", "10:05:00"}, {"DUREE", "00:12:34"}, {}, {}, {}, {},
                                         {"NOTE", "7 /20"}, {"BON", "50 %"}};
  fakes::RecordingCanvas canvas;
  int pages = 1;
  IndividualLayout(canvas, m, s, doc, header, 0, 0, [&] {
    ++pages;
    canvas.Ops.push_back("newpage");
  });
  EXPECT_EQ(pages, 2);
  const auto texts = Texts(canvas);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[6], "text 114 34 Nom : MARTIN, le 15/12/2026, à 10:05:00,  Temps : 00:12:34, Note : 7 /20");
  EXPECT_EQ(texts[7], "text 309 126 ligne 5");

  fakes::RecordingCanvas group;
  pages = 1;
  GroupLayout(group, m, s, doc, {{"QUESTIONNAIRE  ", "3"}, {"MOYENNE", "4,3 /20"}, {"MOYENNE", "33 %"}}, 3, 0, 0,
              [&] { ++pages; });
  const auto group_texts = Texts(group);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(std::count(group_texts.begin(), group_texts.end(),
                       "text 114 34 Nombre de questionnaire : 3, Moyenne : 4,3 /20,  Bon : 33 %"),
            2);
}

// Bars as long as their share of the group, 182.88 pixels for everyone.
TEST(PrintLayouts, GroupBarsAreProportionalToTheCounts) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  const PrintSurface s = PaperSurface(m, kPageWidth, kPageHeight);
  GroupStats stats;
  stats.Add(Answered("MARTIN", 2, "Oslo"));
  stats.Add(Answered("DURAND", 1, "Oslo"));
  stats.Add(Answered("PETIT", 2, "oslo"));
  fakes::RecordingCanvas canvas;
  GroupLayout(canvas, m, s, BuildGroupDocument(TextLines(kQuestionnaire), stats), {}, 3, 100, 0);
  // Rome (1 of 3, band 2, y 286): width round(182.88 / 3) = 61, height 57.
  EXPECT_TRUE(Has(canvas, "rect 114 286 175 343"));
  // Milan (2 of 3, red) and "Oslo" (2 of 3, black, band 10).
  EXPECT_TRUE(Has(canvas, "rect 114 366 236 423"));
  EXPECT_TRUE(Has(canvas, "rect 114 926 236 983"));
  EXPECT_TRUE(Has(canvas, "pen 255,0,0 1"));
  // No group at all: no division by zero, empty bars.
  fakes::RecordingCanvas empty;
  GroupLayout(empty, m, s, BuildGroupDocument(TextLines(kQuestionnaire), GroupStats()), {}, 0, 100, 0);
  EXPECT_TRUE(Has(empty, "rect 114 286 114 343"));
}

// 2 x L + 1 rows: three pages, L rows under the title row, L rows, 1 row.
TEST(PrintLayouts, ListPagesHoldEveryRowOnce) {
  const PageMetrics m = MetricsForPage(kPageWidth, kPageHeight);
  const PrintSurface s{kPageWidth, 80, 4};
  ListPrint list;
  list.Titles = {"Date et heure", "Dur\xE9" "e", "Titre", "Groupe", "Nom", "Etat", "Note", "/100"};
  for (int i = 1; i <= 9; ++i)
    list.Rows.push_back({"15/12/2026 10:00", "00:12:34", "Les capitales", "4B", "ELEVE" + std::to_string(i), "Fini",
                         "7", "50"});
  list.ColumnWidths = {100, 50, 150, 50, 100, 40, 30, 30};
  list.ListWidth = 550;
  fakes::RecordingCanvas canvas;
  int pages = 1;
  ListPages(canvas, m, s, list, [&] {
    ++pages;
    canvas.Ops.push_back("newpage");
  });
  EXPECT_EQ(pages, 3);
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "ELEVE" + std::to_string(i);
    EXPECT_EQ(std::count_if(canvas.Ops.begin(), canvas.Ops.end(),
                            [&](const std::string& op) { return op.size() > name.size() && op.ends_with(" " + name); }),
              1)
        << name;
  }
  // Page 3 holds row 9 alone, in band 0; the title row only on page 1.
  const auto last_page = std::find(canvas.Ops.rbegin(), canvas.Ops.rend(), "newpage").base();
  const std::vector<std::string> page3(last_page, canvas.Ops.end());
  EXPECT_TRUE(std::find_if(page3.begin(), page3.end(), [](const std::string& op) {
                return op.ends_with(" 126 ELEVE9");
              }) != page3.end());
  EXPECT_EQ(std::count_if(canvas.Ops.begin(), canvas.Ops.end(),
                          [](const std::string& op) { return op.ends_with(" Date"); }),
            1);
  // Cells cut as the print shows them: the date to the day, the duration
  // to minutes and seconds, a one-digit mark right-aligned.
  EXPECT_TRUE(std::find_if(canvas.Ops.begin(), canvas.Ops.end(), [](const std::string& op) {
                return op.ends_with(" 15/12/20");
              }) != canvas.Ops.end());
  EXPECT_TRUE(std::find_if(canvas.Ops.begin(), canvas.Ops.end(), [](const std::string& op) {
                return op.ends_with(" 12:34");
              }) != canvas.Ops.end());
  EXPECT_TRUE(std::find_if(canvas.Ops.begin(), canvas.Ops.end(), [](const std::string& op) {
                return op.ends_with("   7");
              }) != canvas.Ops.end());
}

TEST(PrintLayouts, Utf8CutsNeverSplitACharacter) {
  EXPECT_EQ(Utf8Prefix("ÉLODIE", 2), "ÉL");
  EXPECT_EQ(Utf8Mid("00:12:34", 3, 8), "12:34");
  EXPECT_EQ(Utf8Mid("ab", 3, 8), "");
}
