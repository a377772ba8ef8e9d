#pragma once
// The group view's third display: the item analysis of the questionnaire
// shown, for the question selected, as texts the window lays out.
#include <string>
#include <vector>

#include "reports/item_analysis.h"
#include "reports/question_list.h"

namespace results {

struct AnalysisLine {
  std::string Text;         // the answer line or statement, UTF-8
  std::string Top, Bottom;  // share of the top and bottom thirds that chose it: "67 %" or "—"
  bool Right = false;       // the right answer, or a true statement
  bool operator==(const AnalysisLine&) const = default;
};

struct AnalysisScreen {
  std::string Test;      // the whole test: records, mean, median, standard deviation, alpha
  std::string Question;  // the question selected: facility, deviation, discrimination, efficiency
  bool Weak = false;     // the question separates the strong from the weak too little
  std::vector<AnalysisLine> Lines;
  bool operator==(const AnalysisScreen&) const = default;
};

// What the display says outside the group view.
inline constexpr const char* kAnalysisNeedsGroup =
    "L'analyse des questions porte sur un groupe : sélectionnez plusieurs lignes de la liste, puis "
    "« Résultats ».";

AnalysisScreen AnalysisOfQuestion(const reports::ItemAnalysis& analysis, const reports::QuestionList& questions,
                                  int question_index, const std::string& decimal_separator);

}  // namespace results
