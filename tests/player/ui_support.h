/*
 * Runs a real PlayerWindow on the fakes of a Harness and gives the tests short ways to work it.
 * Window::Open queues the file answer, prepares a handler for the name dialog, triggers the menu
 * action and then checks that the handler ran. FillAndOk is the usual body of that handler, and
 * PixelsLike checks what a widget has painted.
 */
#pragma once
// The real window on the fakes, and the few gestures the window tests share.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "player_fakes.h"
#include "support/modal.h"
#include "ui/player_window.h"
#include "ui/widgets.h"

namespace playertest {

using testsupport::ExpectModalHandled;
using testsupport::ModalAct;
using testsupport::WhenModal;

// Types at the cursor without clearing the field first. A missing field returns before OK is
// pressed, leaving the dialog open.
inline void FillAndOk(QWidget* dialog, const std::vector<std::pair<const char*, const char*>>& fields) {
  for (const auto& [name, text] : fields) {
    auto* edit = dialog->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    QTest::keyClicks(edit, text);
  }
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
}

struct Window {
  // Declared before W, which holds pointers into it: H is built first and destroyed last.
  Harness H;
  player::ui::PlayerWindow W;

  Window() : W(Platform(H)) {
    // With the timer stopped, countdown ticks come from the test's own OnTimerTick calls.
    W.Timer1()->stop();
    W.show();
  }
  static player::ui::PlayerPlatform Platform(Harness& h) {
    player::ui::PlayerPlatform p;
    p.Dialogs = &h.Dialogs;
    p.Clock = &h.Clock;
    p.Random = &h.Random;
    p.Help = &h.Help;
    p.Sound = &h.Sound;
    p.Files = &h.Files;
    p.StartFolder = h.Dir.string();
    return p;
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* w = W.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
  void ClickRow(int row) {
    auto* grid = Find<player::ui::TickColumn>("DrawGrid1");
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() / 2, grid->RowTop(row) + grid->RowHeight(row) / 2));
  }
  void Open(const std::string& file, std::function<void(QWidget*)> names) {
    H.Dialogs.OpenAnswers.push_back(file);
    const auto modal = WhenModal(std::move(names));
    Trigger("Ouvrir1");
    ExpectModalHandled(modal);
  }
};

// Counts pixels near a colour in a widget's picture.
inline int PixelsLike(QWidget* w, QColor colour, QRect area = {}) {
  // A null area means the whole picture. Channels may differ by up to 39, so kGreen accepts green
  // from 89 to 167.
  const QImage img = w->grab().toImage();
  const QRect r = area.isNull() ? img.rect() : area;
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40)
        ++n;
    }
  return n;
}

inline const QColor kRed(255, 0, 0), kGreen(0, 128, 0), kBlack(0, 0, 0);

}  // namespace playertest
