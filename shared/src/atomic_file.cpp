#include "quizdata/atomic_file.h"

#include <cerrno>
#include <string>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/record.h"
#include "quizdata/result_file.h"
#include "posix_file.h"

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
    : target_(std::move(target)), scratch_(std::move(scratch)), fd_(std::make_unique<posix::Fd>()) {
  std::error_code ec;
  if (std::filesystem::is_directory(target_, ec)) Throw(EISDIR, target_);
  // The new file keeps the old one's permissions.
  mode_t mode = 0644;
  if (posix::Info info; posix::Stat(target_, info) == 0) mode = info.Mode;
  if (scratch_.empty()) {
    if (const int e = posix::OpenUnique(target_, mode, *fd_, scratch_); e != 0) Throw(e, target_);
  } else {
    if (const int e = posix::Open(scratch_, posix::Access::WriteCreateTruncate, *fd_, mode); e != 0)
      Throw(e, scratch_);
  }
}

AtomicFile::~AtomicFile() {
  fd_->Close();
  if (!committed_) posix::Unlink(scratch_);
}

void AtomicFile::Write(const void* data, size_t size) {
  if (const int e = posix::WriteAll(fd_->get(), data, size); e != 0) Throw(e, target_);
}

void AtomicFile::Commit() {
  if (const int e = posix::Sync(fd_->get()); e != 0) Throw(e, target_);
  if (const int e = fd_->Close(); e != 0) Throw(e, target_);
  if (const int e = posix::Rename(scratch_, target_); e != 0) Throw(e, target_);
  committed_ = true;
  // The new name must survive a crash too.
  posix::SyncFolder(FolderOf(target_));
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
  posix::Fd in;
  if (const int e = posix::Open(source, in_place ? posix::Access::ReadWrite : posix::Access::Read, in); e != 0)
    Throw(e, source);
  if (in_place)
    if (const int e = posix::LockWhole(in.get()); e != 0) Throw(e, source);
  posix::Info info;
  if (const int e = posix::Stat(in.get(), info); e != 0) Throw(e, source);
  const uint64_t whole = info.Size / kRecordSize;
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
    const uint64_t offset = (static_cast<uint64_t>(pos) - 1) * kRecordSize;
    if (const int e = posix::ReadExactlyAt(in.get(), buffer.data() + at, kRecordSize, offset); e != 0)
      Throw(e, source);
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
