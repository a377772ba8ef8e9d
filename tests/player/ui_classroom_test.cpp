// The pupil's screen: whole lines of the question, answers beside their boxes,
// targets a finger can hit, the keyboard's statement, double clicks, and what
// a screen reader may hear.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <functional>
#include <set>

#include "player_fakes.h"
#include "ui/player_window.h"
#include "ui/widgets.h"
#include "ui_support.h"

namespace {

using namespace playertest;

const char* const kFonts[] = {"Trsgrandepolice1", "Grandepolice1", "Moyennepolice1", "Petitepolice1"};

// A double click as the system delivers it: a click, then a second press
// that arrives as a double click.
void DoubleClick(QWidget* w, QPoint at = {}) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

void OpenWith(Window& w, const std::vector<std::string>& lines) {
  w.Open(w.H.Write("q.txt", lines), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
}

// Every line of a text box, in its viewport's coordinates.
std::vector<QRect> LineRects(QTextEdit* box) {
  std::vector<QRect> out;
  const int scroll = box->verticalScrollBar()->value();
  QTextDocument* doc = box->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QRectF block = doc->documentLayout()->blockBoundingRect(b);
    for (int i = 0; i < b.layout()->lineCount(); ++i) {
      const QRectF line = b.layout()->lineAt(i).rect().translated(block.topLeft());
      out.push_back(line.translated(0, -scroll).toAlignedRect());
    }
  }
  return out;
}

TEST(PlayerClassroom, TheQuestionBandShowsWholeLines) {
  const std::string long_question =
      "1. En quelle ann\xE9" "e le premier homme a-t-il march\xE9 sur la Lune, et comment s'appelait "
      "la mission qui l'y a conduit, partie de Floride quelques jours plus t\xF4t ?";
  for (const QSize size : {QSize(580, 430), QSize(320, 260), QSize(1024, 768)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    Window w;
    w.W.resize(size);
    w.Trigger("Trsgrandepolice1");
    OpenWith(w, {"Lune", long_question, "1969", "1972", "", "2. Fin ?", "Oui", "Non", ""});
    auto* memo = w.Find<QTextEdit>("Memo1");
    QScrollBar* bar = memo->verticalScrollBar();
    const int view_h = memo->viewport()->height();
    // At every scroll position a line is wholly in view or wholly out of it.
    for (int v = bar->minimum(); v <= bar->maximum(); v += std::max(1, bar->singleStep())) {
      bar->setValue(v);
      for (const QRect& line : LineRects(memo)) {
        const bool in = line.top() >= 0 && line.bottom() < view_h;
        const bool out = line.bottom() < 0 || line.top() >= view_h;
        EXPECT_TRUE(in || out) << "a line sliced at scroll " << bar->value() << ": " << line.top() << ".."
                               << line.bottom() << " in " << view_h;
      }
    }
    if (bar->maximum() == 0) {  // no scrolling: every line is read at once
      for (const QRect& line : LineRects(memo)) EXPECT_LT(line.bottom(), view_h);
    }
  }
}

TEST(PlayerClassroom, AnswersStandBesideTheirBoxesAndTheirRowsChoose) {
  struct Case {
    std::vector<std::string> Lines;
    int Boxes;
  };
  const Case cases[] = {
      {{"Deux", "1. Capitale de l'Italie ?", "Rome", "Milan", "", "2. Fin ?", "Oui", "Non", ""}, 2},
      {{"Trois", "1. Capitale du Canada ?", "Ottawa", "Toronto", "Montr\xE9" "al", "2. Fin ?", "Oui", "Non", ""}, 3},
  };
  for (const Case& c : cases)
    for (const char* font : kFonts)
      for (const bool maximized : {false, true}) {
        SCOPED_TRACE(std::string(font) + (maximized ? ", maximized" : "") + ", " + std::to_string(c.Boxes));
        Window w;
        if (maximized) w.W.showMaximized();
        w.Trigger(font);
        OpenWith(w, c.Lines);
        QTextEdit* memos[] = {w.Find<QTextEdit>("Memo2"), w.Find<QTextEdit>("Memo3"), w.Find<QTextEdit>("Memo4")};
        const QFontMetrics fm(memos[0]->font());
        for (int i = 0; i < c.Boxes; ++i) {
          auto* box = w.Find<player::ui::TickBox>(i == 0 ? "Coche1" : i == 1 ? "Coche2" : "Coche3");
          EXPECT_GE(box->height(), std::min(fm.height(), 45)) << "box smaller than a line of its answer";
          const std::vector<QRect> lines = LineRects(memos[i]);
          ASSERT_FALSE(lines.empty());
          const int text_mid = memos[i]->viewport()->mapTo(&w.W, QPoint(0, (lines.front().top() + lines.back().bottom()) / 2)).y();
          const int box_mid = box->mapTo(&w.W, QPoint(0, box->height() / 2)).y();
          EXPECT_LE(std::abs(text_mid - box_mid), 2) << "answer " << i + 1 << " off its box";
        }
        // A click on the last answer's text chooses it, as its box does.
        QWidget* text = memos[c.Boxes - 1]->viewport();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 5, text->height() / 2));
        const quizdata::QuestionEntry& e = w.W.Engine().MainRecord().Entry(1);
        EXPECT_EQ(e.Status(), w.W.Engine().screen().AnswerNumbers[c.Boxes - 1]);
      }
}

