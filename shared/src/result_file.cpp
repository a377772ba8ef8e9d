#include "quizdata/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/text.h"

namespace quizdata {
namespace {

std::string Named(const std::string& message, const std::filesystem::path& file) {
  return message + " : " + file.string();
}

}  // namespace

// Open-file-description locks are per open file, so they also keep two
// threads of one process apart; older kernels fall back to process locks.
bool LockWholeFile(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
#ifdef F_OFD_SETLKW
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EINVAL) return false;
    break;
  }
#endif
  for (;;) {
    if (::fcntl(fd, F_SETLKW, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

namespace {

// The browser rewrites a result file by renaming a new file over it while it
// holds the lock; an append that waited on the old file must go to the new one.
bool StillNamed(int fd, const std::filesystem::path& file) {
  struct stat open_st {}, named_st {};
  if (::fstat(fd, &open_st) != 0 || ::stat(file.c_str(), &named_st) != 0) return false;
  return open_st.st_dev == named_st.st_dev && open_st.st_ino == named_st.st_ino;
}

}  // namespace

ResultFileReader::ResultFileReader(const std::filesystem::path& file) : path_(file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw IoError(Named(FrenchIoMessage(EISDIR), file));
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) throw IoError(Named(FrenchIoMessage(errno), file));
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    const int e = errno;
    std::fclose(file_);
    file_ = nullptr;
    throw IoError(Named(FrenchIoMessage(e), file));
  }
  size_ = static_cast<uint64_t>(st.st_size);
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

AppendOutcome AppendRecords(const std::filesystem::path& file, std::span<const ResultRecord> records) {
  auto fail = [&file](int e) { return AppendOutcome{false, Named(FrenchIoMessage(e), file)}; };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return fail(EISDIR);
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    if (!LockWholeFile(fd)) {
      const int e = errno;
      ::close(fd);
      return fail(e);
    }
    if (StillNamed(fd, file) || attempt == 100) break;
    ::close(fd);
  }
  auto close_with = [fd](AppendOutcome o) {
    ::close(fd);  // also releases the lock
    return o;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return close_with(fail(errno));
  if (!S_ISREG(st.st_mode)) return close_with(fail(EISDIR));
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > 0 && size < kRecordSize)
    return close_with({false, "Le fichier " + file.string() +
                                  " n'est pas un fichier de r\xC3\xA9sultats : il est plus court qu'un "
                                  "enregistrement. Il n'a pas \xC3\xA9t\xC3\xA9 modifi\xC3\xA9."});
  std::vector<uint8_t> buffer;
  buffer.reserve(records.size() * kRecordSize);
  for (const ResultRecord& r : records) buffer.insert(buffer.end(), r.bytes().begin(), r.bytes().end());
  auto offset = static_cast<off_t>(size - size % kRecordSize);
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pwrite(fd, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      // Leave no half record behind: the file keeps its whole records.
      if (::ftruncate(fd, offset) != 0) {}
      return close_with(fail(e));
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int e = errno;
    return close_with(fail(e));
  }
  if (::close(fd) != 0) return fail(errno);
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
