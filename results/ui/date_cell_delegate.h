#pragma once
// The list's date cells: a date cut by a narrow column reads wrong
// ("09/12/20" for 2025), so a cell too narrow for the whole text shows the
// short date JJ/MM/AA instead, the whole text staying in its tip.
#include <QStyledItemDelegate>

namespace results::ui {

// The short date of a row, beside its display text.
inline constexpr int kShortDateRole = Qt::UserRole + 1;

class DateCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Public so that a test reads the text a cell of a given width shows.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace results::ui
