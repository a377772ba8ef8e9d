#pragma once
// Acting on the modal dialog a gesture opens, from a test on the offscreen
// platform: the act is armed before the gesture, and the test checks after it
// that the dialog came, so a missing dialog fails that test and no other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

// Acts on the next modal dialog once its event loop runs. Looks for it every
// 10 ms for at most kModalTries times; a dialog that never comes fails the test
// instead of leaving a timer re-arming into the next ones.
constexpr int kModalTries = 300;  // 3 s

struct ModalAct {
  bool Done = false;
  bool GaveUp = false;
};

inline void ArmModal(std::shared_ptr<ModalAct> state, std::function<void(QWidget*)> act, int tries_left) {
  QTimer::singleShot(10, [state, act, tries_left] {
    if (state->Done || state->GaveUp) return;
    if (QWidget* w = QApplication::activeModalWidget()) {
      state->Done = true;
      act(w);
    } else if (tries_left <= 0) {
      state->GaveUp = true;
    } else {
      ArmModal(state, act, tries_left - 1);
    }
  });
}

inline std::shared_ptr<ModalAct> WhenModal(std::function<void(QWidget*)> act) {
  auto state = std::make_shared<ModalAct>();
  ArmModal(state, std::move(act), kModalTries);
  return state;
}

// After the gesture that should have opened the dialog: it did, and was acted on.
inline void ExpectModalHandled(const std::shared_ptr<ModalAct>& state) {
  if (!state->Done) {
    state->GaveUp = true;  // stops the timer
    ADD_FAILURE() << "the expected modal dialog never came up";
  }
}

}  // namespace testsupport
