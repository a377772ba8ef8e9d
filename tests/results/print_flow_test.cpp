// The browser's preview and printing as the user drives them: the list, one
// result, a group, several results, the printer's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"
#include "reports/corrected_copies.h"
#include "reports/question_list.h"
#include "reports/result_rows.h"

using namespace testing_results;
using results::Command;
using platform::Choice;

namespace {

// A browser with a file of three results already open, on a questionnaire of one question. The
// browser is declared last because it is built on the view, the dialogs and the folder; it is also
// destroyed first, while the printer it was given still exists.
struct Printing : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  fakes::FakePrinter printer;
  results::Browser browser{view, view, dialogs, dir.path(), French()};

  // The order counts: the questionnaire and the results are on disk before the file is opened, and
  // the file dialog's answer is queued before the call that asks for it.
  void SetUp() override {
    { std::ofstream(dir / "q.txt", std::ios::binary) << "Le titre\r\n1. Capitale ?\r\nRome\r\nMilan\r\n"; }
    const std::string q = dir / "q.txt";
    // ARNAUD and COLIN take the first choice, Rome, and BLANC the second, Milan; the group's
    // counts below rest on this.
    Write(dir / "r.qcm", {Answered("ARNAUD", q, {{1}}), Answered("BLANC", q, {{2}}), Answered("COLIN", q, {{1}})});
    browser.Start();
    browser.Printing().SetPrinter(&printer);
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "r.qcm"});
    browser.Files().OpenWithDialog();
    browser.Printing().PreviewResized(800, 600, 16, 16);
  }

  // Draws on a fresh canvas at each call, so the operations returned belong to one panel at one
  // moment: false for the panel of odd pages, true for that of even pages.
  std::vector<std::string> Drawn(bool second_panel) const {
    fakes::RecordingCanvas canvas;
    browser.Printing().DrawPreviewPage(canvas, second_panel);
    return canvas.Ops;
  }
  // Callers put a space before the tail so that it matches a whole last word. The length is
  // checked first, since the subtraction would wrap round for an operation shorter than the tail.
  static int CountEnding(const std::vector<std::string>& ops, const std::string& tail) {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [&](const std::string& op) {
      return op.size() >= tail.size() && op.compare(op.size() - tail.size(), tail.size(), tail) == 0;
    }));
  }
  // The drawing of each page: what comes between a document's begin, its new pages and its end.
  static std::vector<std::vector<std::string>> Pages(const std::vector<std::string>& ops) {
    std::vector<std::vector<std::string>> pages;
    for (const std::string& op : ops) {
      // The begin, newpage and end marks are dropped, so one document of three pages compares
      // equal to three documents of one page with the same drawing. For example begin, a, newpage,
      // b, end gives {a} and {b}.
      if (op.rfind("begin", 0) == 0 || op == "newpage") pages.emplace_back();
      else if (op != "end" && !pages.empty()) pages.back().push_back(op);
    }
    return pages;
  }
  // Looks at text operations alone, so a name in a document's title, held by its begin operation,
  // does not count as drawn.
  static bool HasText(const std::vector<std::string>& ops, const std::string& part) {
    return std::any_of(ops.begin(), ops.end(),
                       [&](const std::string& op) { return op.rfind("text ", 0) == 0 && op.find(part) != std::string::npos; });
  }
};

