#pragma once
#include <QAbstractTableModel>

#include "model/result_list.h"

namespace results::ui {

// The grid's view of the list: texts are converted only for the rows on
// screen, so thousands of rows cost nothing until scrolled to.
class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ResultTableModel(const ResultList& list, QObject* parent = nullptr)
      : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : list_.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : reports::kColumnCount;
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Re-reads the rows when the list changed since the last look.
  void Refresh();

 private:
  const ResultList& list_;
  uint64_t seen_ = ~uint64_t{0};
};

}  // namespace results::ui
