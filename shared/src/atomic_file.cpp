#include "quizdata/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/record.h"
#include "quizdata/result_file.h"

namespace quizdata {
namespace {

[[noreturn]] void Throw(int e, const std::filesystem::path& file) {
  throw IoError(FrenchIoMessage(e) + " : " + file.string());
}

std::filesystem::path FolderOf(const std::filesystem::path& p) {
  const std::filesystem::path parent = p.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path scratch)
    : target_(std::move(target)), scratch_(std::move(scratch)) {
  std::error_code ec;
  if (std::filesystem::is_directory(target_, ec)) Throw(EISDIR, target_);
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  if (scratch_.empty()) {
    std::string name = ".";
    name += target_.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (FolderOf(target_) / name).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) Throw(errno, target_);
    scratch_ = buf.data();
    if (::fchmod(fd_, mode) != 0) {}  // keeps mkstemp's 0600 where the folder refuses
  } else {
    fd_ = ::open(scratch_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd_ < 0) Throw(errno, scratch_);
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(scratch_.c_str());
}

void AtomicFile::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw(errno, target_);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void AtomicFile::Commit() {
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Throw(errno, target_);
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) Throw(errno, target_);
  if (::rename(scratch_.c_str(), target_.c_str()) != 0) Throw(errno, target_);
  committed_ = true;
  // The new name must survive a crash too.
  const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0) {}
    ::close(dir);
  }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFile f(target);
  f.Write(bytes.data(), bytes.size());
  f.Commit();
}

size_t RewriteRecords(const std::filesystem::path& source, std::span<const int32_t> positions,
                      const std::filesystem::path& target, const std::filesystem::path& scratch,
                      int64_t keep_after) {
  std::error_code ec;
  const bool in_place = std::filesystem::equivalent(source, target, ec);
  // The descriptor stays open (and so locked) until the new file has its name.
  const int in = ::open(source.c_str(), (in_place ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (in < 0) Throw(errno, source);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{in};
  if (in_place && !LockWholeFile(in)) Throw(errno, source);
  struct stat st {};
  if (::fstat(in, &st) != 0) Throw(errno, source);
  const auto whole = static_cast<uint64_t>(st.st_size) / kRecordSize;
  std::vector<int32_t> order(positions.begin(), positions.end());
  if (keep_after >= 0)
    for (uint64_t r = static_cast<uint64_t>(keep_after) + 1; r <= whole; ++r) order.push_back(static_cast<int32_t>(r));

  AtomicFile out(target, scratch);
  constexpr size_t kBatch = 64;
  std::vector<uint8_t> buffer;
  buffer.reserve(kBatch * kRecordSize);
  for (const int32_t pos : order) {
    // A position past the whole records means the file changed under us.
    if (pos < 1 || static_cast<uint64_t>(pos) > whole) Throw(EIO, source);
    const size_t at = buffer.size();
    buffer.resize(at + kRecordSize);
    size_t done = 0;
    while (done < kRecordSize) {
      const ssize_t n = ::pread(in, buffer.data() + at + done, kRecordSize - done,
                                static_cast<off_t>((static_cast<uint64_t>(pos) - 1) * kRecordSize + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Throw(n < 0 ? errno : EIO, source);
      done += static_cast<size_t>(n);
    }
    if (buffer.size() >= kBatch * kRecordSize) {
      out.Write(buffer.data(), buffer.size());
      buffer.clear();
    }
  }
  out.Write(buffer.data(), buffer.size());
  out.Commit();
  return order.size();
}

}  // namespace quizdata