TEST_F(Printing, TheListIsPreviewedAndPrintedFromTheSelection) {
  browser.Pane().SelectionSpan(1, 3);
  browser.ShowPreview(1, 3);
  EXPECT_EQ(view.Panel, results::Panel::Preview);
  EXPECT_EQ(view.Status[1], "Aperçu-Liste");
  EXPECT_FALSE(browser.Frame().Enabled(Command::ResultsView));
  EXPECT_EQ(browser.Printing().Preview().Geometry().PageCount, 1);
  // With a single page there is nothing for the even panel, which is why drawing it further down
  // gives no operation at all.
  EXPECT_FALSE(browser.Printing().Preview().Geometry().Even.Shown);
  EXPECT_EQ(view.Status[3], "Page 1/1");
  const auto page = Drawn(false);
  for (const char* name : {"ARNAUD", "BLANC", "COLIN"}) EXPECT_EQ(CountEnding(page, std::string(" ") + name), 1) << name;
  EXPECT_EQ(CountEnding(page, " Date"), 1);
  // The date column holds eight characters: a short date that reads right, not "09/12/20".
  EXPECT_EQ(CountEnding(page, " 09/12/25"), 3);
  EXPECT_TRUE(Drawn(true).empty());

  browser.Print(1, 3);
  // Printed from the list, the document bears the name of the results file; from a results view it
  // bears the questionnaire's.
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Envoi de r.qcm vers l'imprimante..."});
  ASSERT_EQ(printer.Titles, std::vector<std::string>{"r.qcm"});
  EXPECT_EQ(CountEnding(printer.Canvas.Ops, " COLIN"), 1);
  // The print was asked for from the preview, and it ends in the view the preview was opened from.
  EXPECT_EQ(view.Status[1], "Liste");
}

TEST_F(Printing, OneResultIsPreviewedZoomedAndPrintedThenTheViewComesBack) {
  // The view on screen decides what the preview holds: from here it is BLANC's own result, not the
  // list.
  browser.ShowResults(2, 2);
  browser.ShowPreview(2, 2);
  EXPECT_EQ(view.Status[1], "Aperçu-QI");
  EXPECT_TRUE(browser.Frame().Enabled(Command::ResultsView));
  const reports::PrintDocument& doc = browser.Printing().Document();
  ASSERT_EQ(doc.size(), 5u);
  EXPECT_TRUE(doc[2].Green && !doc[2].Black);  // Rome
  EXPECT_TRUE(doc[3].Red && doc[3].Black);     // Milan, BLANC's answer
  EXPECT_TRUE(HasText(Drawn(false), "Nom : BLANC"));

  EXPECT_EQ(browser.Printing().Preview().ZoomLevel(), 6);
  // ZoomPage(true) lowers the level by one and ZoomPage(false) raises it by one, so the level goes
  // 6, 5, then 6 and 7.
  browser.Printing().ZoomPage(true);
  EXPECT_EQ(browser.Printing().Preview().ZoomLevel(), 5);
  EXPECT_EQ(browser.Printing().Preview().Geometry().PageWidth, 410);
  browser.Printing().ZoomPage(false);
  browser.Printing().ZoomPage(false);
  EXPECT_EQ(browser.Printing().Preview().ZoomLevel(), 7);
  browser.Printing().PointerOverPage();
  EXPECT_EQ(view.Status[3], "bouton gauche : aggrandir | bouton droit : diminuer");
  // The pointer's hint had taken the place of the page number in panel 3; a scroll puts the number
  // back, even one to the top of a document already there.
  browser.Printing().ScrollVertically(0);
  EXPECT_EQ(view.Status[3], "Page 1/1");

  // The results view's caption names the questionnaire.
  browser.Print(2, 2);
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Envoi de q.txt vers l'imprimante..."});
  EXPECT_TRUE(HasText(printer.Canvas.Ops, "Nom : BLANC"));
  EXPECT_EQ(view.Status[1], "Individuel");
}

TEST_F(Printing, AGroupPrintsItsCounts) {
  // A span of more than one row opens the group view, where each choice carries the number of
  // students who took it: 2 for Rome and 1 for Milan, out of 3 questionnaires.
  browser.ShowResults(1, 3);
  browser.ShowPreview(1, 3);
  EXPECT_EQ(view.Status[1], "Aperçu-QG");
  const reports::PrintDocument& doc = browser.Printing().Document();
  ASSERT_GE(doc.size(), 4u);
  EXPECT_EQ(doc[2].Count, 2);  // Rome: ARNAUD and COLIN
  EXPECT_EQ(doc[3].Count, 1);  // Milan: BLANC
  EXPECT_TRUE(HasText(Drawn(false), "Nombre de questionnaire : 3"));
}

