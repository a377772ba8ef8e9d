#include "ui/result_table_model.h"

#include "quizdata/text.h"

namespace results::ui {

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return QString::fromStdString(quizdata::Cp1252ToUtf8(list_.Cell(index.row() + 1, index.column())));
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
