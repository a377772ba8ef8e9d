#include "quizdata/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"
#include "posix_file.h"

namespace quizdata {
namespace {

[[noreturn]] void Throw(int e, const std::filesystem::path& file) {
  throw IoError(FrenchIoMessage(e) + " : " + file.string());
}

[[noreturn]] void ThrowBusy(const std::filesystem::path& file) {
  throw IoError("Le fichier " + file.string() +
                " est sans cesse repris par d'autres programmes : réessayez dans un moment.");
}

std::filesystem::path FolderOf(const std::filesystem::path& p) {
  const std::filesystem::path parent = p.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// A lock granted on a name another writer has since renamed away is a lock on
// the wrong file: such waits start over, a bounded number of times.
constexpr int kLockAttempts = 1000;

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path scratch)
    : fd_(std::make_unique<posix::Fd>()) {
  if (const int e = posix::FollowLinks(target, target_); e != 0) Throw(e, target);
  std::error_code ec;
  if (std::filesystem::is_directory(target_, ec)) Throw(EISDIR, target_);
  mode_t mode = 0644;
  posix::Owner owner;
  if (posix::Info info; posix::Stat(target_, info) == 0) {
    mode = info.Mode;
    posix::OwnerOf(target_, owner);
    if (owner.Links > 1)
      throw WriteRefused(WriteRefused::Reason::SeveralLinks,
                         "Le fichier " + target_.string() +
                             " a plusieurs noms (liens physiques) : l'enregistrer le séparerait de ses autres "
                             "noms. Il n'a pas été modifié.");
  }
  for (int attempt = 0;; ++attempt) {
    if (attempt == kLockAttempts) ThrowBusy(scratch.empty() ? target_ : FolderOf(target_) / scratch.filename());
    posix::Fd fd;
    if (scratch.empty()) {
      if (const int e = posix::OpenUnique(target_, mode, fd, scratch_); e != 0) Throw(e, target_);
    } else {
      scratch_ = FolderOf(target_) / scratch.filename();
      if (const int e = posix::OpenOrCreateNoFollow(scratch_, mode, fd); e != 0) Throw(e, scratch_);
    }
    // The lock tells those cleaning up after killed writers that this one lives.
    if (const int e = posix::LockWhole(fd.get()); e != 0) Throw(e, scratch_);
    if (!posix::StillNamed(fd.get(), scratch_)) continue;
    *fd_ = std::move(fd);
    break;
  }
  // The scratch file may hold what a killed writer left.
  if (const int e = posix::Truncate(fd_->get(), 0); e != 0) {
    posix::Unlink(scratch_);
    Throw(e, scratch_);
  }
  // A file system without permissions keeps its own: nothing to refuse for.
  posix::ApplyOwnerAndMode(fd_->get(), owner, mode);
}

AtomicFile::~AtomicFile() {
  // Still locked, so the name is this writer's to remove.
  if (!committed_ && fd_->valid() && posix::StillNamed(fd_->get(), scratch_)) posix::Unlink(scratch_);
  fd_->Close();
}

void AtomicFile::Write(const void* data, size_t size) {
  if (const int e = posix::WriteAll(fd_->get(), data, size); e != 0) Throw(e, target_);
}

void AtomicFile::Commit() {
  if (const int e = posix::Sync(fd_->get()); e != 0) Throw(e, target_);
  // The lock is kept until the rename: a writer waiting on the scratch name
  // then finds it gone and starts over.
  if (const int e = posix::Rename(scratch_, target_); e != 0) Throw(e, target_);
  committed_ = true;
  fd_->Close();
  // The new name must survive a crash too.
  posix::SyncFolder(FolderOf(target_));
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFile f(target);
  f.Write(bytes.data(), bytes.size());
  f.Commit();
}

namespace {

bool IsUniqueScratchOfResultFile(const std::string& name) {
  // "." + NAME + "." + six letters or digits, NAME ending in ".qcm".
  constexpr size_t kSuffix = 7;
  if (name.size() < 1 + 5 + kSuffix || name[0] != '.' || name[name.size() - kSuffix] != '.') return false;
  for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  const std::string inner = UpperAscii(name.substr(1, name.size() - 1 - kSuffix));
  return inner.size() > 4 && inner.compare(inner.size() - 4, 4, ".QCM") == 0;
}

void RemoveIfAbandoned(const std::filesystem::path& file) {
  posix::Fd fd;
  if (posix::OpenExistingNoFollow(file, fd) != 0) return;
  if (posix::TryLockWhole(fd.get()) != 0) return;  // a live writer's
  if (posix::StillNamed(fd.get(), file)) posix::Unlink(file);
}

// Opens source and, in place, locks it: after the lock is granted, source must
// still name the file locked, as a save finished meanwhile renames a new one over it.
void OpenSource(const std::filesystem::path& source, bool in_place, posix::Fd& in) {
  for (int attempt = 0;; ++attempt) {
    if (const int e = posix::Open(source, in_place ? posix::Access::ReadWrite : posix::Access::Read, in); e != 0)
      Throw(e, source);
    if (!in_place) return;
    if (const int e = posix::LockWhole(in.get()); e != 0) Throw(e, source);
    if (posix::StillNamed(in.get(), source)) return;
    if (attempt == kLockAttempts) ThrowBusy(source);
  }
}

// The records to write once the source's whole record count is known (under its lock in place).
using Choose = std::function<std::vector<int32_t>(int fd, uint64_t whole)>;

size_t Rewrite(const std::filesystem::path& source, const std::filesystem::path& target,
               const std::filesystem::path& scratch, const Choose& choose, size_t hash_first,
               uint64_t* written_hash) {
  RemoveStaleScratchFiles(target);
  std::error_code ec;
  const bool in_place = std::filesystem::equivalent(source, target, ec);
  // The descriptor stays open (and so locked) until the new file has its name.
  posix::Fd in;
  OpenSource(source, in_place, in);
  posix::Info info;
  if (const int e = posix::Stat(in.get(), info); e != 0) Throw(e, source);
  const uint64_t whole = info.Size / kRecordSize;
  const std::vector<int32_t> order = choose(in.get(), whole);

  AtomicFile out(target, scratch);
  constexpr size_t kBatch = 64;
  std::vector<uint8_t> buffer;
  buffer.reserve(kBatch * kRecordSize);
  RecordHash hash;
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t pos = order[i];
    // A position past the whole records means the file changed under us.
    if (pos < 1 || static_cast<uint64_t>(pos) > whole) Throw(EIO, source);
    const size_t at = buffer.size();
    buffer.resize(at + kRecordSize);
    const uint64_t offset = (static_cast<uint64_t>(pos) - 1) * kRecordSize;
    if (const int e = posix::ReadExactlyAt(in.get(), buffer.data() + at, kRecordSize, offset); e != 0)
      Throw(e, source);
    if (i < hash_first) hash.Add(buffer.data() + at, kRecordSize);
    if (buffer.size() >= kBatch * kRecordSize) {
      out.Write(buffer.data(), buffer.size());
      buffer.clear();
    }
  }
  out.Write(buffer.data(), buffer.size());
  out.Commit();
  if (written_hash) *written_hash = hash.Value();
  return order.size();
}

// The hash of the first records of fd, read as the list reader reads them.
bool PrefixHashes(int fd, uint64_t whole, const ReadPart& read) {
  if (read.Records < 0 || static_cast<uint64_t>(read.Records) > whole) return false;
  RecordHash hash;
  constexpr size_t kBlock = 8;
  std::vector<uint8_t> block(kBlock * kRecordSize);
  for (uint64_t r = 0; r < static_cast<uint64_t>(read.Records); r += kBlock) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, static_cast<uint64_t>(read.Records) - r));
    if (posix::ReadExactlyAt(fd, block.data(), n * kRecordSize, r * kRecordSize) != 0) return false;
    hash.Add(block.data(), n * kRecordSize);
  }
  return hash.Value() == read.Hash;
}

}  // namespace

