#pragma once
// A name that never settles: another writer renames a new copy of the file
// over it again and again, each copy locked until the next one has the name,
// as a stream of write-backs would. Whoever waits for the lock of the file a
// name denotes is granted it only once the name denotes another file.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace testsupport {

class NameReplacer {
 public:
  // file must exist; its bytes are those of every copy.
  explicit NameReplacer(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    held_ = Locked(file_);
    thread_ = std::thread([this] { Run(); });
  }
  ~NameReplacer() { Stop(); }
  NameReplacer(const NameReplacer&) = delete;
  NameReplacer& operator=(const NameReplacer&) = delete;

  // The name settles on the last copy, unlocked.
  void Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    if (held_ >= 0) ::close(held_);
    held_ = -1;
  }
  long Replacements() const { return replacements_; }

 private:
  // An open-file-description lock: other descriptors wait for it, in this
  // process as in others.
  static int Locked(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  void Run() {
    const std::filesystem::path copy = file_.parent_path() / ".copie-en-cours";
    while (!stop_) {
      std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes_;
      const int next = Locked(copy);
      if (next < 0 || std::rename(copy.c_str(), file_.c_str()) != 0) break;
      // The old copy is released only once the name denotes the new one.
      ::close(held_);
      held_ = next;
      ++replacements_;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

  std::filesystem::path file_;
  std::string bytes_;
  int held_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> replacements_{0};
  std::thread thread_;
};

}  // namespace testsupport
