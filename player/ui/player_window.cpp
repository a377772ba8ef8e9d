/*
 * Ties the quiz engine to Qt widgets. The constructor fills in missing services, builds the
 * widgets and dialogs, creates the engine on top of them, then starts it and the one-second timer.
 * From then on the engine asks for names, comments or window changes through the view methods,
 * while keys and clicks go back to it as calls such as `ChooseAnswer`, `GoOn` or `Skip`. Mouse
 * presses inside text boxes and lists arrive through `eventFilter`, where `shown_.Layout` decides
 * what they mean.
 */
#include "ui/player_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_services.h"
#include "ui/comment_dialog.h"
#include "ui/countdown_dialog.h"
#include "ui/names_dialogs.h"
#include "ui/picture_window.h"
#include "ui/start_menu_dialogs.h"
#include "ui/widgets.h"
#include "ui/window_style.h"

namespace player::ui {

using namespace style;
using player::AnswerLayout;

namespace {

// Drawn in code, so it needs no image file. The frame leaves 6 pixels on every side: 6 + 121 = 127
// of 133, and 6 + 88 = 94 of 100.
QPixmap DefaultPicture() {
  QPixmap pm(133, 100);
  pm.fill(QColor(224, 232, 240));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kNavy, 3));
  p.drawRoundedRect(QRectF(6, 6, 121, 88), 10, 10);
  QFont f(kSerif);
  f.setPixelSize(64);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, "?");
  return pm;
}

// The help page in the folder current at start, else the one installed with the program.
QString HelpFile(const std::string& start_folder) {
  return platform::qt::DataFile(QStringLiteral("testivo.html"), QStringLiteral("testivo"), Q(start_folder));
}

}  // namespace

PlayerWindow::PlayerWindow(PlayerPlatform platform) {
  setObjectName("TForm1");
  // Settled first because both the help file lookup and `StartProgram` below use the folder.
  if (platform.StartFolder.empty()) platform.StartFolder = QDir::currentPath().toStdString();
  // Each default is stored in its owning member and its raw pointer put into `platform`; a service
  // the caller supplied is used as it is and not owned.
  if (!platform.Dialogs) {
    auto dialogs = std::make_unique<platform::qt::QtDialogs>(this);
    dialogs->SetConfirmOverwrite(false);
    dialogs->SetErrorCaption(player::texts::kProgramName);
    platform.Dialogs = (own_dialogs_ = std::move(dialogs)).get();
  }
  if (!platform.Clock) platform.Clock = (own_clock_ = std::make_unique<platform::qt::SystemClock>()).get();
  if (!platform.Random) platform.Random = (own_random_ = std::make_unique<platform::qt::StdRandom>()).get();
  if (!platform.Help) {
    auto help = std::make_unique<platform::qt::QtHelp>(HelpFile(platform.StartFolder), this);
    help->Window()->setWindowTitle("Aide de Testivo");
    help->Window()->resize(360, 240);
    platform.Help = (own_help_ = std::move(help)).get();
  }
  if (!platform.Sound) platform.Sound = (own_sound_ = std::make_unique<platform::qt::QtSound>()).get();
  if (!platform.Files) platform.Files = (own_files_ = std::make_unique<player::DiskPlayerFiles>()).get();

  QFont system(kSans);
  system.setPixelSize(14);
  system.setBold(true);
  setFont(system);
  default_picture_ = DefaultPicture();

  BuildWidgets();
  BuildMenus();
  one_student_names_ = new OneStudentNamesDialog(this);
  two_students_names_ = new TwoStudentsNamesDialog(this);
  countdown_dialog_ = new CountdownDialog(this);
  comment_dialog_ = new CommentDialog(this);
  picture_window_ = new PictureWindow(this);
  start_list_ = new StartListDialog(this);
  start_editor_ = new StartMenuEditor(this);
  // The floating picture follows the mouse over the picture box, the question and the answers.
  picture_box_->installEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(question_text_), static_cast<QWidget*>(answer1_), static_cast<QWidget*>(answer2_),
                     static_cast<QWidget*>(answer3_), spacer_, statements_->viewport(), centralWidget()}) {
    // Without tracking, Qt reports moves only while a button is held, and the floating picture
    // could not follow the mouse.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  for (QTextEdit* m : {question_text_, answer1_, answer2_, answer3_}) {
    // A `QTextEdit` receives mouse events on its viewport but key presses on itself, so the filter
    // has to sit on both.
    m->viewport()->setMouseTracking(true);
    m->viewport()->installEventFilter(this);
  }

  // A click anywhere on an answer's row, or on a statement, acts as its box does.
  tick_column_->installEventFilter(this);
  // The mark lets `eventFilter` tell answer boxes from the question, whose viewport is watched as
  // well but must not choose an answer.
  for (QTextEdit* m : {answer1_, answer2_, answer3_}) m->viewport()->setProperty("answerRow", true);

  // Takes references to the window and to all the services, so the pointers must be filled by now.
  // The dialogs already exist too, because the engine can reach them through the view methods as
  // soon as it starts.
  engine_ = std::make_unique<player::PlayerEngine>(player::Services{
      *this, *platform.Dialogs, *platform.Clock, *platform.Random, *platform.Help, *platform.Sound, *platform.Files});
  countdown_dialog_->OnOk = [this](int m, int s) { return engine_->AcceptCountdown(m, s); };
  start_list_->Selected = [this](int row) { engine_->MenuRowSelected(row); };
  start_list_->Chosen = [this](int row) { return engine_->MenuRowChosen(row); };
  start_editor_->Browse = [this] { return engine_->BrowseQuestionnaire(); };

  resize(580, 430);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  engine_->StartProgram(platform.StartFolder);
  // Only kept here; the first `showEvent` acts on it.
  open_at_start_ = platform.OpenAtStart;

  // Created after `StartProgram`, so no tick can reach an engine that has not been started.
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { engine_->OnTimerTick(); });
  timer_->start();

  // A shortcut works wherever the focus is in the window, whereas `keyPressEvent` misses keys that
  // a focused text box takes for itself.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { engine_->ShowHelp(); });
}

