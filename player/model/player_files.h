#pragma once
// The engine's few file-system needs, behind a seam so that tests can make
// an append fail or look at what was written.
#include <optional>
#include <span>
#include <string_view>
#include <string>

#include "quizdata/record.h"
#include "quizdata/result_file.h"

namespace player {

class PlayerFiles {
 public:
  virtual ~PlayerFiles() = default;
  // Makes the folder current; throws quizdata::IoError.
  virtual void SetCurrentFolder(const std::string& folder) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Opens the result file, creating it empty when missing, and closes it.
  virtual bool OpenOrCreate(const std::string& path) = 0;
  virtual quizdata::AppendOutcome Append(const std::string& path,
                                         std::span<const quizdata::ResultRecord> records) = 0;
  // A small file's bytes; nothing when it is missing or unreadable.
  virtual std::optional<std::string> ReadAll(const std::string& path) = 0;
  // Replaces a small file whole; throws quizdata::IoError, leaving it as it was.
  virtual void WriteAll(const std::string& path, std::string_view bytes) = 0;
};

class DiskPlayerFiles : public PlayerFiles {
 public:
  void SetCurrentFolder(const std::string& folder) override;
  bool Exists(const std::string& path) override;
  bool OpenOrCreate(const std::string& path) override;
  quizdata::AppendOutcome Append(const std::string& path,
                                 std::span<const quizdata::ResultRecord> records) override;
  std::optional<std::string> ReadAll(const std::string& path) override;
  void WriteAll(const std::string& path, std::string_view bytes) override;
};

}  // namespace player
