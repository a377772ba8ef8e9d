#pragma once
// The results panel's read-only grids: no headers, no selection, no focus,
// rows of a fixed height, filled cell by cell.
#include <QString>

class QTableWidget;
class QWidget;

namespace results::ui {

// An answer line is 20 pixels and a grid line; the mark columns beside the
// answer lines and the analysis lines keep that pitch.
inline constexpr int kLineRow = 20;
inline constexpr int kGridLine = 1;

QTableWidget* ReadOnlyGrid(const char* name, int row_height, QWidget* parent);
// Sets the cell's text, making its item the first time.
void SetCell(QTableWidget* grid, int row, int column, const QString& text);

}  // namespace results::ui
