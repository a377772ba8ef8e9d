// Write-backs of result files and settings under concurrency, links and
// killed writers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>
#include <set>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "support/named_records.h"
#include "test_util.h"

using namespace quizdata;
using testutil::ReadAll;
using testutil::TempDir;

namespace {

using testsupport::NamesIn;
using testsupport::NamedRecord;

void WriteNames(const std::filesystem::path& file, const std::string& prefix, int count) {
  testsupport::WriteNames(file, testsupport::NumberedNames(prefix, count));
}

std::vector<int32_t> Reversed(int32_t n) {
  std::vector<int32_t> v;
  for (int32_t r = n; r >= 1; --r) v.push_back(r);
  return v;
}

ReadPart ReadAllOf(const std::filesystem::path& file) {
  ResultFileReader reader(file);
  while (reader.Next()) {
  }
  return {static_cast<int64_t>(reader.RecordCount()), reader.ReadHash()};
}

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Holds a file's lock as a live writer in another program would.
struct HeldLock {
  int fd = -1;
  explicit HeldLock(const std::filesystem::path& file) {
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  }
  ~HeldLock() { ::close(fd); }
};

}  // namespace

// Two browsers saving two files of one folder share its scratch file.
TEST(WriteBack, TwoSavesInOneFolderEachKeepTheirOwnRecords) {
  TempDir dir;
  constexpr int kRecords = 60, kSaves = 25;
  WriteNames(dir / "A.qcm", "A", kRecords);
  WriteNames(dir / "B.qcm", "B", kRecords);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  auto saves = [&](const std::filesystem::path& file) {
    for (int i = 0; i < kSaves; ++i) RewriteRecords(file, Reversed(kRecords), file, dir / kWriteBackScratchName, kRecords);
  };
  if (pid == 0) {
    try {
      saves(dir / "B.qcm");
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  saves(dir / "A.qcm");
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  for (const char* prefix : {"A", "B"}) {
    std::vector<std::string> expected;
    // An odd number of reversals leaves the records reversed.
    for (int i = kRecords - 1; i >= 0; --i) expected.push_back(prefix + std::to_string(i));
    EXPECT_EQ(NamesIn(dir / (std::string(prefix) + ".qcm")), expected) << prefix;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
}

TEST(WriteBack, AListReadBeforeAnotherSaveIsRefusedButAppendsAreKept) {
  TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, "N", 4);
  const ReadPart read = ReadAllOf(file);

  // Records appended since the list was read: the save goes on and keeps them.
  const ResultRecord late = NamedRecord("TARD");
  ASSERT_TRUE(AppendRecords(file, std::span(&late, 1)).Ok);
  const std::vector<int32_t> keep = {4, 2, 1};
  uint64_t written_hash = 0;
  EXPECT_EQ(RewriteRecords(file, keep, file, dir / kWriteBackScratchName, read.Records, &read, &written_hash), 4u);
  EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"N3", "N1", "N0", "TARD"}));
  // The hash handed back is that of the list's records as they now lie: a
  // second save of the same list goes on.
  const ReadPart saved{3, written_hash};
  const std::vector<int32_t> again = {1, 2, 3};
  EXPECT_EQ(RewriteRecords(file, again, file, dir / kWriteBackScratchName, 3, &saved), 4u);

  // The first list is now stale: its positions point at other records.
  const std::string before = ReadAll(file);
  const std::vector<int32_t> stale = {1, 3, 4};
  try {
    RewriteRecords(file, stale, file, dir / kWriteBackScratchName, read.Records, &read);
    ADD_FAILURE() << "stale list written";
  } catch (const WriteRefused& e) {
    EXPECT_EQ(e.Why(), WriteRefused::Reason::ListOutdated);
    EXPECT_NE(std::string(e.what()).find("rien n'a été enregistré"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(file), before);
  // A file now shorter than the part read is changed too.
  WriteNames(file, "N", 2);
  EXPECT_THROW(RewriteRecords(file, stale, file, dir / kWriteBackScratchName, read.Records, &read), WriteRefused);
}

// Every way of writing a file over an existing one: the browser's save, its
// copy under another name, and the settings file.
struct Rewriter {
  const char* Name;
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& target)> Run;
};

