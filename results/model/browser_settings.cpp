/*
 * Loads and saves the browser's settings, and keeps the two recent lists that go into the same
 * file. Read turns each parsed step into a callback or a recent entry, and Write builds the same
 * structure back from the caller's values and the lists. Paths are UTF-8 in memory and pass
 * through PathToIni and PathFromIni at the file's edge. Changes to a recent list go through
 * AddRecentFile and TakeOldestRecentFile, which tell the view each time.
 */
#include "model/browser_settings.h"

#include <algorithm>
#include <cerrno>

#include "model/browser_view.h"
#include "model/file_exists.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/ovrix_ini.h"
#include "quizdata/text_file.h"

namespace results {
namespace {

constexpr uint64_t kMaxBrowserSettingsBytes = 1u << 20;

bool IsValidUtf8(std::string_view s) { return quizdata::Utf8ToCp1252(s).InvalidUtf8 == false; }

// Paths live in the settings file in Windows-1252 when they can; a name
// outside it keeps its UTF-8 bytes rather than losing characters.
std::string PathToIni(const std::string& utf8) {
  const quizdata::Cp1252Conversion c = quizdata::Utf8ToCp1252(utf8);
  return c.Ok() ? c.Bytes : utf8;
}

// UTF-8 is tried first because PathToIni may have written either form. A lone byte E9 ("é" in
// Windows-1252) before a plain letter is not valid UTF-8, so such a name is converted.
std::string PathFromIni(const std::string& bytes) {
  bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (ascii || IsValidUtf8(bytes)) return bytes;
  return quizdata::Cp1252ToUtf8(bytes);
}

}  // namespace

void RecentFiles::Add(const std::string& path) {
  // With five paths, adding the third again only moves it and keeps all five; a sixth, different
  // path drops the last. Paths are compared byte for byte.
  auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it != paths_.end()) paths_.erase(it);
  else if (paths_.size() == 5) paths_.pop_back();
  paths_.insert(paths_.begin(), path);
}

std::string RecentFiles::TakeOldest() {
  if (paths_.empty()) return {};
  std::string p = std::move(paths_.back());
  paths_.pop_back();
  return p;
}

BrowserSettings::BrowserSettings(BrowserView& view, platform::Dialogs& dialogs, std::filesystem::path file)
    : view_(view), dialogs_(dialogs), file_(std::move(file)) {}

void BrowserSettings::Read(const std::filesystem::path& file, const SettingsActions& actions) {
  if (!FileExists(file)) return;
  std::string bytes;
  try {
    // A few lines: a pipe or a huge file in its place is not read.
    bytes = quizdata::ReadWholeFile(file, kMaxBrowserSettingsBytes, "un fichier de réglages");
  } catch (const quizdata::IoError& e) {
    // Returning here runs no action and adds no recent file, so whatever the caller had set stays.
    dialogs_.Error(std::string(e.what()) + "\nLes réglages par défaut sont utilisés.");
    return;
  }
  // Each line acts as it is read: a recent list read after the start files comes on top.
  using Kind = quizdata::OvrixIniStep::Kind;
  const auto paths = [](const quizdata::OvrixIniStep& step) {
    std::vector<std::string> v;
    for (const std::string& p : step.Paths) v.push_back(PathFromIni(p));
    return v;
  };
  for (const quizdata::OvrixIniStep& step : quizdata::ParseOvrixIni(bytes)) {
    switch (step.What) {
      case Kind::SortKey: actions.SortKey(step.Value); break;
      case Kind::KeepTotal: actions.KeepTotal(step.Flag); break;
      case Kind::StartFiles: actions.StartFiles(paths(step)); break;
      case Kind::DeleteFiles: actions.DeleteFiles(paths(step)); break;
      case Kind::RecentQuestionnaires:
      case Kind::RecentResultFiles:
        // Each path goes in at the front, so the last one in the file ends up newest. Files that
        // have gone since the last save are left out.
        for (const std::string& p : paths(step))
          if (FileExists(p)) AddRecentFile(p, step.What == Kind::RecentQuestionnaires ? RecentKind::Qcm : RecentKind::Bilan);
        break;
    }
  }
}

bool BrowserSettings::Write(const SettingsValues& values) {
  quizdata::OvrixIni ini;
  ini.SortKey = values.SortKey;
  ini.KeepTotal = values.KeepTotal;
  for (const std::string& p : values.StartFiles) ini.StartFiles.push_back(PathToIni(p));
  for (const std::string& p : values.DeleteFiles) ini.DeleteFiles.push_back(PathToIni(p));
  // Taking the oldest first writes A, B, C when C is the newest, and Read, adding in that order,
  // puts C back on top. An empty string ends the loop. Both lists are already empty when the file
  // is written, whether or not that succeeds.
  for (std::string p = TakeOldestRecentFile(RecentKind::Qcm); !p.empty(); p = TakeOldestRecentFile(RecentKind::Qcm))
    ini.RecentQuestionnaires.push_back(PathToIni(p));
  for (std::string p = TakeOldestRecentFile(RecentKind::Bilan); !p.empty();
       p = TakeOldestRecentFile(RecentKind::Bilan))
    ini.RecentResultFiles.push_back(PathToIni(p));
  try {
    quizdata::WriteFileAtomically(file_, quizdata::FormatOvrixIni(ini));
  } catch (const quizdata::IoError& e) {
    dialogs_.Error(std::string(e.what()) + "\nLes réglages n'ont pas pu être enregistrés.");
    return false;
  }
  return true;
}

void BrowserSettings::AddRecentFile(const std::string& path, RecentKind kind) {
  (kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_).Add(path);
  view_.RecentFilesChanged();
}

std::string BrowserSettings::TakeOldestRecentFile(RecentKind kind) {
  std::string p = (kind == RecentKind::Qcm ? recent_qcm_ : recent_bilan_).TakeOldest();
  // The view is told even when the list was already empty, so the last, empty take of each loop in
  // Write notifies it too.
  view_.RecentFilesChanged();
  return p;
}

}  // namespace results
