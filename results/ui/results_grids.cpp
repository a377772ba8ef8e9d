/*
 * Builds the bare tables the results panel shows and writes their cells.
 */
#include "ui/results_grids.h"

#include <QHeaderView>
#include <QTableWidget>

namespace results::ui {

QTableWidget* ReadOnlyGrid(const char* name, int row_height, QWidget* parent) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Lowered before the row height is set, so that a row as low as 15 pixels is not held up by the
  // style's minimum.
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setDefaultSectionSize(row_height);
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideNone);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  // An existing item is reused and keeps its tooltip; a new one belongs to the grid from setItem
  // on.
  if (QTableWidgetItem* item = grid->item(row, column)) item->setText(text);
  else grid->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace results::ui
