#pragma once
// What the engine asks of the player window. The window draws the Screen it
// is given and forwards clicks; modal requests return what the user did.
#include <optional>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/screen.h"
#include "model/start_menu.h"
#include "quizdata/options.h"

namespace player {

class PlayerView {
 public:
  virtual ~PlayerView() = default;
  // Draws the whole state; called after every change.
  virtual void Render(const Screen& screen) = 0;
  // The text typed into the answer box of an open question (UTF-8).
  virtual std::string OpenAnswerText() = 0;
  // The names dialog, modal; nothing when it is cancelled. The dialog itself
  // refuses OK while NameFieldsComplete is false.
  virtual std::optional<NameFields> AskNames(const NameRequest& request) = 0;
  // The comment box "Commentaire", modal.
  virtual void ShowComment(const std::string& text) = 0;
  // The countdown dialog "Chronomètre", not modal; its "&OK" calls ChronoOk.
  virtual void OpenChronoDialog(int minutes, int seconds) = 0;
  virtual void SetWindowState(quizdata::WindowState state) = 0;
  // The list "Questionnaires", modal, one row per title; it calls the
  // engine's MenuRowSelected and MenuRowChosen while it is up.
  virtual void ShowStartMenu(const std::vector<std::string>& titles) = 0;
  // The start menu editor, modal, filled with settings; returns what it
  // holds when it closes, by whatever means.
  virtual StartMenuSettings EditStartMenu(const StartMenuSettings& settings) = 0;
  // Closes the main window, which ends the program.
  virtual void CloseWindow() = 0;
};

}  // namespace player
