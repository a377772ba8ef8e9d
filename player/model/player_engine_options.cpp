// The "&Options" menu and help.
#include <algorithm>

#include "model/countdown.h"
#include "model/player_engine.h"

namespace player {

// "&Ordre", "&Désordre", "&1 élève" and "&2 élèves" wait for the window to be idle.

void PlayerEngine::ChooseInOrder() {
  if (RunActive()) return;
  settings_.InOrder = true;
  Render();
}

void PlayerEngine::ChooseShuffled() {
  if (RunActive()) return;
  settings_.InOrder = false;
  Render();
}

void PlayerEngine::ChooseOneStudent() {
  if (RunActive()) return;
  settings_.Students = 1;
  Render();
}

void PlayerEngine::ChooseTwoStudents() {
  if (RunActive()) return;
  settings_.Students = 2;
  Render();
}

// The two kinds of correction exclude each other: switching one on switches the other off, while
// switching one off leaves both off.
void PlayerEngine::ToggleCorrection() {
  settings_.Correction = !settings_.Correction;
  if (settings_.Correction) settings_.CorrectionWithComment = false;
  Render();
}

void PlayerEngine::ToggleCorrectionWithComment() {
  settings_.CorrectionWithComment = !settings_.CorrectionWithComment;
  if (settings_.CorrectionWithComment) settings_.Correction = false;
  Render();
}

void PlayerEngine::ToggleCountdown() {
  if (settings_.Chrono) {
    settings_.Chrono = false;
    // OnTimerTick does nothing while the countdown is hidden, so this also stops it during a run.
    run_.CountdownShown = false;
    Render();
    return;
  }
  Render();  // the check mark stays off until the dialog's "&OK"
  s_.View.OpenChronoDialog(settings_.CountdownMinutes, settings_.CountdownSeconds);
}

// A refused time returns false and changes nothing, neither the settings nor a countdown in
// progress.
bool PlayerEngine::AcceptCountdown(int minutes, int seconds) {
  if (!CountdownAccepted({minutes, seconds})) return false;
  settings_.Chrono = true;
  // Clamped because the setting holds one byte: a plain cast would turn 300 into 44.
  settings_.CountdownMinutes = static_cast<uint8_t>(std::clamp(minutes, 0, 255));
  settings_.CountdownSeconds = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
  run_.CountdownMax = settings_.CountdownLength();
  run_.CountdownPosition = 0;
  // Outside a run it stays hidden until StartCountdown shows it for the next one.
  run_.CountdownShown = RunActive();
  Render();
  return true;
}

void PlayerEngine::ChooseFontSize(quizdata::FontSize size) {
  settings_.Font = size;
  run_.FontApplied = true;
  Render();
}

void PlayerEngine::ChooseEvaluation(quizdata::Evaluation evaluation) {
  settings_.Mark = evaluation;
  Render();
}

void PlayerEngine::ChooseNormalWindow() { s_.View.SetWindowState(quizdata::WindowState::Normal); }
void PlayerEngine::ChooseMaximizedWindow() { s_.View.SetWindowState(quizdata::WindowState::Maxi); }

// Also switches help mode on, so later questions call this again by themselves. While the help
// menu is disabled, nothing happens.
void PlayerEngine::ShowHelp() {
  if (!settings_.HelpMenuEnabled) return;
  settings_.HelpMode = true;
  const AnswerLayout l = run_.Layout;
  int context = 10;
  if (l == AnswerLayout::List) {
    context = SkipEnabled() ? 40 : 30;
  } else if (l != AnswerLayout::None) {
    context = (l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice) ? 20 : 45;
    // This test comes last and wins: a choice question gets 20 while it waits for an answer, but
    // 30 once going on is possible.
    if (GoOnEnabled()) context = 30;
  }
  s_.Help.Context(context);
}

}  // namespace player
