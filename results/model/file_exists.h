#pragma once
#include <filesystem>
#include <system_error>

namespace results {

// False also when it cannot be told (a folder that cannot be read): the
// caller then says the file was not found.
inline bool FileExists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace results
