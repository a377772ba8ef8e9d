#pragma once
// "Progression d'un élève": a window of its own, beside the list, with the
// pupil's results in date order (a table and a line chart beside the class
// averages), printed or saved as PDF. Not modal: the list stays usable, and
// the window follows its rows.
#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

#include "model/progress_view.h"
#include "platform/interfaces.h"
#include "reports/progress_layout.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace results {
class Browser;
}

namespace results::ui {

// The chart "CourbeProgression", drawn by the print's own routine. Each point
// is a small focusable child ("PointProgression1" ...) named for a screen
// reader, with its tooltip; the arrow keys go from one to the next.
class ProgressChart : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressChart(QWidget* parent = nullptr);
  void SetPoints(std::vector<reports::ChartPoint> points, std::string legend, const std::vector<std::string>& names,
                 const std::vector<std::string>& descriptions);
  void SetSelected(std::optional<size_t> point);
  // The point widgets, in date order.
  const std::vector<QWidget*>& PointWidgets() const { return marks_; }

 signals:
  void PointChosen(int point);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  reports::ChartArea Area() const;
  int FontPixels() const;
  void PlaceMarks();

  std::vector<reports::ChartPoint> points_;
  std::string legend_;
  std::optional<size_t> selected_;
  std::vector<QWidget*> marks_;
};

// "DialogueEleve": a name ("NomEleve") and a group ("GroupeEleve", blank for
// every group), converted as they are typed as the player's name fields do,
// with the list's names and groups offered as they are typed.
class PupilDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PupilDialog(QWidget* parent = nullptr);
  // Nothing when cancelled.
  std::optional<std::pair<std::string, std::string>> Ask(const std::string& name, const std::string& group,
                                                         const std::vector<std::string>& names,
                                                         const std::vector<std::string>& groups);

 private:
  QLineEdit* name_;
  QLineEdit* group_;
  QPushButton* ok_;
};

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  ProgressWindow(Browser& browser, platform::Dialogs& dialogs, QWidget* owner);

  // The window of owner (made at the first call), shown for the pupil of
  // list row `row`, or for one chosen in the dialog when there is no such row.
  static ProgressWindow* ShowFor(QWidget* owner, Browser& browser, platform::Dialogs& dialogs, int row);
  // The list's rows changed: the pupil's rows are read again.
  void ListChanged();
  // "Autre élève ...": false when cancelled.
  bool ChoosePupil();

  ProgressView& Model() { return view_; }
  PupilDialog* Dialog() { return dialog_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Render();
  void RowChosen(int row);
  // In front again, after a dialog of the browser's window.
  void ComeBack();

  Browser& browser_;
  ProgressView view_;
  PupilDialog* dialog_;
  QLabel* caption_;
  QLabel* summary_;
  QTableWidget* table_;
  ProgressChart* chart_;
  QPushButton* other_;
  QPushButton* print_;
  QPushButton* pdf_;
  bool placed_ = false;
};

}  // namespace results::ui