PlayerWindow::~PlayerWindow() = default;
// ---- requests of the engine ----

std::string PlayerWindow::OpenAnswerText() { return answer1_->toPlainText().toStdString(); }

std::optional<player::NameFields> PlayerWindow::AskNames(const player::NameRequest& request) {
  // Any count other than 2 gets the one-student dialog.
  if (request.Students == 2) return two_students_names_->Ask(request);
  return one_student_names_->Ask(request);
}

void PlayerWindow::ShowComment(const std::string& text) { comment_dialog_->Show(Q(text)); }

void PlayerWindow::OpenChronoDialog(int minutes, int seconds) { countdown_dialog_->Open(minutes, seconds); }

void PlayerWindow::SetWindowState(quizdata::WindowState state) {
  // A refused request is dropped, not postponed.
  if (!engine_->CanResize()) return;
  if (state == quizdata::WindowState::Maxi)
    showMaximized();
  else
    showNormal();
}

void PlayerWindow::CloseWindow() { close(); }

void PlayerWindow::ShowStartMenu(const std::vector<std::string>& titles) { start_list_->Run(titles); }

player::StartMenuSettings PlayerWindow::EditStartMenu(const player::StartMenuSettings& settings) {
  start_editor_->setWindowTitle(start_menu_action_->text());
  return start_editor_->Edit(settings);
}

void PlayerWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Qt can send show events again after the window was hidden, and the launch step must run only
  // once.
  if (shown_once_) return;
  shown_once_ = true;
  // The menu, or the questionnaire named at start, comes up over the window once it is on screen.
  QTimer::singleShot(0, this, [this] {
    if (open_at_start_.empty()) engine_->ShowStartMenuAtLaunch();
    else engine_->BeginRun(open_at_start_);
  });
}

void PlayerWindow::closeEvent(QCloseEvent* e) {
  // `AllowClose` is not asked once the engine is already closing. On a refusal the event is
  // ignored and the window stays open with its dialogs untouched.
  if (engine_->Closing() || engine_->AllowClose()) {
    countdown_dialog_->close();
    picture_window_->close();
    e->accept();
  } else {
    e->ignore();
  }
}

void PlayerWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const auto before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
  const auto now = windowState();
  // While answers are on screen the size stays: a maximized window stays so.
  if (!engine_ || engine_->CanResize()) return;
  // Catches a restore from maximized but lets minimizing through. The window is maximized again
  // from the event loop, after Qt has finished this change, and the engine is asked once more
  // because its answer may differ by then.
  if ((before & Qt::WindowMaximized) && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
    QTimer::singleShot(0, this, [this] {
      if (!engine_->CanResize()) showMaximized();
    });
}

