/*
 * Computes coordinates, pen widths and row heights as whole pixels from the sizes it is given,
 * without drawing anything. Shapes are fractions of their box, rounded once at the end.
 * PlanStatementList does the real searching: it calls back for text heights at each type size
 * until the rows fit the grid.
 */
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace player {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

Points CocherPoints(int w, int h) {
  return {{RoundEven(w / 4.0), RoundEven(h / 2.0)},
          {RoundEven(w / 3.0), RoundEven(h / 1.3)},
          {RoundEven(w / 1.2), RoundEven(h / 4.0)}};
}

Points CocheJustePoints(int w, int h) {
  Points p = CocherPoints(w, h);
  for (auto& [x, y] : p) {
    x -= 1;
    y -= 1;
  }
  return p;
}

std::vector<Segment> CocheFauxSegments(int w, int h) {
  const int x1 = RoundEven(w / 4.0), y1 = RoundEven(h / 4.0);
  const int x3 = RoundEven(3.0 * w / 4.0), y3 = RoundEven(3.0 * h / 4.0);
  return {{{x1, y1}, {x3, y3}}, {{x3, y1}, {x1, y3}}};
}

int TickPenWidth(int window_width) { return RoundEven(window_width / 300.0); }
int ListPenWidth(int window_width) { return RoundEven(window_width / 200.0); }

Points MarquagePoints(int w, int h, int g, int row, int offset) {
  // Each row takes its height plus one grid line: with h = 20 and g = 2, row 2 starts at 44.
  const double y0 = row * (h + g);
  return {{RoundEven(w / 8.0) - offset, RoundEven(y0 + h / 2.0) - offset},
          {RoundEven(w / 4.0) - offset, RoundEven(y0 + h / 1.3) - offset},
          {RoundEven(w / 1.4) - offset, RoundEven(y0 + h / 8.0) - offset}};
}

std::vector<Segment> MarquageFauxSegments(int w, int h, int g, int row, int offset) {
  const double y0 = row * (h + g);
  auto pt = [offset](double x, double y) { return std::pair{RoundEven(x) - offset, RoundEven(y) - offset}; };
  return {{pt(w / 6.0, y0 + h / 6.0), pt(5.0 * w / 6.0, y0 + 5.0 * h / 6.0)},
          {pt(5.0 * w / 6.0, y0 + h / 5.0), pt(w / 6.0, y0 + 5.2 * h / 6.0)}};
}

int ListRowHeight(int grid_height, int rows) {
  // Also keeps the division below from dividing by zero.
  if (rows <= 0) return grid_height;
  return grid_height / rows - kGridLineWidth;
}

ListPlan PlanStatementList(int grid_height, int chosen_pixels, int smallest_pixels,
                           const StatementHeights& text_heights) {
  ListPlan plan;
  // A smallest size above the chosen one would skip the loop, and the chosen size would never be
  // tried.
  smallest_pixels = std::min(smallest_pixels, chosen_pixels);
  for (int px = chosen_pixels; px >= smallest_pixels; --px) {
    const std::vector<int> need = text_heights(px, false);
    const int n = static_cast<int>(need.size());
    if (n == 0) return {px, {}, false};
    const int fill = ListRowHeight(grid_height, n);
    if (*std::max_element(need.begin(), need.end()) <= fill) return {px, std::vector<int>(need.size(), fill), false};
    // Needed heights exclude grid lines, so they are added before comparing. For a grid of 100 and
    // needs of 60, 10 and 10, the equal height 31 is too small; used is 86, each row gains 14 / 3
    // = 4, giving 64, 14 and 14. The 2 pixels left over stay unused.
    const int used = std::accumulate(need.begin(), need.end(), 0) + n * kGridLineWidth;
    if (used <= grid_height) {
      plan = {px, need, false};
      const int share = (grid_height - used) / n;
      for (int& h : plan.Rows) h += share;
      return plan;
    }
  }
  // Even the smallest type does not fit: the list scrolls, beside a scroll bar.
  return {smallest_pixels, text_heights(smallest_pixels, true), true};
}

// An inner size larger than the outer gives a negative start: 10 and 15 give -2.
int Centred(int outer, int inner) { return (outer - inner) / 2; }

std::vector<int> ThreeChoiceOrder(int r) {
  switch (r) {
    // Draw r swaps answer r with answer 1, so answer r comes first.
    case 2: return {2, 1, 3};
    case 3: return {3, 2, 1};
    default: return {1, 2, 3};
  }
}

}  // namespace player
