// Reading a large result file, with and without grading each record; importing
// hostile question banks, whose time must grow with their size, not its square.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "quizdata/grading.h"
#include "quizdata/question_bank.h"
#include "quizdata/result_file.h"
#include "record_gen.h"

namespace {

// Times two readings of one 10,000-record file and four imports of banks built in memory from a
// repeated filler. The first LargeFile call makes the file in the temporary folder, before the
// timed loop, and a file of the right size left by an earlier run is used again. A change to the
// record generator or the seed therefore shows only once that file is deleted.
const std::filesystem::path& LargeFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "qcm_bench_10000.qcm";
    std::error_code ec;
    // For a missing file file_size returns the largest uintmax_t, so a missing file and one of the
    // wrong size both lead here. The old file must go first, as the batches are appended.
    if (std::filesystem::file_size(p, ec) != 10000 * quizdata::kRecordSize) {
      std::filesystem::remove(p, ec);
      std::mt19937 rng(7);
      std::vector<quizdata::ResultRecord> batch;
      for (int i = 0; i < 10000; ++i) {
        batch.push_back(bench::RandomRecord(rng));
        // 10,000 is a multiple of 500, so the twentieth batch is written on the last turn; another
        // count could leave records unwritten.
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
      // Adding up something from each result keeps the compiler from dropping the grading or the
      // texts.
      sum += g.Percent + static_cast<int64_t>(g.MarkText.size()) + (quizdata::RunStatusText(record)[0] == 'F');
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * 10000 * static_cast<int64_t>(quizdata::kRecordSize));
}

// One GIFT question of state.range(0) bytes of the given filler.
std::string HostileGift(size_t bytes, std::string_view filler) {
  // The filler is added whole and must not be empty, or the loop would not end. For 524,288 bytes
  // of "<b a ", 104,856 copies after the 12-byte start give 524,292, before the answers.
  std::string bank = "::T:: [html]";
  while (bank.size() < bytes) bank += filler;
  bank += "{=oui ~non}\n";
  return bank;
}

void ImportHostile(benchmark::State& state, std::string_view filler) {
  const std::string bank = HostileGift(static_cast<size_t>(state.range(0)), filler);
  for (auto _ : state) {
    const auto result = quizdata::ImportQuestionBank(bank, quizdata::BankFormat::Gift, "Titre");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bank.size()));
  state.SetComplexityN(state.range(0));
}

// "&" never closed by ";", tags never closed, escapes and distinct characters Windows-1252 lacks.
void BM_ImportAmpersands(benchmark::State& state) { ImportHostile(state, "& a "); }
void BM_ImportOpenTags(benchmark::State& state) { ImportHostile(state, "<b a "); }
void BM_ImportEscapes(benchmark::State& state) { ImportHostile(state, R"(\\\~\= )"); }
void BM_ImportUnmappable(benchmark::State& state) {
  std::string filler;
  // Encodes U+4E00 to U+5DFF by hand in UTF-8, three bytes each: U+4E00 becomes E4 B8 80. The
  // filler is thus 12,288 bytes long.
  for (char32_t c = 0x4E00; c < 0x4E00 + 4096; ++c) {
    filler += static_cast<char>(0xE0 | (c >> 12));
    filler += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    filler += static_cast<char>(0x80 | (c & 0x3F));
  }
  ImportHostile(state, filler);
}

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndGrade)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Complexity fits a growth curve to the times over the range of sizes and reports it; a bad curve
// does not fail the run.
BENCHMARK(BM_ImportAmpersands)->RangeMultiplier(4)->Range(1 << 19, 1 << 23)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImportOpenTags)->RangeMultiplier(4)->Range(1 << 19, 1 << 23)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImportEscapes)->RangeMultiplier(4)->Range(1 << 19, 1 << 23)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImportUnmappable)->RangeMultiplier(4)->Range(1 << 19, 1 << 23)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
