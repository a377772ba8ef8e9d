#pragma once
// The browser's settings file ("Ovrix.ini") and its two lists of recent
// files: questionnaires and result files.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/text.h"

namespace results {

class BrowserView;

enum class RecentKind { Qcm, Bilan };

// Up to five paths, newest first.
class RecentFiles {
 public:
  // Puts path first; an equal path moves up, else the oldest drops out.
  void Add(const std::string& path);
  // The oldest path, taken out of the list; empty when there is none.
  std::string TakeOldest();
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// What the settings file sets outside the recent lists, applied line by
// line as it is read: the start files open sorted by the key read before them.
struct SettingsActions {
  std::function<void(const quizdata::Cp1252String& key)> SortKey;
  std::function<void(bool keep)> KeepTotal;
  std::function<void(std::vector<std::string> paths)> StartFiles;
  std::function<void(std::vector<std::string> paths)> DeleteFiles;
};

// What the settings file keeps outside the recent lists.
struct SettingsValues {
  quizdata::Cp1252String SortKey;  // empty: no key checked
  bool KeepTotal = false;
  std::vector<std::string> StartFiles, DeleteFiles;
};

class BrowserSettings {
 public:
  BrowserSettings(BrowserView& view, platform::Dialogs& dialogs, std::filesystem::path file);

  // A file that does not exist sets nothing; one that cannot be read says so.
  void Read(const std::filesystem::path& file, const SettingsActions& actions);
  // False after saying why the file could not be written. The recent lists
  // are emptied as they are written.
  bool Write(const SettingsValues& values);
  const std::filesystem::path& File() const { return file_; }

  void AddRecentFile(const std::string& path, RecentKind kind);
  std::string TakeOldestRecentFile(RecentKind kind);
  const RecentFiles& Recent(RecentKind kind) const { return kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_; }

 private:
  BrowserView& view_;
  platform::Dialogs& dialogs_;
  std::filesystem::path file_;
  RecentFiles recent_qcm_, recent_bilan_;
};

}  // namespace results
