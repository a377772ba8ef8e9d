#pragma once
// The class-by-question grid of a group, as its window shows it: the group
// the group view shows (its questionnaire among the selection), one row per
// record and one column per question, each cell's symbol, tool tip and
// spoken text, each column's facility, and the rows' order. Texts are UTF-8.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "reports/class_grid.h"
#include "reports/group_stats.h"

namespace results {

class Browser;

// What a grid shows: the records of one questionnaire among a selection.
struct GridSource {
  std::filesystem::path ResultFile;
  std::vector<int32_t> Positions;  // the selection's records
  reports::GroupKey Key;
  std::vector<std::string> QuestionTexts;  // the questionnaire's question lines ("3) ...")
  bool operator==(const GridSource&) const = default;
};

// The group the group view shows; nothing in any other view, or when the
// selection left every questionnaire out.
std::optional<GridSource> ShownGroup(const Browser& browser);
// Whether the group view shows a group, without gathering what ShownGroup gives.
bool GroupShown(const Browser& browser);

class ClassGridView {
 public:
  // Reads the records of the group; false after saying why not, the grid
  // left as it was.
  bool Show(const GridSource& source, platform::Dialogs& dialogs);
  // What the grid shows; nothing before the first Show.
  const std::optional<GridSource>& Source() const { return source_; }

  void SetOrder(reports::GridOrder order);
  reports::GridOrder Order() const { return order_; }
  // The decimal separator of the facilities and scores (the system's).
  void SetDecimalSeparator(std::string separator) { separator_ = std::move(separator); }

  int RowCount() const { return static_cast<int>(order_index_.size()); }
  int QuestionCount() const { return grid_.Questions; }
  // Row from 0 in the order shown; question from 1.
  const reports::GridRow& Row(int row) const;
  const reports::GridCell& Cell(int row, int question) const;
  std::string CellText(int row, int question) const;  // the kind's symbol
  std::string CellToolTip(int row, int question) const;
  // What a screen reader says for the cell: the pupil, the question, the kind.
  std::string CellSpoken(int row, int question) const;
  std::string NameSpoken(int row) const;
  std::string MarkSpoken(int row) const;

  // A column's heading: "Q3" and its facility, "45 %" ("—" without one).
  std::string QuestionLabel(int question) const;
  std::string FacilityLabel(int question) const;
  // The question's line of the questionnaire and its facility in full.
  std::string QuestionToolTip(int question) const;

  std::string Caption() const;  // the window's title
  std::string Summary() const;  // the line above the grid: questionnaire, file, counts

 private:
  std::string ShownName(int row) const;
  std::string Decimal(double v, int decimals) const;

  std::optional<GridSource> source_;
  reports::ClassGrid grid_;  // rows in file order
  reports::GridOrder order_ = reports::GridOrder::MarkHighFirst;
  std::vector<size_t> order_index_;
  std::string separator_ = ",";
};

}  // namespace results