void RemoveStaleScratchFiles(const std::filesystem::path& file) {
  std::filesystem::path resolved;
  if (posix::FollowLinks(file, resolved) != 0) return;
  const std::filesystem::path folder = FolderOf(resolved);
  std::vector<std::string> names;
  if (posix::ListFolder(folder, names) != 0) return;
  for (const std::string& name : names)
    if (name == kWriteBackScratchName || IsUniqueScratchOfResultFile(name)) RemoveIfAbandoned(folder / name);
}

size_t RewriteRecords(const std::filesystem::path& source, std::span<const int32_t> positions,
                      const std::filesystem::path& target, const std::filesystem::path& scratch,
                      int64_t keep_after, const ReadPart* read, uint64_t* written_hash) {
  const Choose choose = [&](int fd, uint64_t whole) {
    if (read && !PrefixHashes(fd, whole, *read))
      throw WriteRefused(WriteRefused::Reason::ListOutdated,
                         "Le fichier " + source.string() +
                             " a été réécrit par un autre programme depuis que la liste a "
                             "été lue : rien n'a été enregistré.");
    std::vector<int32_t> order(positions.begin(), positions.end());
    if (keep_after >= 0)
      for (uint64_t r = static_cast<uint64_t>(keep_after) + 1; r <= whole; ++r)
        order.push_back(static_cast<int32_t>(r));
    return order;
  };
  return Rewrite(source, target, scratch, choose, positions.size(), written_hash);
}

