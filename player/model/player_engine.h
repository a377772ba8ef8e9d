#pragma once
// The run of a questionnaire, from its opening to the appending of its
// records, without a window: the window forwards its events here and draws
// the Screen it is handed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/player_files.h"
#include "model/player_view.h"
#include "model/run_state.h"
#include "model/screen.h"
#include "model/start_menu.h"
#include "model/texts.h"
#include "platform/interfaces.h"
#include "quizdata/options.h"
#include "quizdata/questionnaire.h"
#include "quizdata/record.h"

namespace player {

struct Services {
  PlayerView& View;
  platform::Dialogs& Dialogs;
  platform::Clock& Clock;
  platform::Random& Random;
  platform::Help& Help;
  platform::Sound& Sound;
  PlayerFiles& Files;
};

class PlayerEngine {
 public:
  explicit PlayerEngine(Services services);

  // Program start; start_folder is the folder current at start.
  void StartProgram(const std::string& start_folder);

  // Menu "&Fichier".
  void OpenFromMenu();
  // Opens a questionnaire, asks the names and shows its first question.
  void BeginRun(const std::string& file_name);
  // True when the run was ended.
  bool CloseRun();
  void Quit();
  // The window is closing: false keeps it open (the run goes on).
  bool AllowClose();
  bool Closing() const { return closing_; }

  // Answering.
  void ChooseAnswer(int box);
  void TickStatement(int row);
  void AnswerTyped();
  void GoOn();
  void Skip();
  void OnTimerTick();

  // Menu "&Options".
  void ChooseInOrder();
  void ChooseShuffled();
  void ChooseOneStudent();
  void ChooseTwoStudents();
  void ToggleCorrection();
  void ToggleCorrectionWithComment();
  void ToggleCountdown();
  // "&OK" of the countdown dialog: false when it must stay open.
  bool AcceptCountdown(int minutes, int seconds);
  void ChooseFontSize(quizdata::FontSize size);
  void ChooseEvaluation(quizdata::Evaluation evaluation);
  void ChooseNormalWindow();
  void ChooseMaximizedWindow();
  void ChooseResultFileFromMenu();
  void ShowHelp();

  // The start menu. ShowStartMenuAtLaunch reads the settings and shows the
  // list when asked for; the list reports its selection and double clicks here.
  void ShowStartMenuAtLaunch();
  void OpenStartMenuEditor();
  void MenuRowSelected(int row);
  // A double click: true when the list may close (the file is there).
  bool MenuRowChosen(int row);
  // "&Parcourir" of the editor: the questionnaire open dialog.
  std::optional<std::string> BrowseQuestionnaire();
  bool CloseAfterRun() const { return close_after_run_; }
  int32_t ReturnToMenu() const { return return_to_menu_; }
  const std::vector<MenuEntry>& MenuEntries() const { return menu_; }
  std::string SettingsPath() const { return settings_path_; }

  // The pop-up menu's enabled states.
  bool PopupGoOnEnabled() const { return GoOnEnabled(); }
  bool PopupCloseEnabled() const { return RunActive(); }
  // Resizing is refused while answers are on screen.
  bool CanResize() const { return run_.Layout == AnswerLayout::None; }

  // What the window shows now, derived from the run.
  Screen screen() const;
  const quizdata::RunSettings& Settings() const { return settings_; }

  // Read-only views of the run.
  RunPhase Phase() const { return run_.Phase; }
  bool RunActive() const { return run_.Phase != RunPhase::Idle; }
  bool ListValidated() const { return run_.Layout == AnswerLayout::List && run_.Phase == RunPhase::AnswerShown; }
  const quizdata::ResultRecord& MainRecord() const { return run_.MainRecord; }
  const quizdata::ResultRecord& FirstStudentRecord() const { return run_.FirstStudentRecord; }
  uint8_t CurrentStudent() const { return run_.CurrentStudent; }
  int32_t GradedCount() const { return run_.GradedCount; }
  int32_t EntryLimit() const { return run_.EntryLimit; }
  // Where the next run's records go (UTF-8, relative to the questionnaire's folder).
  std::string ResultFileName() const;
  const std::vector<quizdata::ResultRecord>& PendingRecords() const { return run_.PendingRecords; }

 private:
  // Moves the run to a phase; the one place phases change.
  void EnterPhase(RunPhase phase);
  bool GoOnEnabled() const;
  bool SkipEnabled() const;
  void Render();
  quizdata::ResultRecord& Rec();
  std::string ResolvePath(const std::string& utf8_name) const;
  void HelpContextIfEnabled(int context);

  // Opening and reading (player_engine_opening.cpp).
  void FailRun(const std::string& message);
  void FillRecord(quizdata::ResultRecord& record, const std::string& name, const std::string& group,
                  int32_t question_count, bool single);
  // Asks the reader for the next question and lays it out, or ends the run.
  void ShowNextQuestion();
  void NewLayout(AnswerLayout layout);
  void ShowOpenQuestion();
  void ShowTwoChoices();
  void ShowThreeChoices();
  void ShowStatementList(const quizdata::Question& q);
  std::optional<std::array<int, 2>> CountTurns(const std::filesystem::path& file, int students);
  // "Question 3 / 10" for the student of the question on screen.
  std::string Progress() const;
  // The marks closing "Fin de ...", as the evaluation menu shows them; empty for "&Aucune".
  std::string EndMarks() const;

  // Answering and correction (player_engine_answering.cpp).
  void RecordChoice(bool right, int answer_number);
  void ValidateList();
  void Grade();
  void PassTurn();

  // Navigation and countdown (player_engine_navigation.cpp).
  void GoToNextQuestion();
  void SkipQuestion();
  void StartCountdown();

  // Students and run end (player_engine_run_end.cpp).
  // How a run ended decides whether the start menu comes back.
  enum class EndKind { ByItself, ClosedByUser, Replaced, Deferred };
  // The user stops the run: the current entry is marked where it stopped.
  void StopRun(EndKind kind = EndKind::ClosedByUser);
  // Closes the questionnaire, returns the window to idle, appends the records
  // and then closes the program or goes back to the menu as set.
  void EndRun(EndKind kind = EndKind::ByItself);
  void AfterRun(EndKind kind);

  // Start menu (player_engine_start_menu.cpp).
  std::optional<quizdata::Cp1252String> SettingsBytes();
  // Shows the list (reloading its rows when the first is empty) and opens the chosen questionnaire.
  void ShowMenuAndOpen();
  std::string MenuPath(int row) const;
  bool AppendRun(std::vector<quizdata::ResultRecord> records);
  bool OfferOtherResultFile();
  std::optional<std::string> ChooseResultFile();
  bool IsAnswered(int entry) const;
  int StopEntry(bool answered) const;

  Services s_;
  quizdata::QuestionnaireReader reader_;
  quizdata::RunSettings settings_;
  RunState run_;
  bool closing_ = false;
  bool in_form_close_ = false;
  std::string start_folder_;
  std::string settings_path_;
  std::vector<MenuEntry> menu_;  // the list's rows: titles and MenuPaths
  bool close_after_run_ = false;
  int32_t return_to_menu_ = 0;
  // The editor's settings when they could not be written: they hold for the session.
  std::optional<quizdata::Cp1252String> unsaved_settings_;
};

}  // namespace player
