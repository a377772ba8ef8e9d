#pragma once
// The list panel "panListe": a filter bar (the box "FiltreListe" and the
// dates "Du" / "Au") above the grid StringGrid1 over the model's rows shown,
// the grid's selection and column widths, and the choice of a criterion cell
// while the window's "Effacer selon un critère" is open.
#include <QWidget>

#include <array>
#include <utility>

#include "platform/interfaces.h"
#include "reports/print_layout.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class QToolButton;

namespace results {
class ListPane;
class ResultList;
}  // namespace results

namespace results::ui {

class DeleteByCriterionDialog;
class ResultTableModel;

class ListPanel : public QWidget {
  Q_OBJECT
 public:
  // criterion_dialog: the window's, shown by DeleteByCriterion.
  ListPanel(ResultList& list, ListPane& pane, platform::Help& help, DeleteByCriterionDialog* criterion_dialog,
            QWidget* parent);

  QTableView* Grid() const { return grid_; }
  QLineEdit* FilterBox() const { return filter_text_; }
  // 1-based top and bottom rows of the selection, or the current row alone; 0 when none.
  std::pair<int, int> SelectionRows() const;
  void SelectAll();
  // Selects rows top..bottom, all columns.
  void SelectRows(int top, int bottom);
  // Makes a row the current one, whole or its criterion cell (0: none).
  void SelectRow(int row);
  // The rows were rebuilt, sorted, deleted or restored.
  void RowsChanged();
  void ScrollToLast();
  // One cell at a time, the current row's criterion cell first, until the
  // dialog closes.
  void DeleteByCriterion();
  // Each column's share of the grid's width.
  void FitColumns();
  // The columns' widths on screen and the width they share.
  std::pair<std::array<int, reports::kColumnCount>, int> ColumnsOnScreen() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetRowSelection(bool rows);
  void ShowCriterion();
  void BuildFilterBar(QWidget* bar);
  // The filter as the bar shows it, to the model.
  void ApplyFilter();
  // Every row shown again: the box emptied, the dates left open.
  void ClearFilter();
  // The clear button with its name or its icon alone, as the width allows.
  void FitFilterBar();
  // An open date shows the list's first or last day, ready to be narrowed.
  void PresetOpenDates();

  const ResultList& list_;
  ListPane& pane_;
  platform::Help& help_;
  DeleteByCriterionDialog* criterion_dialog_;
  QTableView* grid_ = nullptr;
  ResultTableModel* table_ = nullptr;
  QLineEdit* filter_text_ = nullptr;
  QCheckBox* from_check_ = nullptr;
  QDateEdit* from_date_ = nullptr;
  QCheckBox* to_check_ = nullptr;
  QDateEdit* to_date_ = nullptr;
  QToolButton* show_all_ = nullptr;
  QWidget* filter_bar_ = nullptr;
  bool criterion_mode_ = false;
};

}  // namespace results::ui
