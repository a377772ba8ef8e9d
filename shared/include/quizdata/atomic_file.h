#pragma once
// Files the browser rewrites go to a scratch file in the target's folder and
// are renamed over the target only once complete: a crash or a full disk
// leaves the old file whole. The new file keeps what the old one had: its
// permissions, owner and group where the user may give them, and the link
// that named it (the file a symbolic link names is the one rewritten).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/errors.h"

namespace quizdata {

namespace posix {
class Fd;
}

// The scratch file every write-back of a result file goes through, in the
// result file's folder; writers take turns on it. Each writer creates it
// anew, exclusively, and renames it over its target: an existing one is
// another writer's, waited for, or a killed writer's, removed first; anything
// else of that name (a symbolic link, a file of several names, a pipe, a file
// that is not records) is never written through nor removed: the write-back is
// refused (WriteRefused::Reason::ScratchNotOurs).
inline constexpr const char* kWriteBackScratchName = "$Bilan.qcm";

// Nothing was written, for a reason other than a failing system call; the
// message (French) says why.
class WriteRefused : public IoError {
 public:
  enum class Reason {
    SeveralLinks,    // the file has other names a new file would split from it
    ListOutdated,    // the records the list was read from are no longer the same
    NotResultFile,   // result records would replace (or be read from) a file that is not a result file
    NotRegularFile,  // the target exists and is no regular file (a folder, a pipe, a device)
    ScratchNotOurs,  // the shared scratch name denotes something no writer of the suite made
  };
  WriteRefused(Reason reason, const std::string& message) : IoError(message), reason_(reason) {}
  Reason Why() const { return reason_; }

 private:
  Reason reason_;
};

// What a unique scratch file holds, written in its name (".~qcm~KIND~NAME.XXXXXX")
// so that the clean-up after killed writers checks its content before removing it.
enum class ScratchKind {
  FromName,  // a unique scratch by the target's extension (.ods, .pdf, anything else Text); a shared one Records
  Records,   // whole result records (RewriteRecords)
  Ods,       // starts with "PK\x03\x04"
  Pdf,       // starts with "%PDF-"
  Text,      // no content to check: the name and the age decide
};

class AtomicFile {
 public:
  // scratch: empty picks a unique name ".~qcm~KIND~NAME.XXXXXX" beside the
  // target, made exclusively; otherwise the last part of scratch names a file
  // beside the target that writers share, each creating it in turn (see
  // kWriteBackScratchName). Scratch files that killed writers left beside the
  // target go first (RemoveStaleScratchFiles). Throws IoError (French
  // message); WriteRefused when the target has several hard links
  // (SeveralLinks), exists and is no regular file once its symbolic links are
  // followed (NotRegularFile), or when the shared scratch name is taken by
  // something no writer made (ScratchNotOurs). Nothing is opened for writing
  // before these checks.
  explicit AtomicFile(std::filesystem::path target, std::filesystem::path scratch = {},
                      ScratchKind kind = ScratchKind::FromName);
  // Removes the scratch file unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Gives the scratch file its final size before it is written, its blocks
  // reserved where the file system can: a full disk fails here, and a writer
  // killed half-way leaves a file of that size (whole records, for result
  // files). Commit cuts what was not written. Throws IoError.
  void Reserve(uint64_t size);
  void Write(const void* data, size_t size);  // throws IoError
  // Flushes to disk and renames the scratch file over the target; throws IoError.
  void Commit();

  const std::filesystem::path& ScratchPath() const { return scratch_; }
  // The file rewritten: the target with its symbolic links followed.
  const std::filesystem::path& Target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path scratch_;
  std::unique_ptr<posix::Fd> fd_;
  ScratchKind kind_ = ScratchKind::Text;
  uint64_t written_ = 0, reserved_ = 0;
  bool committed_ = false;
};

// Replaces target with bytes through AtomicFile; throws IoError.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// What a write-back checks before writing: the list was read from the first
// Records whole records of the file, whose hash was Hash.
struct ReadPart {
  int64_t Records = 0;
  uint64_t Hash = 0;
};

// Writes the records of source found at the 1-based positions given, in that
// order, as the new content of target (which may be source itself), through
// the scratch file. Source must be a result file (CheckResultFile), and so
// must an existing target, else WriteRefused (NotResultFile) before anything
// is written. Records beyond the first keep_after ones of source (none
// when keep_after is negative) follow them: runs a player appended since the
// list was read. Rewriting in place holds the result file's lock until the
// rename, so no append is lost in between. With read, the first read.Records
// records must still hash to read.Hash, else WriteRefused (ListOutdated).
// written_hash, when given, receives the hash of the records written for the
// positions (what a list of them would hash to once reloaded). Returns the
// number of records written. Throws IoError, leaving target as it was, when a
// record cannot be read or the new file cannot be written.
size_t RewriteRecords(const std::filesystem::path& source, std::span<const int32_t> positions,
                      const std::filesystem::path& target, const std::filesystem::path& scratch = {},
                      int64_t keep_after = -1, const ReadPart* read = nullptr, uint64_t* written_hash = nullptr);

// Removes what killed writers left beside file (links followed): the shared
// scratch file and the unique ones (".~qcm~KIND~NAME.XXXXXX"), and nothing
// else. Only a regular file of one name, which no live writer holds (its
// lock), whose content is what its kind starts with (whole records that look
// like records for the shared one and "bilan"; "PK\x03\x04" for "ods"; "%PDF-"
// for "pdf"; a write cut before those bytes counts; "texte": anything), and,
// for a unique one, not modified in the last kStaleScratchSeconds.
// Best effort: failures are ignored.
inline constexpr int64_t kStaleScratchSeconds = 10 * 60;
void RemoveStaleScratchFiles(const std::filesystem::path& file);

// Removes records of a result file by their 1-based numbers, counted in the
// file as it is once locked, through the same write-back as the browser's
// save; the others keep their order and a cut last record is dropped.
struct DeleteOutcome {
  bool Ok = false;
  size_t Removed = 0;
  std::string Message;  // French, UTF-8; empty when Ok
};
DeleteOutcome DeleteRecords(const std::filesystem::path& file, const std::vector<std::string>& numbers);

}  // namespace quizdata
