#pragma once
// Header options of a questionnaire: the lines before question 1 may set the
// run's settings. RunSettings mirrors the player's menu check marks, dialog
// captions and labels, countdown, result file and menu states; texts in it are
// Windows-1252 like the questionnaire.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quizdata/result_file.h"
#include "quizdata/text.h"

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
  Cp1252String TwoStudentsCaption = "Nom des \xE9l\xE8ves";
  Cp1252String OneStudentCaption = "Nom de l'\xE9l\xE8ve";
  Cp1252String NameLabel = "NOM";
  Cp1252String FirstNameLabel = "PRENOM";
  Cp1252String GroupLabel = "GROUPE";
  bool FirstNameRowsShown = false;
  bool GroupRowsShown = false;
  std::string ResultFileName = kDefaultResultFileName;  // a file name (UTF-8), not a text
  Cp1252String SearchPath;
  bool OptionsMenuEnabled = true;
  bool HelpMenuEnabled = true;
  bool HelpMode = false;

  bool operator==(const RunSettings&) const = default;
  bool AnyCorrection() const { return Correction || CorrectionWithComment; }
  int CountdownLength() const { return CountdownMinutes * 60 + CountdownSeconds; }
};

// What a run resets before its header is read: the name dialogs' labels and
// rows, and the questionnaire path recorded in the results.
void PrepareRunSettings(RunSettings& settings, Cp1252View questionnaire_path);

// Opens the result file a header names, creating it empty when missing, and
// closes it at once; false when that fails.
class ResultFileProbe {
 public:
  virtual ~ResultFileProbe() = default;
  // name: UTF-8, as the system spells file names.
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

Cp1252String FoldAccents(Cp1252View s);
// The keyword form of a header line: the part before ":" without spaces or
// accents, in upper case, then the rest as written ("1 élève" gives "1ELEVE").
Cp1252String NormalizeOptionLine(Cp1252View line);
// Text after the first ":" of a keyword form, trimmed; the whole form without ":".
Cp1252String OptionValue(Cp1252View form);

// The keyword forms that choose one or two students, and how the names
// dialog is then titled.
struct StudentsKeyword {
  std::string_view Form;
  int Students;
  bool Pupils;  // "élève" rather than "stagiaire"
};
const std::array<StudentsKeyword, 8>& StudentsKeywords();
std::optional<StudentsKeyword> FindStudentsKeyword(Cp1252View form);

struct Countdown {
  uint8_t Minutes = 0;
  uint8_t Seconds = 0;
};
// Reads "1 mn 30 s"-style texts; a unit with no digit before it keeps its current value.
Countdown ParseCountdown(std::string_view text, Countdown current);

// Whether some keyword test takes this keyword form (it may still change nothing).
bool TakenAsOption(std::string_view form);

// Applies every keyword test, in order, to one keyword form.
void ApplyOptionLine(std::string_view form, RunSettings& settings, ResultFileProbe& probe);

// Reads the header from the current line (the title) up to question 1's line.
void ReadHeaderOptions(QuestionnaireReader& reader, RunSettings& settings, ResultFileProbe& probe);

}  // namespace quizdata
