/*
 * Keeps the window in step with the result list while a file is loaded and its rows are sorted,
 * filtered, deleted or restored. An operation changes the list, tells the view that its rows
 * changed, then usually selects a row again. The current row is a position among the rows shown,
 * from 1, with 0 for none, so it must be worked out afresh when rows go. Load, the filter, the
 * deletions and the undo all end in ShownRowsChanged, which updates the count and the row
 * commands.
 */
#include "model/list_pane.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "model/browser_frame.h"
#include "model/browser_settings.h"
#include "model/file_exists.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"

namespace results {
ListPane::ListPane(ResultList& list, BrowserFrame& frame, platform::Dialogs& dialogs, BrowserSettings& settings)
    : list_(list), frame_(frame), dialogs_(dialogs), settings_(settings) {}

void ListPane::Load(int& selected_row, const std::filesystem::path& file) {
  BrowserView& view = frame_.View();
  frame_.SetStatusText(2, "");
  // A file that is not made of records (a text, a questionnaire) lists no row:
  // its bytes read as records would give rows of garbage, and saving them would replace it.
  const bool exists = FileExists(file);
  const quizdata::ResultFileCheck check = exists ? quizdata::CheckResultFile(file) : quizdata::ResultFileCheck{};
  if (!exists) {
    list_.Load(file);  // empties the list
    view.RowsChanged();
    dialogs_.Information("Le Fichier " + file.string() + " n'a pu être trouvé !");
    frame_.SwitchTo(ViewMode::EmptyList);
  } else if (check.Kind == quizdata::AppendTarget::NotResultFile) {
    list_.Clear();
    view.RowsChanged();
    dialogs_.Information(check.Message);
    frame_.SwitchTo(ViewMode::EmptyList);
  } else {
    // Only a file that passed the check becomes a recent file and the window's caption, even if
    // reading its records then fails.
    settings_.AddRecentFile(file.string(), RecentKind::Bilan);
    frame_.SetCaptionFile(file.string());
    const reports::LoadOutcome outcome = list_.Load(file);
    view.RowsChanged();
    if (outcome.ReadFailed) dialogs_.Information(quizdata::CannotReadMessage(file.string()));
  }
  const int n = list_.RowCount();
  // Corrects the caller's variable as well: kOpenRow (10000) becomes 37 in a list of 37 rows, and
  // 0 in an empty one.
  if (selected_row > n) selected_row = n;
  if (selected_row < 0) selected_row = 0;
  current_row_ = selected_row;
  view.SelectRow(selected_row);
  view.ScrollToLast();
  // A file whose rows the filter hides is not empty: it can still be sorted.
  frame_.SwitchTo(list_.TotalRowCount() == 0 ? ViewMode::EmptyList : ViewMode::List);
  SortBy(sort_key_);
  ShownRowsChanged();
}

void ListPane::SelectCell(int column, int row) {
  current_row_ = row;
  criterion_column_ = column;
}

void ListPane::SelectionSpan(int top, int bottom) {
  const bool several = bottom > top;
  frame_.SetDeleteCaption(several);
  frame_.SetPrintSeveral(several);
}

void ListPane::SortBy(const quizdata::Cp1252String& key) {
  BrowserView& view = frame_.View();
  if (!key.empty()) {
    // The check mark follows the key even while the list is empty, so the
    // key chosen is the one the settings file keeps.
    const std::optional<int> index = reports::SortKeyIndex(key);
    checked_sort_key_ = index.value_or(-1);
    view.SortChecksChanged();
    // Hidden rows are sorted too, so that they come back in order.
    if (list_.TotalRowCount() > 0) {
      // An unknown key leaves no entry checked but still sorts, on column 0.
      const int column = index ? reports::SortKeys()[static_cast<size_t>(*index)].Column : 0;
      const uint64_t before = list_.Revision();
      if (!list_.Sort(column))
        dialogs_.Error("Une cellule de la colonne « " +
                       quizdata::Cp1252ToUtf8(reports::HeaderTexts()[static_cast<size_t>(column)]) +
                       " » ne se relit pas ; la liste n'est pas triée.");
      // The revision tells whether the sort changed the list; if not, the view is not refreshed.
      if (list_.Revision() != before) view.RowsChanged();
    }
  }
  // Runs for an empty key too: when rows are shown and none is current, the last one becomes
  // current.
  if (current_row_ == 0 && list_.RowCount() > 0) {
    current_row_ = list_.RowCount();
    view.SelectRow(current_row_);
  }
}

void ListPane::SortOn(int key_index) {
  // key_index must be a valid position in SortKeys(); it is not checked here. The key is kept
  // first, so later loads and undos sort on it.
  sort_key_ = reports::SortKeys()[static_cast<size_t>(key_index)].Name;
  SortBy(sort_key_);
}

void ListPane::SetFilter(ListFilter filter) {
  // Remembers the record, not the row, because filtering renumbers rows: a record in row 5 may
  // come back in row 2.
  const int32_t current_record =
      current_row_ >= 1 && current_row_ <= list_.RowCount() ? list_.RowToRecord(current_row_) : 0;
  const uint64_t before = list_.Revision();
  list_.SetFilter(std::move(filter));
  if (list_.Revision() != before) {
    const std::optional<int> kept = current_record > 0 ? list_.RowOfRecord(current_record) : std::nullopt;
    // min(1, count) gives the first row, or 0 when the filter hides them all.
    current_row_ = kept ? *kept : std::min(1, list_.RowCount());
    BrowserView& view = frame_.View();
    view.RowsChanged();
    view.SelectRow(current_row_);
  }
  // Also when the same rows stay: a filter that hides none still counts them.
  ShownRowsChanged();
}

std::string ListPane::RowCountText() const {
  if (!list_.Filtered()) return {};
  return std::to_string(list_.RowCount()) + " / " + std::to_string(list_.TotalRowCount()) + " lignes";
}

void ListPane::ShownRowsChanged() {
  frame_.SetStatusText(kRowCountPanel, RowCountText());
  if (frame_.Mode() == ViewMode::List) frame_.OfferRowCommands();
}

void ListPane::DeleteRows(int top, int bottom) {
  // Leaves before the undo is offered or the list is marked as modified, since nothing would be
  // deleted.
  if (list_.RowCount() == 0) return;
  frame_.SetUndoOffered(true);
  frame_.SetStatusText(2, kListModified);
  list_.DeleteRows(top, bottom);
  frame_.View().RowsChanged();
  // The row after the deleted ones moves up into their place: deleting 4 to 6 of 10 leaves 4
  // current, while deleting 8 to 10 leaves 7. The bounds may come in either order.
  current_row_ = std::min(std::min(top, bottom), list_.RowCount());
  frame_.View().SelectRow(current_row_);
  ShownRowsChanged();
}

quizdata::Cp1252String ListPane::CriterionField() const {
  return reports::HeaderTexts()[static_cast<size_t>(criterion_column_)];
}

quizdata::Cp1252String ListPane::CriterionText() const {
  if (current_row_ < 0 || current_row_ > list_.RowCount()) return {};
  return list_.Cell(current_row_, criterion_column_);
}

void ListPane::DeleteMatching(const quizdata::Cp1252String& searched, bool one_by_one) {
  BrowserView& view = frame_.View();
  frame_.SetUndoOffered(true);
  frame_.SetStatusText(2, kListModified);
  // Left empty for "all rows", it tells the list to delete without asking.
  std::function<bool(int)> ask;
  if (one_by_one) {
    ask = [this, &view](int row) {
      // The grid is refreshed before each question, so that the row selected is the one the
      // question is about.
      view.RowsChanged();
      current_row_ = row;
      view.SelectRow(row);
      return dialogs_.Question("Supprimer cette ligne ?", false) == platform::Choice::Oui;
    };
  }
  list_.DeleteMatching(criterion_column_, searched, ask);
  view.RowsChanged();
  current_row_ = std::min(current_row_, list_.RowCount());
  view.SelectRow(current_row_);
  ShownRowsChanged();
}

void ListPane::UndoDelete() {
  // The frame must offer the undo and the list must have something to restore.
  if (!frame_.UndoOffered() || !list_.CanUndo()) return;
  frame_.SetUndoOffered(false);
  list_.Undo();
  frame_.View().RowsChanged();
  // The restored rows are put in the order of the key kept now, which may differ from the one in
  // force at the deletion.
  SortBy(sort_key_);
  ShownRowsChanged();
}

}  // namespace results
