/*
 * Carries out the engine's file requests with std::filesystem and the quizdata helpers. A failed
 * folder change or write is thrown as IoError, while the existence test and the settings read
 * report failure through their return value.
 */
#include "model/player_files.h"

#include <filesystem>
#include <system_error>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/options.h"
#include "quizdata/text_file.h"

namespace player {
namespace {

constexpr uint64_t kMaxPlayerSettingsBytes = 1u << 20;

}  // namespace

void DiskPlayerFiles::SetCurrentFolder(const std::string& folder) {
  std::error_code ec;
  // The error_code form keeps filesystem_error from escaping; callers get an IoError that names
  // the folder.
  std::filesystem::current_path(folder, ec);
  if (ec) throw quizdata::IoError(quizdata::FrenchIoMessage(ec.value()) + " : " + folder);
}

bool DiskPlayerFiles::Exists(const std::string& path) {
  std::error_code ec;
  // A folder, a missing path or a failed query all give false.
  return std::filesystem::is_regular_file(path, ec);
}

bool DiskPlayerFiles::OpenOrCreate(const std::string& path) {
  return quizdata::DiskResultFileProbe("").OpenOrCreate(path);
}

quizdata::AppendOutcome DiskPlayerFiles::Append(const std::string& path,
                                                std::span<const quizdata::ResultRecord> records) {
  return quizdata::AppendRecords(path, records);
}

std::optional<std::string> DiskPlayerFiles::ReadAll(const std::string& path) {
  // A settings file is a few lines: a pipe or a huge file planted in its place is not read.
  try {
    return quizdata::ReadWholeFile(path, kMaxPlayerSettingsBytes);
  } catch (const quizdata::IoError&) {
    // Callers cannot tell a missing file from an unreadable one: both mean no settings.
    return std::nullopt;
  }
}

void DiskPlayerFiles::WriteAll(const std::string& path, std::string_view bytes) {
  quizdata::WriteFileAtomically(path, bytes);
}

}  // namespace player
