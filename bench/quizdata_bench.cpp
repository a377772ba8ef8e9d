// Reading a large result file, with and without grading each record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "quizdata/grading.h"
#include "quizdata/result_file.h"
#include "record_gen.h"

namespace {

const std::filesystem::path& LargeFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "qcm_bench_10000.qcm";
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) != 10000 * quizdata::kRecordSize) {
      std::filesystem::remove(p, ec);
      std::mt19937 rng(7);
      std::vector<quizdata::ResultRecord> batch;
      for (int i = 0; i < 10000; ++i) {
        batch.push_back(bench::RandomRecord(rng));
        if (batch.size() == 500) {
          quizdata::AppendRecords(p, batch);
          batch.clear();
        }
      }
    }
    return p;
  }();
  return path;
}

void BM_Read(benchmark::State& state) {
  const auto& file = LargeFile();
  for (auto _ : state) {
    quizdata::ResultFileReader reader(file);
    quizdata::ResultRecord record;
    int64_t n = 0;
    while (reader.Next(record)) ++n;
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(state.iterations() * 10000 * static_cast<int64_t>(quizdata::kRecordSize));
}

void BM_ReadAndGrade(benchmark::State& state) {
  const auto& file = LargeFile();
  for (auto _ : state) {
    quizdata::ResultFileReader reader(file);
    quizdata::ResultRecord record;
    int64_t sum = 0;
    while (reader.Next(record)) {
      const auto g = quizdata::GradeRecord(record, quizdata::kBrowserEntryLimit, record.QuestionCount());
      sum += g.Percent + static_cast<int64_t>(g.MarkText.size()) + (quizdata::RunStatusText(record)[0] == 'F');
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * 10000 * static_cast<int64_t>(quizdata::kRecordSize));
}

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndGrade)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
