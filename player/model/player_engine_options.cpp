// The "&Options" menu and help.
#include <algorithm>

#include "model/countdown.h"
#include "model/player_engine.h"

namespace player {

// "&Ordre", "&Désordre", "&1 élève" and "&2 élèves" wait for the window to be idle.

void PlayerEngine::OrdreClick() {
  if (RunActive()) return;
  settings_.InOrder = true;
  Render();
}

void PlayerEngine::DesordreClick() {
  if (RunActive()) return;
  settings_.InOrder = false;
  Render();
}

void PlayerEngine::joueur1Click() {
  if (RunActive()) return;
  settings_.Students = 1;
  Render();
}

void PlayerEngine::joueur2Click() {
  if (RunActive()) return;
  settings_.Students = 2;
  Render();
}

void PlayerEngine::Correction1Click() {
  settings_.Correction = !settings_.Correction;
  if (settings_.Correction) settings_.CorrectionWithComment = false;
  Render();
}

void PlayerEngine::Correctionaveccommentaire1Click() {
  settings_.CorrectionWithComment = !settings_.CorrectionWithComment;
  if (settings_.CorrectionWithComment) settings_.Correction = false;
  Render();
}

void PlayerEngine::Chrono1Click() {
  if (settings_.Chrono) {
    settings_.Chrono = false;
    run_.CountdownShown = false;
    Render();
    return;
  }
  Render();  // the check mark stays off until the dialog's "&OK"
  s_.View.OpenChronoDialog(settings_.CountdownMinutes, settings_.CountdownSeconds);
}

bool PlayerEngine::ChronoOk(int minutes, int seconds) {
  if (!CountdownAccepted({minutes, seconds})) return false;
  settings_.Chrono = true;
  settings_.CountdownMinutes = static_cast<uint8_t>(std::clamp(minutes, 0, 255));
  settings_.CountdownSeconds = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
  run_.CountdownMax = settings_.CountdownLength();
  run_.CountdownPosition = 0;
  run_.CountdownShown = RunActive();
  Render();
  return true;
}

void PlayerEngine::FontClick(quizdata::FontSize size) {
  settings_.Font = size;
  run_.FontApplied = true;
  Render();
}

void PlayerEngine::EvaluationClick(quizdata::Evaluation evaluation) {
  settings_.Mark = evaluation;
  Render();
}

void PlayerEngine::Normal1Click() { s_.View.SetWindowState(quizdata::WindowState::Normal); }
void PlayerEngine::Maxi1Click() { s_.View.SetWindowState(quizdata::WindowState::Maxi); }

void PlayerEngine::Aide1Click() {
  if (!settings_.HelpMenuEnabled) return;
  settings_.HelpMode = true;
  const AnswerLayout l = run_.Layout;
  int context = 10;
  if (l == AnswerLayout::List) {
    context = SsRepEnabled() ? 40 : 30;
  } else if (l != AnswerLayout::None) {
    context = (l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice) ? 20 : 45;
    if (SuiteEnabled()) context = 30;
  }
  s_.Help.Context(context);
}

}  // namespace player
