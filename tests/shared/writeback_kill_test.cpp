// Kill -9 at random moments of write-backs and copies. Half a minute: they
// carry the ctest label "kill" and run with `make test-kill`, not `make test`.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <random>

#include "quizdata/atomic_file.h"
#include "quizdata/result_file.h"
#include "test_util.h"

using namespace quizdata;
using testutil::ReadAll;
using testutil::TempDir;

namespace {

constexpr int kRecords = 40;
constexpr int kTrials = 150;

std::string Content(const std::string& prefix, bool reversed) {
  std::string bytes;
  for (int i = 0; i < kRecords; ++i) {
    ResultRecord r;
    r.SetStudentName(prefix + std::to_string(reversed ? kRecords - 1 - i : i));
    r.SetQuestionCount(1);
    bytes.append(reinterpret_cast<const char*>(r.bytes().data()), kRecordSize);
  }
  return bytes;
}

void Put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<int32_t> Reversed() {
  std::vector<int32_t> v;
  for (int32_t r = kRecords; r >= 1; --r) v.push_back(r);
  return v;
}

std::vector<std::filesystem::path> LeftoverFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == kWriteBackScratchName || name[0] == '.') left.push_back(e.path());
  }
  return left;
}

size_t Leftovers(const std::filesystem::path& dir) { return LeftoverFiles(dir).size(); }

// A unique scratch file is removed only once nobody has written it for a
// while: the trial makes what the killed writer left that old.
void AgeLeftovers(const std::filesystem::path& dir) {
  for (const std::filesystem::path& file : LeftoverFiles(dir)) {
    struct timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= kStaleScratchSeconds + 60;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

// Kills a child that runs write again and again after a random delay; the
// target must then hold one of the two contents whole.
void KillTrials(const char* what, const std::function<void(const TempDir&)>& prepare,
                const std::function<void(const TempDir&)>& write, const std::filesystem::path& target_name,
                const std::string& a, const std::string& b) {
  std::mt19937 rng(12345);
  int as_a = 0, as_b = 0, left = 0;
  for (int t = 0; t < kTrials; ++t) {
    TempDir dir;
    prepare(dir);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (;;) write(dir);
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(rng));
    kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    const std::string now = ReadAll(dir / target_name);
    ASSERT_TRUE(now == a || now == b) << what << " trial " << t << ": " << now.size() << " bytes";
    (now == a ? as_a : as_b)++;
    const size_t stale = Leftovers(dir.path());
    left += stale > 0;
    // The next write in the folder cleans what the killed one left: every
    // file it left is one the clean-up knows as the suite's.
    AgeLeftovers(dir.path());
    write(dir);
    EXPECT_EQ(Leftovers(dir.path()), 0u) << what << " trial " << t;
  }
  std::printf("%s: %d kills, %d old or first, %d new or second, %d left a scratch file (then removed)\n", what,
              kTrials, as_a, as_b, left);
}

}  // namespace

TEST(KilledWriter, WriteBackLeavesTheOldOrTheNewFile) {
  const std::string a = Content("N", false), b = Content("N", true);
  KillTrials(
      "write-back", [&](const TempDir& dir) { Put(dir / "r.qcm", a); },
      [](const TempDir& dir) { RewriteRecords(dir / "r.qcm", Reversed(), dir / "r.qcm", dir / kWriteBackScratchName, kRecords); },
      "r.qcm", a, b);
}

TEST(KilledWriter, SaveAsLeavesTheOldOrTheNewFile) {
  const std::string source = Content("S", false), old = Content("T", false), copy = Content("S", true);
  KillTrials(
      "save-as",
      [&](const TempDir& dir) {
        Put(dir / "s.qcm", source);
        Put(dir / "t.qcm", old);
      },
      [](const TempDir& dir) { RewriteRecords(dir / "s.qcm", Reversed(), dir / "t.qcm"); }, "t.qcm", old, copy);
}

TEST(KilledWriter, DeleteLeavesTheOldOrTheNewFile) {
  const std::string a = Content("N", false);
  std::string b = a.substr(kRecordSize);
  KillTrials(
      "qcm delete", [&](const TempDir& dir) { Put(dir / "r.qcm", a); },
      [&](const TempDir& dir) {
        // Deletes the first record once, then writes the same file back again and again.
        if (std::filesystem::file_size(dir / "r.qcm") == a.size()) DeleteRecords(dir / "r.qcm", {"1"});
        else DeleteRecords(dir / "r.qcm", {});
      },
      "r.qcm", a, b);
}

// A spreadsheet export goes through a unique scratch file of its kind: a
// killed one leaves the old or the new sheet, and a scratch file the next
// write knows as the suite's.
TEST(KilledWriter, ExportLeavesTheOldOrTheNewFile) {
  const std::string a = std::string("PK\x03\x04", 4) + std::string(2 << 20, 'a');
  const std::string b = std::string("PK\x03\x04", 4) + std::string(2 << 20, 'b');
  KillTrials(
      "export", [&](const TempDir& dir) { Put(dir / "resultats.ods", a); },
      [&](const TempDir& dir) {
        // Writes the new sheet once, then the same again and again.
        WriteFileAtomically(dir / "resultats.ods", b);
      },
      "resultats.ods", a, b);
}
