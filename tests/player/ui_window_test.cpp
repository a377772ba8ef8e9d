// The real window driven through its widgets, found by their names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/countdown_dialog.h"
#include "ui/picture_window.h"
#include "ui/player_window.h"
#include "ui/widgets.h"
#include "player_fakes.h"
#include "worked_example.h"
#include "ui_support.h"

namespace {

using namespace playertest;



// The answers given here are the ones WorkedExampleRecord encodes, so changing a click means
// changing that record too.
TEST(PlayerWindow, WorkedExampleThroughTheWidgets) {
  Window w;
  const std::string file = w.H.Sample("capitales.txt");
  // Sample puts the picture in the harness folder, beside the questionnaire that shows it.
  w.H.Sample("italie.bmp");
  w.Open(file, [](QWidget* d) {
    EXPECT_EQ(d->objectName(), "TNomUn");
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Nom de l'élève"));
    // Edit2 exists in the one-student dialog but is hidden, hence a visibility check and not a
    // null check.
    EXPECT_FALSE(d->findChild<QLineEdit*>("Edit2")->isVisible());
    FillAndOk(d, {{"Edit1", "dupont"}});
  });
  EXPECT_EQ(w.W.windowTitle(), QString::fromUtf8("Les capitales – Question 1 / 4"));
  EXPECT_EQ(w.Find<QTextEdit>("Memo1")->toPlainText(), "1. Quelle est la capitale de l'Italie ?");
  EXPECT_TRUE(w.Find<QTextEdit>("Memo2")->toPlainText().endsWith("Rome"));
  EXPECT_FALSE(w.Find("Memo4")->isVisible());
  // "Suite" stays disabled until the question has an answer.
  EXPECT_FALSE(w.Find("Suite")->isEnabled());

  w.Click("Coche2");  // Milan: wrong
  // The cross goes into the clicked box and the green tick into the right answer's.
  EXPECT_GT(PixelsLike(w.Find("Coche2"), kRed), 0);
  // Box 1 holds the right answer but was not clicked, so it gets the green tick and no cross.
  EXPECT_EQ(PixelsLike(w.Find("Coche1"), kRed), 0);
  EXPECT_GT(PixelsLike(w.Find("Coche1"), kGreen), 0);
  EXPECT_EQ(w.H.Sound.Beeps, 1);
  EXPECT_EQ(w.Find<QLabel>("Note")->text(), "0/20");
  EXPECT_TRUE(w.Find("Note")->isVisible());
  w.Click("Suite");

  ASSERT_TRUE(w.Find("StringGrid1")->isVisible());
  // Question 2 is a list: the first "Suite" validates the ticks and shows the correction, the
  // second moves on to question 3.
  w.ClickRow(0);
  w.Click("Suite");
  w.Click("Suite");
  ASSERT_TRUE(w.Find("Memo2")->isVisible());
  // For an open answer, typing text is what enables "Suite".
  EXPECT_FALSE(w.Find("Suite")->isEnabled());
  QTest::keyClicks(w.Find("Memo2"), "Oslo");
  EXPECT_TRUE(w.Find("Suite")->isEnabled());
  w.Click("Suite");
  ASSERT_TRUE(w.Find("Memo4")->isVisible());
  w.Click("Coche1");  // Ottawa
  w.Click("Suite");

  // The last "Suite" ends the run by itself: the title is back and the record is written without
  // Fermer1.
  EXPECT_EQ(w.W.windowTitle(), "Testivo");
  EXPECT_FALSE(w.Find<QAction>("Fermer1")->isEnabled());
  const auto results = w.H.Results();
  ASSERT_EQ(results.size(), 1u);
  // The fake clock's current value stands for both the start and the end time, so the whole record
  // can be compared byte for byte.
  EXPECT_TRUE(SameBytes(results[0], WorkedExampleRecord(file, "DUPONT ", w.H.Clock.Current)));
}

// "testivo FILE" (a questionnaire opened from the desktop): it opens as
// "Ouvrir" does, in place of the start menu; a file that cannot be opened gets
// the usual message and the window waits.
TEST(PlayerWindow, AQuestionnaireNamedAtStartOpensAtOnce) {
  // One harness serves both windows below, so dialog calls recorded under the first would still be
  // there for the second.
  Harness h;
  player::ui::PlayerPlatform platform = Window::Platform(h);
  platform.OpenAtStart = h.Sample("capitales.txt");
  h.Sample("italie.bmp");
  {
    player::ui::PlayerWindow window(platform);
    window.Timer1()->stop();
    // Prepared before show(), because the file opens later, from the event loop. The loop below
    // then gives it up to 300 waits of 10 ms, about three seconds.
    const auto names = WhenModal([](QWidget* d) {
      EXPECT_EQ(d->objectName(), "TNomUn");
      FillAndOk(d, {{"Edit1", "dupont"}});
    });
    window.show();
    for (int i = 0; i < 300 && !names->Done; ++i) QTest::qWait(10);
    ExpectModalHandled(names);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Les capitales – Question 1 / 4"));
  }
  // The same platform with another path: no file of that name is written, so opening it must fail.
  platform.OpenAtStart = (h.Dir / "absent.txt").string();
  player::ui::PlayerWindow window(platform);
  window.show();
  // Stops at the first recorded dialog call, or after about one second. It depends on the first
  // window having made no such call, or it would end at once.
  for (int i = 0; i < 100 && h.Dialogs.Calls.empty(); ++i) QTest::qWait(10);
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(h.Dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(h.Dialogs.TextsOf("error")[0].find("absent.txt"), std::string::npos) << h.Dialogs.TextsOf("error")[0];
  EXPECT_EQ(window.windowTitle(), "Testivo");
}

TEST(PlayerWindow, TwoStudentsSeeTheNameBandSwitch) {
  Window w;
  w.Trigger("joueur2");
  EXPECT_TRUE(w.Find<QAction>("joueur2")->isChecked());
  EXPECT_FALSE(w.Find<QAction>("joueur1")->isChecked());
  EXPECT_EQ(w.Find<QAction>("joueur2")->text(), QString::fromUtf8("&2 élèves"));
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) {
    EXPECT_EQ(d->objectName(), "TNomJoueur");
    // The refusal leaves the same dialog open, so FillAndOk can go on with it.
    QTest::mouseClick(d->findChild<QPushButton*>("OK"), Qt::LeftButton);  // empty: refused
    EXPECT_TRUE(d->isVisible());
    FillAndOk(d, {{"Edit1", "dupont"}, {"edit4", "martin"}});
  });
  auto* label1 = w.Find<QLabel>("Label1");
  auto* label2 = w.Find<QLabel>("Label2");
  // The space joins the two parts of a name. Edit1 fills the part before it and edit4 the part
  // after it, so here the other part is empty on both labels.
  EXPECT_EQ(label1->text(), "DUPONT ");
  EXPECT_EQ(label2->text(), " MARTIN");
  // The band shows the student whose turn it is, and that label takes the full width of Panel3.
  EXPECT_TRUE(label1->isVisible());
  EXPECT_FALSE(label2->isVisible());
  EXPECT_EQ(label1->width(), w.Find("Panel3")->width());
  EXPECT_TRUE(w.Find("Note2")->isVisible());
  EXPECT_FALSE(w.Find<QAction>("joueur1")->isEnabled());

