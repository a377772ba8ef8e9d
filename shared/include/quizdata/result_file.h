#pragma once
// Result files: whole 26936-byte records one after another, no header.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quizdata/record.h"

namespace quizdata {

namespace posix {
class Fd;
}

// A running hash of a file's bytes, to tell whether the part a list was read
// from is still the same; quick enough to run on every record read.
class RecordHash {
 public:
  // The value depends on the bytes only, however they are split between calls.
  void Add(const void* data, size_t size);
  uint64_t Value() const;

  static constexpr size_t kBlock = 256;

 private:
  // Blocks of 256 bytes are summed as products of word pairs (which vector
  // units compute several at a time) and chained: hashing keeps up with
  // reading a file from the cache.
  void AddBlock(const uint8_t* block);
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
  uint64_t count_ = 0;  // bytes added
  uint8_t pending_[kBlock] = {};  // the start of an unfinished block
};

// Reads a result file record by record, in blocks of records straight from
// the file: memory stays one block whatever the size of the file.
class ResultFileReader {
 public:
  // Throws IoError (French message) when the file cannot be opened. A
  // reader that will never be asked for ReadHash can skip working it out.
  enum class Hash { Kept, Skipped };
  explicit ResultFileReader(const std::filesystem::path& file, Hash hash = Hash::Kept);
  ~ResultFileReader();
  ResultFileReader(const ResultFileReader&) = delete;
  ResultFileReader& operator=(const ResultFileReader&) = delete;

  // The next whole record, valid until the next call; nothing at the end or
  // before a partial tail. Throws IoError when the file cannot be read.
  const ResultRecord* Next();
  // The same, copied into record; false at the end.
  bool Next(ResultRecord& record);

  uint64_t FileSize() const { return size_; }
  uint64_t RecordCount() const { return size_ / kRecordSize; }
  // Bytes after the last whole record: a record cut short.
  uint64_t TailBytes() const { return size_ % kRecordSize; }
  // The hash of the whole records read from the file so far: of them all
  // once Next gave nothing.
  uint64_t ReadHash() const { return hash_.Value(); }

 private:
  // Blocks are read by a thread of their own while the caller works on the
  // one before: on two processors the file is read at the pace of the copy.
  struct ReadAhead;
  void Start();

  std::unique_ptr<posix::Fd> fd_;
  std::filesystem::path path_;
  uint64_t size_ = 0;
  std::unique_ptr<ReadAhead> ahead_;
  const ResultRecord* block_ = nullptr;  // the block being handed out
  size_t in_block_ = 0, used_ = 0;
  int held_ = -1;  // which of the two blocks the caller holds
  RecordHash hash_;
  bool hashing_ = true;
};

// Reads the records at the given 1-based positions, in the order given, and
// hands each to visit; runs of consecutive positions are read in large
// blocks, so a whole file in order reads as fast as the disk gives it.
// Throws IoError (French message) when the file cannot be opened or read, or
// when a position is not one of its whole records.
void ReadRecordsAt(const std::filesystem::path& file, std::span<const int32_t> positions,
                   const std::function<void(int32_t position, const ResultRecord& record)>& visit);

struct AppendOutcome {
  bool Ok = true;
  std::string Message;  // French, UTF-8; empty when Ok
};

// The exclusive lock that appends and in-place rewrites of a result file both
// take, so neither loses the other's records; held while the object lives.
// Waits for it; throws IoError (French message) when the file cannot be opened.
class ResultFileLock {
 public:
  explicit ResultFileLock(const std::filesystem::path& file);
  ~ResultFileLock();
  ResultFileLock(const ResultFileLock&) = delete;
  ResultFileLock& operator=(const ResultFileLock&) = delete;

 private:
  std::unique_ptr<posix::Fd> fd_;
};

// Appends the records after the last whole record of the file, creating it
// when missing. The file is locked for the whole append and the records go
// out in one write, so players finishing at once never interleave. A partial
// tail (a write cut short) is overwritten. Refused, the file left byte for
// byte: anything but a regular file, a non-empty file shorter than one record,
// and a file whose first or last whole record cannot be a record. A file
// renamed over again and again while the append waits for its lock (a bounded
// number of times, as for a rewrite) fails the append: the records are never
// written to a file the name may no longer denote.
AppendOutcome AppendRecords(const std::filesystem::path& file, std::span<const ResultRecord> records);

// What an append would find at a name, seen without writing, creating or waiting.
enum class AppendTarget {
  Missing,        // created by the append
  ResultFile,     // empty, or whole records (maybe a cut tail): appended to
  NotResultFile,  // refused: too short, or not records
  NotRegular,     // refused: a folder, a pipe, a device
  Unusable,       // refused: a name with a NUL byte, or a file that cannot be read
};
AppendTarget InspectAppendTarget(const std::filesystem::path& file);

// The same look at a name, with the French message (UTF-8) that says why a
// file is not read or written as a result file; empty for Missing and
// ResultFile. The one test appends, merges, write-backs and the browser's
// opening all apply.
struct ResultFileCheck {
  AppendTarget Kind = AppendTarget::Missing;
  std::string Message;
};
ResultFileCheck CheckResultFile(const std::filesystem::path& file);

// "Le fichier F n'est pas un fichier de résultats. Il n'a pas été modifié."
std::string NotResultFileMessage(const std::filesystem::path& file);

// The result file a player writes when nothing names another.
inline constexpr const char* kDefaultResultFileName = "bilan.qcm";

enum class AppendFileStatus {
  Appended,       // the source's records are at the end of the target
  EmptySource,    // nothing to add: the target is not touched (nor created)
  MissingSource,  // skipped without a message
  SameFile,       // "Vous ne pouvez pas ajouter le même fichier."
  Failed,         // "Impossible de lire ce fichier:" + FailedFile's name
};

struct AppendFileOutcome {
  AppendFileStatus Status = AppendFileStatus::Appended;
  int64_t Appended = 0;  // records written before any failure
  std::filesystem::path FailedFile;
  std::string Detail;  // the system's reason, French, UTF-8
};

// Appends every whole record of source to target, creating target, in
// batches that each go out whole; a merge cut short leaves the target's
// records followed by whole records of the source and at most a cut tail,
// which the next append drops. A source ending in a partial record is
// reported as Failed after its whole records are appended; a source or target
// that is not a result file is reported as Failed and nothing is written.
AppendFileOutcome AppendResultFile(const std::filesystem::path& source, const std::filesystem::path& target);

// Same file: the paths equal in upper case, or one file under two names.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// "Impossible de lire ce fichier:" followed by the name part of file (UTF-8).
std::string CannotReadMessage(const std::filesystem::path& file);

}  // namespace quizdata
