// The whole worked example answered from the keyboard alone.
#include <gtest/gtest.h>

#include <QTextEdit>

#include "ui_support.h"
#include "worked_example.h"

namespace {

using namespace playertest;

// Drives the player with key presses and compares the saved result with an expected record, then
// checks separately that F8 leaves an unanswered question. Key sends to the widget holding the
// window's focus, or to the window when there is none, so the sequence works only if the player
// moves the focus as questions change. Each step starts from the state the previous one left.
void Key(Window& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = w.W.focusWidget() ? w.W.focusWidget() : &w.W;
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

TEST(PlayerKeyboard, WorkedExampleByKeyboardGivesTheMouseRecord) {
  Window w;
  w.W.activateWindow();
  const std::string file = w.H.Sample("capitales.txt");
  w.H.Sample("italie.bmp");
  w.Open(file, [](QWidget* d) { FillAndOk(d, {{"Edit1", "dupont"}}); });
  ASSERT_TRUE(w.Find<QTextEdit>("Memo3")->toPlainText().endsWith("Milan"));
  EXPECT_EQ(w.Find("Coche2")->accessibleName(), QString::fromUtf8("Réponse 2 : Milan"));
  Key(w, Qt::Key_Return);  // nothing answered: Enter does not go on
  EXPECT_TRUE(w.Find("Memo3")->isVisible());
  Key(w, Qt::Key_2);       // the second answer on screen
  Key(w, Qt::Key_Return);

  auto* ticks = w.Find<player::ui::TickColumn>("DrawGrid1");
  ASSERT_TRUE(ticks->isVisible());
  EXPECT_EQ(w.W.focusWidget(), ticks);
  Key(w, Qt::Key_Down);
  EXPECT_EQ(ticks->CurrentRow(), 1);
  // Back to row 0, so that the Space below ticks the first statement and not the second.
  Key(w, Qt::Key_Up);
  EXPECT_TRUE(ticks->accessibleName().endsWith(QString::fromUtf8("non cochée")));
  Key(w, Qt::Key_Space);  // ticks the first statement
  // The comma is part of the check: "non cochée" also ends with "cochée", but not with ", cochée".
  EXPECT_TRUE(ticks->accessibleName().endsWith(QString::fromUtf8(", cochée")));
  Key(w, Qt::Key_Return);  // validates
  Key(w, Qt::Key_Return);  // goes on

  auto* memo2 = w.Find<QTextEdit>("Memo2");
  ASSERT_EQ(w.W.focusWidget(), memo2);
  QTest::keyClicks(memo2, "Oslo");
  Key(w, Qt::Key_Return);  // a line break, not the next question
  EXPECT_EQ(memo2->toPlainText(), "Oslo\n");
  // Removes the line break just typed, leaving "Oslo" alone as the answer. Since plain Enter
  // belongs to the text here, Ctrl+Enter is what goes on.
  Key(w, Qt::Key_Backspace);
  Key(w, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(w.Find("Memo4")->isVisible());
  Key(w, Qt::Key_1, Qt::KeypadModifier);  // Ottawa, from the keypad
  Key(w, Qt::Key_Return);

  EXPECT_EQ(w.W.windowTitle(), "Testivo");
  const auto results = w.H.Results();
  ASSERT_EQ(results.size(), 1u);
  // The name typed as "dupont" is expected as "DUPONT ", and the time is taken from the harness's
  // clock so that the bytes can match exactly.
  EXPECT_TRUE(SameBytes(results[0], WorkedExampleRecord(file, "DUPONT ", w.H.Clock.Current)));
}

TEST(PlayerKeyboard, F8SkipsAQuestion) {
  Window w;
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  Key(w, Qt::Key_F8);
  EXPECT_TRUE(w.Find("StringGrid1")->isVisible());
}

}  // namespace
