/*
 * Reads a whole file into memory under a size limit, and keeps given bytes in a temporary file
 * that is removed with its object. Failures of the posix helpers arrive as nonzero codes and leave
 * as an IoError whose French text ends with the path.
 */
#include "quizdata/text_file.h"

#include <cerrno>
#include <string>

#include "quizdata/errors.h"
#include "posix_file.h"

namespace quizdata {
namespace {

[[noreturn]] void Throw(int e, const std::filesystem::path& file) {
  throw IoError(FrenchIoMessage(e) + " : " + file.string());
}

// Rounds up, so a file one byte over a limit of 1 Mo is shown as 2 Mo, not as equal to the limit.
std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " Mo"; }

}  // namespace

std::string TooLargeMessage(const std::filesystem::path& file, uint64_t size, uint64_t max_bytes, const char* kind) {
  return "Le fichier " + file.string() + " est trop grand pour être " + kind + " (" + Megabytes(size) +
         " ; au plus " + Megabytes(max_bytes) + ").";
}

Cp1252String ReadWholeFile(const std::filesystem::path& file, uint64_t max_bytes, const char* kind) {
  posix::Fd fd;
  if (const int e = posix::OpenRegular(file, posix::Access::Read, fd); e != 0) Throw(e, file);
  posix::Info info;
  if (const int e = posix::Stat(fd.get(), info); e != 0) Throw(e, file);
  // Tested before the buffer is allocated, so an oversized file costs no memory; exactly max_bytes
  // is accepted.
  if (info.Size > max_bytes) throw IoError(TooLargeMessage(file, info.Size, max_bytes, kind));
  Cp1252String bytes(static_cast<size_t>(info.Size), '\0');
  size_t got = 0;
  if (const int e = posix::ReadSomeAt(fd.get(), bytes.data(), bytes.size(), 0, got); e != 0) Throw(e, file);
  // A file that shrank while read keeps what was there.
  bytes.resize(got);
  return bytes;
}

TemporaryFile::TemporaryFile(std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  posix::Fd fd;
  if (const int e = posix::OpenUnique(folder / "questionnaire.txt", 0600, fd, path_); e != 0) Throw(e, folder);
  if (const int e = posix::WriteAll(fd.get(), bytes.data(), bytes.size()); e != 0) {
    // The destructor does not run for an object whose constructor throws, so the partly written
    // file is removed here.
    posix::Unlink(path_);
    Throw(e, path_);
  }
}

TemporaryFile::~TemporaryFile() { posix::Unlink(path_); }

}  // namespace quizdata
