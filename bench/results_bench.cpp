// The browser's list on a 10,000-record result file (about 269 MB): opening,
// grading and listing against merely reading the file, and the sort on each
// key against the opening.
#include <benchmark/benchmark.h>
#include <unistd.h>


#include <filesystem>
#include <memory>
#include <vector>

#include "model/result_list.h"
#include "quizdata/result_file.h"
#include "record_gen.h"
#include "reports/group_stats.h"

namespace {

constexpr int kRecords = 10000;

using BigFile = bench::BigResultFile;

const BigFile& File() {
  static const BigFile f(kRecords, "results-bench");
  return f;
}

reports::DateTimeTexts French() { return reports::DateTimeTexts::FrenchNumeric(); }

void BM_ReadRecords(benchmark::State& state) {
  const auto& path = File().Path;
  for (auto _ : state) {
    quizdata::ResultFileReader reader(path);
    quizdata::ResultRecord r;
    int64_t n = 0;
    while (reader.Next(r)) n += r.bytes()[0];
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_OpenGradeList(benchmark::State& state) {
  const auto& path = File().Path;
  results::ResultList list(French());
  for (auto _ : state) {
    list.Load(path);
    benchmark::DoNotOptimize(list.RowCount());
  }
  // What the list keeps per row: its texts and RowToRecord, never the record.
  size_t bytes = 0;
  for (int i = 1; i <= list.RowCount(); ++i) {
    bytes += sizeof(reports::ListRow);
    for (int c = 0; c < reports::kColumnCount; ++c) {
      const std::string& s = list.Cell(i, c);
      if (s.capacity() > 15) bytes += s.capacity() + 1;
    }
  }
  state.counters["bytes_per_row"] = static_cast<double>(bytes) / list.RowCount();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_OpenGradeList)->Unit(benchmark::kMillisecond);

// The group view's counting over the whole file (every record, names kept),
// against merely reading it; and a switch of the group view to another
// questionnaire, which counts the records of that questionnaire again.
void BM_GroupStats(benchmark::State& state) {
  const auto& path = File().Path;
  std::vector<int32_t> positions(kRecords);
  for (int i = 0; i < kRecords; ++i) positions[static_cast<size_t>(i)] = i + 1;
  for (auto _ : state) {
    reports::GroupStats stats;
    quizdata::ReadRecordsAt(path, positions, [&stats](int32_t, const quizdata::ResultRecord& r) { stats.Add(r); });
    benchmark::DoNotOptimize(stats.Records);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_GroupStats)->Unit(benchmark::kMillisecond);

// The same counting without the names behind the counts: its memory does
// not grow with the number of records.
void BM_GroupCounts(benchmark::State& state) {
  const auto& path = File().Path;
  std::vector<int32_t> positions(kRecords);
  for (int i = 0; i < kRecords; ++i) positions[static_cast<size_t>(i)] = i + 1;
  for (auto _ : state) {
    reports::GroupStats stats;
    stats.KeepNames = false;
    quizdata::ReadRecordsAt(path, positions, [&stats](int32_t, const quizdata::ResultRecord& r) { stats.Add(r); });
    benchmark::DoNotOptimize(stats.Records);
  }
}
BENCHMARK(BM_GroupCounts)->Unit(benchmark::kMillisecond);

void BM_SwitchGroup(benchmark::State& state) {
  const auto& path = File().Path;
  std::vector<int32_t> positions(kRecords);
  for (int i = 0; i < kRecords; ++i) positions[static_cast<size_t>(i)] = i + 1;
  quizdata::ResultFileReader reader(path);
  const quizdata::Cp1252String questionnaire = reader.Next()->QuestionnairePath();
  for (auto _ : state) {
    const reports::GroupStats stats = reports::CollectGroupStats(path, positions, questionnaire, "");
    benchmark::DoNotOptimize(stats.Records);
  }
}
BENCHMARK(BM_SwitchGroup)->Unit(benchmark::kMillisecond);

// Each iteration sorts the list as loaded (in file order), as after an opening.
void BM_Sort(benchmark::State& state) {
  results::ResultList loaded(French());
  loaded.Load(File().Path);
  const int column = reports::SortKeys()[static_cast<size_t>(state.range(0))].Column;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<results::ResultList>(loaded);
    state.ResumeTiming();
    benchmark::DoNotOptimize(list->Sort(column));
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetLabel(reports::SortKeys()[static_cast<size_t>(state.range(0))].Entry);
}
BENCHMARK(BM_Sort)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
