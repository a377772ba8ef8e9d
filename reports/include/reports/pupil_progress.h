#pragma once
// A pupil's progress: the results of one pupil among the rows of a list, in
// date order, each beside the class average of its questionnaire. The
// browser's progress window, its print and `qcm progress` make the same rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quizdata/text.h"
#include "reports/result_rows.h"

namespace reports {

// Who is looked up: a name and, when given, a group, as records hold them
// (Windows-1252, trimmed).
struct Pupil {
  quizdata::Cp1252String Name;
  std::optional<quizdata::Cp1252String> Group;  // nothing: any group
  bool operator==(const Pupil&) const = default;
};

// A name and a group as typed (UTF-8), taken as the player's name fields take
// what a pupil types (quizdata::RecordableName), then trimmed; a blank group
// is any group.
Pupil TypedPupil(std::string_view name, std::string_view group);
// The pupil of a list's row: its name and its group as stored, trimmed.
Pupil PupilOfRow(const ListRow& row);

// A stored name or group against the one looked up: equal once both are
// trimmed. A stored text that fills its field (capacity bytes) may have been
// cut there by the player, so it also matches a longer text that begins with it.
bool StoredTextMatches(quizdata::Cp1252View stored, quizdata::Cp1252View sought, size_t capacity);
// The row's name matches, and its group when the pupil has one.
bool IsPupilsRow(const ListRow& row, const Pupil& pupil);

struct ProgressRow {
  size_t Source = 0;  // the row's place among the rows given, from 0
  ListRow Row;        // its cells as the list shows them, and its keys
  quizdata::Cp1252String QuestionnairePath;
  // The mean percentage of the rows given with the same title and the same
  // stored questionnaire path (the pupil's own included), and their number.
  double ClassAverage = 0;
  int32_t ClassResults = 0;
};

struct PupilProgress {
  Pupil Of;
  // Earliest first; equal dates keep the order of the rows given, and a row
  // whose date cannot be read back comes last.
  std::vector<ProgressRow> Rows;
};

// Takes a list's rows one by one, each with the questionnaire path its
// record stores: it keeps the pupil's rows and a sum per questionnaire, so
// that a file of any size is read in one pass.
class ProgressBuilder {
 public:
  explicit ProgressBuilder(Pupil pupil) : progress_{std::move(pupil), {}} {}
  // True when the row is the pupil's. A row not shown (hidden by the list's
  // filter) counts in the class averages only.
  bool Add(const ListRow& row, quizdata::Cp1252View questionnaire_path, bool shown = true);
  // The pupil's rows in date order, with their class averages.
  PupilProgress Result() const;

 private:
  struct Sum {
    int64_t Percent = 0;
    int32_t Count = 0;
  };
  PupilProgress progress_;
  size_t added_ = 0;
  // By title, then stored questionnaire path.
  std::map<std::pair<quizdata::Cp1252String, quizdata::Cp1252String>, Sum> sums_;
};

// A row of a list with the questionnaire path its record stores.
struct ListedResult {
  ListRow Row;
  quizdata::Cp1252String QuestionnairePath;
};
PupilProgress ProgressOf(std::span<const ListedResult> results, const Pupil& pupil);

// The progress table's columns: the list's date, title, group, state, mark
// and percentage, then the class average.
inline constexpr size_t kProgressColumns = 7;
using ProgressCells = std::array<std::string, kProgressColumns>;  // UTF-8
const ProgressCells& ProgressHeaders();
// A row's cells; the class average with one decimal after decimal_separator.
ProgressCells ProgressRowCells(const ProgressRow& row, const std::string& decimal_separator);
// The row's date as "JJ/MM/AA", "?" when it cannot be read back.
std::string ProgressDateLabel(const ProgressRow& row);
// Whether a column holds numbers (aligned right).
bool ProgressColumnIsNumber(size_t column);

// "DUPONT JEAN, groupe 4A" or "DUPONT JEAN, tous les groupes" (UTF-8).
std::string PupilText(const Pupil& pupil);
// "4 résultats, du 12/09/25 au 03/02/26", "1 résultat, le 12/09/25", or
// "Aucun résultat de DUPONT JEAN, groupe 4A, dans la liste." (UTF-8).
std::string ProgressSummary(const PupilProgress& progress);
// What the class average is, in a sentence (UTF-8); the results averaged are
// those of the list (the browser) or of the files read (qcm).
inline constexpr const char* kOverTheList = "de la liste";
inline constexpr const char* kOverTheFiles = "des fichiers lus";
std::string ClassAverageNote(std::string_view over = kOverTheList);

}  // namespace reports
