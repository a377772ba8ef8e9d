/*
 * Takes the place of the browser's window and editor in tests. The model calls the view's
 * overrides, which keep the last value given, count the calls or append to a list, and the test
 * reads those public fields back afterwards. A separate helper reads one column of a result list
 * as text, so that a test can compare whole columns at once.
 */
#pragma once
// A view that remembers what it was told, and the rows of a list; the
// records and files of the tests come from support/records.h.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/browser_view.h"
#include "model/result_list.h"
#include "support/records.h"

namespace testing_results {

using namespace testsupport;

// Rows count from 1, so the loop runs up to RowCount() itself; a list with no rows gives an empty
// vector.
inline std::vector<std::string> Column(const results::ResultList& list, int column) {
  std::vector<std::string> v;
  for (int i = 1; i <= list.RowCount(); ++i) v.push_back(list.Cell(i, column));
  return v;
}

class RecordingView : public results::BrowserView, public results::EditorView {
 public:
  std::optional<results::Panel> Panel;
  results::CommandSet Enabled;
  std::map<int, std::string> Status;
  std::string Caption;
  int Selected = -1;
  int RowsChangedCount = 0;

  void ShowPanel(results::Panel p) override { Panel = p; }
  void SetEnabledCommands(const results::CommandSet& enabled) override { Enabled = enabled; }
  void SetCaption(const std::string& c) override { Caption = c; }
  void SetStatus(int i, const std::string& t) override { Status[i] = t; }
  void RowsChanged() override { ++RowsChangedCount; }
  void SelectRow(int row) override { Selected = row; }
  void ScrollToLast() override {}
  void SortChecksChanged() override {}
  void RecentFilesChanged() override {}
  void SetDeleteCaption(const std::string&) override {}

  std::optional<results::ResultsScreen> Results;  // the last results screen shown
  int ResultsShown = 0;
  void ShowResults(const results::ResultsScreen& screen) override {
    Results = screen;
    ++ResultsShown;
  }

  int PreviewsShown = 0;
  std::vector<std::pair<int, int>> Selections;  // rows selected, in order
  int PrinterSetups = 0;
  // Runs inside PrinterSetup, so a test can change the printer as a user would while the options
  // are open; left empty, the call is just counted.
  std::function<void()> OnPrinterSetup;
  void ShowPreview() override { ++PreviewsShown; }
  std::pair<std::array<int, reports::kColumnCount>, int> ListColumnWidths() override {
    // The eight widths add up to the total given beside them: 100 + 50 + 150 + 50 + 100 + 40 + 30
    // + 30 = 550.
    return {{100, 50, 150, 50, 100, 40, 30, 30}, 550};
  }
  void SelectRows(int top, int bottom) override { Selections.emplace_back(top, bottom); }
  void PrinterSetup() override {
    ++PrinterSetups;
    if (OnPrinterSetup) OnPrinterSetup();
  }
};

}  // namespace testing_results
