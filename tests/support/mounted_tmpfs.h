#pragma once
// A small file system of its own for a test that needs a full disk: a tmpfs
// of a few pages mounted on a folder, unmounted when the test is done.
// Mounting needs root; where it is refused, Mounted() is false and the test
// says why it skips.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class MountedTmpfs {
 public:
  MountedTmpfs(const std::filesystem::path& folder, int kilobytes) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~MountedTmpfs() {
    if (mounted_ && ::umount(folder_.c_str()) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  MountedTmpfs(const MountedTmpfs&) = delete;
  MountedTmpfs& operator=(const MountedTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  // Why mounting failed, for the skip message.
  std::string Why() const { return "a tmpfs cannot be mounted here (" + why_ + ")"; }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testsupport
