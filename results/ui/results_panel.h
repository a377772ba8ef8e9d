#pragma once
// The results panel "panResu": the header grid, the question list, the answer
// lines with their mark columns, the answer graph or the item analysis. It
// renders the model's ResultsScreen and reports clicks; the panes keep their
// proportions.
#include <QWidget>

#include <vector>

#include "model/answer_graph.h"
#include "model/results_screen.h"
#include "reports/individual_view.h"

class QLabel;
class QListWidget;
class QSplitter;
class QTableWidget;

namespace results::ui {

class AnalysisPane;
class AnswerGraphWidget;
class MarkColumn;
class MarkHistogram;

class ResultsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ResultsPanel(QWidget* parent);

  void Show(const ResultsScreen& screen);
  const PaneRatios& Ratios() const { return ratios_; }

 signals:
  void FileClicked(int index);
  void QuestionClicked(int index);
  void QuestionHelpRequested();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void KeepProportions();
  void FillHeader(const std::vector<reports::HeaderRow>& rows);
  void FillAnswers(const ResultsScreen& screen);
  void SizeMarkColumns();
  void FitLineColumns();

  PaneRatios ratios_;
  QSplitter* splitter1_ = nullptr;
  QSplitter* splitter3_ = nullptr;
  QSplitter* splitter4_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* files_box_ = nullptr;
  QLabel* panel3_ = nullptr;
  QListWidget* files_ = nullptr;
  QTableWidget* header_ = nullptr;
  MarkHistogram* marks_ = nullptr;  // a group's marks, under its figures
  QLabel* panel1_ = nullptr;
  QListWidget* questions_ = nullptr;
  QWidget* answers_ = nullptr;  // lesReponses
  MarkColumn* expected_ = nullptr;  // DrawGrid1
  MarkColumn* ticked_ = nullptr;    // DrawGrid2
  QTableWidget* lines_ = nullptr;   // StringGrid2
  AnswerGraphWidget* graph_ = nullptr;
  AnalysisPane* analysis_ = nullptr;
  bool rendering_ = false;
  bool group_ = false;          // StringGrid2 holds counts, texts and an empty column
  bool counts_shown_ = false;
};

}  // namespace results::ui