// Asked once, naming the three; then three different students' results,
// with no "Envoi de" box; the selection comes back.
TEST_F(Printing, SeveralResultsAreAskedForOnceAndPrintedOneByOne) {
  browser.Pane().SelectionSpan(1, 3);
  // The answers are used in the order they are queued: first whether to print at all, then whether
  // to make one PDF.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Non);  // to the printer, not into one PDF
  browser.Printing().PrintSeveralResults(1, 3);
  ASSERT_EQ(dialogs.TextsOf("question").size(), 2u);
  EXPECT_EQ(dialogs.TextsOf("question")[0], "Impression des questionnaires : ARNAUD ; BLANC ; COLIN ; ");
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
  // One document for each student, where the PDF further down takes all three in one.
  EXPECT_EQ(printer.Titles.size(), 3u);
  for (const char* name : {"ARNAUD", "BLANC", "COLIN"})
    EXPECT_TRUE(HasText(printer.Canvas.Ops, std::string("Nom : ") + name)) << name;
  ASSERT_FALSE(view.Selections.empty());
  // The rows are selected one at a time as they are printed, beginning with row 1 alone; the last
  // selection is the user's own span again.
  EXPECT_EQ(view.Selections.front(), std::make_pair(1, 1));
  EXPECT_EQ(view.Selections.back(), std::make_pair(1, 3));
  EXPECT_EQ(view.Status[1], "Liste");

  // "Non": nothing printed, the selection as it was.
  dialogs.QuestionAnswers.push_back(Choice::Non);
  // One answer is enough here, as a refusal ends the matter before the PDF question. The count of
  // titles stays at the 3 of the first print.
  browser.Printing().PrintSeveralResults(1, 3);
  EXPECT_EQ(printer.Titles.size(), 3u);
  EXPECT_EQ(view.Selections.back(), std::make_pair(1, 3));
}

TEST_F(Printing, SeveralResultsGoIntoOnePdfEachFromANewPage) {
  browser.Pane().SelectionSpan(1, 3);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  const std::string pdf = dir / "copies.pdf";
  dialogs.SaveAnswers.push_back(pdf);
  browser.Printing().PrintSeveralResults(1, 3);
  EXPECT_EQ(printer.Titles, std::vector<std::string>{"Copies corrigées – r.qcm"});
  const auto& ops = printer.Canvas.Ops;
  EXPECT_EQ(ops.front(), "begin pdf " + pdf + " Copies corrigées – r.qcm");
  // Three copies of one page each need two new pages, since the start of the document opens the
  // first.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "newpage"), 2);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "end"), 1);
  // Each student's header opens a page: after the start or after a new page.
  std::vector<std::string> opened;
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].find("Nom : ") != std::string::npos) {
      // The reverse iterator starts at the operation just before i: with 10 operations and i = 4,
      // rbegin() + 6 is index 3. Going back from there, the nearest page start must come before
      // any other student's name.
      const auto before = std::find_if(ops.rbegin() + static_cast<long>(ops.size() - i), ops.rend(), [](const std::string& op) {
        return op == "newpage" || op.rfind("begin", 0) == 0 || op.find("Nom : ") != std::string::npos;
      });
      ASSERT_NE(before, ops.rend());
      EXPECT_EQ(before->find("Nom : "), std::string::npos) << ops[i];
      // Skips the 6 characters of "Nom : " and keeps the next 6, so ARNAUD fits exactly while the
      // five-letter names bring along the comma that follows them.
      opened.push_back(ops[i].substr(ops[i].find("Nom : ") + 6, 6));
    }
  EXPECT_EQ(opened, (std::vector<std::string>{"ARNAUD", "BLANC,", "COLIN,"}));
  EXPECT_EQ(view.Status[1], "Liste");
  EXPECT_EQ(view.Selections.back(), std::make_pair(1, 3));

  // The file dialog cancelled: nothing printed.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  // The second yes chooses the PDF, and the empty save answer then cancels its file dialog. The
  // one title is that of the first print.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.SaveAnswers.push_back(std::nullopt);
  browser.Printing().PrintSeveralResults(1, 3);
  EXPECT_EQ(printer.Titles.size(), 1u);
}

