#pragma once
// The answer graph: paints the bars, labels and scale the model lays out,
// and shows the students behind a bar as its tool tip.
#include <QFont>
#include <QWidget>

#include <optional>

#include "model/answer_graph.h"

namespace results::ui {

// The graph font's measures, for the model's layout.
class QtGraphMetrics : public TextMetrics {
 public:
  explicit QtGraphMetrics(const QFont& font) : font_(font) {}
  int Width(const std::string& text) const override;
  int WrappedHeight(const std::string& text, int width) const override;
  int LineHeight() const override;

 private:
  QFont font_;
};

class AnswerGraphWidget : public QWidget {
  Q_OBJECT
 public:
  explicit AnswerGraphWidget(QWidget* parent = nullptr);

  // Rows to draw; the widget's own size is the graph's. Without rows the
  // last layout stays.
  void SetData(const reports::GraphData& rows);
  const std::optional<GraphLayout>& Layout() const { return layout_; }
  // The bar under a point of the widget, or -1.
  int BarAt(QPoint p) const;
  static QFont GraphFont();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Relayout();

  reports::GraphData data_;
  std::optional<GraphLayout> layout_;
  QFont font_;
};

}  // namespace results::ui
