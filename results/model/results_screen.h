#pragma once
// Everything the results panel shows, as one value the window renders.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/analysis_view.h"
#include "reports/individual_view.h"

namespace results {

struct ResultsScreen {
  bool Group = false;  // "Global": Panel3, ListFichier and Splitter3 shown
  std::vector<std::string> Files;  // ListFichier, UTF-8
  int FileIndex = -1;
  bool HeaderShown = false;
  std::vector<reports::HeaderRow> Header;  // Eleve rows 1.. (row 0 blank)
  std::vector<std::string> Questions;  // ListBox1, UTF-8
  int QuestionIndex = -1;
  reports::QuestionView Question;  // answer table, marks, graph rows
  bool GraphShown = false;  // "Gr&aphique" checked: Graph instead of lesReponses
  bool AnalysisShown = false;  // "Anal&yse" checked: the item analysis instead of both
  AnalysisScreen Analysis;
  int TableColumns = 2;     // StringGrid2: 2 individual, 3 group
  // A group's marks at a glance: records by mark as shown (0..20), the mean and median.
  std::array<int32_t, 21> MarkCounts{};
  double MarkMean = 0;
  std::optional<double> MarkMedian;
  bool operator==(const ResultsScreen&) const = default;
};

}  // namespace results