// A student whose questionnaire is gone gets no copy, rather than the
// previous student's questionnaire under their name.
TEST_F(Printing, ARowWithoutItsQuestionnaireIsLeftOutAndNamed) {
  const std::string gone = dir / "parti.txt";
  { std::ofstream(gone, std::ios::binary) << "Autre\r\n1. Autre ?\r\nA\r\nB\r\n"; }
  Write(dir / "r.qcm", {Answered("ARNAUD", dir / "q.txt", {{1}}), Answered("DUPONT", gone, {{1}})});
  std::filesystem::remove(gone);
  int row = results::kOpenRow;
  // The file was rewritten after SetUp opened it, so it is loaded again for the list to hold the
  // two new rows.
  browser.Pane().Load(row, dir / "r.qcm");
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Non);
  // This third question comes up for DUPONT's missing file; ARNAUD's questionnaire is there and
  // needs none.
  dialogs.QuestionAnswers.push_back(Choice::Non);  // not searched for
  browser.Printing().PrintSeveralResults(1, 2);
  EXPECT_EQ(printer.Titles.size(), 1u);
  EXPECT_FALSE(HasText(printer.Canvas.Ops, "DUPONT"));
  ASSERT_FALSE(dialogs.TextsOf("information").empty());
  const std::string last = dialogs.TextsOf("information").back();
  // The line break before the name shows that the box lists the student left out on a line of
  // their own.
  EXPECT_NE(last.find("\nDUPONT"), std::string::npos) << last;
}

// As in the results view, the user may name the file of a questionnaire gone.
TEST_F(Printing, AQuestionnaireSearchedForGivesItsRowACopy) {
  // The file parti.txt is never created, so DUPONT's row has a questionnaire to look for.
  Write(dir / "r.qcm", {Answered("ARNAUD", dir / "q.txt", {{1}}), Answered("DUPONT", dir / "parti.txt", {{2}})});
  int row = results::kOpenRow;
  browser.Pane().Load(row, dir / "r.qcm");
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Non);
  dialogs.QuestionAnswers.push_back(Choice::Oui);  // searched for
  dialogs.OpenAnswers.push_back((dir / "q.txt").string());
  browser.Printing().PrintSeveralResults(1, 2);
  ASSERT_EQ(dialogs.TextsOf("question").size(), 3u);
  EXPECT_EQ(dialogs.TextsOf("question")[2], reports::SearchItQuestion(dir / "parti.txt"));
  // The second document keeps the name recorded in the result, parti.txt, although its questions
  // were read from the q.txt the user pointed to.
  EXPECT_EQ(printer.Titles, (std::vector<std::string>{"q.txt", "parti.txt"}));
  EXPECT_TRUE(HasText(printer.Canvas.Ops, "Nom : DUPONT"));
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
}