  w.Click("Coche1");
  // The turn passes as soon as the box is clicked, before "Suite". On the list question below it
  // passes when "Suite" validates the ticks.
  EXPECT_FALSE(label1->isVisible());
  EXPECT_TRUE(label2->isVisible());
  EXPECT_EQ(w.Find<QLabel>("Note2")->text(), "10/20");
  w.Click("Suite");
  w.ClickRow(0);
  w.Click("Suite");
  EXPECT_TRUE(label1->isVisible());

  w.H.Dialogs.OkCancelAnswers = {true};
  w.Trigger("Fermer1");
  EXPECT_FALSE(label1->isVisible() || label2->isVisible());
  const auto results = w.H.Results();
  // Closing in the middle of a run still writes one record per student, in the order of the
  // labels.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].StudentName(), "DUPONT ");
  EXPECT_EQ(results[1].StudentName(), " MARTIN");
}

TEST(PlayerWindow, ListTickedAndCorrectedRowByRow) {
  Window w;
  // "V-" marks a true statement and "F-" a false one. Ticking rows 0 and 2 gives one right tick,
  // one true statement missed and one false statement ticked.
  const std::string file =
      w.H.Write("l.txt", {"Liste", "1. Cochez.", "V- un", "V- deux", "F- trois", "", "2. Fin ?", ""});
  w.Open(file, [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  auto* grid = w.Find<QTableWidget>("StringGrid1");
  auto* ticks = w.Find<player::ui::TickColumn>("DrawGrid1");
  ASSERT_EQ(grid->rowCount(), 3);
  for (int r = 0; r < 3; ++r) {  // each tick cell faces its statement
    EXPECT_EQ(grid->rowViewportPosition(r), ticks->RowTop(r));
    // The statements and the ticks are two separate widgets, so their rows must start at the same
    // height. The grid's row is two pixels taller than the tick cell.
    EXPECT_EQ(grid->rowHeight(r), ticks->RowHeight(r) + 2);
  }
  w.ClickRow(0);
  w.ClickRow(2);
  // Column 2 of the grid repeats the tick as text: "V" when ticked, empty when not.
  EXPECT_EQ(grid->item(0, 2)->text(), "V");
  EXPECT_EQ(grid->item(1, 2)->text(), "");
  // Limits the pixel count to one row's strip, so a mark in a neighbouring row cannot satisfy the
  // check.
  auto row = [&](int r) { return QRect(0, ticks->RowTop(r), ticks->width(), ticks->RowHeight(r)); };
  EXPECT_GT(PixelsLike(ticks, kBlack, row(0)), 0);
  EXPECT_EQ(PixelsLike(ticks, kBlack, row(1)), 0);
  // The first "Suite" shows the correction and keeps the list on screen; the second, further down,
  // leaves the question.
  w.Click("Suite");
  EXPECT_FALSE(w.Find("SSRep")->isEnabled());
  EXPECT_GT(PixelsLike(ticks, kGreen, row(0)), 0);
  // Row 1 was not ticked, but its statement is true, so the correction puts a green mark there.
  EXPECT_GT(PixelsLike(ticks, kGreen, row(1)), 0);
  EXPECT_EQ(PixelsLike(ticks, kGreen, row(2)), 0);
  EXPECT_GT(PixelsLike(ticks, kRed, row(2)), 0);
  // Counts cannot be negative, so a zero sum means no red in either row.
  EXPECT_EQ(PixelsLike(ticks, kRed, row(0)) + PixelsLike(ticks, kRed, row(1)), 0);
  ticks->repaint();  // marks survive a repaint
  EXPECT_GT(PixelsLike(ticks, kRed, row(2)), 0);
  // One beep for the whole list, although rows 1 and 2 were both answered wrongly.
  EXPECT_EQ(w.H.Sound.Beeps, 1);
  w.Click("Suite");
  EXPECT_FALSE(grid->isVisible());
  EXPECT_TRUE(w.Find("Memo2")->isVisible());
}

TEST(PlayerWindow, CountdownDialogFieldRules) {
  Window w;
  w.Trigger("Chrono1");
  auto* dialog = w.Find<player::ui::CountdownDialog>("TForm3");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Chronomètre"));
  auto* minutes = dialog->findChild<QLineEdit*>("Edit1");
  auto* seconds = dialog->findChild<QLineEdit*>("Edit2");
  EXPECT_EQ(minutes->text(), "0");
  EXPECT_EQ(seconds->text(), "30");

  // Left is what remains after typing into an emptied field: "7a" loses its letter, "75" is
  // brought down to 59, and "x" gives 0.
  struct Case {
    const char* Typed;
    const char* Left;
  };
  for (const Case& c : {Case{"7a", "7"}, Case{"75", "59"}, Case{"x", "0"}}) {
    seconds->clear();
    QTest::keyClicks(seconds, c.Typed);
    EXPECT_EQ(seconds->text(), c.Left) << c.Typed;
  }
  minutes->clear();
  QTest::keyClicks(minutes, "99");
  EXPECT_EQ(minutes->text(), "59");

  // The seconds arrows carry a minute at 60.
  minutes->clear();
  QTest::keyClicks(minutes, "0");
  seconds->clear();
  QTest::keyClicks(seconds, "59");
  auto* up = dialog->findChild<QWidget*>("UpDown2")->findChild<QWidget*>("up");
  // From 0 min 59 s, one press must change both fields, to 1 and 0.
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(minutes->text(), "1");
  EXPECT_EQ(seconds->text(), "0");

  // No time: "&OK" leaves the dialog open.
  minutes->clear();
  QTest::keyClicks(minutes, "0");
  seconds->clear();
  QTest::keyClicks(seconds, "0");
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  // A refused time leaves the menu entry unchecked; it is checked once a valid time is accepted.
  EXPECT_FALSE(w.Find<QAction>("Chrono1")->isChecked());
  seconds->clear();
  QTest::keyClicks(seconds, "5");
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(w.Find<QAction>("Chrono1")->isChecked());
  // The setting is a total in seconds: 0 minutes and 5 seconds give 5.
  EXPECT_EQ(w.W.Engine().Settings().CountdownSeconds, 5);
  EXPECT_FALSE(w.Find("Panel9")->isVisible());  // no questionnaire open

  // During a run the column shows and counts.
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  EXPECT_TRUE(w.Find("Panel9")->isVisible());
  // Panel14 begins where Panel9 ends, so the countdown column takes its room on the left.
  EXPECT_EQ(w.Find("Panel14")->x(), w.Find("Panel9")->width());
  // Window stopped the real timer, so two direct calls are exactly two ticks: the gauge reads 2
  // out of 5.
  w.W.Engine().OnTimerTick();
  w.W.Engine().OnTimerTick();
  EXPECT_EQ(w.Find<QProgressBar>("Gauge3")->value(), 2);
  EXPECT_EQ(w.Find<QProgressBar>("Gauge3")->maximum(), 5);
}

TEST(PlayerWindow, MenusAndHeaderStates) {
  Window w;
  EXPECT_EQ(w.W.windowTitle(), "Testivo");
  EXPECT_FALSE(w.Find<QAction>("Fermer1")->isEnabled());
  EXPECT_TRUE(w.Find<QAction>("Moyennepolice1")->isChecked());
  EXPECT_TRUE(w.Find<QAction>("Notesur201")->isChecked());
  EXPECT_EQ(w.Find<QAction>("Bilan1")->text(), "Choisir un fichier &Bilan ...");
  // Checking one correction mode unchecks the other, and triggering a checked one clears it, so
  // the two are not a strict either-or group.
  w.Trigger("Correctionaveccommentaire1");
  EXPECT_FALSE(w.Find<QAction>("Correction1")->isChecked());
  w.Trigger("Correctionaveccommentaire1");  // both may be unchecked
  EXPECT_FALSE(w.Find<QAction>("Correctionaveccommentaire1")->isChecked());
  EXPECT_FALSE(w.Find<QAction>("Correction1")->isChecked());

  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  // The header has "Correction" and no "Options": the menu is locked during the run.
  EXPECT_TRUE(w.Find<QAction>("Correction1")->isChecked());
  EXPECT_FALSE(w.Find<QMenu>("Options1")->isEnabled());
  EXPECT_FALSE(w.Find<QAction>("Aide1")->isEnabled());
  EXPECT_TRUE(w.Find<QAction>("Fermer1")->isEnabled());
  EXPECT_FALSE(w.W.Engine().CanResize());
  w.H.Dialogs.OkCancelAnswers = {false};
  w.W.close();  // Annuler keeps the window and the run
  EXPECT_TRUE(w.W.isVisible());
  EXPECT_TRUE(w.W.Engine().RunActive());
  // The same confirmation, now accepted, ends the run and unlocks the menu.
  w.H.Dialogs.OkCancelAnswers = {true};
  w.Trigger("Fermer1");
  EXPECT_TRUE(w.Find<QMenu>("Options1")->isEnabled());
  EXPECT_FALSE(w.Find("Suite")->isVisible());
}

}  // namespace

namespace {

// Opens the window's pop-up menu, reads which of "&Suite" and "&Fermer" it
// offers, then acts on it with a key (Escape: nothing chosen).
struct PopupSeen {
  // The last three flags mean enabled, not merely present. They are also false when no menu came,
  // so Shown has to be checked before a false one says anything.
  bool Shown = false, Suite = false, Fermer = false, Quitter = false;
};

// Shared by OpenPopup and the timer callbacks through a shared_ptr, so a callback still pending
// when OpenPopup returns has valid state to read. 300 tries at 10 ms make about three seconds.
struct PopupLook {
  PopupSeen Seen;
  Qt::Key Key = Qt::Key_Escape;
  int TriesLeft = 300;
};

// Looks again through a new single-shot timer instead of waiting in a loop, which leaves the event
// loop free to bring the menu up.
void LookForPopup(std::shared_ptr<PopupLook> look) {
  QTimer::singleShot(10, [look] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      // When OpenPopup has set the count to 0, a late look takes it to -1 and schedules nothing
      // more.
      if (--look->TriesLeft > 0) LookForPopup(look);
      return;
    }
    look->Seen.Shown = menu->objectName() == "PopupMenu1";
    for (QAction* a : menu->actions()) {
      if (a->text() == "&Suite") look->Seen.Suite = a->isEnabled();
      if (a->text() == "&Fermer") look->Seen.Fermer = a->isEnabled();
      if (a->text() == "&Quitter") look->Seen.Quitter = a->isEnabled();
    }
    // The key ends the menu: Escape closes it without a choice, and a letter picks the entry with
    // that mnemonic.
    QTest::keyClick(menu, look->Key);
  });
}

