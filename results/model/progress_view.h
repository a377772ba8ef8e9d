#pragma once
// The progress window's model: the pupil chosen (from a row of the list, or
// by a name and a group typed), their results among the list's rows with the
// class averages, the texts the window shows, and the print and PDF.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/text.h"
#include "reports/progress_layout.h"
#include "reports/pupil_progress.h"

namespace results {

class ResultList;
class ResultFileSet;

class ProgressView {
 public:
  ProgressView(const ResultList& list, const ResultFileSet& files, platform::Dialogs& dialogs);

  // The pupil of list row `row` (1..RowCount): their name and group as
  // stored. False, the pupil unchanged, when there is no such row.
  bool ChooseRow(int row);
  // A name and a group as typed, taken as the player's name fields take
  // them; a blank group is any group. False, the pupil unchanged, when the
  // name is blank.
  bool ChooseTyped(const std::string& name, const std::string& group);
  // The list's rows read again: after a file was opened, rows deleted or sorted.
  void Refresh();

  bool HasPupil() const { return pupil_.has_value(); }
  const reports::PupilProgress& Progress() const { return progress_; }
  void SetDecimalSeparator(std::string separator) { separator_ = std::move(separator); }

  // UTF-8 texts of the window.
  std::string Caption() const;  // "Progression de DUPONT JEAN, groupe 4A"
  std::string Summary() const;  // reports::ProgressSummary
  std::vector<reports::ProgressCells> Cells() const;
  std::vector<reports::ChartPoint> Points() const { return reports::ChartPointsOf(progress_); }
  // What a screen reader says of point i (a row of the table): its date,
  // questionnaire, percentage and class average; then the mark and how many
  // results the average takes.
  std::string PointName(size_t i) const;
  std::string PointDescription(size_t i) const;
  // What the chart as a whole shows.
  std::string ChartDescription() const;
  // The typed name and group of the pupil, to start the dialog from.
  std::string PupilName() const;
  std::string PupilGroup() const;
  // The names and the groups of the list, each once, for completion.
  std::vector<std::string> ListedNames() const;
  std::vector<std::string> ListedGroups() const;

  // Both print nothing without a row to print.
  // "Imprimer": to the printer (or the PDF the printer's options ask for).
  void Print(platform::Printer* printer);
  // "Enregistrer en PDF ...": asks where at each PDF, then writes it.
  void SavePdf(platform::Printer* printer);

 private:
  void Compute();
  reports::ProgressPrint PrintOf() const;
  std::string DocumentTitle() const;
  // The stored questionnaire path of each record of the listed file, by its
  // position; read once per loaded file.
  const std::vector<quizdata::Cp1252String>& Paths();

  const ResultList& list_;
  const ResultFileSet& files_;
  platform::Dialogs& dialogs_;
  std::optional<reports::Pupil> pupil_;
  reports::PupilProgress progress_;
  std::string separator_ = ",";
  struct PathCache {
    std::string File;
    uint64_t Hash = 0;
    int32_t Records = -1;
    std::vector<quizdata::Cp1252String> ByPosition;
  } paths_;
};

}  // namespace results
