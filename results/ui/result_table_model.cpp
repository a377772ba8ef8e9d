/*
 * Serves the result list to a Qt view as text converted from CP1252. Row 0 of the list holds the
 * column titles, so view row 0 reads list row 1. Refresh resets the view only when the list's
 * revision has moved since the last look.
 */
#include "ui/result_table_model.h"

#include "quizdata/text.h"
#include "reports/date_texts.h"
#include "ui/date_cell_delegate.h"

namespace results::ui {

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool date = index.column() == static_cast<int>(reports::ListColumn::Date);
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && date))
    return QString::fromStdString(quizdata::Cp1252ToUtf8(list_.Cell(index.row() + 1, index.column())));
  if (role == kShortDateRole && date) {
    const reports::ListRow& row = list_.Row(index.row() + 1);
    // With bit 0 of KeysRead clear, the date has no short form and the role answers nothing.
    if (row.KeysRead & 1) return QString::fromLatin1(reports::ShortDate(row.DateKey));
  }
  return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromStdString(quizdata::Cp1252ToUtf8(list_.Cell(0, section)));
}

void ResultTableModel::Refresh() {
  if (seen_ == list_.Revision()) return;
  beginResetModel();
  seen_ = list_.Revision();
  endResetModel();
}

}  // namespace results::ui