std::vector<Rewriter> Rewriters() {
  return {
      {"sauvegarde", [](const std::filesystem::path& dir, const std::filesystem::path& target) {
         RewriteRecords(target, Reversed(3), target, dir / kWriteBackScratchName, 3);
       }},
      {"enregistrer-sous", [](const std::filesystem::path& dir, const std::filesystem::path& target) {
         WriteNames(dir / "source.qcm", "S", 3);
         RewriteRecords(dir / "source.qcm", Reversed(3), target);
       }},
      {"reglages", [](const std::filesystem::path&, const std::filesystem::path& target) {
         WriteFileAtomically(target, std::string(3 * kRecordSize, 'x'));
       }},
  };
}

TEST(WriteBack, RewritingKeepsPermissionsAndTheFileALinkNames) {
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    for (const mode_t mode : {mode_t{0664}, mode_t{0600}, mode_t{0640}}) {
      TempDir dir;
      WriteNames(dir / "r.qcm", "N", 3);
      ASSERT_EQ(::chmod((dir / "r.qcm").c_str(), mode), 0);
      w.Run(dir.path(), dir / "r.qcm");
      EXPECT_EQ(ModeOf(dir / "r.qcm"), mode);
    }
    TempDir dir;
    std::filesystem::create_directory(dir / "ailleurs");
    WriteNames(dir / "ailleurs" / "vrai.qcm", "N", 3);
    ASSERT_EQ(::chmod((dir / "ailleurs" / "vrai.qcm").c_str(), 0664), 0);
    std::filesystem::create_symlink("ailleurs/vrai.qcm", dir / "lien.qcm");
    const std::string before = ReadAll(dir / "ailleurs" / "vrai.qcm");
    w.Run(dir.path(), dir / "lien.qcm");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "lien.qcm"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "lien.qcm"), "ailleurs/vrai.qcm");
    EXPECT_NE(ReadAll(dir / "ailleurs" / "vrai.qcm"), before);
    EXPECT_EQ(ModeOf(dir / "ailleurs" / "vrai.qcm"), 0664u);
    // Nothing is left beside the link or the file.
    EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
    EXPECT_FALSE(std::filesystem::exists(dir / "ailleurs" / kWriteBackScratchName));
  }
}

TEST(WriteBack, AFileWithSeveralHardLinksIsRefusedAndLeftAsItWas) {
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 3);
    std::filesystem::create_hard_link(dir / "r.qcm", dir / "autre.qcm");
    const std::string before = ReadAll(dir / "r.qcm");
    try {
      w.Run(dir.path(), dir / "r.qcm");
      ADD_FAILURE() << "hard link split";
    } catch (const WriteRefused& e) {
      EXPECT_EQ(e.Why(), WriteRefused::Reason::SeveralLinks);
      EXPECT_NE(std::string(e.what()).find("liens physiques"), std::string::npos);
    }
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "r.qcm"), 2u);
    EXPECT_EQ(ReadAll(dir / "autre.qcm"), before);
  }
}

TEST(WriteBack, ScratchFilesOfKilledWritersGoButNotThoseInUse) {
  TempDir dir;
  WriteNames(dir / "r.qcm", "N", 2);
  for (const char* name : {"$Bilan.qcm", ".r.qcm.Ab12Cd", ".classe.QCM.zzzzzz", ".vivant.qcm.Xy34Zt", ".notes.backup",
                           ".r.qcm.court", "r.qcm.Ab12Cd"})
    std::ofstream(dir / name) << "reste";
  {
    const HeldLock live(dir / ".vivant.qcm.Xy34Zt");
    RewriteRecords(dir / "r.qcm", Reversed(2), dir / "r.qcm", dir / kWriteBackScratchName, 2);
  }
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"r.qcm", ".vivant.qcm.Xy34Zt", ".notes.backup", ".r.qcm.court", "r.qcm.Ab12Cd"}));

  // A scratch file another save holds is waited for, not reused under it.
  std::ofstream(dir / kWriteBackScratchName) << "autre sauvegarde";
  {
    const HeldLock live(dir / kWriteBackScratchName);
    RemoveStaleScratchFiles(dir / "r.qcm");
    EXPECT_EQ(ReadAll(dir / kWriteBackScratchName), "autre sauvegarde");
  }
  RemoveStaleScratchFiles(dir / "r.qcm");
  EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
}

