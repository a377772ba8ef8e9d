/*
 * Wraps the POSIX calls used to open, lock, read, write and replace files. The int functions
 * return 0 or an errno value, and an Fd parameter is filled only on success. A replacement can be
 * built from these parts: OpenUnique makes a scratch file beside the target, WriteAll and Sync
 * fill it, Rename puts it in place and SyncFolder makes the new name durable. Other functions
 * compare device and inode, to notice when a name has come to mean another file.
 */
#include "posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace quizdata::posix {

// Closes what it held before taking over, and empties the source so that one descriptor never has
// two owners. Without the self test, assigning an Fd to itself would close it.
Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

int Fd::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  // Forgotten even when close fails: Linux has released the number by then, and a second close
  // could hit a file opened since by another thread.
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

// The permissive variant: it accepts devices and pipes, and truncates while opening. OpenRegular
// is the strict one. The mode counts only when a file is created, and the umask reduces it.
int Open(const std::filesystem::path& file, Access access, Fd& fd, mode_t mode) {
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    case Access::ReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    case Access::WriteCreateTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
  }
  const int raw = ::open(file.c_str(), flags, mode);
  if (raw < 0) return errno;
  fd = Fd(raw);
  return 0;
}

namespace {

// A name is at most 255 bytes: the target's name is cut to fit, at the start
// of a UTF-8 character.
std::string CutToFit(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  // The byte at n is the first one dropped. If it continues a character, the cut moves back to
  // that character's lead byte: with C3 A9 split by the limit, both bytes go.
  size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n);
}

bool IsKnownKind(std::string_view kind) {
  return kind == scratch_kind::kRecords || kind == scratch_kind::kOds || kind == scratch_kind::kPdf ||
         kind == scratch_kind::kText;
}

}  // namespace

// The scratch file is made in the target's own folder because rename cannot cross file systems.
// Its name is prefix, kind, "~", the target's name and a random suffix, which UniqueScratchKind
// can recognize later.
int OpenUnique(const std::filesystem::path& target, mode_t mode, Fd& fd, std::filesystem::path& created,
               std::string_view kind) {
  if (!IsKnownKind(kind)) return EINVAL;
  const std::filesystem::path parent = target.parent_path();
  std::string name(kUniqueScratchPrefix);
  name += kind;
  name += '~';
  constexpr size_t kNameMax = 255, kSuffix = 7;  // ".XXXXXX"
  // If prefix, kind and tilde take 20 bytes, 255 - 20 - 7 leaves 228 for the target's name.
  name += CutToFit(target.filename().string(), kNameMax - name.size() - kSuffix);
  name += ".XXXXXX";
  const std::string tmpl = ((parent.empty() ? std::filesystem::path(".") : parent) / name).string();
  // mkostemp writes the chosen letters over the X's, so it needs a writable, NUL-terminated copy;
  // the final name is read back from it.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  // mkostemp creates with O_EXCL: never an existing file, never through a link.
  const int raw = ::mkostemp(buf.data(), O_CLOEXEC);
  if (raw < 0) return errno;
  fd = Fd(raw);
  created = buf.data();
  if (::fchmod(raw, mode) != 0) {}  // keeps mkstemp's 0600 where the folder refuses
  return 0;
}

// The inverse of the naming in OpenUnique; an empty result means the name is not of that form. The
// result points into the argument and lives no longer than its text.
std::string_view UniqueScratchKind(std::string_view name) {
  if (name.substr(0, kUniqueScratchPrefix.size()) != kUniqueScratchPrefix) return {};
  const std::string_view rest = name.substr(kUniqueScratchPrefix.size());
  // The first tilde ends the kind, so the target's name may contain tildes of its own.
  const size_t tilde = rest.find('~');
  if (tilde == std::string_view::npos || !IsKnownKind(rest.substr(0, tilde))) return {};
  // At least one byte of the target's name, then "." and six letters or digits.
  constexpr size_t kSuffix = 7;
  const std::string_view after = rest.substr(tilde + 1);
  // The shortest accepted remainder is 8 bytes, such as "a.Ab12Cd", with the dot at index 8 - 7 =
  // 1.
  if (after.size() < 1 + kSuffix || after[after.size() - kSuffix] != '.') return {};
  for (size_t i = after.size() - kSuffix + 1; i < after.size(); ++i) {
    const char c = after[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
  }
  return rest.substr(0, tilde);
}

// Open-file-description locks are per open file, so they also keep two
// threads of one process apart; older kernels fall back to process locks.
int LockWhole(int fd) {
  // Zeroed because open-file-description locks require l_pid to be 0.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  // Length 0 means up to the end of the file however far it grows, so bytes appended later are
  // covered too.
  fl.l_len = 0;
#ifdef F_OFD_SETLKW
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EINVAL) return errno;
    break;
  }
