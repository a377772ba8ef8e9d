// The menu bar and the pop-up menu.
#include "ui/player_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/window_style.h"

namespace player::ui {

using namespace style;
using player::AnswerLayout;

// Creates the actions and submenus once and routes each command to a method of engine_. No tick is
// set here: SyncMenus fills in ticks, enabled states and some captions from shown_. It follows the
// pointers stored here, so this must run first.
void PlayerWindow::BuildMenus() {
  // The returned action belongs to the menu, so the pointers kept in members need no delete. An
  // ampersand in the text marks the letter that serves as keyboard shortcut inside the open menu.
  auto add = [this](QMenu* menu, const char* name, const QString& text, bool checkable = false) {
    auto* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(checkable);
    return a;
  };
  file_menu_ = Named(menuBar()->addMenu("&Fichier"), "Fichier1");
  open_action_ = add(file_menu_, "Ouvrir1", "&Ouvrir un questionnaire");
  close_action_ = add(file_menu_, "Fermer1", "&Fermer le questionnaire");
  quit_action_ = add(file_menu_, "Quitter1", "&Quitter Testivo");
  // Passing this as the context object ends the connection when the window is destroyed. The
  // lambda reads engine_ at the moment of the click, so engine_ must be valid by then, not already
  // here.
  connect(open_action_, &QAction::triggered, this, [this] { engine_->OpenFromMenu(); });
  connect(close_action_, &QAction::triggered, this, [this] { engine_->CloseRun(); });
  connect(quit_action_, &QAction::triggered, this, [this] { engine_->Quit(); });

  options_menu_ = Named(menuBar()->addMenu("&Options"), "Options1");
  font_menu_ = Named(options_menu_->addMenu("&Police ..."), "Police1");
  very_large_font_ = add(font_menu_, "Trsgrandepolice1", QString::fromUtf8("&Très grande police"), true);
  large_font_ = add(font_menu_, "Grandepolice1", "&Grande police", true);
  medium_font_ = add(font_menu_, "Moyennepolice1", "&Moyenne police", true);
  small_font_ = add(font_menu_, "Petitepolice1", "&Petite police", true);
  using quizdata::FontSize;
  // The size is copied into a capture of its own, because the loop variables are gone when the
  // click comes. The signal is triggered, not toggled: setChecked in SyncMenus emits only toggled,
  // so refreshing the ticks never calls back into the engine.
  for (auto [a, size] : {std::pair{very_large_font_, FontSize::TresGrande}, std::pair{large_font_, FontSize::Grande},
                         std::pair{medium_font_, FontSize::Moyenne}, std::pair{small_font_, FontSize::Petite}})
    connect(a, &QAction::triggered, this, [this, s = size] { engine_->ChooseFontSize(s); });
  options_menu_->addSeparator();
  // No QActionGroup ties this pair together. Qt flips the tick of a clicked item by itself, and
  // SyncMenus restores one tick out of two by deriving both from the same flag.
  in_order_ = add(options_menu_, "Ordre", "&Ordre", true);
  shuffled_ = add(options_menu_, "Desordre", QString::fromUtf8("&Désordre"), true);
  connect(in_order_, &QAction::triggered, this, [this] { engine_->ChooseInOrder(); });
  connect(shuffled_, &QAction::triggered, this, [this] { engine_->ChooseShuffled(); });
  options_menu_->addSeparator();
  // Both entries start without text; SyncMenus writes their captions from shown_.
  one_student_ = add(options_menu_, "joueur1", "", true);
  two_students_ = add(options_menu_, "joueur2", "", true);
  connect(one_student_, &QAction::triggered, this, [this] { engine_->ChooseOneStudent(); });
  connect(two_students_, &QAction::triggered, this, [this] { engine_->ChooseTwoStudents(); });
  options_menu_->addSeparator();
  correction_ = add(options_menu_, "Correction1", "&Correction", true);
  correction_with_comment_ = add(options_menu_, "Correctionaveccommentaire1", "Correction &avec commentaire", true);
  connect(correction_, &QAction::triggered, this, [this] { engine_->ToggleCorrection(); });
  connect(correction_with_comment_, &QAction::triggered, this,
          [this] { engine_->ToggleCorrectionWithComment(); });
  countdown_action_ = add(options_menu_, "Chrono1", "C&hrono", true);
  connect(countdown_action_, &QAction::triggered, this, [this] { engine_->ToggleCountdown(); });
  options_menu_->addSeparator();
  window_menu_ = Named(options_menu_->addMenu("&Ecran"), "Ecran1");
  // These two are plain commands without a tick, so SyncMenus has nothing to refresh for them.
  normal_size_ = add(window_menu_, "Normal1", "&Normal");
  maximized_ = add(window_menu_, "Maxi1", "&Maxi");
  connect(normal_size_, &QAction::triggered, this, [this] { engine_->ChooseNormalWindow(); });
  connect(maximized_, &QAction::triggered, this, [this] { engine_->ChooseMaximizedWindow(); });
  evaluation_menu_ = Named(options_menu_->addMenu("&Evaluation"), "Note1");
  mark_out_of_20_ = add(evaluation_menu_, "Notesur201", "&Note sur 20", true);
  percentage_ = add(evaluation_menu_, "Pourcentage1", "&Pourcentage", true);
  no_evaluation_ = add(evaluation_menu_, "Aucune1", "&Aucune", true);
  using quizdata::Evaluation;
  // Same scheme as the font sizes: one handler per value, the value copied into the lambda.
  for (auto [a, e] : {std::pair{mark_out_of_20_, Evaluation::Note}, std::pair{percentage_, Evaluation::Pourcentage},
                      std::pair{no_evaluation_, Evaluation::Aucune}})
    connect(a, &QAction::triggered, this, [this, ev = e] { engine_->ChooseEvaluation(ev); });
  options_menu_->addSeparator();
  start_menu_action_ = add(options_menu_, "Menudedpart1", QString::fromUtf8("&Menu de départ ..."));
  connect(start_menu_action_, &QAction::triggered, this, [this] { engine_->OpenStartMenuEditor(); });
  // This caption is only the starting text; SyncMenus replaces it with the one in shown_.
  result_file_action_ = add(options_menu_, "Bilan1", player::texts::kBilanCaption);
  connect(result_file_action_, &QAction::triggered, this, [this] { engine_->ChooseResultFileFromMenu(); });

  // An action placed directly on the bar, not a menu, so one click opens the help. It is enabled
  // separately from the options menu.
  help_action_ = menuBar()->addAction("&Aide");
  help_action_->setObjectName("Aide1");
  connect(help_action_, &QAction::triggered, this, [this] { engine_->ShowHelp(); });
}
// Copies shown_ into the menus, one way only: nothing is read back from the actions. Calling it
// again with the same shown_ changes nothing, so it can follow any change of state.
void PlayerWindow::SyncMenus() {
  const quizdata::RunSettings& st = shown_.Settings;
  close_action_->setEnabled(shown_.CloseEnabled);
  options_menu_->setEnabled(st.OptionsMenuEnabled);
  // The entry on the bar is the menu's own QAction, a separate object from the menu widget, so
  // both get the same state.
  options_menu_->menuAction()->setEnabled(st.OptionsMenuEnabled);
  help_action_->setEnabled(st.HelpMenuEnabled);
  using quizdata::FontSize;
  // All four ticks compare the same value, so at most one is set.
  very_large_font_->setChecked(st.Font == FontSize::TresGrande);
  large_font_->setChecked(st.Font == FontSize::Grande);
  medium_font_->setChecked(st.Font == FontSize::Moyenne);
  small_font_->setChecked(st.Font == FontSize::Petite);
  in_order_->setChecked(st.InOrder);
  shuffled_->setChecked(!st.InOrder);
  one_student_->setText(Q(shown_.OneStudentCaption));
  two_students_->setText(Q(shown_.TwoStudentsCaption));
  // Any number other than 2 counts as one student: a value of 0 or 1 ticks the first entry, and
  // exactly one of the two is always ticked.
  one_student_->setChecked(st.Students != 2);
  two_students_->setChecked(st.Students == 2);
  for (QAction* a : {in_order_, shuffled_, one_student_, two_students_}) a->setEnabled(shown_.RunChoicesEnabled);
  // These two ticks are independent here: if both flags are set, both show. Any rule linking them
  // has to be kept in the settings.
  correction_->setChecked(st.Correction);
  correction_with_comment_->setChecked(st.CorrectionWithComment);
  countdown_action_->setChecked(st.Chrono);
  mark_out_of_20_->setChecked(st.Mark == quizdata::Evaluation::Note);
  percentage_->setChecked(st.Mark == quizdata::Evaluation::Pourcentage);
  no_evaluation_->setChecked(st.Mark == quizdata::Evaluation::Aucune);
  result_file_action_->setText(Q(shown_.BilanCaption));
}

// Builds a fresh menu for each call and blocks until it is closed. The position is in screen
// coordinates, as QMenu::exec expects.
void PlayerWindow::ShowPopup(const QPoint& global) {
  QMenu menu(this);
  menu.setObjectName("PopupMenu1");
  // Named as the menu bar's menus are, so a screen reader announces it.
  menu.setTitle(QStringLiteral("Menu contextuel"));
  menu.setAccessibleName(menu.title());
  QAction* suite = menu.addAction("&Suite");
  menu.addSeparator();
  QAction* fermer = menu.addAction("&Fermer");
  QAction* quitter = menu.addAction("&Quitter");
  // The enabled states are asked of the engine at opening time, not taken from shown_ as in
  // SyncMenus.
  suite->setEnabled(engine_->PopupGoOnEnabled());
  fermer->setEnabled(engine_->PopupCloseEnabled());
  // exec returns null when the menu is dismissed, which matches none of the three actions, so
  // nothing happens. The engine is called only after the menu has closed, and the actions stay
  // valid for the comparison because the menu lives until the function returns.
  QAction* chosen = menu.exec(global);
  if (chosen == suite)
    engine_->GoOn();
  else if (chosen == fermer)
    engine_->CloseRun();
  else if (chosen == quitter)
    engine_->Quit();
}

}  // namespace player::ui