TEST(DeleteRecords, RemovesTheNumbersGivenOrNothing) {
  TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, "N", 5);
  const std::string before = ReadAll(file);
  struct Bad {
    std::vector<std::string> Numbers;
    const char* Quoted;
  };
  for (const Bad& b : std::vector<Bad>{{{"2", "0"}, "0"}, {{"-1"}, "-1"}, {{"abc"}, "abc"}, {{"99999"}, "99999"},
                                       {{"1.5"}, "1.5"}, {{""}, ""}, {{"99999999999999999999"}, "99999999999999999999"}}) {
    const DeleteOutcome o = DeleteRecords(file, b.Numbers);
    EXPECT_FALSE(o.Ok) << b.Quoted;
    EXPECT_NE(o.Message.find(std::string("« ") + b.Quoted + " »"), std::string::npos) << o.Message;
    EXPECT_NE(o.Message.find("Rien n'a été supprimé"), std::string::npos) << o.Message;
    EXPECT_EQ(ReadAll(file), before);
  }
  // A number given twice counts once; the others keep their order.
  DeleteOutcome o = DeleteRecords(file, {"4", "2", "4"});
  EXPECT_TRUE(o.Ok) << o.Message;
  EXPECT_EQ(o.Removed, 2u);
  EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"N0", "N2", "N4"}));
  // A cut last record goes as the browser's save drops it.
  { std::ofstream(file, std::ios::binary | std::ios::app) << "reste"; }
  o = DeleteRecords(file, {"1", "2", "3"});
  EXPECT_TRUE(o.Ok) << o.Message;
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  o = DeleteRecords(file, {"1"});
  EXPECT_FALSE(o.Ok);
  EXPECT_NE(o.Message.find("n'en contient aucun"), std::string::npos) << o.Message;
  o = DeleteRecords(dir / "absent.qcm", {"1"});
  EXPECT_FALSE(o.Ok);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.qcm"));
}

// The reader hashes blocks of records, a save record by record: the value
// must not depend on how the bytes come.
TEST(RecordHash, DependsOnTheBytesNotOnHowTheyAreSplit) {
  std::mt19937 rng(7);
  std::vector<uint8_t> bytes(3 * kRecordSize + 5);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  RecordHash whole;
  whole.Add(bytes.data(), bytes.size());
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{8}, size_t{33}, size_t{kRecordSize}}) {
    RecordHash split;
    for (size_t i = 0; i < bytes.size(); i += piece) split.Add(bytes.data() + i, std::min(piece, bytes.size() - i));
    EXPECT_EQ(split.Value(), whole.Value()) << piece;
  }
  bytes[kRecordSize + 100] ^= 1;
  RecordHash changed;
  changed.Add(bytes.data(), bytes.size());
  EXPECT_NE(changed.Value(), whole.Value());
  bytes[kRecordSize + 100] ^= 1;
  RecordHash shorter;
  shorter.Add(bytes.data(), bytes.size() - 1);
  EXPECT_NE(shorter.Value(), whole.Value());
}

TEST(WriteBack, RewritingKeepsOwnerAndGroupWhereThisUserMayGiveThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to another user";
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 3);
    ASSERT_EQ(::chown((dir / "r.qcm").c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod((dir / "r.qcm").c_str(), 0664), 0);
    w.Run(dir.path(), dir / "r.qcm");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "r.qcm").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  }
}
