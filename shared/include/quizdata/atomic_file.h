#pragma once
// Files the browser rewrites go to a scratch file in the target's folder and
// are renamed over the target only once complete: a crash or a full disk
// leaves the old file whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace quizdata {

namespace posix {
class Fd;
}

class AtomicFile {
 public:
  // scratch names the temporary file (same folder as target); empty picks a
  // unique name there. Throws IoError (French message).
  explicit AtomicFile(std::filesystem::path target, std::filesystem::path scratch = {});
  // Removes the scratch file unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const void* data, size_t size);  // throws IoError
  // Flushes to disk and renames the scratch file over the target; throws IoError.
  void Commit();

  const std::filesystem::path& ScratchPath() const { return scratch_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path scratch_;
  std::unique_ptr<posix::Fd> fd_;
  bool committed_ = false;
};

// Replaces target with bytes through AtomicFile; throws IoError.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Writes the records of source found at the 1-based positions given, in that
// order, as the new content of target (which may be source itself), through
// the scratch file. Records beyond the first keep_after ones of source (none
// when keep_after is negative) follow them: runs a player appended since the
// list was read. Rewriting in place holds the result file's lock until the
// rename, so no append is lost in between. Returns the number of records
// written. Throws IoError, leaving target as it was, when a record cannot be
// read or the new file cannot be written.
size_t RewriteRecords(const std::filesystem::path& source, std::span<const int32_t> positions,
                      const std::filesystem::path& target, const std::filesystem::path& scratch = {},
                      int64_t keep_after = -1);

}  // namespace quizdata
