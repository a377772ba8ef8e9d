#pragma once
// A mark column (DrawGrid1, DrawGrid2): one column of rows lined up with the
// answer lines beside it, with a tick or a cross painted in a row.
#include <QWidget>

#include <vector>

#include "reports/individual_view.h"

namespace results::ui {

class MarkColumn : public QWidget {
  Q_OBJECT
 public:
  MarkColumn(const char* name, QWidget* parent);
  void SetMarks(std::vector<reports::Mark> marks);
  // The answer lines' scroll, in pixels.
  void SetScroll(int pixels);
  const std::vector<reports::Mark>& Marks() const { return marks_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<reports::Mark> marks_;
  int scroll_ = 0;
};

}  // namespace results::ui
