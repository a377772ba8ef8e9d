#pragma once
// The class-by-question grid in a window of its own ("FenetreGrille"): the
// pupils' names and marks on the left, kept in sight while the questions
// scroll ("GrilleClasse"), each cell coloured by its kind with its symbol,
// a legend, and the order of the rows. It shows the group the group view
// shows and follows it while open.
#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>

#include <optional>

#include "model/class_grid_view.h"
#include "platform/interfaces.h"
#include "reports/class_grid.h"

class QComboBox;
class QLabel;
class QTableView;

namespace results::ui {

// A cell's kind (reports::GridMark as an int), for whoever reads the model.
inline constexpr int kGridMarkRole = Qt::UserRole + 1;

// The background of each kind: told apart by teachers who do not see red
// from green (blue, yellow, orange and greys), each light enough for its black
// symbol; nothing recorded keeps the table's own.
QColor GridMarkColour(reports::GridMark mark);

// The grid as a table: column 0 the name, 1 the mark, then one per question.
class ClassGridTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ClassGridTableModel(ClassGridView& view, QObject* parent = nullptr)
      : QAbstractTableModel(parent), view_(view) {}
  static constexpr int kNameColumn = 0, kMarkColumn = 1, kFirstQuestionColumn = 2;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : view_.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kFirstQuestionColumn + view_.QuestionCount();
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The name's column sorts by name, the mark's by mark, highest first.
  void sort(int column, Qt::SortOrder order) override;

  // Reads the group's records into the view: false after saying why not.
  bool Show(const GridSource& source, platform::Dialogs& dialogs);
  // The order changed: the rows are read again in it.
  void Reorder(reports::GridOrder order);

 private:
  ClassGridView& view_;
};

class ClassGridWindow : public QWidget {
  Q_OBJECT
 public:
  ClassGridWindow(platform::Dialogs& dialogs, QWidget* parent);

  // Reads the records of source and shows them; false when they could not
  // be read (said), the grid left as it was.
  bool Show(const GridSource& source);
  // The same, unless the grid shows source already.
  bool Follow(const GridSource& source);
  const ClassGridView& View() const { return view_; }
  ClassGridTableModel& Table() { return *table_; }

 private:
  void Rebuild();
  void OrderChosen(int index);
  void FitSize();
  void ShowOrder();

  platform::Dialogs& dialogs_;
  ClassGridView view_;
  ClassGridTableModel* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QComboBox* order_ = nullptr;
  QTableView* names_ = nullptr;
  QTableView* grid_ = nullptr;
  bool sized_ = false;
};

}  // namespace results::ui
