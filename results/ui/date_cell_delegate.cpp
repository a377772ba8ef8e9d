/*
 * Works on the style option, which the base class must fill first, so the swap changes what is
 * painted and leaves the model's data alone.
 */
#include "ui/date_cell_delegate.h"

#include <QApplication>
#include <QStyle>

namespace results::ui {

void DateCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant short_date = index.data(kShortDateRole);
  if (!short_date.isValid()) return;
  const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
  // The item view's text margin, on each side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
  // At a margin of 3, a cell 80 wide leaves 74: a text of 74 stays whole, one of 75 is replaced.
  if (option->fontMetrics.horizontalAdvance(option->text) > option->rect.width() - 2 * margin)
    option->text = short_date.toString();
}

}  // namespace results::ui
