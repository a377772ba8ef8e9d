#pragma once
// What appends and rewrites of result files share inside the library: the
// bound on waits that start over, and the test of a file about to be written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "quizdata/result_file.h"

namespace quizdata::internal {

// A lock granted on a name another writer has since renamed away is a lock
// on the wrong file: such waits start over, at most this many times, for an
// append as for a rewrite; then the write fails (BusyMessage), never goes on
// with a file the name may no longer denote.
inline constexpr int kSettleAttempts = 1000;

// "Le fichier F est sans cesse remplacé par d'autres programmes ..." (French, UTF-8).
std::string BusyMessage(const std::filesystem::path& file);

// Why an open file (descriptor fd, size bytes) must not be written as a
// result file: its kind (NotResultFile or Unusable) and the French message;
// nothing when it may. Empty, or whole records that look like records (the
// first and the last are read), whatever cut tail follows.
struct Refusal {
  AppendTarget Kind = AppendTarget::ResultFile;
  std::string Message;
};
std::optional<Refusal> RefusalOf(int fd, uint64_t size, const std::filesystem::path& file);

}  // namespace quizdata::internal
