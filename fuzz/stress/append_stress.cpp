// Writes and checks result files for the crash and concurrency scripts.
//   append_stress append FILE ID COUNT   COUNT appends of a two-student run (two records) each,
//                                        as the player appends
//   append_stress make FILE ID COUNT     the same, all in one append (a merge source)
//   append_stress list FILE              one line per record: "ID SEQ", or "TORN" for a record
//                                        whose bytes are not the ones written; then "tail N"
// Every record's entries carry a pattern drawn from its ID and SEQ, so a record
// mixed from two writes, or cut and filled with zeros, shows as torn.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quizdata/result_file.h"

using namespace quizdata;

namespace {

uint8_t Pattern(int id, int seq, size_t i) { return static_cast<uint8_t>((id * 131 + seq * 7 + i * 13) % 251 + 1); }

ResultRecord Make(int id, int seq) {
  ResultRecord r;
  r.SetStartTime(46000.25);
  r.SetEndTime(46000.5);
  r.SetTitle("stress");
  r.SetGroup(std::to_string(id));
  r.SetStudentName(std::to_string(seq));
  r.SetQuestionCount(seq);
  for (size_t i = offsets::Entries; i < offsets::Unused; ++i) r.bytes()[i] = Pattern(id, seq, i);
  return r;
}

bool Whole(const ResultRecord& r, int& id, int& seq) {
  try {
    id = std::stoi(r.Group());
    seq = std::stoi(r.StudentName());
  } catch (...) {
    return false;
  }
  return r == Make(id, seq);
}

int Usage() {
  std::fprintf(stderr, "usage: append_stress append|make FILE ID COUNT | list FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const std::filesystem::path file = argv[2];
  if (mode == "list") {
    ResultFileReader reader(file);
    ResultRecord r;
    while (reader.Next(r)) {
      int id = 0, seq = 0;
      if (Whole(r, id, seq))
        std::printf("%d %d\n", id, seq);
      else
        std::printf("TORN\n");
    }
    std::printf("tail %llu\n", static_cast<unsigned long long>(reader.TailBytes()));
    return 0;
  }
  if (argc < 5) return Usage();
  const int id = std::atoi(argv[3]);
  const int count = std::atoi(argv[4]);
  if (mode == "append") {
    for (int run = 0; run < count; ++run) {
      const std::array<ResultRecord, 2> pair = {Make(id, 2 * run), Make(id, 2 * run + 1)};
      const AppendOutcome o = AppendRecords(file, pair);
      if (!o.Ok) {
        std::fprintf(stderr, "%s\n", o.Message.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (mode == "make") {
    std::vector<ResultRecord> records;
    for (int seq = 0; seq < count; ++seq) records.push_back(Make(id, seq));
    const AppendOutcome o = AppendRecords(file, records);
    if (!o.Ok) std::fprintf(stderr, "%s\n", o.Message.c_str());
    return o.Ok ? 0 : 1;
  }
  return Usage();
}