PopupSeen OpenPopup(Window& w, Qt::Key key) {
  auto look = std::make_shared<PopupLook>();
  look->Key = key;
  // Started before the event is sent, because the menu is opened, read and dismissed while
  // sendEvent is still running.
  LookForPopup(look);
  const QPoint at = w.W.rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.W.mapToGlobal(at));
  QApplication::sendEvent(&w.W, &event);
  look->TriesLeft = 0;  // no menu came: stop looking
  return look->Seen;
}

TEST(PlayerWindow, PopupMenuOffersWhatTheWindowOffers) {
  Window w;
  const PopupSeen idle = OpenPopup(w, Qt::Key_Escape);
  ASSERT_TRUE(idle.Shown);
  EXPECT_FALSE(idle.Suite);
  EXPECT_FALSE(idle.Fermer);
  EXPECT_TRUE(idle.Quitter);

  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  const PopupSeen asked = OpenPopup(w, Qt::Key_Escape);
  EXPECT_FALSE(asked.Suite);  // the question waits for its answer
  EXPECT_TRUE(asked.Fermer);

  w.Click("Coche1");
  // S is the mnemonic of "&Suite". The list of question 2 then appears, and "Suite" is disabled
  // again because that question has no answer yet.
  const PopupSeen answered = OpenPopup(w, Qt::Key_S);  // "&Suite" goes on, as the button does
  EXPECT_TRUE(answered.Suite);
  EXPECT_TRUE(answered.Fermer);
  EXPECT_TRUE(w.Find("StringGrid1")->isVisible());
  EXPECT_FALSE(w.Find("Suite")->isEnabled());
}

