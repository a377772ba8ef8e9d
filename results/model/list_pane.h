#pragma once
// The result list as the window shows it: which file's rows, the current
// row and cell, the sort key and its check mark, the filter and the count of
// the rows it shows, and the deletions with their undo.
#include <filesystem>
#include <string>

#include "model/result_list.h"
#include "platform/interfaces.h"
#include "quizdata/text.h"

namespace results {

class BrowserFrame;
class BrowserSettings;

inline constexpr int kOpenRow = 10000;  // callers that open a file select the last row

class ListPane {
 public:
  ListPane(ResultList& list, BrowserFrame& frame, platform::Dialogs& dialogs, BrowserSettings& settings);

  // Rebuilds the list from a result file and selects selected_row (clamped
  // to the rows there are); view "Bilan vide" when it holds no record.
  void Load(int& selected_row, const std::filesystem::path& file);
  // The grid's current cell.
  void SelectCell(int column, int row);
  // The selection spans rows top..bottom: the delete entry's caption and the
  // several-results print entry follow it.
  void SelectionSpan(int top, int bottom);
  int CurrentRow() const { return current_row_; }
  void SetCurrentRow(int row) { current_row_ = row; }

  // Checks the key's menu entry and sorts the list on it (key: Windows-1252, as in reports::SortKeys()).
  void SortBy(const quizdata::Cp1252String& key);
  // The sort menu's entry key_index: the key sorted on from now on.
  void SortOn(int key_index);
  // Sorts on the key kept, after the rows changed.
  void SortAgain() { SortBy(sort_key_); }
  // The key kept (and written to the settings), without sorting.
  void SetSortKey(const quizdata::Cp1252String& key) { sort_key_ = key; }
  const quizdata::Cp1252String& SortKey() const { return sort_key_; }
  int CheckedSortKey() const { return checked_sort_key_; }  // -1: none

  // The filter box and the two dates: the list shows the rows that pass, the
  // current row stays current while it is shown (else the first row shown
  // becomes current), and the status bar counts the rows ("n / N lignes").
  void SetFilter(ListFilter filter);
  // Every row shown again, in the list's order.
  void ClearFilter() { SetFilter({}); }
  // "n / N lignes" while a filter is set, nothing otherwise.
  std::string RowCountText() const;

  // Shown rows top..bottom.
  void DeleteRows(int top, int bottom);
  // The criterion dialog's boxes: the current column's header and the current cell's text.
  int CriterionColumn() const { return criterion_column_; }
  quizdata::Cp1252String CriterionField() const;
  quizdata::Cp1252String CriterionText() const;
  // "Toutes les lignes" (one_by_one false) and "Une par une": deletes the rows
  // whose cell in the criterion column is searched.
  void DeleteMatching(const quizdata::Cp1252String& searched, bool one_by_one);
  void UndoDelete();

  ResultList& List() { return list_; }
  const ResultList& List() const { return list_; }

 private:
  // After the rows shown changed: their count in the status bar, and the
  // commands that need a row.
  void ShownRowsChanged();

  ResultList& list_;
  BrowserFrame& frame_;
  platform::Dialogs& dialogs_;
  BrowserSettings& settings_;
  int current_row_ = 0;
  int criterion_column_ = 0;
  quizdata::Cp1252String sort_key_ = "Date et heure";
  int checked_sort_key_ = 0;
};

}  // namespace results