// The browser's several copies and qcm pdf make each copy in one way: the
// same pages for the same rows, each the page the result's own print draws.
TEST_F(Printing, SeveralCopiesDrawWhatQcmPdfAndEachResultsOwnPrintDraw) {
  const std::string q = dir / "q.txt";
  // ARNAUD's record names the questionnaire by its bare file name and the others by full path;
  // both forms must lead to a copy.
  Write(dir / "r.qcm", {Answered("COLIN", q, {{1}}), Answered("ARNAUD", "q.txt", {{2}}), Answered("BLANC", q, {{1}})});
  int row = results::kOpenRow;
  browser.Pane().Load(row, dir / "r.qcm");
  browser.Pane().SortOn(4);  // by name
  // The records are numbered as the file holds them, COLIN 1, ARNAUD 2, BLANC 3, so sorting by
  // name gives 2, 3, 1. The copies made by hand below must follow the same order.
  ASSERT_EQ(browser.List().RecordOrder(), (std::vector<int32_t>{2, 3, 1}));

  browser.Pane().SelectionSpan(1, 3);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  const std::string pdf = dir / "copies.pdf";
  dialogs.SaveAnswers.push_back(pdf);
  browser.Printing().PrintSeveralResults(1, 3);

  // "qcm pdf r.qcm 2 3 1 -o copies.pdf", as qcm-pdf makes and prints it.
  const reports::FileRows read = reports::ReadRows(dir / "r.qcm", French());
  std::vector<reports::CorrectedCopy> copies;
  for (int record : {2, 3, 1}) {
    reports::CopyError error;
    // Record numbers start at 1 and Rows at 0, hence the minus one.
    const auto copy =
        reports::CorrectedCopyOfRow(read.Rows[static_cast<size_t>(record - 1)], French(), dir / "r.qcm", error);
    ASSERT_TRUE(copy) << error.Message;
    copies.push_back(*copy);
  }
  fakes::FakePrinter qcm;
  ASSERT_TRUE(reports::PrintCorrectedCopies(qcm, copies, reports::CorrectedCopiesTitle(dir / "r.qcm"), pdf));
  // Compares the whole sequence, with the title and the file name in the begin operation as well
  // as the page breaks.
  EXPECT_EQ(printer.Canvas.Ops, qcm.Canvas.Ops);
  const auto pages = Pages(qcm.Canvas.Ops);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(HasText(pages[i], std::string("Nom : ") + std::array{"ARNAUD", "BLANC", "COLIN"}[i])) << i;

  // To the printer: a document a copy, each one of those pages.
  printer.Canvas.Ops.clear();
  // The operations were cleared just above so that Pages sees this print alone. The titles were
  // not, which is why the PDF's title still heads the list checked below.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.QuestionAnswers.push_back(Choice::Non);
  browser.Printing().PrintSeveralResults(1, 3);
  EXPECT_EQ(std::count(printer.Canvas.Ops.begin(), printer.Canvas.Ops.end(), "end"), 3);
  EXPECT_EQ(Pages(printer.Canvas.Ops), pages);
  EXPECT_EQ(printer.Titles, (std::vector<std::string>{reports::CorrectedCopiesTitle(dir / "r.qcm"), "q.txt", "q.txt",
                                                      "q.txt"}));

  // Each result printed alone, from its results view.
  for (int r = 1; r <= 3; ++r) {
    // A new printer for each row holds that row's print and nothing else, so its pages can be
    // compared with the single page expected.
    fakes::FakePrinter alone;
    browser.Printing().SetPrinter(&alone);
    browser.ShowResults(r, r);
    browser.Print(r, r);
    EXPECT_EQ(Pages(alone.Canvas.Ops), std::vector<std::vector<std::string>>{pages[static_cast<size_t>(r - 1)]}) << r;
    browser.ShowList(r, r);
  }
  // The last of the loop's printers is gone by now, so the browser is given back the one that
  // lives as long as the fixture.
  browser.Printing().SetPrinter(&printer);
}

TEST_F(Printing, APrinterThatCannotStartPrintsNothingAndTheViewComesBack) {
  // The fake printer now refuses to begin a document; the print must draw nothing and still leave
  // the user on the individual result.
  printer.Starts = false;
  browser.ShowResults(1, 1);
  browser.Print(1, 1);
  EXPECT_TRUE(printer.Canvas.Ops.empty());
  EXPECT_EQ(view.Status[1], "Individuel");
}

TEST_F(Printing, ThePrinterOptionsGiveNewPageMetrics) {
  EXPECT_DOUBLE_EQ(browser.Printing().Metrics().UnitH, 7016 / 114.3);
  // Runs while PrinterOptions is waiting on the view, so the new size is in place when the metrics
  // are worked out again. The height goes from 7016 to 3508, which halves UnitH.
  view.OnPrinterSetup = [&] {
    printer.Width = 2480;
    printer.Height = 3508;
  };
  browser.Printing().PrinterOptions();
  EXPECT_EQ(view.PrinterSetups, 1);
  EXPECT_DOUBLE_EQ(browser.Printing().Metrics().UnitH, 3508 / 114.3);
  EXPECT_DOUBLE_EQ(browser.Printing().Metrics().UnitW, 2480 / 114.3);
}


