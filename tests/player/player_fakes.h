#pragma once
// A scripted player window and the engine wired to fakes in a scratch folder.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "support/temp_dir.h"
#include "model/player_engine.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"

namespace playertest {

class RecordingView : public player::PlayerView {
 public:
  player::Screen Last;
  int Renders = 0;
  std::string Typed;  // what the open answer box holds
  std::deque<std::optional<player::NameFields>> Names;
  std::vector<player::NameRequest> NameRequests;
  std::vector<std::string> Comments;
  std::vector<player::Screen> ScreenAtComment;
  std::vector<std::pair<int, int>> ChronoOpened;
  std::vector<quizdata::WindowState> WindowStates;
  int Closes = 0;
  std::function<void()> OnComment;

  void Render(const player::Screen& s) override {
    Last = s;
    ++Renders;
  }
  std::string OpenAnswerText() override { return Typed; }
  std::optional<player::NameFields> AskNames(const player::NameRequest& r) override {
    NameRequests.push_back(r);
    if (Names.empty()) throw std::logic_error("names dialog not scripted");
    auto v = Names.front();
    Names.pop_front();
    return v;
  }
  void ShowComment(const std::string& text) override {
    Comments.push_back(text);
    ScreenAtComment.push_back(Last);
    if (OnComment) OnComment();
  }
  void OpenChronoDialog(int m, int s) override { ChronoOpened.push_back({m, s}); }
  void SetWindowState(quizdata::WindowState w) override { WindowStates.push_back(w); }
  void CloseWindow() override { ++Closes; }

  // The start menu list: what it showed, and what the user does in it.
  std::vector<std::vector<std::string>> MenuTitles;
  std::function<void(const std::vector<std::string>&)> OnStartMenu;
  void ShowStartMenu(const std::vector<std::string>& titles) override {
    MenuTitles.push_back(titles);
    if (OnStartMenu) OnStartMenu(titles);
  }
  // The editor: what it was given, and what it holds when closed (unchanged when unset).
  std::vector<player::StartMenuSettings> EditorGiven;
  std::optional<player::StartMenuSettings> EditorResult;
  player::StartMenuSettings EditStartMenu(const player::StartMenuSettings& s) override {
    EditorGiven.push_back(s);
    return EditorResult ? *EditorResult : s;
  }
};

// The scripted dialogs, and a hook run while a message box is up (before it
// is answered), to act as the user could meanwhile: the timer ticking.
class ModalDialogs : public fakes::FakeDialogs {
 public:
  std::function<void(const std::string& text)> WhileShown;
  void Information(const std::string& text) override {
    FakeDialogs::Information(text);
    if (WhileShown) WhileShown(text);
  }
  bool InformationOkCancel(const std::string& text) override {
    if (WhileShown) WhileShown(text);
    return FakeDialogs::InformationOkCancel(text);
  }
};

// The disk, except that appends to the paths listed fail like a full disk.
class ScriptedFiles : public player::DiskPlayerFiles {
 public:
  std::vector<std::string> DiskFull;
  std::vector<std::string> Folders;
  bool SettingsUnwritable = false;
  void WriteAll(const std::string& path, std::string_view bytes) override {
    if (SettingsUnwritable) throw quizdata::IoError("Accès refusé : " + path);
    DiskPlayerFiles::WriteAll(path, bytes);
  }
  void SetCurrentFolder(const std::string& folder) override { Folders.push_back(folder); }
  quizdata::AppendOutcome Append(const std::string& path,
                                 std::span<const quizdata::ResultRecord> records) override {
    for (const auto& p : DiskFull)
      if (p == path) return {false, "Disque plein : " + path};
    return DiskPlayerFiles::Append(path, records);
  }
};

inline player::NameFields OneName(std::string name, std::string first = "", std::string group = "") {
  player::NameFields f;
  f.Name1 = std::move(name);
  f.FirstName1 = std::move(first);
  f.Group1 = std::move(group);
  return f;
}

inline player::NameFields TwoNames(std::string name1, std::string name2, std::string first1 = "",
                                   std::string first2 = "") {
  player::NameFields f;
  f.Name1 = std::move(name1);
  f.FirstName1 = std::move(first1);
  f.Name2 = std::move(name2);
  f.FirstName2 = std::move(first2);
  return f;
}

struct Harness {
  testsupport::TempDir Temp;
  std::filesystem::path Dir = Temp.path();
  RecordingView View;
  ModalDialogs Dialogs;
  fakes::FakeClock Clock;
  fakes::FakeRandom Random;
  fakes::FakeHelp Help;
  fakes::FakeSound Sound;
  ScriptedFiles Files;
  player::PlayerEngine Engine{player::Services{View, Dialogs, Clock, Random, Help, Sound, Files}};

  Harness() { Engine.StartProgram(Dir.string()); }

  // Copies a sample or fixture into the scratch folder.
  std::string Copy(const std::filesystem::path& from, const std::string& as = "") {
    const auto to = Dir / (as.empty() ? from.filename().string() : as);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }
  std::string Sample(const std::string& name) { return Copy(std::filesystem::path(QCM_SAMPLES) / name); }
  // Writes a questionnaire from lines (Windows-1252 bytes), CR LF ended.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    const auto to = Dir / name;
    std::ofstream out(to, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
    return to.string();
  }

  std::vector<quizdata::ResultRecord> Results(const std::string& name = "bilan.qcm") {
    std::vector<quizdata::ResultRecord> out;
    const auto path = Dir / name;
    if (!std::filesystem::exists(path)) return out;
    quizdata::ResultFileReader reader(path);
    quizdata::ResultRecord r;
    while (reader.Next(r)) out.push_back(r);
    return out;
  }
  uintmax_t ResultSize(const std::string& name = "bilan.qcm") {
    std::error_code ec;
    const auto n = std::filesystem::file_size(Dir / name, ec);
    return ec ? 0 : n;
  }

  player::Screen S() const { return Engine.screen(); }
  const quizdata::ResultRecord& Main() const { return Engine.MainRecord(); }
};

}  // namespace playertest
