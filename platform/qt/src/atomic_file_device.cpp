/*
 * Gathers the bytes Qt writes in a buffer, passes them to the scratch file in large pieces, and
 * puts the file in place on Commit. The failure text is also the state: once it is set, further
 * writes and Commit are refused.
 */
#include "platform/qt/atomic_file_device.h"

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"

namespace platform::qt {
namespace {
// Qt's PDF writer hands over many small pieces; they reach the file in writes of this size.
constexpr size_t kWriteSize = 64 * 1024;
}  // namespace

AtomicFileDevice::AtomicFileDevice(const std::filesystem::path& target)
    : file_(std::make_unique<quizdata::AtomicFile>(target)) {
  buffer_.reserve(kWriteSize);
  QIODevice::open(QIODevice::WriteOnly);
}

// Defined here because the unique_ptr needs the complete AtomicFile, which the header only
// declares.
AtomicFileDevice::~AtomicFileDevice() = default;

bool AtomicFileDevice::Pass(const char* data, size_t size) {
  if (!failure_.empty()) return false;
  try {
    file_->Write(data, size);
  } catch (const quizdata::IoError& e) {
    failure_ = e.what();
    setErrorString(QString::fromStdString(failure_));
    return false;
  }
  return true;
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size) {
  if (!failure_.empty()) return -1;
  const auto n = static_cast<size_t>(size);
  // The held bytes go out before a piece that would overfill the buffer, which keeps the order:
  // with 60000 held and 10000 coming, the 60000 are written and the 10000 kept.
  if (buffer_.size() + n > kWriteSize) {
    if (!Pass(buffer_.data(), buffer_.size())) return -1;
    buffer_.clear();
  }
  if (n >= kWriteSize) {
    if (!Pass(data, n)) return -1;
  } else {
    buffer_.append(data, n);
  }
  return size;
}

bool AtomicFileDevice::Commit() {
  if (!failure_.empty()) return false;
  if (!Pass(buffer_.data(), buffer_.size())) return false;
  buffer_.clear();
  try {
    file_->Commit();
  } catch (const quizdata::IoError& e) {
    failure_ = e.what();
    setErrorString(QString::fromStdString(failure_));
    return false;
  }
  QIODevice::close();
  return true;
}

}  // namespace platform::qt
