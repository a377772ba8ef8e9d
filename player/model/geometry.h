#pragma once
// Pixel arithmetic of the answer area: the shapes of ticks and crosses, the
// rows of the statement list.
#include <functional>
#include <utility>
#include <vector>

namespace player {

using Points = std::vector<std::pair<int, int>>;
using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundEven(double v);

// Tick box of width w and height h.
Points CocherPoints(int w, int h);
Points CocheJustePoints(int w, int h);
std::vector<Segment> CocheFauxSegments(int w, int h);
int TickPenWidth(int window_width);  // window width / 300
int ListPenWidth(int window_width);  // window width / 200

// Tick column of the statement list: column width w, row height h, grid line g.
constexpr int kGridLineWidth = 2;
Points MarquagePoints(int w, int h, int g, int row, int offset);
std::vector<Segment> MarquageFauxSegments(int w, int h, int g, int row, int offset);
// Rows fill the grid: (grid height / rows) - grid line width.
int ListRowHeight(int grid_height, int rows);

// How a statement list shows every statement whole: the type size, each
// row's height (grid line excluded) and whether the list scrolls.
struct ListPlan {
  int Pixels = 0;
  std::vector<int> Rows;
  bool Scrolls = false;
  bool operator==(const ListPlan&) const = default;
};
// text_heights(pixels, narrowed) gives the height each statement needs at that
// type size, its column narrowed by a scroll bar when narrowed is true. Rows
// share the grid equally when the tallest fits, else each takes what it needs
// and the rest is shared; failing that the type shrinks, down to smallest,
// below which the list scrolls.
using StatementHeights = std::function<std::vector<int>(int pixels, bool narrowed)>;
ListPlan PlanStatementList(int grid_height, int chosen_pixels, int smallest_pixels, const StatementHeights& text_heights);

// Centring a box of size inner in a strip of size outer, fraction dropped.
int Centred(int outer, int inner);

// Display order of a three-answer question for a draw r = 1, 2 or 3.
std::vector<int> ThreeChoiceOrder(int r);

}  // namespace player
