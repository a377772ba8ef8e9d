#pragma once
// Pixel arithmetic of the answer area: vertical centring of answers, the
// shapes of ticks and crosses, the rows of the statement list.
#include <utility>
#include <vector>

namespace player {

using Points = std::vector<std::pair<int, int>>;
using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundEven(double v);

// Blank lines needed above a text of `lines` lines to centre it in a box of
// height box_height with characters char_height high: n - 1 for n > 0; a
// negative result (n <= 0) means the text gets a scroll bar and a border.
int ArrangementBlankLines(int box_height, int char_height, int lines);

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

// Centring a box of size inner in a strip of size outer, fraction dropped.
int Centred(int outer, int inner);

// Display order of a three-answer question for a draw r = 1, 2 or 3.
std::vector<int> ThreeChoiceOrder(int r);

}  // namespace player
