#include "model/answer_graph.h"

namespace results {

std::optional<GraphLayout> LayoutAnswerGraph(const GraphData&, const TextMetrics&) { return std::nullopt; }
int PaneSize(int, int) { return 0; }
std::optional<int> RatioAfterMove(int, int) { return std::nullopt; }

}  // namespace results
