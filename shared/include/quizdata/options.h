#pragma once
// Header options of a questionnaire: the lines before question 1 may set the
// run's settings. RunSettings mirrors the player's menu check marks, dialog
// captions and labels, countdown, result file and menu states; texts in it are
// Windows-1252 like the questionnaire.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quizdata/result_file.h"

namespace quizdata {

class QuestionnaireReader;

enum class Evaluation { Note, Pourcentage, Aucune };
enum class FontSize { TresGrande, Grande, Moyenne, Petite };
enum class WindowState { Normal, Maxi };

struct RunSettings {
  bool InOrder = true;                 // "&Ordre" checked, else "&Désordre"
  int Students = 1;                    // "&1 élève" or "&2 élèves"
  bool Correction = true;              // "&Correction"
  bool CorrectionWithComment = false;  // "Correction &avec commentaire"
  bool Chrono = false;                 // "C&hrono"
  uint8_t CountdownMinutes = 0;
  uint8_t CountdownSeconds = 30;
  Evaluation Mark = Evaluation::Note;
  FontSize Font = FontSize::Moyenne;
  std::optional<WindowState> Window;  // set only when a header asks for it
  std::string TwoStudentsCaption = "Nom des \xE9l\xE8ves";
  std::string OneStudentCaption = "Nom de l'\xE9l\xE8ve";
  std::string NameLabel = "NOM";
  std::string FirstNameLabel = "PRENOM";
  std::string GroupLabel = "GROUPE";
  bool FirstNameRowsShown = false;
  bool GroupRowsShown = false;
  std::string ResultFileName = kDefaultResultFileName;
  std::string SearchPath;
  bool OptionsMenuEnabled = true;
  bool HelpMenuEnabled = true;
  bool HelpMode = false;

  bool operator==(const RunSettings&) const = default;
  bool AnyCorrection() const { return Correction || CorrectionWithComment; }
  int CountdownLength() const { return CountdownMinutes * 60 + CountdownSeconds; }
};

// What a run resets before its header is read: the name dialogs' labels and
// rows, and the questionnaire path recorded in the results.
void PrepareRunSettings(RunSettings& settings, const std::string& questionnaire_path);

// Opens the result file a header names, creating it empty when missing, and
// closes it at once; false when that fails.
class ResultFileProbe {
 public:
  virtual ~ResultFileProbe() = default;
  virtual bool OpenOrCreate(const std::string& name) = 0;
};

// The real probe; a relative name refers to base_folder (the questionnaire's).
class DiskResultFileProbe : public ResultFileProbe {
 public:
  explicit DiskResultFileProbe(std::string base_folder) : base_(std::move(base_folder)) {}
  bool OpenOrCreate(const std::string& name) override;

 private:
  std::string base_;
};

// Creates nothing: says whether the file could be opened or created there.
class DryRunResultFileProbe : public ResultFileProbe {
 public:
  explicit DryRunResultFileProbe(std::string base_folder) : base_(std::move(base_folder)) {}
  bool OpenOrCreate(const std::string& name) override;

 private:
  std::string base_;
};

std::string FoldAccents(std::string_view s);
std::string NormalizeOptionLine(std::string_view line);
// Text after the first ":" of a keyword form, trimmed; the whole form without ":".
std::string OptionValue(std::string_view form);

struct Countdown {
  uint8_t Minutes = 0;
  uint8_t Seconds = 0;
};
// Reads "1 mn 30 s"-style texts; a unit with no digit before it keeps its current value.
Countdown ParseCountdown(std::string_view text, Countdown current);

// Applies every keyword test, in order, to one keyword form.
void ApplyOptionLine(std::string_view form, RunSettings& settings, ResultFileProbe& probe);

// Reads the header from the current line (the title) up to question 1's line.
void InitCorMn(QuestionnaireReader& reader, RunSettings& settings, ResultFileProbe& probe);

}  // namespace quizdata