// Answering without a mouse: 1, 2, 3 choose the answers as shown, top to
// bottom; Enter goes on; F8 skips; Shift+F10 opens the pop-up menu.
void PlayerWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_3) {
    // Key 1 gives box 0 and key 3 gives box 2. The key is used up even when its box is hidden or
    // disabled.
    const int box = key - Qt::Key_1;
    if (tick_boxes_[box]->isVisible() && tick_boxes_[box]->isEnabled()) engine_->ChooseAnswer(box);
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (go_on_->isVisible() && go_on_->isEnabled()) engine_->GoOn();
    return;
  }
  if (key == Qt::Key_F8) {
    if (skip_->isVisible() && skip_->isEnabled()) engine_->Skip();
    return;
  }
  if (key == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier)) {
    ShowPopup(mapToGlobal(rect().center()));
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void PlayerWindow::contextMenuEvent(QContextMenuEvent* e) { ShowPopup(e->globalPos()); }

void PlayerWindow::AnswerClick(int box) {
  // The range test comes first so that a bad index never reaches the array.
  if (box < 0 || box > 2 || !tick_boxes_[box]->isVisible() || !tick_boxes_[box]->isEnabled()) return;
  engine_->ChooseAnswer(box);
}

// Takes y in the coordinates of the boxes' parent. The bottom edge is excluded: a box at 100 with
// height 40 matches 100 to 139. Rows whose tick box is hidden are skipped, and a gap between rows
// gives -1.
int PlayerWindow::AnswerRowAt(int y) const {
  const QTextEdit* memos[] = {answer1_, answer2_, answer3_};
  for (int i = 0; i < 3; ++i)
    if (tick_boxes_[i]->isVisible() && y >= memos[i]->y() && y < memos[i]->y() + memos[i]->height()) return i;
  return -1;
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* e) {
  // Qt sends the second press of a quick pair as a double click, so without this test a fast
  // second click would be lost.
  const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
  if (press && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    const auto* mouse = static_cast<QMouseEvent*>(e);
    const AnswerLayout l = shown_.Layout;
    const bool choice = l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice;
    if (choice && watched->property("answerRow").toBool()) {
      const QWidget* viewport = static_cast<QWidget*>(watched);
      // The position is relative to the viewport, so the box's own y is added: a click at 12 in a
      // box placed at 150 is looked up as 162.
      const int row = AnswerRowAt(viewport->parentWidget()->y() + static_cast<int>(mouse->position().y()));
      // `row` is tested before it indexes the guards, since it can be -1. Whatever the guard
      // answers, the press is consumed and the text box never sees it.
      if (row >= 0 && row_guards_[row].Take(mouse)) AnswerClick(row);
      return true;
    }
    if (choice && watched == tick_column_) {
      const int row = AnswerRowAt(static_cast<int>(mouse->position().y()));
      if (row >= 0 && row_guards_[row].Take(mouse)) AnswerClick(row);
      return true;
    }
    if (l == AnswerLayout::List && watched == statements_->viewport()) {
      // `rowAt` gives -1 below the last statement; such a press ticks nothing but is still
      // consumed.
      const int row = statements_->rowAt(static_cast<int>(mouse->position().y()));
      if (row >= 0) {
        statement_ticks_->SetCurrentRow(row);
        engine_->TickStatement(row);
      }
      return true;
    }
  }
  if (watched == statement_ticks_ && e->type() == QEvent::Wheel) {
    // A wheel turn over the ticks is handed to the list, so that the list is what scrolls.
    QApplication::sendEvent(statements_->viewport(), e);
    return true;
  }
  if (watched == answer1_ && e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    // Enter stays a line break in the answer; Ctrl+Enter goes on.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      if (go_on_->isVisible() && go_on_->isEnabled()) engine_->GoOn();
      return true;
    }
    // Arrows and lone modifier keys carry no text and do not count as typing. The filter runs
    // before the box handles the key, so `answer1_` still holds its old text during this call.
    if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace) engine_->AnswerTyped();
  }
  if (watched == picture_box_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Enter) &&
      !picture_.isNull()) {
    // For a window 580 wide, the picture's right edge lands at x = 570 and its top 10 pixels down,
    // in window coordinates turned into screen ones.
    const QPoint top_right = mapToGlobal(QPoint(width() - 10, 10));
    picture_window_->ShowPicture(picture_, top_right.x(), top_right.y());
  }
  if (e->type() == QEvent::MouseMove && watched != picture_box_ && watched != navigation_band_) {
    // Over the window's own background the picture goes even when pinned.
    if (watched == centralWidget())
      picture_window_->close();
    else
      picture_window_->CloseUnlessPinned();
  }
  // A move on the band itself clears both highlights. The event is not consumed, and the block
  // above leaves the floating picture alone for this widget.
  if (watched == navigation_band_ && e->type() == QEvent::MouseMove) {
    skip_->SetHighlighted(false);
    go_on_->SetHighlighted(false);
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace player::ui
