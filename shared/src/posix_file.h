#pragma once
// Every system call the library makes on files, in one place: descriptors,
// whole-file locks, positioned reads and writes, syncs and renames. Each call
// returns 0 or the errno value, so callers turn it into a French message.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quizdata::posix {

// Owns one descriptor; closing it also releases its lock.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // 0 or errno; the descriptor is gone either way.
  int Close();

 private:
  int fd_ = -1;
};

enum class Access { Read, ReadWrite, ReadWriteCreate, WriteCreateTruncate };

// 0 or errno; fd holds the open file on success.
int Open(const std::filesystem::path& file, Access access, Fd& fd, mode_t mode = 0644);

// Every file of a unique name the suite makes (scratch files, temporary
// copies) is named ".~qcm~" KIND "~" NAME "." and six letters or digits: NAME
// the target's name (cut to fit a name's 255 bytes), KIND what the file holds,
// one of the words below. Nobody names a file so by accident, so the clean-up
// after killed writers removes only those.
inline constexpr std::string_view kUniqueScratchPrefix = ".~qcm~";
namespace scratch_kind {
inline constexpr std::string_view kRecords = "bilan";  // whole result records
inline constexpr std::string_view kOds = "ods";        // an ODS spreadsheet: "PK\x03\x04"
inline constexpr std::string_view kPdf = "pdf";        // a PDF: "%PDF-"
inline constexpr std::string_view kText = "texte";     // anything else: no content to check
}  // namespace scratch_kind
// A new file of such a unique name beside target, created exclusively (never
// through a link), mode applied where the folder allows.
int OpenUnique(const std::filesystem::path& target, mode_t mode, Fd& fd, std::filesystem::path& created,
               std::string_view kind = scratch_kind::kText);
// The KIND of a name OpenUnique makes (a view into name); empty for any other name.
std::string_view UniqueScratchKind(std::string_view name);

// Waits for an exclusive lock on the whole file.
int LockWhole(int fd);

struct Info {
  uint64_t Size = 0;
  mode_t Mode = 0;
  bool Regular = false;
  uint64_t Links = 0;
  int64_t ModifiedSeconds = 0;  // last modification, seconds since 1970
};
int Stat(int fd, Info& info);
int Stat(const std::filesystem::path& file, Info& info);
// The descriptor's file is still the one the name denotes.
bool StillNamed(int fd, const std::filesystem::path& file);
// The same, the name itself (a symbolic link is not followed).
bool StillNamedNoFollow(int fd, const std::filesystem::path& file);
// Seconds since 1970, by the system's clock.
int64_t NowSeconds();

int WriteAll(int fd, const void* data, size_t size);
int WriteAllAt(int fd, const void* data, size_t size, uint64_t offset);
// Reads up to size bytes, fewer only where the file ends; got says how many.
int ReadSomeAt(int fd, void* data, size_t size, uint64_t offset, size_t& got);
// Reads exactly size bytes; EIO when the file ends first.
int ReadExactlyAt(int fd, void* data, size_t size, uint64_t offset);
int Truncate(int fd, uint64_t size);
// Flushes to disk; file systems that cannot sync count as done.
int Sync(int fd);
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes a rename in folder survive a crash; best effort.
void SyncFolder(const std::filesystem::path& folder);
void Unlink(const std::filesystem::path& file);
// The user may read and write file, or create files in folder.
bool CanReadWrite(const std::filesystem::path& file);
bool CanCreateIn(const std::filesystem::path& folder);

// Opening names given by the user: only a regular file, and never waiting on a
// pipe or a device. EISDIR for a folder, ESPIPE for anything else that is not a
// regular file, EILSEQ for a name holding a NUL byte (the system would read a
// shorter name). For writing, an existing name is looked at before it is
// opened: a device is never opened for writing.
int OpenRegular(const std::filesystem::path& file, Access access, Fd& fd, mode_t mode = 0644);
// The same test on a name without opening it; ENOENT when nothing has that name.
int CheckRegular(const std::filesystem::path& file);

}  // namespace quizdata::posix

// What a rewrite must keep of the file it replaces, and what it must not split.
namespace quizdata::posix {

struct Owner {
  uid_t User = 0;
  gid_t Group = 0;
  uint64_t Links = 0;
  bool Exists = false;
};
// The owner and link count of the file a name denotes (links followed); 0 or errno.
int OwnerOf(const std::filesystem::path& file, Owner& owner);
// The file a chain of symbolic links ends at, itself when it is none; the
// last one may name a file not yet made. 0 or errno (ELOOP on a cycle).
int FollowLinks(const std::filesystem::path& file, std::filesystem::path& resolved);
// Gives fd's file the owner and group where this process may, then exactly mode.
int ApplyOwnerAndMode(int fd, const Owner& owner, mode_t mode);
// What a name itself denotes, a symbolic link not followed.
struct NameInfo {
  enum class Kind { Missing, Regular, SymbolicLink, Folder, Other };
  Kind Type = Kind::Missing;
  uint64_t Links = 0;
  uint64_t Device = 0, Inode = 0;
};
// 0 (Missing included) or errno.
int LookAt(const std::filesystem::path& file, NameInfo& info);
// Opens for reading and writing the regular file seen at a name (LookAt),
// without following a link and without waiting; ESTALE when the name denotes
// another file by now, ENOENT when it is gone, EINVAL when it is no regular file.
int OpenSeen(const std::filesystem::path& file, const NameInfo& seen, Fd& fd);
// Creates a new regular file for reading and writing, never through a link;
// EEXIST when the name is taken, whatever it denotes.
int CreateExclusive(const std::filesystem::path& file, mode_t mode, Fd& fd);
// Gives the file its size at once, its blocks reserved where the file system
// can (ENOSPC now rather than half-way); the bytes not yet written read as zeros.
int Reserve(int fd, uint64_t size);
// Takes the whole-file lock only if nobody holds it: 0, EAGAIN when held, or errno.
int TryLockWhole(int fd);
// The names of a folder's entries; 0 or errno.
int ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names);

}  // namespace quizdata::posix
