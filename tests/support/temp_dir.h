/*
 * Creates a uniquely named directory under the system's temporary path on construction and deletes
 * the whole tree on destruction. Copying is disabled because two objects holding one path would
 * both remove it.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qcm-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern itself, so the path is built from
    // that buffer after the call.
    path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    if (path_.empty()) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