TEST(PlayerWindow, FontSizeLaysTheAnswersOutAgain) {
  Window w;
  // The literal is cut after \xE9 because the "a" that follows is a hex digit and would be taken
  // into the escape.
  const std::string file =
      w.H.Write("f.txt", {"Polices", "Options", "1. Capitale du Canada ?", "Ottawa", "Toronto", "Montr\xE9" "al"});
  w.Open(file, [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  auto* memo4 = w.Find<QTextEdit>("Memo4");
  ASSERT_TRUE(memo4->isVisible());
  // The first font is set in pixels and the chosen ones in points, hence the two getters: Qt
  // returns -1 from the one that does not apply.
  EXPECT_EQ(memo4->font().pixelSize(), 15);  // the first font until a size is chosen
  const QString before = memo4->toPlainText();
  w.Trigger("Grandepolice1");
  EXPECT_EQ(memo4->font().pointSize(), 16);
  EXPECT_TRUE(memo4->toPlainText().endsWith(QString::fromUtf8("Montréal")));
  EXPECT_EQ(memo4->toPlainText(), before);  // centred by its margin, not by blank lines
  EXPECT_TRUE(w.Find<QAction>("Grandepolice1")->isChecked());
  EXPECT_FALSE(w.Find<QAction>("Moyennepolice1")->isChecked());
  w.Trigger("Pourcentage1");
  // The gauge takes the place of the mark out of 20: showing one hides the other.
  EXPECT_TRUE(w.Find("Gauge1")->isVisible());
  EXPECT_FALSE(w.Find("Note")->isVisible());
}

}  // namespace

namespace {

// Sends the move event straight to the widget, so the result does not depend on where the real
// pointer is. For a text edit the target is its viewport, which is where its mouse events arrive.
void MouseOver(QWidget* w) {
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

TEST(PlayerWindow, FloatingPicturePinsAndCloses) {
  Window w;
  w.H.Sample("italie.bmp");
  w.Open(w.H.Sample("capitales.txt"), [](QWidget* d) { FillAndOk(d, {{"Edit1", "a"}}); });
  auto* floating = w.Find<player::ui::PictureWindow>("TForm2");
  // Read from the file the window itself uses, so the expected size follows the sample picture.
  const QPixmap picture((w.H.Dir / "italie.bmp").string().c_str());
  ASSERT_FALSE(picture.isNull());
  QTest::mouseClick(w.Find("Image1"), Qt::LeftButton);
  ASSERT_TRUE(floating->isVisible());
  EXPECT_EQ(floating->size(), picture.size());
  // Looked up from the floating window, because the picture in the main window is also named
  // Image1.
  auto* image = floating->findChild<QLabel*>("Image1");
  QTest::mouseClick(image, Qt::LeftButton);  // pinned
  // The tooltip tells what the next click will do, so it changes with the pinned state.
  EXPECT_EQ(image->toolTip(), QString::fromUtf8("cliquer pour réduire"));
  // While pinned, the picture ignores the mouse passing over the answers; unpinned, a move over
  // the question below closes it.
  MouseOver(w.Find<QTextEdit>("Memo2")->viewport());
  EXPECT_TRUE(floating->isVisible());
  QTest::mouseClick(image, Qt::LeftButton);  // unpinned and closed
  EXPECT_FALSE(floating->isVisible());
  EXPECT_EQ(image->toolTip(), "cliquer pour fixer");

  QTest::mouseClick(w.Find("Image1"), Qt::LeftButton);
  ASSERT_TRUE(floating->isVisible());
  MouseOver(w.Find<QTextEdit>("Memo1")->viewport());  // not pinned: the question closes it
  EXPECT_FALSE(floating->isVisible());
  QTest::mouseClick(w.Find("Image1"), Qt::LeftButton);
  ASSERT_TRUE(floating->isVisible());
  w.Click("Coche1");
  w.Click("Suite");  // the next question has no picture of its own
  EXPECT_FALSE(floating->isVisible());
  // With no picture for this question, a click on Image1 must not bring the previous one back.
  QTest::mouseClick(w.Find("Image1"), Qt::LeftButton);
  EXPECT_FALSE(floating->isVisible());
}

}  // namespace
