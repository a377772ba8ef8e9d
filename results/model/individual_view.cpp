/*
 * Rounds numbers to integers and answers the individual view's calls with fixed empty results.
 */
#include "model/individual_view.h"

#include <cmath>

namespace results {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The
// rounded value must fit an int.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
std::vector<HeaderRow> IndividualHeader(const quizdata::ResultRecord&, const DateTimeTexts&, quizdata::Cp1252View,
                                        quizdata::Cp1252View) {
  return {};
}
std::string NotHandledReason(uint8_t, uint8_t, uint8_t, bool) { return {}; }
std::string NotHandledReason(const quizdata::ResultRecord&, int) { return {}; }
QuestionView AnswerRows(const QuestionList&, const quizdata::ResultRecord&, int) { return {}; }
QuestionView IndividualQuestion(const QuestionList&, const quizdata::ResultRecord&, int) { return {}; }
MarkStrokes MarkGeometry(const Mark&, const MarkCellSize&, int, int, int) { return {}; }

}  // namespace results
