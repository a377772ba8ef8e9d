/*
 * Shows the result list in a grid under a filter bar and passes the user's selection and filter on
 * to the pane. Grid rows count from 0 while the pane's count from 1, with 0 for none, so rows are
 * converted wherever the two meet. A change in the bar leads to ApplyFilter, which builds a whole
 * new filter from the widgets. The grid selects whole rows, except while the criterion dialog is
 * in use, when it selects one cell; the dialog's Closed signal brings rows back.
 */
#include "ui/list_panel.h"

#include <initializer_list>
#include <optional>
#include <tuple>

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/list_layout.h"
#include "model/list_pane.h"
#include "quizdata/nearest_cp1252.h"
#include "quizdata/text.h"
#include "ui/date_cell_delegate.h"
#include "ui/delete_by_criterion_dialog.h"
#include "ui/result_table_model.h"

namespace results::ui {
namespace {

// Model text is in Windows-1252 bytes and Qt text in Unicode; this pair converts between them,
// with UTF-8 as the step in the middle.
QString Ansi(quizdata::Cp1252View bytes) { return QString::fromStdString(quizdata::Cp1252ToUtf8(bytes)); }
quizdata::Cp1252String Cp1252(const QString& s) { return quizdata::Utf8ToCp1252(s.toStdString()).Bytes; }

// The day ListFilter counts from.
const QDate kFilterEpoch(1970, 1, 1);

}  // namespace

// The order matters. The table model is set before the selection signals are connected, because
// setModel gives the grid a new selection model and earlier connections would listen to the old
// one. SetRowSelection comes after the grid and table exist, as it may call SelectRow, and before
// the connections, so this first selection is not reported back to the pane.
ListPanel::ListPanel(ResultList& list, ListPane& pane, platform::Help& help, DeleteByCriterionDialog* criterion_dialog,
                     QWidget* parent)
    : QWidget(parent), list_(list), pane_(pane), help_(help), criterion_dialog_(criterion_dialog) {
  setObjectName(QStringLiteral("panListe"));
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  table_ = new ResultTableModel(list, grid_);
  grid_->setModel(table_);
  // The view does not own a column delegate; making the grid its parent frees it with the grid.
  grid_->setItemDelegateForColumn(static_cast<int>(reports::ListColumn::Date), new DateCellDelegate(grid_));
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // FitColumns shares the viewport's width among the columns, so there is no horizontal bar. The
  // vertical one is permanent, which keeps that width from jumping as the row count changes.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Makes move events arrive with no button held down; eventFilter uses them to report the
  // selected span again.
  grid_->setMouseTracking(true);
  // Mouse and resize events reach the viewport while keys reach the grid, so the filter is
  // installed on both.
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  SetRowSelection(true);
  auto* bar = new QWidget(this);
  BuildFilterBar(bar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(grid_);

  // An invalid current cell is not passed on, so the pane keeps its own current row. While the
  // dialog is visible, a newly chosen cell also becomes the criterion it displays.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (!current.isValid()) return;
            pane_.SelectCell(current.column(), current.row() + 1);
            if (criterion_dialog_->isVisible()) ShowCriterion();
          });
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) pane_.SelectionSpan(top, bottom);
  });
  // The searched text is read and the deletion run before the dialog closes. The flag is the one
  // difference between the two buttons: true goes through the matches one by one.
  connect(criterion_dialog_, &DeleteByCriterionDialog::DeleteAllClicked, this, [this] {
    pane_.DeleteMatching(Cp1252(criterion_dialog_->Searched()), false);
    criterion_dialog_->close();
  });
  connect(criterion_dialog_, &DeleteByCriterionDialog::DeleteOneByOneClicked, this, [this] {
    pane_.DeleteMatching(Cp1252(criterion_dialog_->Searched()), true);
    criterion_dialog_->close();
  });
  connect(criterion_dialog_, &DeleteByCriterionDialog::Closed, this, [this] { SetRowSelection(true); });
}

