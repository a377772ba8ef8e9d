#pragma once
// A QIODevice that writes through quizdata::AtomicFile: what Qt writes goes
// to a scratch file beside the target, created exclusively under a name
// nobody else picks, and replaces the target only once every byte, the
// flush to disk and the rename went through. Qt's writers ignore failed
// writes; this device remembers the first one, so the file is never put in
// place half written.
#include <QIODevice>

#include <filesystem>
#include <memory>
#include <string>

namespace quizdata {
class AtomicFile;
}

namespace platform::qt {

class AtomicFileDevice : public QIODevice {
 public:
  // Creates the scratch file and opens the device for writing; throws
  // quizdata::IoError (French message) when the scratch file cannot be made.
  explicit AtomicFileDevice(const std::filesystem::path& target);
  // Removes the scratch file unless committed.
  ~AtomicFileDevice() override;

  bool isSequential() const override { return true; }

  // Writes what is left, flushes to disk and renames over the target.
  // False when a write failed now or before; Failure says why.
  bool Commit();
  // The first failure (French, "Disque plein : FICHIER" ...); empty while all went through.
  const std::string& Failure() const { return failure_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Pass(const char* data, size_t size);
  std::unique_ptr<quizdata::AtomicFile> file_;
  std::string buffer_;
  std::string failure_;
};

}  // namespace platform::qt
