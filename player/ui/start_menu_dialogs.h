#pragma once
// The start menu's list "Questionnaires" and its editor.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/start_menu.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace player::ui {

// The list: one row per title; a double click (or Enter) on a row asks
// Chosen whether it may close; a selection is reported to Selected. Closing
// the list (its close box, Escape) after a selection chooses the selected
// row, with the same check; without one, the list just closes.
class StartListDialog : public QDialog {
  Q_OBJECT
 public:
  explicit StartListDialog(QWidget* parent = nullptr);
  std::function<void(int row)> Selected;
  std::function<bool(int row)> Chosen;
  // Fills the rows and runs the dialog modally.
  void Run(const std::vector<std::string>& titles);
  QTableWidget* Grid() const { return table_; }
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Select(int row);
  void Choose(int row);
  QTableWidget* table_;
  int titles_ = 0;
  // The row last reported to Selected, the one closing the list starts; -1
  // when none, or when Chosen refused it (it is then forgotten).
  int selected_ = -1;
};

// The editor: ten rows of title and path, the two check boxes.
class StartMenuEditor : public QDialog {
  Q_OBJECT
 public:
  explicit StartMenuEditor(QWidget* parent = nullptr);
  // The questionnaire open dialog behind "&Parcourir".
  std::function<std::optional<std::string>()> Browse;
  // Shows the settings modally; returns what the editor holds when closed, by whatever means.
  player::StartMenuSettings Edit(const player::StartMenuSettings& settings);

 private:
  void BrowseForCell();
  QTableWidget* table_;
  QCheckBox *show_at_start_, *close_after_run_;
  QPushButton *browse_, *ok_;
  int column_ = 0, row_ = 0;
};

}  // namespace player::ui