void ListPanel::BuildFilterBar(QWidget* bar) {
  filter_text_ = new QLineEdit(bar);
  filter_text_->setObjectName(QStringLiteral("FiltreListe"));
  filter_text_->setPlaceholderText(QStringLiteral("Filtrer : nom, prénom, groupe ou titre"));
  filter_text_->setToolTip(QStringLiteral(
      "Ne montre que les lignes dont le nom, le groupe ou le titre contiennent chacun des mots tapés, "
      "accents et majuscules ignorés (Ctrl+F : aller au filtre ; Échap : l'effacer)."));
  filter_text_->installEventFilter(this);
  const QLocale french(QLocale::French, QLocale::France);
  // Makes one check box and date pair. The last two parameters are references to the member
  // pointers, so the call fills from_check_ and from_date_, or their "to" counterparts, directly.
  const auto date_field = [bar, &french](const char* check_name, const QString& label, const char* date_name,
                                         const QString& tip, QCheckBox*& check, QDateEdit*& date) {
    check = new QCheckBox(label, bar);
    check->setObjectName(QString::fromLatin1(check_name));
    check->setToolTip(tip);
    date = new QDateEdit(bar);
    date->setObjectName(QString::fromLatin1(date_name));
    date->setLocale(french);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    date->setToolTip(tip);
    date->setEnabled(false);  // an open date until its box is checked
  };
  date_field("FiltreDu", QStringLiteral("Du"), "FiltreDateDu",
             QStringLiteral("Cochée : ne montre que les résultats à partir de ce jour (compris)."), from_check_,
             from_date_);
  date_field("FiltreAu", QStringLiteral("Au"), "FiltreDateAu",
             QStringLiteral("Cochée : ne montre que les résultats jusqu'à ce jour (compris)."), to_check_, to_date_);
  show_all_ = new QToolButton(bar);
  show_all_->setObjectName(QStringLiteral("FiltreEffacer"));
  show_all_->setText(QStringLiteral("Tout afficher"));
  show_all_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  show_all_->setToolTip(QStringLiteral("Tout afficher : efface le filtre, toutes les lignes de la liste reviennent."));
  show_all_->setEnabled(false);

  // Kept so that FitFilterBar can measure the bar's layout.
  filter_bar_ = bar;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(filter_text_, 1);
  row->addSpacing(6);
  for (QWidget* w : std::initializer_list<QWidget*>{from_check_, from_date_, to_check_, to_date_, show_all_})
    row->addWidget(w);

  connect(filter_text_, &QLineEdit::textChanged, this, &ListPanel::ApplyFilter);
  connect(filter_text_, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
  // The init-captures copy the pointers: the loop variables are gone when the signals fire, and
  // C++17 does not allow capturing a structured binding by name.
  for (auto [check, date] : {std::pair{from_check_, from_date_}, std::pair{to_check_, to_date_}}) {
    connect(check, &QCheckBox::toggled, this, [this, date = date](bool on) {
      date->setEnabled(on);
      ApplyFilter();
    });
    // A date whose box is unchecked is no limit, so changing it leaves the filter alone.
    connect(date, &QDateEdit::dateChanged, this, [this, check = check] {
      if (check->isChecked()) ApplyFilter();
    });
  }
  connect(show_all_, &QToolButton::clicked, this, &ListPanel::ClearFilter);
  auto* find = new QShortcut(QKeySequence::Find, this);
  // Ctrl+F works while the focus is in this panel or one of its children, and stays free for the
  // rest of the window.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, [this] {
    filter_text_->setFocus(Qt::ShortcutFocusReason);
    filter_text_->selectAll();
  });
}

// Rebuilds the filter from the widgets each time rather than adjusting the last one. A day limit
// is set only if its box is checked.
void ListPanel::ApplyFilter() {
  ListFilter filter;
  // A letter the code page lacks is searched as its nearest kin (ł as l).
  filter.Text = quizdata::Utf8ToCp1252(quizdata::FitToCp1252(filter_text_->text().toStdString()).Text).Bytes;
  // Days are counted from 1 January 1970: 10/01/1970 gives 9, and 31/12/1969 gives -1.
  if (from_check_->isChecked()) filter.FromDay = kFilterEpoch.daysTo(from_date_->date());
  if (to_check_->isChecked()) filter.ToDay = kFilterEpoch.daysTo(to_date_->date());
  // Must stay ahead of SetFilter, since the filter is moved away there.
  show_all_->setEnabled(filter.Active());
  pane_.SetFilter(std::move(filter));
}

