// qcm over a 10,000-record result file (about 269 MB, warm cache) as a whole
// process, against `cat FILE > /dev/null`: the ratio of the medians is what
// counts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quizdata/result_file.h"
#include "record_gen.h"

// Times whole child processes, from spawn to exit, each benchmark giving only the command line to
// run. File makes the shared result file while the arguments are built, so before the timed loop,
// and its folder is removed at exit together with the spreadsheets exported there. The environment
// declared here is handed on to each child.
extern char** environ;

namespace {

constexpr int kRecords = 10000;

using BigFile = bench::BigResultFile;

const BigFile& File() {
  static const BigFile f(kRecords, "tools-bench");
  return f;
}

// Runs a program with its output to /dev/null.
void Run(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirections apply in the child only, so the benchmark's own report still reaches the
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay alive and unmoved until the spawn;
  // the closing null marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // A bare name such as "cat" is looked up in PATH, while one with a slash is taken as a path.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;
  int status = 0;
  // Waiting makes the time cover the child's whole run, and reaps it so that no zombies pile up
  // over the iterations.
  waitpid(pid, &status, 0);
}

void RunAndCount(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state) Run(args);
}

void BM_Cat(benchmark::State& state) { RunAndCount(state, {"cat", File().Path.string()}); }
void BM_QcmList(benchmark::State& state) { RunAndCount(state, {QCM_TOOL, "list", File().Path.string()}); }
void BM_QcmListCsv(benchmark::State& state) {
  RunAndCount(state, {QCM_TOOL, "list", "--csv", File().Path.string()});
}
void BM_QcmListJson(benchmark::State& state) {
  RunAndCount(state, {QCM_TOOL, "list", "--json", File().Path.string()});
}

void BM_QcmStats(benchmark::State& state) { RunAndCount(state, {QCM_TOOL, "stats", File().Path.string()}); }
void BM_QcmStatsJson(benchmark::State& state) {
  RunAndCount(state, {QCM_TOOL, "stats", "--json", File().Path.string()});
}

// The spreadsheets, written beside the file (and replaced at each run).
void BM_QcmExportCsv(benchmark::State& state) {
  RunAndCount(state, {QCM_TOOL, "export", File().Path.string(), "--csv", "-o", (File().Folder / "x.csv").string()});
}
void BM_QcmExportOds(benchmark::State& state) {
  RunAndCount(state, {QCM_TOOL, "export", File().Path.string(), "--ods", "-o", (File().Folder / "x.ods").string()});
}

}  // namespace

// Real time is needed because the work is done in the child: this process mostly sleeps in
// waitpid, and its own CPU time would say little. Medians are printed only when repetitions are
// asked for, as with --benchmark_repetitions=5.
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmListCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmListJson)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmStats)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmStatsJson)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QcmExportOds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
