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
// A new file of a unique name beside target (".name.XXXXXX"), mode applied where the folder allows.
int OpenUnique(const std::filesystem::path& target, mode_t mode, Fd& fd, std::filesystem::path& created);

// Waits for an exclusive lock on the whole file.
int LockWhole(int fd);

struct Info {
  uint64_t Size = 0;
  mode_t Mode = 0;
  bool Regular = false;
};
int Stat(int fd, Info& info);
int Stat(const std::filesystem::path& file, Info& info);
// The descriptor's file is still the one the name denotes.
bool StillNamed(int fd, const std::filesystem::path& file);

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
// shorter name).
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
// Opens an existing regular file for writing without following a link; 0 or errno.
int OpenExistingNoFollow(const std::filesystem::path& file, Fd& fd);
// Opens a regular file for reading and writing, creating it with mode when
// missing, without following a link; 0 or errno (EINVAL: not a regular file).
int OpenOrCreateNoFollow(const std::filesystem::path& file, mode_t mode, Fd& fd);
// Takes the whole-file lock only if nobody holds it: 0, EAGAIN when held, or errno.
int TryLockWhole(int fd);
// The names of a folder's entries; 0 or errno.
int ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names);

}  // namespace quizdata::posix
