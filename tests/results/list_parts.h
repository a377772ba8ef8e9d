#pragma once
// The result list and its files as the browser puts them together, without
// the views, the printing and the editor: what the list's tests exercise.
#include <filesystem>

#include "helpers.h"
#include "model/browser_frame.h"
#include "model/browser_settings.h"
#include "model/list_pane.h"
#include "model/result_file_set.h"
#include "model/result_list.h"

namespace testing_results {

class ListParts {
 public:
  ListParts(RecordingView& view, platform::Dialogs& dialogs, const std::filesystem::path& folder,
            reports::DateTimeTexts texts)
      : list_(std::move(texts)),
        frame_(view, list_),
        settings_(view, dialogs, folder / "Ovrix.ini"),
        pane_(list_, frame_, dialogs, settings_),
        files_(pane_, frame_, dialogs, settings_, folder) {}

  void Start() {
    frame_.NameView(results::ViewMode::List);
    frame_.SwitchTo(results::ViewMode::List);
  }
  bool Close() { return files_.Close(); }

  results::ResultList& List() { return list_; }
  results::BrowserFrame& Frame() { return frame_; }
  results::BrowserSettings& Settings() { return settings_; }
  results::ListPane& Pane() { return pane_; }
  results::ResultFileSet& Files() { return files_; }

 private:
  results::ResultList list_;
  results::BrowserFrame frame_;
  results::BrowserSettings settings_;
  results::ListPane pane_;
  results::ResultFileSet files_;
};

}  // namespace testing_results