#endif
  for (;;) {
    if (::fcntl(fd, F_SETLKW, &fl) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

namespace {
void Fill(const struct stat& st, Info& info) {
  info.Size = static_cast<uint64_t>(st.st_size);
  // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file type.
  info.Mode = st.st_mode & 07777;
  info.Regular = S_ISREG(st.st_mode);
  info.Links = static_cast<uint64_t>(st.st_nlink);
  info.ModifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
}
}  // namespace

int Stat(int fd, Info& info) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  Fill(st, info);
  return 0;
}

int Stat(const std::filesystem::path& file, Info& info) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno;
  Fill(st, info);
  return 0;
}

// Tells whether the name still leads to the open file, for instance after waiting for a lock while
// someone renamed a new file into place. Inode numbers are unique only within a device, so both
// are compared.
bool StillNamed(int fd, const std::filesystem::path& file) {
  struct stat open_st {}, named_st {};
  if (::fstat(fd, &open_st) != 0 || ::stat(file.c_str(), &named_st) != 0) return false;
  return open_st.st_dev == named_st.st_dev && open_st.st_ino == named_st.st_ino;
}

// Looks at the name itself: a symbolic link there has its own inode and does not count as the open
// file, even if it points to it.
bool StillNamedNoFollow(int fd, const std::filesystem::path& file) {
  struct stat open_st {}, named_st {};
  if (::fstat(fd, &open_st) != 0 || ::lstat(file.c_str(), &named_st) != 0) return false;
  return open_st.st_dev == named_st.st_dev && open_st.st_ino == named_st.st_ino;
}

int64_t NowSeconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. After an
// error, part of the data may already be in the file.
int WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Writes at a given offset and leaves the descriptor's own position alone, unlike WriteAll.
int WriteAllAt(int fd, const void* data, size_t size, uint64_t offset) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Reaching the end of the file is not an error: the call returns 0 and got tells how much arrived.
// After a failure, got still counts the bytes read before it.
int ReadSomeAt(int fd, void* data, size_t size, uint64_t offset, size_t& got) {
  auto* p = static_cast<uint8_t*>(data);
  got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return 0;
}

int ReadExactlyAt(int fd, void* data, size_t size, uint64_t offset) {
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Here the file ending early is a failure, since the caller needs the full size.
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int Truncate(int fd, uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

int Sync(int fd) {
  // EINVAL and EROFS mean that this descriptor cannot be synced, not that data was lost, so they
  // count as success.
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A rename is recorded in the folder, which needs its own sync to survive a power loss. Failure is
// ignored, as the rename itself has already taken effect.
void SyncFolder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  if (::fsync(dir) != 0) {}
  ::close(dir);
}

void Unlink(const std::filesystem::path& file) { ::unlink(file.c_str()); }

bool CanReadWrite(const std::filesystem::path& file) { return ::access(file.c_str(), R_OK | W_OK) == 0; }

// Adding an entry takes both write and search permission on the folder.
bool CanCreateIn(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

namespace {
// c_str() ends at the first NUL for the system, so such a path would reach a different, shorter
// name.
bool HoldsNul(const std::filesystem::path& file) { return file.native().find('\0') != std::string::npos; }

int KindError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : ESPIPE;
}
}  // namespace

int OpenRegular(const std::filesystem::path& file, Access access, Fd& fd, mode_t mode) {
  if (HoldsNul(file)) return EILSEQ;
  if (access != Access::Read) {
    // Opening a device for writing may already act on it (a tape rewinds).
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
      if (const int e = KindError(st); e != 0) return e;
    } else if (errno != ENOENT) {
      return errno;
    }
  }
  // Without O_NONBLOCK, opening a pipe could wait forever for its other end; O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    case Access::ReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    case Access::WriteCreateTruncate: flags |= O_WRONLY | O_CREAT; break;
  }
  const int raw = ::open(file.c_str(), flags, mode);
  if (raw < 0) return errno == ENXIO ? ESPIPE : errno;  // a pipe with no reader
  Fd opened(raw);
  struct stat st {};
  // Checked again on the open descriptor, because the name may have changed hands since the stat
  // above.
  if (::fstat(raw, &st) != 0) return errno;
  if (const int e = KindError(st); e != 0) return e;
  // Truncation waits until the file is known to be a regular one.
  if (access == Access::WriteCreateTruncate && ::ftruncate(raw, 0) != 0) return errno;
  // Non-blocking mode served only the opening and is taken off before the caller gets the
  // descriptor.
  const int status = ::fcntl(raw, F_GETFL);
  if (status < 0 || ::fcntl(raw, F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
  fd = std::move(opened);
  return 0;
}

int CheckRegular(const std::filesystem::path& file) {
  if (HoldsNul(file)) return EILSEQ;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno;
  return KindError(st);
}

}  // namespace quizdata::posix

// Rewrites that keep what they replace.
#include <dirent.h>

namespace quizdata::posix {

int OwnerOf(const std::filesystem::path& file, Owner& owner) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno;
  owner.User = st.st_uid;
  owner.Group = st.st_gid;
  owner.Links = static_cast<uint64_t>(st.st_nlink);
  owner.Exists = true;
  return 0;
}

// Finds the file behind a chain of links, since renaming onto a link would replace the link and
// not its target. A missing target is no error: its path is returned so that it can be created.
int FollowLinks(const std::filesystem::path& file, std::filesystem::path& resolved) {
  std::filesystem::path p = file;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      return errno;
    }
    if (!S_ISLNK(st.st_mode)) break;
    // Some file systems report size 0 for a link, hence the 255. The extra byte reveals a link
    // that grew in between: a completely filled buffer may be cut short.
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= buf.size()) return ENAMETOOLONG;
    const std::filesystem::path link(std::string(buf.data(), static_cast<size_t>(n)));
    // A relative link counts from the folder that holds it: /a/b pointing to c gives /a/c.
    p = link.is_absolute() ? link : p.parent_path() / link;
    // Up to 39 links are followed; a fortieth is taken for a loop.
    if (depth == 39) return ELOOP;
  }
  resolved = p;
  return 0;
}

