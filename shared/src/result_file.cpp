#include "quizdata/result_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/text.h"
#include "posix_file.h"

namespace quizdata {
namespace {

std::string Named(const std::string& message, const std::filesystem::path& file) {
  return message + " : " + file.string();
}

}  // namespace

ResultFileLock::ResultFileLock(const std::filesystem::path& file) {
  posix::Fd fd;
  int e = posix::Open(file, posix::Access::ReadWrite, fd);
  if (e == 0) e = posix::LockWhole(fd.get());
  if (e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  fd_ = std::make_unique<posix::Fd>(std::move(fd));
}

ResultFileLock::~ResultFileLock() = default;

ResultFileReader::ResultFileReader(const std::filesystem::path& file) : path_(file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw IoError(Named(FrenchIoMessage(EISDIR), file));
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) throw IoError(Named(FrenchIoMessage(errno), file));
  posix::Info info;
  if (const int e = posix::Stat(file_, info); e != 0) {
    std::fclose(file_);
    file_ = nullptr;
    throw IoError(Named(FrenchIoMessage(e), file));
  }
  size_ = info.Size;
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

ResultFileReader::~ResultFileReader() {
  if (file_) std::fclose(file_);
}

bool ResultFileReader::Next(ResultRecord& record) {
  if (read_ + kRecordSize > size_) return false;
  const size_t got = std::fread(record.bytes().data(), 1, kRecordSize, file_);
  if (got != kRecordSize) {
    if (std::ferror(file_)) throw IoError(Named(FrenchIoMessage(EIO), path_));
    return false;  // the file shrank while it was read
  }
  read_ += kRecordSize;
  return true;
}

void ReadRecordsAt(const std::filesystem::path& file, std::span<const int32_t> positions,
                   const std::function<void(int32_t position, const ResultRecord& record)>& visit) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw IoError(Named(FrenchIoMessage(EISDIR), file));
  posix::Fd fd;
  if (const int e = posix::Open(file, posix::Access::Read, fd); e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  posix::Info info;
  if (const int e = posix::Stat(fd.get(), info); e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  const uint64_t whole = info.Size / kRecordSize;
  constexpr size_t kBlock = 64;  // records per read: about 1.7 MB
  std::vector<uint8_t> buffer(kBlock * kRecordSize);
  ResultRecord record;
  size_t i = 0;
  while (i < positions.size()) {
    // The longest run of consecutive positions from i, at most one block.
    size_t run = 1;
    while (i + run < positions.size() && run < kBlock && positions[i + run] == positions[i] + static_cast<int32_t>(run))
      ++run;
    const int32_t first = positions[i];
    if (first < 1 || static_cast<uint64_t>(first) + run - 1 > whole)
      throw IoError(Named(FrenchIoMessage(EIO), file));
    const uint64_t offset = static_cast<uint64_t>(first - 1) * kRecordSize;
    if (const int e = posix::ReadExactlyAt(fd.get(), buffer.data(), run * kRecordSize, offset); e != 0)
      throw IoError(Named(FrenchIoMessage(e), file));
    for (size_t r = 0; r < run; ++r) {
      std::copy_n(buffer.data() + r * kRecordSize, kRecordSize, record.bytes().begin());
      visit(first + static_cast<int32_t>(r), record);
    }
    i += run;
  }
}

AppendOutcome AppendRecords(const std::filesystem::path& file, std::span<const ResultRecord> records) {
  auto fail = [&file](int e) { return AppendOutcome{false, Named(FrenchIoMessage(e), file)}; };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return fail(EISDIR);
  posix::Fd fd;
  for (int attempt = 0;; ++attempt) {
    if (const int e = posix::Open(file, posix::Access::ReadWriteCreate, fd); e != 0) return fail(e);
    if (const int e = posix::LockWhole(fd.get()); e != 0) return fail(e);
    // The browser rewrites a result file by renaming a new file over it while
    // it holds the lock; an append that waited on the old file goes to the new one.
    if (posix::StillNamed(fd.get(), file) || attempt == 100) break;
  }
  posix::Info info;
  if (const int e = posix::Stat(fd.get(), info); e != 0) return fail(e);
  if (!info.Regular) return fail(EISDIR);
  if (info.Size > 0 && info.Size < kRecordSize)
    return {false, "Le fichier " + file.string() +
                       " n'est pas un fichier de r\xC3\xA9sultats : il est plus court qu'un "
                       "enregistrement. Il n'a pas \xC3\xA9t\xC3\xA9 modifi\xC3\xA9."};
  std::vector<uint8_t> buffer;
  buffer.reserve(records.size() * kRecordSize);
  for (const ResultRecord& r : records) buffer.insert(buffer.end(), r.bytes().begin(), r.bytes().end());
  const uint64_t offset = info.Size - info.Size % kRecordSize;
  if (const int e = posix::WriteAllAt(fd.get(), buffer.data(), buffer.size(), offset); e != 0) {
    // Leave no half record behind: the file keeps its whole records.
    posix::Truncate(fd.get(), offset);
    return fail(e);
  }
  if (const int e = posix::Sync(fd.get()); e != 0) return fail(e);
  if (const int e = fd.Close(); e != 0) return fail(e);
  return {};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (UpperAscii(a.string()) == UpperAscii(b.string())) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string CannotReadMessage(const std::filesystem::path& file) {
  return "Impossible de lire ce fichier:" + file.filename().string();
}

AppendFileOutcome AppendResultFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  AppendFileOutcome out;
  std::error_code ec;
  if (!std::filesystem::exists(source, ec)) {
    out.Status = AppendFileStatus::MissingSource;
    return out;
  }
  if (SameFile(source, target)) {
    out.Status = AppendFileStatus::SameFile;
    return out;
  }
  auto fail = [&out](const std::filesystem::path& file, std::string detail) {
    out.Status = AppendFileStatus::Failed;
    out.FailedFile = file;
    out.Detail = std::move(detail);
    return out;
  };
  try {
    ResultFileReader reader(source);
    if (reader.RecordCount() == 0) {
      if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
      out.Status = AppendFileStatus::EmptySource;
      return out;
    }
    if (std::filesystem::exists(target, ec) && std::filesystem::is_regular_file(target, ec)) {
      const auto size = std::filesystem::file_size(target, ec);
      if (!ec && size % kRecordSize != 0) return fail(target, "enregistrement incomplet");
    }
    // Batches keep memory small; each batch goes out whole, under the lock.
    std::vector<ResultRecord> batch;
    batch.reserve(64);
    ResultRecord record;
    auto flush = [&]() -> bool {
      if (batch.empty()) return true;
      const AppendOutcome a = AppendRecords(target, batch);
      if (!a.Ok) {
        fail(target, a.Message);
        return false;
      }
      out.Appended += static_cast<int64_t>(batch.size());
      batch.clear();
      return true;
    };
    while (reader.Next(record)) {
      batch.push_back(record);
      if (batch.size() == 64 && !flush()) return out;
    }
    if (!flush()) return out;
    if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
  } catch (const IoError& e) {
    return fail(source, e.what());
  }
  out.Status = AppendFileStatus::Appended;
  return out;
}

}  // namespace quizdata
