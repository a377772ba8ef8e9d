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
#include "result_file_rules.h"

namespace quizdata {
namespace {

[[noreturn]] void Throw(int e, const std::filesystem::path& file) {
  throw IoError(FrenchIoMessage(e) + " : " + file.string());
}

[[noreturn]] void ThrowBusy(const std::filesystem::path& file) { throw IoError(internal::BusyMessage(file)); }

std::filesystem::path FolderOf(const std::filesystem::path& p) {
  const std::filesystem::path parent = p.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool HoldsNul(const std::filesystem::path& p) { return p.native().find('\0') != std::string::npos; }

ScratchKind KindOfName(const std::filesystem::path& target) {
  const std::string ext = UpperAscii(target.extension().string());
  if (ext == ".ODS") return ScratchKind::Ods;
  if (ext == ".PDF") return ScratchKind::Pdf;
  return ScratchKind::Text;
}

std::string_view KindWord(ScratchKind kind) {
  switch (kind) {
    case ScratchKind::Records: return posix::scratch_kind::kRecords;
    case ScratchKind::Ods: return posix::scratch_kind::kOds;
    case ScratchKind::Pdf: return posix::scratch_kind::kPdf;
    case ScratchKind::FromName:
    case ScratchKind::Text: break;
  }
  return posix::scratch_kind::kText;
}

ScratchKind KindOfWord(std::string_view word) {
  if (word == posix::scratch_kind::kRecords) return ScratchKind::Records;
  if (word == posix::scratch_kind::kOds) return ScratchKind::Ods;
  if (word == posix::scratch_kind::kPdf) return ScratchKind::Pdf;
  return ScratchKind::Text;
}

// The content a writer of that kind leaves, even killed half-way: whole
// records that look like records (the scratch file has its final size from
// the start, zeros until written, and zeros look like a record); the
// signature a spreadsheet or a PDF starts with, or part of it (a write cut
// short). Text has none to check.
bool HoldsWhatItsKindWrites(int fd, uint64_t size, ScratchKind kind) {
  std::string_view signature;
  switch (kind) {
    case ScratchKind::Records: {
      if (size % kRecordSize != 0) return false;
      if (size == 0) return true;
      ResultRecord r;
      return posix::ReadExactlyAt(fd, r.bytes().data(), kRecordSize, 0) == 0 && LooksLikeRecord(r);
    }
    case ScratchKind::Ods: signature = std::string_view("PK\x03\x04", 4); break;
    case ScratchKind::Pdf: signature = "%PDF-"; break;
    case ScratchKind::FromName:
    case ScratchKind::Text: return true;
  }
  char head[8] = {};
  const size_t want = static_cast<size_t>(std::min<uint64_t>(size, signature.size()));
  size_t got = 0;
  if (posix::ReadSomeAt(fd, head, want, 0, got) != 0 || got != want) return false;
  return std::string_view(head, got) == signature.substr(0, got);
}

// An open scratch file that a writer of the suite made and left: a regular
// file of one name, holding what its kind writes.
bool LeftByAWriter(int fd, ScratchKind kind) {
  posix::Info info;
  return posix::Stat(fd, info) == 0 && info.Regular && info.Links == 1 &&
         HoldsWhatItsKindWrites(fd, info.Size, kind);
}

std::string WhyNotOurs(const posix::NameInfo& seen) {
  using Kind = posix::NameInfo::Kind;
  switch (seen.Type) {
    case Kind::SymbolicLink: return "est un lien symbolique";
    case Kind::Folder: return "est un dossier";
    case Kind::Other: return "n'est pas un fichier ordinaire (un tube ou un périphérique)";
    case Kind::Regular:
      if (seen.Links > 1) return "a plusieurs noms (liens physiques)";
      break;
    case Kind::Missing: break;
  }
  return "ne contient pas des enregistrements de résultats";
}

[[noreturn]] void ThrowNotOurs(const std::filesystem::path& scratch, const std::filesystem::path& target,
                               const std::string& why) {
  throw WriteRefused(WriteRefused::Reason::ScratchNotOurs,
                     "Le fichier " + target.string() + " n'a pas été modifié : " + scratch.string() + " " + why +
                         " ; ce n'est pas le fichier de travail où ce programme écrit d'abord le fichier entier, "
                         "il n'y touche donc pas. Déplacez-le ou supprimez-le, puis recommencez.");
}

// Takes the shared scratch name: a new file, created exclusively and locked.
// A file already there is another writer's (its lock is waited for: it is
// renamed away when done) or a killed one's (removed); anything else there
// refuses the write.
void TakeSharedScratch(const std::filesystem::path& scratch, const std::filesystem::path& target, mode_t mode,
                       ScratchKind kind, posix::Fd& out) {
  for (int attempt = 0;; ++attempt) {
    if (attempt == internal::kSettleAttempts) ThrowBusy(scratch);
    posix::Fd fd;
    const int created = posix::CreateExclusive(scratch, mode, fd);
    if (created == 0) {
      // A clean-up may remove the new name before it is locked.
      if (const int e = posix::LockWhole(fd.get()); e != 0) {
        posix::Unlink(scratch);
        Throw(e, scratch);
      }
      if (!posix::StillNamedNoFollow(fd.get(), scratch)) continue;
      out = std::move(fd);
      return;
    }
    if (created != EEXIST) Throw(created, scratch);
    posix::NameInfo seen;
    if (const int e = posix::LookAt(scratch, seen); e != 0) Throw(e, scratch);
    if (seen.Type == posix::NameInfo::Kind::Missing) continue;  // gone meanwhile
    if (seen.Type != posix::NameInfo::Kind::Regular || seen.Links != 1) ThrowNotOurs(scratch, target, WhyNotOurs(seen));
    const int opened = posix::OpenSeen(scratch, seen, fd);
    if (opened == ENOENT || opened == ESTALE) continue;  // replaced meanwhile: looked at again
    if (opened != 0) Throw(opened, scratch);
    // The lock tells a live writer: its turn ends when it renames the file away.
    if (const int e = posix::LockWhole(fd.get()); e != 0) Throw(e, scratch);
    if (!posix::StillNamedNoFollow(fd.get(), scratch)) continue;
    // Still named and no writer holds it: a killed writer's, if it holds what one writes.
    if (!LeftByAWriter(fd.get(), kind)) {
      posix::NameInfo now;
      posix::LookAt(scratch, now);
      ThrowNotOurs(scratch, target, WhyNotOurs(now));
    }
    posix::Unlink(scratch);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path scratch, ScratchKind kind)
    : fd_(std::make_unique<posix::Fd>()),
      kind_(kind != ScratchKind::FromName ? kind
            : scratch.empty()            ? KindOfName(target)
                                         : ScratchKind::Records) {
  if (HoldsNul(target) || HoldsNul(scratch)) Throw(EILSEQ, target);
  if (const int e = posix::FollowLinks(target, target_); e != 0) Throw(e, target);
  mode_t mode = 0644;
  posix::Owner owner;
  if (const int e = posix::CheckRegular(target_); e != ENOENT) {
    // A folder, a pipe or a device would be replaced by a plain file (as
    // administrator, /dev/null itself): refused before anything is opened.
    if (e == EISDIR || e == ESPIPE)
      throw WriteRefused(WriteRefused::Reason::NotRegularFile,
                         "Le fichier " + target_.string() + " n'est pas un fichier ordinaire (" +
                             (e == EISDIR ? "c'est un dossier" : "c'est un tube ou un périphérique") +
                             ") : il n'a pas été remplacé.");
    if (e != 0) Throw(e, target_);
    posix::Info info;
    if (const int s = posix::Stat(target_, info); s != 0) Throw(s, target_);
    mode = info.Mode;
    posix::OwnerOf(target_, owner);
    if (owner.Links > 1)
      throw WriteRefused(WriteRefused::Reason::SeveralLinks,
                         "Le fichier " + target_.string() +
                             " a plusieurs noms (liens physiques) : l'enregistrer le séparerait de ses autres "
                             "noms. Il n'a pas été modifié.");
  }
  // What killed writers left in the folder goes before this writer adds its own.
  RemoveStaleScratchFiles(target_);
  if (scratch.empty()) {
    for (int attempt = 0;; ++attempt) {
      if (attempt == internal::kSettleAttempts) ThrowBusy(target_);
      posix::Fd fd;
      if (const int e = posix::OpenUnique(target_, mode, fd, scratch_, KindWord(kind_)); e != 0) Throw(e, target_);
      // The lock tells those cleaning up after killed writers that this one lives.
      if (const int e = posix::LockWhole(fd.get()); e != 0) {
        posix::Unlink(scratch_);
        Throw(e, scratch_);
      }
      if (!posix::StillNamedNoFollow(fd.get(), scratch_)) continue;
      *fd_ = std::move(fd);
      break;
    }
  } else {
    scratch_ = FolderOf(target_) / scratch.filename();
    TakeSharedScratch(scratch_, target_, mode, kind_, *fd_);
  }
  // A file system without permissions keeps its own: nothing to refuse for.
  posix::ApplyOwnerAndMode(fd_->get(), owner, mode);
}

AtomicFile::~AtomicFile() {
  // Still locked, so the name is this writer's to remove.
  if (!committed_ && fd_->valid() && posix::StillNamedNoFollow(fd_->get(), scratch_)) posix::Unlink(scratch_);
  fd_->Close();
}

void AtomicFile::Reserve(uint64_t size) {
  if (const int e = posix::Reserve(fd_->get(), size); e != 0) Throw(e, target_);
  reserved_ = size;
}

void AtomicFile::Write(const void* data, size_t size) {
  if (const int e = posix::WriteAll(fd_->get(), data, size); e != 0) Throw(e, target_);
  written_ += size;
}

void AtomicFile::Commit() {
  if (written_ < reserved_) {
    if (const int e = posix::Truncate(fd_->get(), written_); e != 0) Throw(e, target_);
  }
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

// Removes a scratch file a killed writer left: one no live writer holds,
// still named as it was, holding what its kind writes; a unique one only once
// nobody has written it for a while (a writer creates it before it locks it).
void RemoveIfAbandoned(const std::filesystem::path& file, ScratchKind kind, bool unique) {
  posix::NameInfo seen;
  if (posix::LookAt(file, seen) != 0 || seen.Type != posix::NameInfo::Kind::Regular || seen.Links != 1) return;
  posix::Fd fd;
  if (posix::OpenSeen(file, seen, fd) != 0) return;
  if (posix::TryLockWhole(fd.get()) != 0) return;  // a live writer's
  posix::Info info;
  if (posix::Stat(fd.get(), info) != 0) return;
  if (unique && !(info.ModifiedSeconds <= posix::NowSeconds() - kStaleScratchSeconds)) return;
  if (!LeftByAWriter(fd.get(), kind)) return;
  if (posix::StillNamedNoFollow(fd.get(), file)) posix::Unlink(file);
}

// Opens source and, in place, locks it: after the lock is granted, source must
// still name the file locked, as a save finished meanwhile renames a new one
// over it. Only a regular file, looked at before it is opened (a pipe would
// block, a device must not be opened for writing).
void OpenSource(const std::filesystem::path& source, bool in_place, posix::Fd& in) {
  if (const int e = posix::CheckRegular(source); e != 0) Throw(e, source);
  for (int attempt = 0;; ++attempt) {
    if (attempt == internal::kSettleAttempts) ThrowBusy(source);
    const posix::Access access = in_place ? posix::Access::ReadWrite : posix::Access::Read;
    if (const int e = posix::OpenRegular(source, access, in); e != 0) Throw(e, source);
    if (!in_place) return;
    if (const int e = posix::LockWhole(in.get()); e != 0) Throw(e, source);
    if (posix::StillNamed(in.get(), source)) return;
  }
}

// Records are written only over a result file, read only from one.
void RefuseUnlessResultFile(int fd, uint64_t size, const std::filesystem::path& file) {
  if (std::optional<internal::Refusal> refusal = internal::RefusalOf(fd, size, file)) {
    if (refusal->Kind == AppendTarget::NotResultFile)
      throw WriteRefused(WriteRefused::Reason::NotResultFile, refusal->Message);
    throw IoError(refusal->Message);
  }
}

// The records to write once the source's whole record count is known (under its lock in place).
using Choose = std::function<std::vector<int32_t>(int fd, uint64_t whole)>;

size_t Rewrite(const std::filesystem::path& source, const std::filesystem::path& target,
               const std::filesystem::path& scratch, const Choose& choose, size_t hash_first,
               uint64_t* written_hash) {
  std::error_code ec;
  // A pipe is one with itself even where the system cannot compare it.
  const bool in_place = source == target || std::filesystem::equivalent(source, target, ec);
  // The descriptor stays open (and so locked) until the new file has its name.
  posix::Fd in;
  OpenSource(source, in_place, in);
  posix::Info info;
  if (const int e = posix::Stat(in.get(), info); e != 0) Throw(e, source);
  RefuseUnlessResultFile(in.get(), info.Size, source);
  if (!in_place) {
    // Another file is replaced by the records only if it is a result file too.
    const ResultFileCheck check = CheckResultFile(target);
    if (check.Kind == AppendTarget::NotResultFile)
      throw WriteRefused(WriteRefused::Reason::NotResultFile, check.Message);
    if (check.Kind == AppendTarget::Unusable) throw IoError(check.Message);
    // NotRegular: AtomicFile says so.
  }
  const uint64_t whole = info.Size / kRecordSize;
  const std::vector<int32_t> order = choose(in.get(), whole);

  AtomicFile out(target, scratch, ScratchKind::Records);
  out.Reserve(static_cast<uint64_t>(order.size()) * kRecordSize);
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
  for (const std::string& name : names) {
    if (name == kWriteBackScratchName) {
      RemoveIfAbandoned(folder / name, ScratchKind::Records, false);
    } else if (const std::string_view kind = posix::UniqueScratchKind(name); !kind.empty()) {
      RemoveIfAbandoned(folder / name, KindOfWord(kind), true);
    }
  }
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
