// The tutorial window on Qt's offscreen platform, on the shipped pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include <filesystem>
#include <fstream>

#include "fakes/fakes.h"
#include "platform/qt/qt_dialogs.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "model/rtf_reader.h"
#include "ui/tutorial_window.h"

namespace {

std::filesystem::path TutorialFolder() { return std::filesystem::path(QCM_SAMPLES).parent_path() / "tutorial"; }
std::filesystem::path Rules() { return TutorialFolder() / "Regles.rtf"; }
std::filesystem::path Example() { return TutorialFolder() / "Exemple.rtf"; }

// The expected text comes from the reader itself, joined by "\n" because QTextEdit puts one
// between paragraphs in its plain text. A page that cannot be read gives "".
std::string PageText(const std::filesystem::path& file) {
  const auto page = results::ReadRtfFile(file);
  return page ? page->PlainText("\n") : std::string();
}

// The window is built with a reference to help, so help is declared first: it is then constructed
// before the window and destroyed after it.
struct Tutorial {
  fakes::FakeHelp help;
  results::ui::TutorialWindow window;

  Tutorial(std::filesystem::path rules, std::filesystem::path example) : window(rules, example, help) {
    window.show();
    // The events of showing must run before a test looks at the page text or at the sizes of the
    // header.
    QApplication::processEvents();
  }

  // Children are found by object name, and a renamed one gives a null pointer.
  QHeaderView* Header() { return window.findChild<QHeaderView*>("HeaderControl1"); }
  QTextEdit* Edit() { return window.findChild<QTextEdit*>("RichEdit"); }
  QString Caption(int section) { return Header()->model()->headerData(section, Qt::Horizontal).toString(); }
  std::string Text() { return Edit()->toPlainText().toStdString(); }

  void ClickSection(int section) {
    QHeaderView* h = Header();
    // The click goes to the viewport, which is where a header gets its mouse events. It lands in
    // the middle of the section: with widths 117 and 116 and no scrolling, x is 58 for the first
    // and 117 + 58 = 175 for the second.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    QApplication::processEvents();
  }
};

TEST(TutorialWindow, LooksAsItShould) {
  Tutorial t(Rules(), Example());
  EXPECT_EQ(t.window.objectName(), "Ttutor");
  EXPECT_EQ(t.window.windowTitle(), "Tutoriel");
  const Qt::WindowFlags flags = t.window.windowFlags();
  // Window type and hints share one set of flags, so the mask is needed to compare the type alone.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  ASSERT_NE(t.Header(), nullptr);
  ASSERT_EQ(t.Header()->count(), 2);
  EXPECT_EQ(t.Caption(0), "Exemple");
  EXPECT_EQ(t.Caption(1), "Aide");
  EXPECT_EQ(t.Header()->sectionSize(0), 117);
  EXPECT_EQ(t.Header()->sectionSize(1), 116);
  // A bar of one text line, not a scroll area's least height.
  EXPECT_LT(t.Header()->height(), 2 * t.Header()->fontMetrics().height());
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(t.Header()->model()->headerData(s, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  }

  QTextEdit* edit = t.Edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 229));
  EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(edit->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(t.Text(), PageText(Rules()));

  // The title line keeps its style: centred, bold, navy, 16 pt.
  const QTextBlock title = edit->document()->firstBlock();
  // The alignment may carry vertical bits as well, which the mask removes.
  EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  QTextCursor cursor(title);
  // charFormat describes the character before the cursor, so the cursor moves past the first
  // letter to read that letter's style.
  cursor.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat f = cursor.charFormat();
  EXPECT_EQ(f.fontWeight(), QFont::Bold);
  EXPECT_DOUBLE_EQ(f.fontPointSize(), 16.0);
  EXPECT_EQ(f.foreground().color(), QColor(0, 0, 128));
}

TEST(TutorialWindow, FirstSectionSwitchesBetweenTheTwoPages) {
  Tutorial t(Rules(), Example());
  t.ClickSection(0);
  // The caption names the page a click would lead to, not the one being shown.
  EXPECT_EQ(t.Caption(0), "Tutoriel");
  EXPECT_EQ(t.Text(), PageText(Example()));
  // The example keeps its lines unbroken, while the rules wrap at the window's width. The mode has
  // to change with the page in both directions.
  EXPECT_EQ(t.Edit()->lineWrapMode(), QTextEdit::NoWrap);

  t.ClickSection(0);
  EXPECT_EQ(t.Caption(0), "Exemple");
  EXPECT_EQ(t.Text(), PageText(Rules()));
  EXPECT_EQ(t.Edit()->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_TRUE(t.help.Contexts.empty());
}

TEST(TutorialWindow, HelpSectionAndF1AskForContext10) {
  Tutorial t(Rules(), Example());
  t.ClickSection(1);
  EXPECT_EQ(t.help.Contexts, std::vector<int>({10}));
  EXPECT_EQ(t.Caption(0), "Exemple");
  // With the focus in the text, F1 must still reach the window's help and not end in the edit
  // field.
  t.Edit()->setFocus();
  QTest::keyClick(t.Edit(), Qt::Key_F1);
  EXPECT_EQ(t.help.Contexts, std::vector<int>({10, 10}));
}

TEST(TutorialWindow, MissingPagesLeaveTheTextAsItWas) {
  // No rules at the start: nothing shown.
  Tutorial none(TutorialFolder() / "absent.rtf", TutorialFolder() / "absent-too.rtf");
  // The window still opens when neither page can be read.
  EXPECT_EQ(none.Text(), "");

  // No example: the rules stay; the section still names the other page.
  Tutorial t(Rules(), TutorialFolder() / "absent.rtf");
  t.ClickSection(0);
  // The section switches even though the page could not be read, so caption and text no longer go
  // together here.
  EXPECT_EQ(t.Caption(0), "Tutoriel");
  EXPECT_EQ(t.Text(), PageText(Rules()));
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible() && qobject_cast<QMessageBox*>(w)) << "a message was shown";
  }
  EXPECT_TRUE(t.help.Contexts.empty());
}

