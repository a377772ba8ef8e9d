// The names fields: what is typed shows as the record will store it, and
// the cursor stays after the typed character.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "ui/names_dialogs.h"
#include "ui_support.h"

namespace {

using namespace playertest;

// One key a character, as a keyboard or an input method sends it: QTest::keyClicks
// only knows Latin-1, and a character beyond it (an emoji) may take two UTF-16 units.
void Type(QWidget* w, const QString& text) {
  // The index moves by whole characters, so "a😀b" goes out as three key events of one, two and one
  // units. Cut in half, the emoji would reach the field as two lone surrogates.
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
    i += units;
  }
}

// Replaces the application's clipboard, then sends Ctrl+V, so the text arrives in one insertion at
// the cursor instead of key by key.
void Paste(QLineEdit* edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

TEST(NamesField, ShowsWhatTheRecordStores) {
  const struct {
    const char* name;
    QString typed;
    QString shown;
    // A literal is cut after a hex escape when a hex digit follows: in "\xDF" "E ", an uncut \xDFE
    // would be read as one escape.
    std::string bytes;  // the record's name, Windows-1252, with the space before the (hidden) first name
  } cases[] = {
      {"sharp s has no capital", "straße", "STRAßE", "STRA\xDF" "E "},
      {"micro sign has no capital", "µm", "µM", "\xB5M "},
      {"y diaeresis has its capital", "ÿ", "Ÿ", "\x9F "},
      {"e circumflex tilde keeps its circumflex", "ễ", "Ê", "\xCA "},
      {"o double acute takes the diaeresis", "ő", "Ö", "\xD6 "},
      {"l stroke is a bare L", "ł", "L", "L "},
      {"Greek is dropped", "aΩλb", "AB", "AB "},
      {"emoji is dropped", "a😀b", "AB", "AB "},
      {"apostrophe and ligature", "l’œuvre", "L’ŒUVRE", "L\x92\x8CUVRE "},
  };
  // Both ways of entry get a new Window, so exactly one record is expected at the end of a pass.
  for (const auto& c : cases)
    for (const bool pasted : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (pasted ? ", pasted" : ", typed"));
      Window w;
      const std::string file = w.H.Write("court.txt", {"Court", "1. Oui ?", "Oui", "Non", ""});
      // Runs while the name dialog is open. A failed ASSERT here leaves the lambda, not the test.
      w.Open(file, [&](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>("Edit1");
        ASSERT_NE(edit, nullptr);
        if (pasted)
          Paste(edit, c.typed);
        else
          Type(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.shown.toStdString());
        // Both sides count UTF-16 units: "aΩλb" shows "AB", so the cursor must be at 2, not 4.
        EXPECT_EQ(edit->cursorPosition(), c.shown.size());
        QTest::mouseClick(d->findChild<QPushButton*>("OK"), Qt::LeftButton);
      });
      // Set before Fermer1, which asks for confirmation while a run is open.
      w.H.Dialogs.OkCancelAnswers = {true};
      w.Trigger("Fermer1");
      const auto results = w.H.Results();
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0].StudentName(), c.bytes);
    }
}

TEST(NamesField, CursorStaysAfterWhatIsTyped) {
  // One field serves the whole table, so a row's text and cursor build on the rows before it and
  // their order matters.
  player::ui::UpperEdit edit;
  edit.show();
  const struct {
    const char* step;
    std::function<void()> act;
    QString text;
    // Pasting "µaΩÿ" at position 1 inserts three characters, Ω being dropped, so the cursor ends
    // at 4.
    int cursor;
  } steps[] = {
      {"typed", [&] { Type(&edit, "strae"); }, "STRAE", 5},
      {"back one", [&] { QTest::keyClick(&edit, Qt::Key_Left); }, "STRAE", 4},
      {"sharp s between a and e", [&] { Type(&edit, "ß"); }, "STRAßE", 5},
      {"next letter after it", [&] { Type(&edit, "x"); }, "STRAßXE", 6},
      {"a letter that becomes another", [&] { Type(&edit, "ễ"); }, "STRAßXÊE", 7},
      {"dropped characters", [&] { Type(&edit, "Ω😀"); }, "STRAßXÊE", 7},
      {"at the start", [&] {
         QTest::keyClick(&edit, Qt::Key_Home);
         Type(&edit, "ő");
       }, "ÖSTRAßXÊE", 1},
      {"pasted in the middle", [&] { Paste(&edit, "µaΩÿ"); }, "ÖµAŸSTRAßXÊE", 4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(edit.text().toStdString(), s.text.toStdString());
    EXPECT_EQ(edit.cursorPosition(), s.cursor);
  }
}

}  // namespace
