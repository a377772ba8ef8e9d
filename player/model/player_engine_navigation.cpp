// Moving on: "QUESTION SUIVANTE", "PASSAGE SANS REPONSE" and the countdown.
#include "model/engine_support.h"
#include "model/player_engine.h"

namespace player {
namespace {

namespace status = quizdata::status;

}  // namespace

void PlayerEngine::GoOn() {
  if (!GoOnEnabled()) return;
  GoToNextQuestion();
  Render();
}

// A list not yet validated is validated first (and stays on screen while its
// correction is shown); an open answer is recorded as typed.
void PlayerEngine::GoToNextQuestion() {
  if (run_.Layout == AnswerLayout::List) {
    if (run_.Phase == RunPhase::Answering) {
      ValidateList();
      EnterPhase(RunPhase::AnswerShown);
      if (settings_.AnyCorrection()) {
        if (settings_.HelpMode) ShowHelp();
        return;
      }
    }
    ShowNextQuestion();
    return;
  }
  if (run_.Layout == AnswerLayout::Open) {
    const int k = run_.CurrentEntry;
    Rec().SetAnswerText(k, detail::OpenAnswerBytes(s_.View.OpenAnswerText()));
    Rec().SetStatus(k, status::OpenAnswer);
  }
  ShowNextQuestion();
}

void PlayerEngine::Skip() {
  if (run_.Phase != RunPhase::Answering) return;
  SkipQuestion();
  Render();
}

// Records the question as skipped, or timed out when the countdown is full.
// An open question keeps the turn.
void PlayerEngine::SkipQuestion() {
  const bool timed_out = run_.CountdownMax > 0 && run_.CountdownPosition == run_.CountdownMax;
  const int k = run_.CurrentEntry;
  switch (run_.Layout) {
    case AnswerLayout::List: {
      const uint8_t code = timed_out ? status::ListTimedOut : status::ListSkipped;
      for (int i = 1; i <= static_cast<int>(run_.Rows.size()); ++i) Rec().SetStatementCode(k, i, code);
      PassTurn();
      Grade();
      break;
    }
    case AnswerLayout::TwoChoice:
    case AnswerLayout::ThreeChoice:
      Rec().SetStatus(k, timed_out ? status::TimedOut : status::Skipped);
      Rec().SetChoiceCount(k, run_.Layout == AnswerLayout::ThreeChoice ? 3 : 2);
      PassTurn();
      Grade();
      break;
    case AnswerLayout::Open:
      Rec().SetAnswerText(k, "");
      Rec().SetStatus(k, status::OpenAnswer);
      break;
    case AnswerLayout::None: return;
  }
  ShowNextQuestion();
}

void PlayerEngine::StartCountdown() {
  run_.CountdownShown = settings_.Chrono;
  run_.CountdownRunning = settings_.Chrono;
}

void PlayerEngine::OnTimerTick() {
  if (run_.TimerHeld || !run_.CountdownShown || run_.Phase != RunPhase::Answering || !run_.CountdownRunning)
    return;
  if (run_.CountdownPosition >= run_.CountdownMax) {
    run_.TimerHeld = true;
    Render();
    s_.Dialogs.Information(texts::kTimeOut);
    run_.TimerHeld = false;
    if (run_.Phase == RunPhase::Answering) SkipQuestion();
  } else {
    ++run_.CountdownPosition;
  }
  Render();
}

}  // namespace player
