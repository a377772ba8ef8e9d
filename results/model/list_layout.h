#pragma once
// Geometry of the list view: column widths from the grid's width, the view
// buttons' width from the toolbar's.
#include <array>

namespace results {

// Each fraction of W rounds to the nearest integer, halves to even; "Titre"
// takes what the other seven leave.
std::array<int, 8> ColumnWidths(int grid_width);

// BoutonPlace: each of the four view buttons gets a quarter of the toolbar, truncated.
inline int ViewButtonWidth(int toolbar_width) { return toolbar_width / 4; }

}  // namespace results