TEST(TutorialWindow, ShowsBesideTheMainWindow) {
  fakes::FakeHelp help;
  results::ui::TutorialWindow window(Rules(), Example(), help);
  window.ShowBeside(QRect(500, 50, 400, 600), QRect(0, 0, 1024, 768));
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  // The tutorial ends where the main window begins, 500 - 160 = 340, with the same top and height.
  // To the right only 1024 - 900 = 124 pixels are left. The frame is part of the measured size.
  EXPECT_EQ(window.frameGeometry(), QRect(340, 50, 160, 600));
}

// Building the window reads nothing: the page is read when first shown,
// and a page too large to read says so instead of freezing the browser.
TEST(TutorialWindow, PagesAreReadWhenShownAndATooLargeOneSaysSo) {
  testsupport::TempDir dir;
  const std::filesystem::path later = dir / "Regles.rtf", huge = dir / "Enorme.rtf";
  {
    fakes::FakeHelp help;
    results::ui::TutorialWindow window(later, Example(), help);
    // The file appears only after the window was built, so its text can show up below only if the
    // page is read later than that.
    std::filesystem::copy_file(Rules(), later);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<QTextEdit*>("RichEdit")->toPlainText().toStdString(), PageText(Rules()));
  }
  std::ofstream(huge, std::ios::binary) << "{\\rtf1 ";
  // One byte over the limit is enough to be refused. The start is valid RTF, so size is the only
  // reason.
  std::filesystem::resize_file(huge, results::kMaxRtfPageBytes + 1);  // sparse: quick
  Tutorial t(huge, Example());
  // The size is rounded up: 4 Mo and one byte is given as 5 Mo, so the message never shows a size
  // equal to the limit.
  EXPECT_EQ(t.Text(), "Le fichier " + huge.string() + " est trop grand pour être une page du tutoriel (5 Mo ; au plus 4 Mo).");
}

// Kept on top, the tutorial would hide the question a box asks: while it
// shows, every dialog is put on top too, after it, so above it.
TEST(TutorialWindow, DialogsShowAboveIt) {
  fakes::FakeHelp help;
  QWidget main;
  main.resize(600, 400);
  main.show();
  results::ui::TutorialWindow window(Rules(), Example(), help, &main);
  platform::qt::QtDialogs dialogs(&main);
  // Asks a question and tells whether its box was on top while it was open.
  const auto on_top_when_asked = [&] {
    bool on_top = false;
    // The action has to be set up before the question, because the call returns only once the box
    // is closed. Escape closes it.
    auto act = testsupport::WhenModal([&](QWidget* box) {
      // A widget has no window handle until its native window exists, hence the null test.
      on_top = box->windowHandle() && box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.Question("Le fichier a été modifié…", true);
    testsupport::ExpectModalHandled(act);
    return on_top;
  };
  // The same dialogs object is asked before, during and after the tutorial is shown, so the flag
  // has to follow the tutorial's visibility at the time of each question.
  EXPECT_FALSE(on_top_when_asked());
  window.ShowBeside(QRect(0, 0, 600, 400), QRect(0, 0, 1024, 768));
  QApplication::processEvents();
  EXPECT_TRUE(on_top_when_asked());
  window.hide();
  EXPECT_FALSE(on_top_when_asked());
}

}  // namespace