void ListPanel::ClearFilter() {
  {
    // With signals blocked, emptying the three controls does not filter the list up to three
    // times; the single ApplyFilter below does it once.
    const QSignalBlocker text(filter_text_), from(from_check_), to(to_check_);
    filter_text_->clear();
    from_check_->setChecked(false);
    to_check_->setChecked(false);
  }
  // The blocked toggled signals would have disabled the date fields, so it is done by hand here.
  from_date_->setEnabled(false);
  to_date_->setEnabled(false);
  ApplyFilter();
  // Has to follow the unchecking: PresetOpenDates skips a date whose box is checked.
  PresetOpenDates();
}

void ListPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FitFilterBar();
}

void ListPanel::FitFilterBar() {
  // The box shows its hint whole; the button's name goes (its icon and tip
  // stay) where the bar has no room for both.
  show_all_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const int hint = filter_text_->fontMetrics().horizontalAdvance(filter_text_->placeholderText()) + 16;
  // The box's usual width in the layout's hint is swapped for the width of its placeholder. With a
  // layout hint of 700, a box hint of 130 and a placeholder of 250 + 16 = 266, the bar needs 836
  // pixels, so a panel 800 wide shows the icon alone.
  const int needed =
      filter_bar_->layout()->sizeHint().width() - filter_text_->sizeHint().width() + hint;
  if (needed > width()) show_all_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// A list without a day span leaves the dates as they are, and a checked date is the user's own
// choice and is not touched.
void ListPanel::PresetOpenDates() {
  const std::optional<std::pair<int64_t, int64_t>> span = list_.DaySpan();
  if (!span) return;
  for (auto [check, date, day] : {std::tuple{from_check_, from_date_, span->first},
                                  std::tuple{to_check_, to_date_, span->second}}) {
    if (check->isChecked()) continue;
    // Filling in a date is not a user's change, so dateChanged is held back.
    const QSignalBlocker quiet(date);
    date->setDate(kFilterEpoch.addDays(day));
  }
}

// criterion_mode_ is set first because SelectRow reads it to choose between a row and a cell.
// Going back to rows selects the pane's current row whole again; going to cells leaves that choice
// to DeleteByCriterion. Column widths cannot be dragged in cell mode.
void ListPanel::SetRowSelection(bool rows) {
  criterion_mode_ = !rows;
  grid_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  grid_->setSelectionMode(rows ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
  if (rows && pane_.CurrentRow() > 0) SelectRow(pane_.CurrentRow());
}

std::pair<int, int> ListPanel::SelectionRows() const {
  // Ranges, not indexes: a whole list of thousands of rows is one range.
  int top = 0, bottom = 0;
  // Merges the ranges into one span, with 0 standing for "not set yet". Grid rows 4 to 9 give {5,
  // 10}. With nothing selected, the current cell's row serves as both ends.
  for (const QItemSelectionRange& r : grid_->selectionModel()->selection()) {
    if (top == 0 || r.top() + 1 < top) top = r.top() + 1;
    if (r.bottom() + 1 > bottom) bottom = r.bottom() + 1;
  }
  if (top == 0 && grid_->currentIndex().isValid()) top = bottom = grid_->currentIndex().row() + 1;
  return {top, bottom};
}

void ListPanel::SelectAll() {
  // With no rows the last index would be row -1, which is invalid.
  if (table_->rowCount() == 0) return;
  grid_->selectionModel()->select(
      QItemSelection(table_->index(0, 0), table_->index(table_->rowCount() - 1, reports::kColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
}

// Rows 3 to 5 become grid rows 2 to 4. A span outside the table, or one that ends before it
// starts, leaves the selection unchanged. The current cell is moved first with NoUpdate, so a
// change of it reaches the pane before the new span does.
void ListPanel::SelectRows(int top, int bottom) {
  table_->Refresh();
  if (top < 1 || bottom > table_->rowCount() || bottom < top) return;
  grid_->selectionModel()->setCurrentIndex(table_->index(top - 1, 0), QItemSelectionModel::NoUpdate);
  grid_->selectionModel()->select(
      QItemSelection(table_->index(top - 1, 0), table_->index(bottom - 1, table_->columnCount() - 1)),
      QItemSelectionModel::ClearAndSelect);
}

// A row outside the table clears the selection. Otherwise the current column is kept, or column 0
// when there is no current cell (-1 raised to 0), unless criterion mode imposes the pane's
// criterion column.
void ListPanel::SelectRow(int row) {
  table_->Refresh();
  if (row < 1 || row > table_->rowCount()) {
    grid_->selectionModel()->clearSelection();
    return;
  }
  const int column = std::max(grid_->currentIndex().column(), 0);
  const QModelIndex i = table_->index(row - 1, criterion_mode_ ? pane_.CriterionColumn() : column);
  grid_->selectionModel()->setCurrentIndex(
      i, criterion_mode_ ? QItemSelectionModel::ClearAndSelect
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->scrollTo(i);
}

void ListPanel::RowsChanged() {
  table_->Refresh();
  // A reset drops the selection; the current row stays the model's.
  if (!criterion_mode_ && pane_.CurrentRow() > 0 && pane_.CurrentRow() <= table_->rowCount())
    SelectRow(pane_.CurrentRow());
  // The first and last days may have moved along with the rows.
  PresetOpenDates();
}

void ListPanel::ScrollToLast() { grid_->scrollToBottom(); }

// Cell mode comes first, since the old row selection mode would widen the chosen cell to its row.
// With no current row it starts on row 1; with an empty table no cell is chosen but the dialog
// still opens. ShowCriterion is called directly because the selection handler does so only when
// the dialog is already visible.
void ListPanel::DeleteByCriterion() {
  SetRowSelection(false);
  const int row = std::max(pane_.CurrentRow(), 1);
  if (row <= table_->rowCount()) {
    const QModelIndex i = table_->index(row - 1, pane_.CriterionColumn());
    grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  }
  ShowCriterion();
  criterion_dialog_->show();
  criterion_dialog_->raise();
}

void ListPanel::ShowCriterion() {
  criterion_dialog_->SetCriterion(Ansi(pane_.CriterionField()), Ansi(pane_.CriterionText()));
}

// Measures the viewport, not the grid, so the vertical scroll bar's width is not given to the
// columns.
void ListPanel::FitColumns() {
  const auto widths = ColumnWidths(grid_->viewport()->width());
  for (int c = 0; c < reports::kColumnCount; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

// The widths come with the viewport width they were taken from, so a caller can turn them into
// proportions.
std::pair<std::array<int, reports::kColumnCount>, int> ListPanel::ColumnsOnScreen() const {
  std::array<int, reports::kColumnCount> widths{};
  for (size_t c = 0; c < reports::kColumnCount; ++c) widths[c] = grid_->columnWidth(static_cast<int>(c));
  return {widths, grid_->viewport()->width()};
}

// Mouse moves and resizes are acted on and then passed along, so the grid still handles them. F1
// stops here. So does Escape while the filter box has text: clearing it emits textChanged and so
// runs ApplyFilter, leaving the date limits in place. With the box already empty, Escape goes on
// as usual.
bool ListPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_->viewport() && e->type() == QEvent::MouseMove) {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) pane_.SelectionSpan(top, bottom);
  } else if (watched == grid_->viewport() && e->type() == QEvent::Resize) {
    FitColumns();
  } else if ((watched == grid_ || watched == filter_text_) && e->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    help_.Context(20);
    return true;
  } else if (watched == filter_text_ && e->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && !filter_text_->text().isEmpty()) {
    filter_text_->clear();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace results::ui
