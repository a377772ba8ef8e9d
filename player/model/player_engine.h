#pragma once
// The run of a questionnaire, from its opening to the appending of its
// records, without a window: the window forwards its events here and draws
// the Screen it is handed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "model/player_files.h"
#include "model/player_view.h"
#include "model/screen.h"
#include "quizdata/options.h"
#include "quizdata/questionnaire.h"
#include "quizdata/record.h"

namespace player {

// Fixed texts of the player (UTF-8).
namespace texts {
inline constexpr const char* kProgramName = "Testivo";
inline constexpr const char* kEndOf = "Fin de ";
inline constexpr const char* kTimeOut = "Passage \xC3\xA0 la question suivante.";
inline constexpr const char* kQuestionnaireFilter = "Questionnaires|*.txt|Tous les fichiers|*.*";
inline constexpr const char* kBilanFilter = "bilan|*.qcm|Tout fichier|*.*";
inline constexpr const char* kBilanCaption = "Choisir un fichier &Bilan ...";
inline constexpr const char* kOpenTitle = "Ouvrir un questionnaire";
inline constexpr const char* kBilanTitle = "Choisir un fichier bilan";
}  // namespace texts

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
  void FormCreate(const std::string& start_folder);

  // Menus "&Fichier".
  void Ouvrir();
  void Ouverture(const std::string& file_name);
  // True when the run was ended.
  bool Fermer1Click();
  void Quitter();
  // The window is closing: false keeps it open (the run goes on).
  bool FormClose();
  bool Closing() const { return closing_; }

  // Answering.
  void Coche1Click() { CocheClick(0); }
  void Coche2Click() { CocheClick(1); }
  void Coche3Click() { CocheClick(2); }
  void CocheClick(int box);
  void DrawGrid1SelectCell(int row);
  void Memo2KeyPress();
  void SuiteClick();
  void SsRepClick();
  void Timer1Timer();

  // Menu "&Options".
  void OrdreClick();
  void DesordreClick();
  void joueur1Click();
  void joueur2Click();
  void Correction1Click();
  void Correctionaveccommentaire1Click();
  void Chrono1Click();
  // "&OK" of the countdown dialog: false when it must stay open.
  bool ChronoOk(int minutes, int seconds);
  void FontClick(quizdata::FontSize size);
  void EvaluationClick(quizdata::Evaluation evaluation);
  void Normal1Click();
  void Maxi1Click();
  void Bilan1Click();
  void Aide1Click();

  // The pop-up menu's enabled states.
  bool PopupSuiteEnabled() const { return screen_.SuiteEnabled; }
  bool PopupFermerEnabled() const { return screen_.FermerEnabled; }
  // Resizing is refused while answers are on screen.
  bool CanResize() const { return screen_.Layout == AnswerLayout::None; }

  const Screen& screen() const { return screen_; }
  const quizdata::RunSettings& Settings() const { return settings_; }

  // State of the run, named as the window's fields.
  quizdata::QuestionnaireReader Reader;
  quizdata::ResultRecord FirstStudentRecord;
  quizdata::ResultRecord MainRecord;
  uint8_t CurrentStudent = 0;
  int32_t GradedCount = 0;
  int32_t TotalCount = 0;
  std::string QuestionnaireName;  // as given to Ouverture (UTF-8 file name)
  std::string ResultFileName = quizdata::kDefaultResultFileName;  // UTF-8 file name
  std::string SettingsPath;
  int32_t EntryLimit = 0;
  bool AnswerGiven = true;
  bool ListValidated = true;
  bool CountdownStopped = true;
  bool RunActive = false;   // from the title read to FIN
  bool RunStarted = false;  // the records were filled: FIN appends them
  bool NamesAccepted = false;
  bool RunInOrder = true;
  int RunStudents = 1;
  bool CloseAfterRun = false;
  int ReturnToMenu = 0;
  std::string WorkingFolder;  // the questionnaire's folder during a run
  // Records whose append failed and that no other file took yet.
  std::vector<quizdata::ResultRecord> PendingRecords;

 private:
  enum class Ending { ByItself, ByUser };

  void Render();
  quizdata::ResultRecord& Rec();
  std::string ResolvePath(const std::string& utf8_name) const;
  void FillRecord(quizdata::ResultRecord& record, const std::string& name, const std::string& group,
                  int32_t question_count, bool single);
  void ShowMarkDisplay();
  void StartCountdown();
  void Lecture();
  void Qouverte();
  void Deux(const quizdata::Question& q);
  void Trois(const quizdata::Question& q);
  void QCMListe(const quizdata::Question& q);
  void Ranger();
  void Accessible();
  void inAccessible();
  void NewLayout(AnswerLayout layout);
  void inter(bool right, int answer_number);
  void QCMCorrection();
  void Suite();
  void SsRep();
  void Grade();
  void PassTurn();
  void nom();
  void enfin();
  // False when the program is closing.
  bool FIN(Ending ending, bool what_next = true);
  bool AppendRun(std::vector<quizdata::ResultRecord> records);
  bool OfferOtherResultFile();
  std::optional<std::string> ChooseResultFile();
  bool IsAnswered(int entry) const;
  int StopEntry(bool answered) const;
  void HelpContextIfEnabled(int context);
  void FailRun(const std::string& message);

  Services s_;
  Screen screen_;
  quizdata::RunSettings settings_;
  std::optional<quizdata::Question> question_;
  bool timer_paused_ = false;
  bool closing_ = false;
};

}  // namespace player
