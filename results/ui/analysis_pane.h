#pragma once
// The item analysis "Analyse", shown in place of the answer lines: the
// test's and the question's figures over each line's share of the group's
// upper and lower thirds.
#include <QWidget>

#include "model/analysis_view.h"

class QLabel;
class QTableWidget;

namespace results::ui {

class AnalysisPane : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisPane(QWidget* parent);
  void Fill(const AnalysisScreen& analysis);

 private:
  QLabel* text_ = nullptr;         // TexteAnalyse: the test and the question
  QTableWidget* lines_ = nullptr;  // GrilleAnalyse: each line's share of the thirds
};

}  // namespace results::ui
