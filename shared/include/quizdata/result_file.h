#pragma once
// Result files: whole 26936-byte records one after another, no header.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "quizdata/record.h"

namespace quizdata {

// Reads a result file record by record; memory stays one record whatever the size.
class ResultFileReader {
 public:
  // Throws IoError (French message) when the file cannot be opened.
  explicit ResultFileReader(const std::filesystem::path& file);
  ~ResultFileReader();
  ResultFileReader(const ResultFileReader&) = delete;
  ResultFileReader& operator=(const ResultFileReader&) = delete;

  // Reads the next whole record; false at the end or before a partial tail.
  // Throws IoError when the file cannot be read.
  bool Next(ResultRecord& record);

  uint64_t FileSize() const { return size_; }
  uint64_t RecordCount() const { return size_ / kRecordSize; }
  // Bytes after the last whole record: a record cut short.
  uint64_t TailBytes() const { return size_ % kRecordSize; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
};

struct AppendOutcome {
  bool Ok = true;
  std::string Message;  // French, UTF-8; empty when Ok
};

// Waits for an exclusive lock on the whole open file (written through fd).
// Appends and in-place rewrites of a result file both take it, so neither
// loses the other's records.
bool LockWholeFile(int fd);

// Appends the records after the last whole record of the file, creating it
// when missing. The file is locked for the whole append and the records go
// out in one write, so players finishing at once never interleave. A partial
// tail is overwritten; a non-empty file shorter than one record is refused.
AppendOutcome AppendRecords(const std::filesystem::path& file, std::span<const ResultRecord> records);

}  // namespace quizdata