int ApplyOwnerAndMode(int fd, const Owner& owner, mode_t mode) {
  if (owner.Exists) {
    // Only the owner and group a user may give: anything else keeps the new file's.
    if (::fchown(fd, owner.User, owner.Group) != 0 && ::fchown(fd, static_cast<uid_t>(-1), owner.Group) != 0) {}
  }
  // Set after the owner, because changing the owner can clear the set-user-ID and set-group-ID
  // bits.
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int LookAt(const std::filesystem::path& file, NameInfo& info) {
  info = NameInfo{};
  struct stat st {};
  // A missing name is a valid answer: 0 is returned with info freshly reset. Links are described
  // themselves, not followed.
  if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  using Kind = NameInfo::Kind;
  info.Type = S_ISREG(st.st_mode)   ? Kind::Regular
              : S_ISLNK(st.st_mode) ? Kind::SymbolicLink
              : S_ISDIR(st.st_mode) ? Kind::Folder
                                    : Kind::Other;
  info.Links = static_cast<uint64_t>(st.st_nlink);
  info.Device = static_cast<uint64_t>(st.st_dev);
  info.Inode = static_cast<uint64_t>(st.st_ino);
  return 0;
}

// Opens a file only if it is still the one LookAt described. A name that now holds a link, another
// kind of file or another inode gives ESTALE.
int OpenSeen(const std::filesystem::path& file, const NameInfo& seen, Fd& fd) {
  if (seen.Type != NameInfo::Kind::Regular) return EINVAL;
  const int raw = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (raw < 0) return errno == ELOOP ? ESTALE : errno;
  Fd opened(raw);
  struct stat st {};
  if (::fstat(raw, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_dev) != seen.Device ||
      static_cast<uint64_t>(st.st_ino) != seen.Inode)
    return ESTALE;
  const int status = ::fcntl(raw, F_GETFL);
  if (status < 0 || ::fcntl(raw, F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
  fd = std::move(opened);
  return 0;
}

// O_EXCL makes an existing name fail with EEXIST, even a link that leads nowhere, so the caller
// knows the file is its own.
int CreateExclusive(const std::filesystem::path& file, mode_t mode, Fd& fd) {
  if (HoldsNul(file)) return EILSEQ;
  const int raw = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (raw < 0) return errno;
  fd = Fd(raw);
  return 0;
}

// Claims the disk space now, so a full disk shows here and not in a later write. Where the file
// system cannot do that, only the length is set. Expects a file no longer than size, as that
// fallback would cut it.
int Reserve(int fd, uint64_t size) {
  if (size == 0) return 0;
  if (::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) return errno;
  return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// Does not wait. POSIX lets a held lock be reported as EACCES or EAGAIN; both come back as EAGAIN,
// so callers test one value.
int TryLockWhole(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
  if (errno != EINVAL) return (errno == EACCES) ? EAGAIN : errno;
#endif
  if (::fcntl(fd, F_SETLK, &fl) == 0) return 0;
  return (errno == EACCES) ? EAGAIN : errno;
}

// Adds to names without clearing it. The entries "." and ".." are included, and the order is
// whatever the file system gives.
int ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  return 0;
}

}  // namespace quizdata::posix
