/*
 * Keeps what the window's frame shows, namely the mode, the enabled commands, the status panels
 * and the captions, and passes changes to the view. Switching modes replaces the whole command
 * set, so commands offered for a particular situation must be enabled afterwards. A command
 * outside kWorkingCommands stays off whatever is asked.
 */
#include "model/browser_frame.h"

#include "model/result_list.h"

namespace results {
namespace {

// Results and prints need a row to show: a list without one does not offer them.
constexpr Command kNeedARow[] = {Command::QuestionnaireView, Command::Export, Command::ResultsView,
                                 Command::PreviewView, Command::Print, Command::PupilProgress};

}  // namespace

void BrowserFrame::SwitchTo(ViewMode mode) {
  const ViewModeSwitch s = SwitchFor(mode);
  // A mode without a panel of its own keeps the current mode and panel but still changes the
  // commands.
  if (s.Shows) {
    mode_ = mode;
    view_.ShowPanel(*s.Shows);
  }
  enabled_ = s.Enabled & kWorkingCommands;
  // No view offers these two: a view change withdraws them.
  print_quietly_ = false;
  undo_offered_ = false;
  if (list_.RowCount() == 0) {
    // Set directly rather than through Enable, so the view is told once, at the end.
    for (Command c : kNeedARow) enabled_.Set(c, false);
  }
  view_.SetEnabledCommands(enabled_);
}

void BrowserFrame::OfferRowCommands() {
  // Starts from the mode's own set, so gaining a row cannot offer a command this view lacks.
  const CommandSet offered = SwitchFor(mode_).Enabled & kWorkingCommands;
  for (Command c : kNeedARow) Enable(c, offered.Has(c) && list_.RowCount() > 0);
}

void BrowserFrame::NameView(ViewMode mode) {
  named_view_ = mode;
  SetStatusText(1, ViewModeName(mode));
}

void BrowserFrame::Enable(Command command, bool on) {
  const CommandSet before = enabled_;
  enabled_.Set(command, on && kWorkingCommands.Has(command));
  // The view hears of real changes only.
  if (enabled_ != before) view_.SetEnabledCommands(enabled_);
}

void BrowserFrame::SetPrintSeveral(bool several) {
  print_quietly_ = several;
  Enable(Command::PrintSeveral, several);
}

void BrowserFrame::SetUndoOffered(bool offered) {
  undo_offered_ = offered;
  Enable(Command::UndoDelete, offered);
}

void BrowserFrame::SetStatusText(int panel, const std::string& text) {
  if (panel == 3) zoom_hint_shown_ = false;
  status_[static_cast<size_t>(panel)] = text;
  view_.SetStatus(panel, text);
}

void BrowserFrame::ShowZoomHint() {
  SetStatusText(3, "bouton gauche : aggrandir | bouton droit : diminuer");
  // Set after the text, since writing to panel 3 clears the flag.
  zoom_hint_shown_ = true;
}

void BrowserFrame::SetCaptionFile(std::optional<std::string> file) {
  caption_file_ = std::move(file);
  // Without a file the caption is its fixed start alone.
  caption_ = caption_file_ ? std::string(kCaptionStart) + " " + *caption_file_ : std::string(kCaptionStart);
  view_.SetCaption(caption_);
}

void BrowserFrame::SetDeleteCaption(bool several) {
  delete_caption_ = several ? "&Supprimer la sélection" : "&Supprimer la ligne";
  view_.SetDeleteCaption(delete_caption_);
}

}  // namespace results
