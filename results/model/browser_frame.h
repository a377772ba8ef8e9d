#pragma once
// What the window shows around the views: the view in use and its panel,
// the commands enabled, the status panels, the caption and the delete
// entry's caption. The state is kept typed; each text is computed from it
// and sent to the window, never read back to decide anything.
#include <array>
#include <optional>
#include <string>

#include "model/browser_view.h"
#include "model/commands.h"
#include "model/view_mode.h"

namespace results {

class ResultList;

inline constexpr const char* kCaptionStart = "Accès aux résultats de Testivo -";
inline constexpr const char* kListModified = "Liste Modifiée";
// The status panel after the four others: the rows a filter shows ("n / N lignes").
inline constexpr int kRowCountPanel = 4;

class BrowserFrame {
 public:
  // list: a list without rows offers no results and no print.
  BrowserFrame(BrowserView& view, const ResultList& list) : view_(view), list_(list) {}

  // Shows the view's panel and enables what the view offers and what works.
  void SwitchTo(ViewMode mode);
  // The view in use, without showing its panel (a results view entered for
  // one row that turns out to be a group).
  void SetMode(ViewMode mode) { mode_ = mode; }
  ViewMode Mode() const { return mode_; }
  // Status panel 1 names the view; it lags Mode() where a list is loaded
  // under another view's name, and the results steps follow the name.
  void NameView(ViewMode mode);
  ViewMode NamedView() const { return named_view_; }

  void Enable(Command command, bool on);
  // The rows shown changed: the view's commands that need a row follow.
  void OfferRowCommands();
  bool Enabled(Command command) const { return enabled_.Has(command); }
  // Several rows are selected: the several-results print is offered and a
  // print goes without its notice.
  void SetPrintSeveral(bool several);
  bool PrintQuietly() const { return print_quietly_; }
  // A deletion can be undone until the view changes.
  void SetUndoOffered(bool offered);
  bool UndoOffered() const { return undo_offered_; }

  void SetStatusText(int panel, const std::string& text);
  const std::string& Status(int panel) const { return status_[static_cast<size_t>(panel)]; }
  // Status panel 3 holds the preview's zoom hint until another text replaces it.
  void ShowZoomHint();
  bool ZoomHintShown() const { return zoom_hint_shown_; }

  // The caption names file (nothing: the caption start alone).
  void SetCaptionFile(std::optional<std::string> file);
  const std::optional<std::string>& CaptionFile() const { return caption_file_; }
  const std::string& Caption() const { return caption_; }

  // The delete entry names a line or the selection.
  void SetDeleteCaption(bool several);
  const std::string& DeleteCaption() const { return delete_caption_; }

  BrowserView& View() { return view_; }

 private:
  BrowserView& view_;
  const ResultList& list_;
  ViewMode mode_ = ViewMode::List;
  ViewMode named_view_ = ViewMode::List;
  bool zoom_hint_shown_ = false;
  bool print_quietly_ = false;
  bool undo_offered_ = false;
  CommandSet enabled_;
  std::array<std::string, 5> status_;  // as sent to the view
  std::optional<std::string> caption_file_;
  std::string caption_ = kCaptionStart;
  std::string delete_caption_ = "&Supprimer la ligne";
};

}  // namespace results
