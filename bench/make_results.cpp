// make_results OUT.qcm N [SEED] [--tapees]: writes N random but valid
// records; with --tapees, each answers its 100 questions with typed texts as
// long as a record holds (the heaviest export).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quizdata/result_file.h"
#include "record_gen.h"

int main(int argc, char** argv) {
  const bool typed = argc > 3 && std::strcmp(argv[argc - 1], "--tapees") == 0;
  if (typed) --argc;
  if (argc < 3) {
    std::fprintf(stderr, "usage : make_results FICHIER.qcm N [GRAINE] [--tapees]\n");
    return 1;
  }
  const long n = std::strtol(argv[2], nullptr, 10);
  std::mt19937 rng(argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 42u);
  std::vector<quizdata::ResultRecord> batch;
  for (long i = 0; i < n; ++i) {
    batch.push_back(typed ? bench::TypedRecord(rng) : bench::RandomRecord(rng));
    if (batch.size() == 256 || i + 1 == n) {
      const auto outcome = quizdata::AppendRecords(argv[1], batch);
      if (!outcome.Ok) {
        std::fprintf(stderr, "%s\n", outcome.Message.c_str());
        return 1;
      }
      batch.clear();
    }
  }
  return 0;
}