TEST(PlayerClassroom, ARowBesideABoxChoosesItsAnswer) {
  Window w;
  OpenWith(w, {"Deux", "1. Capitale de l'Italie ?", "Rome", "Milan", "", "2. Fin ?", "Oui", "Non", ""});
  QWidget* column = w.Find("Panel14");
  auto* box = w.Find<player::ui::TickBox>("Coche2");
  // Beside the box, above it, in the tick column.
  const QPoint beside = box->mapTo(column, QPoint(0, 0)) + QPoint(-3, -3);
  ASSERT_TRUE(column->rect().contains(beside));
  QTest::mouseClick(column, Qt::LeftButton, {}, beside);
  EXPECT_EQ(w.W.Engine().MainRecord().Entry(1).Status(), w.W.Engine().screen().AnswerNumbers[1]);
  EXPECT_TRUE(box->Marks().Black);
}

const std::vector<std::string> kTwoLists = {"Listes", "1. Cochez.", "V- un", "F- deux", "V- trois",
                                            "2. Encore.", "F- quatre", "V- cinq", "F- six", ""};

TEST(PlayerClassroom, TheKeyboardsStatementFollowsTheMouseAndStartsAtTheTop) {
  Window w;
  OpenWith(w, kTwoLists);
  auto* ticks = w.Find<player::ui::TickColumn>("DrawGrid1");
  auto* grid = w.Find<QTableWidget>("StringGrid1");
  w.ClickRow(1);
  EXPECT_EQ(ticks->CurrentRow(), 1);
  QTest::keyClick(ticks, Qt::Key_Space);  // unticks the row clicked, not row 1
  EXPECT_EQ(grid->item(1, 2)->text(), "");
  EXPECT_EQ(grid->item(0, 2)->text(), "");
  // A click on a statement's text ticks it and makes it current.
  const QRect cell = grid->visualRect(grid->model()->index(2, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(grid->item(2, 2)->text(), "V");
  EXPECT_EQ(ticks->CurrentRow(), 2);
  w.Click("Suite");  // the correction
  w.Click("Suite");  // the next list, of as many statements
  ASSERT_EQ(grid->item(0, 0)->text().trimmed(), "quatre");
  EXPECT_EQ(ticks->CurrentRow(), 0);
}

TEST(PlayerClassroom, ADoubleClickOnSuiteLeavesTheCorrectionShown) {
  Window w;
  OpenWith(w, kTwoLists);
  w.ClickRow(0);
  DoubleClick(w.Find("Suite"));
  auto* grid = w.Find<QTableWidget>("StringGrid1");
  EXPECT_EQ(grid->item(0, 0)->text().trimmed(), "un") << "the double click went past the correction";
  EXPECT_TRUE(w.W.Engine().ListValidated());
  EXPECT_GT(PixelsLike(w.Find("DrawGrid1"), kGreen), 0);
  w.Click("Suite");  // a click of its own goes on
  EXPECT_EQ(grid->item(0, 0)->text().trimmed(), "quatre");
}

TEST(PlayerClassroom, ADoubleClickOnAnAnswerDoesNotAnswerTheNextQuestion) {
  Window w;
  w.Trigger("Correction1");  // no correction: the first click goes on at once
  ASSERT_FALSE(w.Find<QAction>("Correction1")->isChecked());
  OpenWith(w, {"Deux", "1. Oui ?", "Oui", "Non", "", "2. Non ?", "Oui", "Non", "", "3. Fin ?", "Oui", "Non", ""});
  DoubleClick(w.Find("Coche1"));
  EXPECT_NE(w.W.Engine().MainRecord().Entry(1).Status(), 0);
  EXPECT_EQ(w.W.Engine().MainRecord().Entry(2).Status(), 0) << "the second click answered question 2";
}

// Every text the accessibility tree offers, from the window down.
void CollectTexts(QAccessibleInterface* node, std::vector<QString>& out, int depth = 0) {
  if (!node || depth > 30) return;
  for (auto t : {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
    out.push_back(node->text(t));
  for (int i = 0; i < node->childCount(); ++i) CollectTexts(node->child(i), out, depth + 1);
}

TEST(PlayerClassroom, AScreenReaderHearsNoAnswerBeforeTheCorrection) {
  Window w;
  OpenWith(w, kTwoLists);
  auto truth_letters = [&] {
    std::vector<QString> texts;
    CollectTexts(QAccessible::queryAccessibleInterface(&w.W), texts);
    for (QWidget* child : w.W.findChildren<QWidget*>()) texts.push_back(child->toolTip());
    int n = 0;
    for (const QString& t : texts) n += t == "V" || t == "F";
    return n;
  };
  EXPECT_EQ(truth_letters(), 0);
  w.ClickRow(1);  // the pupil's own tick may be read, as "V" in the tick column
  w.Click("Suite");
  EXPECT_GT(truth_letters(), 0) << "the correction shows the answers";
}

TEST(PlayerClassroom, WhatIsShownHasANameForScreenReaders) {
  Window w;
  const std::string file = w.H.Sample("capitales.txt");
  w.H.Sample("italie.bmp");
  w.Open(file, [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  EXPECT_EQ(w.Find("Image1")->accessibleName(), "Image : italie.bmp");
  w.Click("Coche1");  // Rome: one point of three
  EXPECT_EQ(w.Find("Note")->accessibleName(), "Note : 7/20");
  w.Trigger("Pourcentage1");
  EXPECT_EQ(w.Find("Gauge1")->accessibleName(), "Pourcentage : 33 %");

  // The pop-up menu has a name, as the menu bar's menus do.
  QString popup_name;
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu))
        popup_name = a->text(QAccessible::Name);
      menu->close();
    }
  });
  QTest::keyClick(&w.W, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(popup_name, "Menu contextuel");
}

}  // namespace
