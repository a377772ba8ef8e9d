#pragma once
// A group's marks at a glance: one bar per mark out of 20 (0 to 20), the
// records that got it, with the mean and the median marked on the scale.
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

namespace results::ui {

class MarkHistogram : public QWidget {
  Q_OBJECT
 public:
  explicit MarkHistogram(QWidget* parent = nullptr);

  void SetMarks(const std::array<int32_t, 21>& counts, double mean, std::optional<double> median,
                const QString& decimal_separator);
  // The mark whose bar is under a point, or -1.
  int MarkAt(QPoint p) const;
  // "moyenne 12,3 · médiane 12", as shown above the bars.
  QString Legend() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QRect Plot() const;
  double XOf(double mark) const;

  std::array<int32_t, 21> counts_{};
  double mean_ = 0;
  std::optional<double> median_;
  QString separator_ = QStringLiteral(",");
};

}  // namespace results::ui