// Pages are cut where the print cuts them, at every zoom: the same count,
// and each previewed page shows the lines of the printed page of its number.
TEST_F(Printing, ThePreviewCutsPagesWhereThePrintDoesAtEveryZoom) {
  {
    std::ofstream out(dir / "long.txt", std::ios::binary);
    out << "Long\r\n";
    // Seventy questions of three lines each make 210 lines, enough to fill the three pages or more
    // asserted below.
    for (int q = 1; q <= 70; ++q) out << q << ". Question " << q << " ?\r\nOui\r\nNon\r\n";
  }
  Write(dir / "r.qcm", {Answered("ARNAUD", dir / "long.txt", {{1}})});
  int row = results::kOpenRow;
  browser.Pane().Load(row, dir / "r.qcm");
  // The printable area of an A4 page with 10 mm margins, at 600 dpi.
  printer.Width = 4492;
  printer.Height = 6551;
  // The printer is handed over again after its size has changed, so that the browser's metrics are
  // taken from the new one.
  browser.Printing().SetPrinter(&printer);
  browser.ShowResults(1, 1);
  browser.ShowPreview(1, 1);
  browser.Print(1, 1);
  // Keeps the question and "Oui" lines, each from its last space on, so that what comes earlier in
  // the operation and may vary with the zoom stays out of the comparison.
  const auto texts = [](const std::vector<std::string>& ops) {
    std::vector<std::string> lines;
    for (const std::string& op : ops)
      if (op.find("Question") != std::string::npos || op.find("Oui") != std::string::npos) lines.push_back(op.substr(op.rfind(' ')));
    return lines;
  };
  const auto printed = Pages(printer.Canvas.Ops);
  // Three pages at least, so that the odd panel has to move on from page 1 to page 3.
  ASSERT_GE(printed.size(), 3u);
  for (int zoom = results::PrintPreview::kMinZoom; zoom <= results::PrintPreview::kMaxZoom; ++zoom) {
    // The preview is opened afresh for each zoom, then brought to the level wanted step by step,
    // as ZoomPage moves by one level at a time.
    browser.ShowResults(1, 1);
    browser.ShowPreview(1, 1);
    while (browser.Printing().Preview().ZoomLevel() > zoom) browser.Printing().ZoomPage(true);
    while (browser.Printing().Preview().ZoomLevel() < zoom) browser.Printing().ZoomPage(false);
    const results::PrintPreview& preview = browser.Printing().Preview();
    ASSERT_EQ(preview.Geometry().PageCount, static_cast<int>(printed.size())) << "zoom " << zoom;
    // Scrolled to each page in turn, the panel showing it draws the printed page's lines.
    const double gap = preview.Geometry().PageHeight * preview.Metrics().PageGap();
    for (int page = 1; page <= preview.Geometry().PageCount; ++page) {
      // This is the top of the page in the scrolled column, where a gap precedes each page. With a
      // height of 1000 and a gap of 20, pages 1, 2 and 3 start at 20, 1040 and 2060.
      browser.Printing().ScrollVertically(reports::RoundEven(gap + (page - 1) * (gap + preview.Geometry().PageHeight)));
      const bool second = page % 2 == 0;
      // Checked before the drawing is compared, because the panel must be showing this very page
      // for its lines to be the right ones.
      ASSERT_EQ(second ? preview.EvenPage() : preview.OddPage(), page);
      EXPECT_EQ(texts(Drawn(second)), texts(printed[static_cast<size_t>(page - 1)])) << "zoom " << zoom << " page " << page;
    }
  }
}

}  // namespace