namespace {

// A whole number of records, or nothing when number is not only digits or too large.
std::optional<uint64_t> RecordNumber(const std::string& number) {
  if (number.empty() || number.size() > 12) return std::nullopt;
  uint64_t n = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

struct BadNumber {
  std::string Message;
};

std::string NotARecord(const std::string& number, uint64_t whole) {
  std::string range = whole == 0 ? std::string("le fichier n'en contient aucun")
                                 : "le fichier en contient " + std::to_string(whole) + ", numérotés de 1 à " +
                                       std::to_string(whole);
  return "« " + number + " » n'est pas un numéro d'enregistrement (" + range +
         "). Rien n'a été supprimé.";
}

}  // namespace

DeleteOutcome DeleteRecords(const std::filesystem::path& file, const std::vector<std::string>& numbers) {
  DeleteOutcome out;
  std::vector<uint64_t> parsed;
  for (const std::string& n : numbers) {
    const std::optional<uint64_t> v = RecordNumber(n);
    // A word never is a number; the range is checked against the count under the lock.
    if (!v) {
      out.Message = "« " + n + " » n'est pas un numéro d'enregistrement (un nombre entier à "
                    "partir de 1). Rien n'a été supprimé.";
      return out;
    }
    parsed.push_back(*v);
  }
  size_t removed = 0;
  const Choose choose = [&](int, uint64_t whole) {
    std::set<uint64_t> gone;
    for (size_t i = 0; i < parsed.size(); ++i) {
      if (parsed[i] < 1 || parsed[i] > whole) throw BadNumber{NotARecord(numbers[i], whole)};
      gone.insert(parsed[i]);
    }
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(whole - gone.size()));
    for (uint64_t r = 1; r <= whole; ++r)
      if (!gone.count(r)) order.push_back(static_cast<int32_t>(r));
    removed = gone.size();
    return order;
  };
  try {
    Rewrite(file, file, kWriteBackScratchName, choose, 0, nullptr);
  } catch (const BadNumber& b) {
    out.Message = b.Message;
    return out;
  } catch (const WriteRefused& e) {
    out.Message = e.what();
    return out;
  } catch (const IoError& e) {
    out.Message = std::string(e.what()) + "\nLe fichier n'a pas été modifié.";
    return out;
  }
  out.Ok = true;
  out.Removed = removed;
  return out;
}

}  // namespace quizdata
