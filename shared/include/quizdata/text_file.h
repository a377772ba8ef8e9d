#pragma once
// Whole text files, for the questionnaire editor: read as they are, every
// byte and every line whole.
#include <cstdint>
#include <filesystem>
#include <string>

#include "quizdata/text.h"

namespace quizdata {

// Larger files are not questionnaires: every reader of one refuses them
// rather than freezing on them.
inline constexpr uint64_t kMaxQuestionnaireBytes = 16u << 20;

// "Le fichier … est trop grand pour être un questionnaire (…)."; kind names
// what the file should have been.
std::string TooLargeMessage(const std::filesystem::path& file, uint64_t size, uint64_t max_bytes,
                            const char* kind = "un questionnaire");

// Reads a regular file whole. Throws IoError with a French message when it
// cannot be read, is not a regular file, or holds more than max_bytes.
Cp1252String ReadWholeFile(const std::filesystem::path& file, uint64_t max_bytes,
                           const char* kind = "un questionnaire");

// A private file in the system's temporary folder holding bytes, removed
// with the object. Throws IoError.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quizdata
