// The browser opening a 100,000-record result file (about 2.7 GB, warm
// cache): from the file chosen to the list on screen, against reading the
// file as `cat FILE > /dev/null` does. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quizdata/result_file.h"
#include "record_gen.h"
#include "ui/results_window.h"

namespace {

constexpr int kRecords = 100000;

using BigFile = bench::BigResultFile;

const BigFile& File() {
  static const BigFile f(kRecords, "browser-bench");
  return f;
}

// Answers every question at once; when given a questionnaire, says "Oui" to
// looking for a missing one and picks it in the open dialog.
class SilentDialogs : public platform::Dialogs {
 public:
  explicit SilentDialogs(std::optional<std::string> questionnaire = std::nullopt)
      : questionnaire_(std::move(questionnaire)) {}
  void Information(const std::string&) override {}
  bool InformationOkCancel(const std::string&) override { return true; }
  platform::Choice Question(const std::string&, bool) override {
    return questionnaire_ ? platform::Choice::Oui : platform::Choice::Non;
  }
  void Error(const std::string&) override {}
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return questionnaire_;
  }
  std::optional<std::vector<std::string>> OpenFiles(const std::string&, const std::string&,
                                                    const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }

 private:
  std::optional<std::string> questionnaire_;
};

class NoHelp : public platform::Help {
 public:
  void Context(int) override {}
  void Contents() override {}
  void Finder() override {}
  void Close() override {}
};

class NoShell : public platform::Shell {
 public:
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};

// What `cat FILE > /dev/null` does: the whole file through a 128 KB buffer.
void BM_ReadLikeCat(benchmark::State& state) {
  std::vector<char> buffer(128 * 1024);
  const std::filesystem::path& path = File().Path;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
}
BENCHMARK(BM_ReadLikeCat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The list's own part of the opening: records read, graded and made rows.
void BM_ListLoad(benchmark::State& state) {
  const std::filesystem::path& path = File().Path;
  for (auto _ : state) {
    results::ResultList list(reports::DateTimeTexts::FrenchNumeric());
    list.Load(path);
    benchmark::DoNotOptimize(list.RowCount());
  }
}
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A browser window started and shown, then, when open_file, the file opened
// and the list on screen; the time to close it is not counted.
void OpenWindow(benchmark::State& state, bool open_file) {
  SilentDialogs dialogs;
  NoHelp help;
  NoShell shell;
  const BigFile& file = File();
  for (auto _ : state) {
    results::ui::ResultsWindow window({dialogs, help, shell}, file.Folder, "testivo",
                                      reports::DateTimeTexts::FrenchNumeric());
    window.show();
    QApplication::processEvents();
    if (open_file) {
      window.Model().Files().Open({file.Path.string()});
      QApplication::processEvents();
      benchmark::DoNotOptimize(window.findChild<QTableView*>("StringGrid1")->model()->rowCount());
    }
    state.PauseTiming();
    window.Model().Close();
    state.ResumeTiming();
  }
}

void BM_BrowserOpen(benchmark::State& state) { OpenWindow(state, true); }
BENCHMARK(BM_BrowserOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same window with nothing to open: what the opening's own work is measured from.
void BM_BrowserEmpty(benchmark::State& state) { OpenWindow(state, false); }
BENCHMARK(BM_BrowserEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One student's result opened from the list of the same file: the last
// row's record read, its questionnaire read (picked in the dialog, as the
// stored path is elsewhere) and the view on screen. Going back to the list
// between two openings is not counted.
void BM_OneStudentsResult(benchmark::State& state) {
  SilentDialogs dialogs(QCM_SAMPLES "/capitales.txt");
  NoHelp help;
  NoShell shell;
  const BigFile& file = File();
  results::ui::ResultsWindow window({dialogs, help, shell}, file.Folder, "testivo",
                                    reports::DateTimeTexts::FrenchNumeric());
  window.show();
  window.Model().Files().Open({file.Path.string()});
  QApplication::processEvents();
  window.Model().ShowResults(kRecords, kRecords);
  QApplication::processEvents();
  if (!window.findChild<QWidget*>("panResu")->isVisible()) state.SkipWithError("the result was not shown");
  for (auto _ : state) {
    window.Model().ShowResults(kRecords, kRecords);
    QApplication::processEvents();
    state.PauseTiming();
    window.Model().ShowList(kRecords, kRecords);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  window.Model().Close();
}
BENCHMARK(BM_OneStudentsResult)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The group view of 10,000 records of two questionnaires, with its item
// analysis: switching from one questionnaire to the other (their records
// counted and analysed again), and switching the view to "Anal&yse".
constexpr int kGroupRecords = 10000;

struct GroupWindow {
  SilentDialogs dialogs{QCM_SAMPLES "/capitales.txt"};
  NoHelp help;
  NoShell shell;
  bench::BigResultFile file{kGroupRecords, "browser-group-bench", 2};
  results::ui::ResultsWindow window{{dialogs, help, shell}, file.Folder, "testivo",
                                    reports::DateTimeTexts::FrenchNumeric()};
  GroupWindow() {
    window.show();
    window.Model().Files().Open({file.Path.string()});
    QApplication::processEvents();
    window.Model().ShowResults(1, kGroupRecords);
    QApplication::processEvents();
  }
  bool Shown() { return window.Model().Views().Groups().Keys.size() == 2; }
};

void BM_GroupSwitchQuestionnaire(benchmark::State& state) {
  GroupWindow g;
  if (!g.Shown()) state.SkipWithError("the group view does not show two questionnaires");
  g.window.Model().Views().ShowAnalysis();
  QApplication::processEvents();
  int index = 0;
  for (auto _ : state) {
    index ^= 1;
    g.window.Model().Views().SelectGroupFile(index);
    QApplication::processEvents();
    benchmark::DoNotOptimize(g.window.Model().Views().Analysis().Test.Records);
  }
}
BENCHMARK(BM_GroupSwitchQuestionnaire)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GroupSwitchToAnalysis(benchmark::State& state) {
  GroupWindow g;
  if (!g.Shown()) state.SkipWithError("the group view does not show two questionnaires");
  for (auto _ : state) {
    g.window.Model().Views().ShowAnalysis();
    QApplication::processEvents();
    state.PauseTiming();
    g.window.Model().Views().ShowLiteral();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GroupSwitchToAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
