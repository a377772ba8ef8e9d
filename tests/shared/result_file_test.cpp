/*
 * Exercises appending, reading, rewriting and merging of result files on real files, including
 * with several processes at once. The recurring rule is that a file holds whole records end to
 * end, and that an operation that fails leaves its bytes as they were. Appends and merges report
 * failure in the outcome they return, while readers, locks and rewrites throw IoError. Many tests
 * therefore keep a copy of the bytes, run the operation and compare. Where another process is
 * needed the test forks, and the child reports through its exit status.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <memory>
#include <set>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "support/name_replacer.h"
#include "support/small_tmpfs.h"
#include "test_util.h"

using namespace quizdata;
using testutil::ReadAll;
using testutil::TempDir;

namespace {

// The name tells records apart after reading. The dates stay at zero, which an append accepts as a
// record whose dates were never set.
ResultRecord Marked(const std::string& name, int32_t count = 1) {
  ResultRecord r;
  r.SetStudentName(name);
  r.SetQuestionCount(count);
  for (int k = 1; k <= kEntryCount; ++k) r.SetStatus(k, status::EndMarker);
  return r;
}

// Opens the file anew on each call, so it sees the file as it is now. Only whole records come out;
// a cut tail is left out without an error.
std::vector<ResultRecord> ReadRecords(const std::filesystem::path& file) {
  ResultFileReader reader(file);
  std::vector<ResultRecord> out;
  ResultRecord r;
  while (reader.Next(r)) out.push_back(r);
  return out;
}

}  // namespace

TEST(ResultFile, AppendCreatesAMissingFile) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  const ResultRecord a = Marked("ALICE");
  ASSERT_TRUE(AppendRecords(file, std::span(&a, 1)).Ok);
  EXPECT_EQ(std::filesystem::file_size(file), kRecordSize);
  const auto back = ReadRecords(file);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], a);
}

TEST(ResultFile, AppendLeavesExistingRecordsByteForByte) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> three = {Marked("UN"), Marked("DEUX"), Marked("TROIS")};
  ASSERT_TRUE(AppendRecords(file, three).Ok);
  const std::string before = ReadAll(file);

  std::vector<ResultRecord> pair = {Marked("PREMIER", 2), Marked("SECOND", 1)};
  ASSERT_TRUE(AppendRecords(file, pair).Ok);
  const std::string after = ReadAll(file);
  ASSERT_EQ(after.size(), 5 * kRecordSize);
  // The bytes are compared, not the decoded fields, so that even parts of a record without meaning
  // must be left untouched.
  EXPECT_EQ(after.substr(0, before.size()), before);
  const auto back = ReadRecords(file);
  EXPECT_EQ(back[3].StudentName(), "PREMIER");
  EXPECT_EQ(back[4].StudentName(), "SECOND");
}

TEST(ResultFile, PartialTailIsReportedThenOverwrittenByTheNextAppend) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> two = {Marked("UN"), Marked("DEUX")};
  ASSERT_TRUE(AppendRecords(file, two).Ok);
  {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // Less than one record, as an interrupted write would leave it.
    out << std::string(1000, '\x55');
  }
  {
    ResultFileReader reader(file);
    EXPECT_EQ(reader.RecordCount(), 2u);
    EXPECT_EQ(reader.TailBytes(), 1000u);
    EXPECT_EQ(ReadRecords(file).size(), 2u);
  }
  const ResultRecord c = Marked("TROIS");
  ASSERT_TRUE(AppendRecords(file, std::span(&c, 1)).Ok);
  // The new record has to start where the tail began. Written behind the tail it would sit 1000
  // bytes off, and every later record would be read askew.
  EXPECT_EQ(std::filesystem::file_size(file), 3 * kRecordSize);
  EXPECT_EQ(ReadRecords(file)[2], c);
}

// Shorter than one record, this file could pass for a cut tail, which the test above allows to be
// overwritten. With no whole record before it, it must be refused and kept.
TEST(ResultFile, ShortFileThatIsNoResultFileIsRefusedAndKept) {
  TempDir dir;
  const auto file = testutil::WriteLines(dir / "notes.qcm", {"Ceci est une liste de notes"});
  const std::string before = ReadAll(file);
  const ResultRecord a = Marked("ALICE");
  const AppendOutcome out = AppendRecords(file, std::span(&a, 1));
  EXPECT_FALSE(out.Ok);
  EXPECT_NE(out.Message.find("n'est pas un fichier de résultats"), std::string::npos) << out.Message;
  EXPECT_EQ(ReadAll(file), before);
}

TEST(ResultFile, FailuresGiveAFrenchMessage) {
  TempDir dir;
  const ResultRecord a = Marked("ALICE");
  const struct {
    std::filesystem::path file;
    const char* message;
  } cases[] = {
      {dir / "absent" / "bilan.qcm", "Fichier introuvable"},
      {dir.path(), "dossier"},
  };
  for (const auto& c : cases) {
    const AppendOutcome out = AppendRecords(c.file, std::span(&a, 1));
    EXPECT_FALSE(out.Ok);
    EXPECT_NE(out.Message.find(c.message), std::string::npos) << out.Message;
  }
  // The reader has no outcome to return, so its constructor throws.
  EXPECT_THROW(ResultFileReader reader(dir / "absent.qcm"), IoError);
}

TEST(ResultFile, ProcessesAppendingAtOnceNeitherLoseNorInterleaveRecords) {
  TempDir dir;
  const auto file = dir / "partage.qcm";
  constexpr int kProcesses = 4, kAppends = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit: returning would let it run the remaining tests as a
    // second copy of the program. A failed expectation in the child would not reach the parent
    // either, hence the flag passed on as exit status.
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < kAppends; ++i) {
        // A two-student run: both records must stay side by side.
        std::vector<ResultRecord> run = {Marked("P" + std::to_string(p) + "-" + std::to_string(i), 1),
                                         Marked("P" + std::to_string(p) + "-" + std::to_string(i), 2)};
        // After a first failure the remaining appends are skipped, and the status still tells of
        // it.
        ok = ok && AppendRecords(file, run).Ok;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  const auto records = ReadRecords(file);
  ASSERT_EQ(records.size(), static_cast<size_t>(kProcesses * kAppends * 2));
  std::set<std::string> seen;
  // Steps by whole runs. Had another process written between the two records of one, the names of
  // a pair would differ or their counts would not be 1 and then 2.
  for (size_t i = 0; i < records.size(); i += 2) {
    EXPECT_EQ(records[i].StudentName(), records[i + 1].StudentName());
    EXPECT_EQ(records[i].QuestionCount(), 1);
    EXPECT_EQ(records[i + 1].QuestionCount(), 2);
    seen.insert(records[i].StudentName());
  }
  // Four processes with 40 runs each make 160 names; with the 320 records checked above, no run is
  // missing or written twice.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kProcesses * kAppends));
}

TEST(ResultFile, WriteFailingHalfWayLeavesOnlyWholeRecords) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> three = {Marked("UN"), Marked("DEUX"), Marked("TROIS")};
  ASSERT_TRUE(AppendRecords(file, three).Ok);
  const std::string before = ReadAll(file);
  // The size limit applies to a whole process, and a lowered hard limit cannot be raised again
  // without privileges, so it is set in a child.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The file may grow by less than one record: the second write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{3 * kRecordSize + 1000, 3 * kRecordSize + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<ResultRecord> pair = {Marked("QUATRE"), Marked("CINQ")};
    const AppendOutcome out = AppendRecords(file, pair);
    _exit(!out.Ok && out.Message.find("trop volumineux") != std::string::npos ? 0 : 1);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  // Up to 1000 bytes of the new record could still be written before the limit. They must be gone
  // again, not merely skipped by readers.
  EXPECT_EQ(ReadAll(file), before);
}

TEST(ResultFile, GarbageReadsAsRecordsWithoutHarm) {
  TempDir dir;
  const auto file = dir / "bruit.qcm";
  std::mt19937 rng(3);
  std::string noise(5 * kRecordSize + 77, '\0');
  // Length bytes up to 255 turn up in this noise, so the limits checked below hold only if reading
  // caps them to their fields.
  for (char& c : noise) c = static_cast<char>(rng());
  std::ofstream(file, std::ios::binary) << noise;
  ResultFileReader reader(file);
  ResultRecord r;
  int n = 0;
  while (reader.Next(r)) {
    ++n;
    EXPECT_LE(r.Title().size(), 30u);
    EXPECT_LE(r.StudentName().size(), 15u);
    for (int k = 1; k <= kEntryCount; ++k) EXPECT_LE(r.AnswerText(k).size(), 255u);
  }
  EXPECT_EQ(n, 5);
  EXPECT_EQ(reader.TailBytes(), 77u);
}

// True once some process waits for a lock on the file (a "->" line of
// /proc/locks names its inode); false after ten seconds.
bool WaitUntilSomeoneWaitsForALockOn(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  // The colon and the space bound the number, so that inode 12 is not found inside 112 or 123.
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  for (int i = 0; i < 10000; ++i) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
    usleep(1000);
  }
  return false;
}

TEST(ResultFile, AppendWaitingOnAFileRenamedOverGoesToTheNewFile) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  const ResultRecord old_record = Marked("ANCIEN");
  ASSERT_TRUE(AppendRecords(file, std::span(&old_record, 1)).Ok);
  // Held through a pointer so that parent and child can each let go of it at their own moment.
  auto held = std::make_unique<ResultFileLock>(file);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The parent must still hold the lock after this. The wait observed below confirms that it
    // does.
    held.reset();  // the player is another process: it shares no lock with this one
    const ResultRecord r = Marked("JOUEUR");
    _exit(AppendRecords(file, std::span(&r, 1)).Ok ? 0 : 1);
  }
  // The player now waits on the old file's lock.
  const bool player_waits = WaitUntilSomeoneWaitsForALockOn(file);
  std::vector<ResultRecord> rewritten = {Marked("NOUVEAU 1"), Marked("NOUVEAU 2")};
  ASSERT_TRUE(AppendRecords(dir / "neuf.qcm", rewritten).Ok);
  // The name now denotes another file, while the child still waits on the old one. Once it gets
  // that lock it has to notice the change and open the name again, or its run would go into a file
  // nobody can reach.
  ASSERT_EQ(::rename((dir / "neuf.qcm").c_str(), file.c_str()), 0);
  held.reset();
  int st = 0;
  waitpid(pid, &st, 0);
  // Checked only after the child has been waited for, since a failing assertion returns at once.
  // If the child never waited, the outcome says nothing about the case under test.
  ASSERT_TRUE(player_waits);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  const auto records = ReadRecords(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].StudentName(), "JOUEUR");
}

TEST(ResultFile, RewritingInPlaceWhilePlayersAppendLosesNoRun) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> start;
  for (int i = 0; i < 10; ++i) start.push_back(Marked("DEPART " + std::to_string(i)));
  ASSERT_TRUE(AppendRecords(file, start).Ok);
  constexpr int kRuns = 60;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
      const ResultRecord r = Marked("RUN " + std::to_string(i));
      ok = ok && AppendRecords(file, std::span(&r, 1)).Ok;
      // Spreads the appends over the time in which the parent rewrites, so that the two overlap.
      usleep(500);
    }
    _exit(ok ? 0 : 1);
  }
  // The browser saves a list read a moment ago, in reverse order, again and again.
  for (int i = 0; i < 60; ++i) {
    // The division drops a record that is only partly written at this moment.
    const auto known = static_cast<int32_t>(std::filesystem::file_size(file) / kRecordSize);
    std::vector<int32_t> order;
    for (int32_t r = known; r >= 1; --r) order.push_back(r);
    // Source and target are the same file. The player may have added records since known was
    // taken; the rewrite has to carry these over too, which is why more can be written than order
    // lists.
    const size_t written = RewriteRecords(file, order, file, dir / "$Bilan.qcm", known);
    EXPECT_GE(written, order.size());
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  std::set<std::string> names;
  for (const ResultRecord& r : ReadRecords(file)) names.insert(r.StudentName());
  // The distinct names show that none of the 70 records was lost, and the file size on the next
  // line that none was doubled.
  EXPECT_EQ(names.size(), static_cast<size_t>(10 + kRuns));
  EXPECT_EQ(std::filesystem::file_size(file), (10 + kRuns) * kRecordSize);
}

TEST(ResultFile, ReadRecordsAtFollowsTheOrderGiven) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> records;
  for (int i = 1; i <= 150; ++i) records.push_back(Marked("N" + std::to_string(i)));
  ASSERT_TRUE(AppendRecords(file, records).Ok);
  // Runs longer than a block, a step back, a lone record and a repeat.
  std::vector<int32_t> order;
  for (int32_t p = 1; p <= 140; ++p) order.push_back(p);
  // Jumps forward past unread records, then goes back, then asks for the same record twice: each
  // needs a new position instead of simply reading on.
  for (int32_t p : {150, 3, 2, 2}) order.push_back(p);
  std::vector<std::string> seen;
  ReadRecordsAt(file, order, [&](int32_t position, const ResultRecord& r) {
    EXPECT_EQ(r.StudentName(), "N" + std::to_string(position));
    seen.push_back(r.StudentName());
  });
  ASSERT_EQ(seen.size(), order.size());
  EXPECT_EQ(seen.back(), "N2");

  const std::vector<int32_t> beyond = {149, 150, 151};
  // Position 151 does not exist. The request fails as a whole with an exception and is not quietly
  // shortened.
  EXPECT_THROW(ReadRecordsAt(file, beyond, [](int32_t, const ResultRecord&) {}), IoError);
  const std::vector<int32_t> none = {1};
  EXPECT_THROW(ReadRecordsAt(dir / "absent.qcm", none, [](int32_t, const ResultRecord&) {}), IoError);
}

// The records are read a block ahead by a thread of the reader's own: the
// caller still gets every record once, in order, with the hash of them all,
// and a reader left half-way or on a file cut short ends cleanly.
TEST(ResultFile, ReadingAheadGivesEveryRecordOnceInOrder) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  std::vector<ResultRecord> records;
  for (int i = 1; i <= 150; ++i) records.push_back(Marked("N" + std::to_string(i)));
  ASSERT_TRUE(AppendRecords(file, records).Ok);
  {
    ResultFileReader reader(file);
    int n = 0;
    while (const ResultRecord* r = reader.Next()) ASSERT_EQ(r->StudentName(), "N" + std::to_string(++n));
    EXPECT_EQ(n, 150);
    // Asking again after the end keeps giving null.
    EXPECT_EQ(reader.Next(), nullptr);
    // Hashing the records one at a time must give the value that the reader built up while it read
    // whole blocks.
    RecordHash whole;
    for (const ResultRecord& r : records) whole.Add(r.bytes().data(), kRecordSize);
    EXPECT_EQ(reader.ReadHash(), whole.Value());
  }
  {
    ResultFileReader reader(file);
    // The reader is destroyed here after one record out of 150, so its destructor has to bring the
    // reading thread to an end without waiting for a caller.
    ASSERT_NE(reader.Next(), nullptr);  // then dropped while the next blocks are read
  }
  std::vector<int32_t> all(150);
  for (int32_t p = 1; p <= 150; ++p) all[static_cast<size_t>(p - 1)] = p;
  int seen = 0;
  ReadRecordsAt(file, all, [&](int32_t position, const ResultRecord& r) {
    EXPECT_EQ(r.StudentName(), "N" + std::to_string(position));
    ++seen;
  });
  EXPECT_EQ(seen, 150);
  all.push_back(151);
  EXPECT_THROW(ReadRecordsAt(file, all, [](int32_t, const ResultRecord&) {}), IoError);

  // Cut short while it is read: the reading ends, with whole records only,
  // each the one at its place (or emptied, where the cut met a block being
  // copied: another program's cut is no one's to order).
  ResultFileReader reader(file);
  ASSERT_NE(reader.Next(), nullptr);
  // The reader has been at work since its construction and may hold blocks from beyond the new
  // end, so more than 20 records can still come out.
  std::filesystem::resize_file(file, 20 * kRecordSize + 100);
  // Starts at 1 because the first record was taken before the cut.
  int n = 1;
  while (const ResultRecord* r = reader.Next()) {
    ++n;
    // An empty name marks a record emptied by the cut; any other must still match its place.
    if (!r->StudentName().empty()) {
      ASSERT_EQ(r->StudentName(), "N" + std::to_string(n));
    }
  }
  EXPECT_LE(n, 150);
}

namespace {

// A record as the player writes it: dates of a real run.
ResultRecord Dated(const std::string& name) {
  ResultRecord r = Marked(name);
  // The fractions are times of day, 6:00 and noon, so this run lasted six hours.
  r.SetStartTime(45000.25);
  r.SetEndTime(45000.5);
  return r;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // when the function returns. Earlier content is replaced.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string RecordBytes(const ResultRecord& r) { return std::string(r.bytes().begin(), r.bytes().end()); }

}  // namespace

TEST(ResultFile, FileThatIsNoResultFileIsRefusedAndLeftByteForByte) {
  TempDir dir;
  std::string notes;
  for (int i = 0; notes.size() < 30000; ++i) notes += "Ligne " + std::to_string(i) + " : DUPONT 12,5\r\n";
  // Changes one byte of a copy. The lengths are set one or more above what the field holds, such
  // as 31 for a title of 30, which the setters would have cut.
  auto with = [](ResultRecord r, size_t at, uint8_t byte) {
    r.bytes()[at] = byte;
    return r;
  };
  ResultRecord nan_date = Dated("NAN");
  // NaN is neither below nor above any limit, so a check that only looks for dates outside the
  // range would let it through.
  nan_date.SetEndTime(std::nan(""));
  ResultRecord far_date = Dated("LOIN");
  far_date.SetStartTime(110000);  // year 2201
  ResultRecord old_date = Dated("VIEUX");
  old_date.SetStartTime(1.5);  // 31 December 1899
  // A bad record sits first in some cases and second in others: every record must be looked at,
  // not just the first.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a text file", notes},
      {"a title longer than its field", RecordBytes(with(Dated("A"), offsets::Title, 31))},
      {"a name longer than its field", RecordBytes(Dated("A")) + RecordBytes(with(Dated("B"), offsets::StudentName, 16))},
      {"a group longer than its field", RecordBytes(with(Dated("A"), offsets::Group, 200)) + RecordBytes(Dated("B"))},
      {"a path longer than its field", RecordBytes(with(Dated("A"), offsets::QuestionnairePath, 251))},
      {"a date that is no number", RecordBytes(Dated("A")) + RecordBytes(nan_date) + "reste"},
      {"a date after 2200", RecordBytes(far_date)},
      {"a date before 1900", RecordBytes(old_date)},
  };
  const ResultRecord a = Dated("ALICE");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir / "notes.qcm";
    WriteBytes(file, c.bytes);
    // The inspection and the append have to judge alike, since the first lets a caller know
    // beforehand what the second will do.
    EXPECT_EQ(InspectAppendTarget(file), AppendTarget::NotResultFile);
    const AppendOutcome out = AppendRecords(file, std::span(&a, 1));
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.Message, NotResultFileMessage(file));
    EXPECT_NE(out.Message.find("n'est pas un fichier de résultats. Il n'a pas été modifié."),
              std::string::npos);
    EXPECT_EQ(ReadAll(file), c.bytes);
  }
}

TEST(ResultFile, OddStatusCodesZeroDatesAndCutTailsAreStillAppendedTo) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  ResultRecord odd = Dated("ODD");
  // Codes without a known meaning are no reason to refuse a file; only impossible lengths and
  // dates are.
  odd.SetStatus(1, 200);
  odd.SetStatementCode(2, 3, 77);
  const ResultRecord blank;  // dates never set
  WriteBytes(file, RecordBytes(odd) + RecordBytes(blank) + std::string(5000, '\x07'));
  EXPECT_EQ(InspectAppendTarget(file), AppendTarget::ResultFile);
  const ResultRecord a = Dated("ALICE");
  ASSERT_TRUE(AppendRecords(file, std::span(&a, 1)).Ok);
  // The 5000 bytes of the tail give way to the new record, while the two before it stay as they
  // were.
  EXPECT_EQ(ReadAll(file), RecordBytes(odd) + RecordBytes(blank) + RecordBytes(a));
  EXPECT_EQ(InspectAppendTarget(dir / "absent.qcm"), AppendTarget::Missing);
}

TEST(ResultFile, MergeDropsTheCutTailOfAnInterruptedMergeAndGoesOn) {
  TempDir dir;
  const auto source = dir / "src.qcm", target = dir / "total.qcm";
  const std::vector<ResultRecord> sources = {Dated("S1"), Dated("S2")};
  ASSERT_TRUE(AppendRecords(source, sources).Ok);
  const ResultRecord old = Dated("ANCIEN");
  // What a merge killed while writing leaves: a whole record, then part of one.
  WriteBytes(target, RecordBytes(old) + RecordBytes(sources[0]).substr(0, 9000));
  const AppendFileOutcome o = AppendResultFile(source, target);
  EXPECT_EQ(o.Status, AppendFileStatus::Appended) << o.Detail;
  EXPECT_EQ(o.Appended, 2);
  // The 9000 bytes of S1 are cut off and the merge copies the source from its beginning, so S1
  // appears once and whole.
  EXPECT_EQ(ReadAll(target), RecordBytes(old) + RecordBytes(sources[0]) + RecordBytes(sources[1]));
  EXPECT_EQ(AppendResultFile(source, target).Status, AppendFileStatus::Appended);
  // A merge does not look for records it has copied before: the second one adds both again, 3 + 2
  // = 5.
  EXPECT_EQ(std::filesystem::file_size(target), 5 * kRecordSize);
}

TEST(ResultFile, MergeWritesNothingWhenSourceOrTargetIsNoResultFile) {
  TempDir dir;
  const auto records = dir / "bilan.qcm", text = dir / "notes.qcm";
  const ResultRecord a = Dated("ALICE");
  ASSERT_TRUE(AppendRecords(records, std::span(&a, 1)).Ok);
  // Read as a record, this has the byte 'x', 120, as its title length.
  const std::string notes(30000, 'x');
  WriteBytes(text, notes);
  const std::string before = ReadAll(records);

  AppendFileOutcome o = AppendResultFile(text, records);
  EXPECT_EQ(o.Status, AppendFileStatus::Failed);
  // Names the file at fault, which is the source in this call and the target in the next.
  EXPECT_EQ(o.FailedFile, text);
  EXPECT_EQ(o.Appended, 0);
  EXPECT_EQ(ReadAll(records), before);

  o = AppendResultFile(records, text);
  EXPECT_EQ(o.Status, AppendFileStatus::Failed);
  EXPECT_EQ(o.FailedFile, text);
  EXPECT_NE(o.Detail.find("n'est pas un fichier de résultats"), std::string::npos) << o.Detail;
  EXPECT_EQ(ReadAll(text), notes);
}

TEST(ResultFile, PipesFoldersAndNulNamesAreRefusedWithoutWaiting) {
  TempDir dir;
  const auto pipe = dir / "tube.qcm";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const ResultRecord a = Dated("ALICE");
  // Built from parts, as a literal would end at the NUL byte. To a system call this path ends at
  // "bilan".
  const std::string nul_name = (dir / "bilan").string() + std::string(1, '\0') + ".qcm";
  const struct {
    std::filesystem::path file;
    const char* message;
  } cases[] = {
      {pipe, "Ce nom ne désigne pas un fichier ordinaire"},
      {dir.path(), "dossier"},
      {std::filesystem::path(nul_name), "caractère nul"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    const AppendOutcome out = AppendRecords(c.file, std::span(&a, 1));
    EXPECT_FALSE(out.Ok);
    EXPECT_NE(out.Message.find(c.message), std::string::npos) << out.Message;
    try {
      ResultFileReader reader(c.file);
      // Reached only if the constructor did not throw. Unlike FAIL it does not return, so the
      // remaining checks still run.
      ADD_FAILURE() << "read";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    const std::vector<int32_t> first = {1};
    EXPECT_THROW(ReadRecordsAt(c.file, first, [](int32_t, const ResultRecord&) {}), IoError);
    EXPECT_THROW(ResultFileLock lock(c.file), IoError);
  }
  EXPECT_EQ(InspectAppendTarget(pipe), AppendTarget::NotRegular);
  EXPECT_EQ(InspectAppendTarget(std::filesystem::path(nul_name)), AppendTarget::Unusable);
  // The shorter name before the NUL byte was never created.
  EXPECT_FALSE(std::filesystem::exists(dir / "bilan"));
}

// A name renamed over again and again while the append waits: after the
// bound every wait shares, the append fails; the run is never written to a
// file the name no longer denotes. A rewrite in place stops at the same bound.
TEST(ResultFile, AnAppendToANameThatNeverSettlesFailsAndWritesNothing) {
  TempDir dir;
  const auto file = dir / "bilan.qcm";
  const ResultRecord old_record = Dated("ANCIEN");
  ASSERT_TRUE(AppendRecords(file, std::span(&old_record, 1)).Ok);
  const std::string before = ReadAll(file);
  AppendOutcome out;
  std::string rewrite_said;
  {
    testsupport::NameReplacer replacer(file);
    const ResultRecord r = Dated("JOUEUR");
    out = AppendRecords(file, std::span(&r, 1));
    try {
      const std::vector<int32_t> one = {1};
      // RewriteRecords throws where AppendRecords returns an outcome; the text is kept so that
      // both can be compared.
      RewriteRecords(file, one, file, dir / kWriteBackScratchName, 1);
    } catch (const IoError& e) {
      rewrite_said = e.what();
    }
    replacer.Stop();
    // Without a single replacement the failures checked below would have some other cause.
    EXPECT_GT(replacer.Replacements(), 0);
  }
  EXPECT_FALSE(out.Ok);
  EXPECT_NE(out.Message.find("sans cesse remplacé"), std::string::npos) << out.Message;
  EXPECT_NE(out.Message.find("n'a pas été modifié"), std::string::npos) << out.Message;
  EXPECT_EQ(rewrite_said, out.Message);
  EXPECT_EQ(ReadAll(file), before);
  // Settled again: the next append goes through.
  const ResultRecord r = Dated("JOUEUR");
  EXPECT_TRUE(AppendRecords(file, std::span(&r, 1)).Ok);
  EXPECT_EQ(ReadRecords(file).back().StudentName(), "JOUEUR");
}

TEST(ResultFile, AnAppendOnAFullDiskKeepsTheFileAndSaysSo) {
  // One mebibyte: room for the three starting records, and quickly filled.
  testsupport::SmallTmpfs fs(1 << 20);
  // Mounting needs administrator rights, so elsewhere the test is skipped and not reported as
  // failed.
  if (!fs.Mounted()) GTEST_SKIP() << "monter un tmpfs demande d'être administrateur";
  const auto file = fs / "bilan.qcm";
  const std::vector<ResultRecord> start = {Dated("UN"), Dated("DEUX"), Dated("TROIS")};
  ASSERT_TRUE(AppendRecords(file, start).Ok);
  fs.Fill("plein");
  const std::string before = ReadAll(file);
  const std::vector<ResultRecord> run = {Dated("QUATRE"), Dated("CINQ")};
  const AppendOutcome out = AppendRecords(file, run);
  EXPECT_FALSE(out.Ok);
  EXPECT_NE(out.Message.find("Disque plein"), std::string::npos) << out.Message;
  EXPECT_EQ(ReadAll(file), before);
  // The merge goes into a new file on the same full disk and must fail with the same reason.
  const AppendFileOutcome merged = AppendResultFile(file, fs / "total.qcm");
  EXPECT_EQ(merged.Status, AppendFileStatus::Failed);
  EXPECT_NE(merged.Detail.find("Disque plein"), std::string::npos) << merged.Detail;
}
