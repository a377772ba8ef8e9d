#pragma once
// The zip container of the spreadsheets the suite writes, packed with zlib as
// the members are made, so that an archive never sits whole in memory.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/errors.h"

namespace reports::zip {

// Where the archive's bytes go, as they are made.
using ByteSink = std::function<void(std::string_view)>;

[[noreturn]] inline void ArchiveFailed(const char* why) {
  throw quizdata::IoError(std::string("Impossible de créer le tableur : ") + why);
}

// Raw deflate at the fastest level, as the spreadsheets have always been
// packed: the cells repeat so much that it still takes off nearly all.
// A large member is deflated in pieces of 1 MiB, two at a time: each piece
// starts from the 32 KiB before it, as one stream would, and ends on a byte
// boundary, so that the pieces follow one another as one stream. The bytes
// depend on the member alone, not on the threads; a member of one piece is
// one plain stream.
class Deflater {
 public:
  explicit Deflater(const ByteSink& out) : out_(out) {}
  ~Deflater() {
    // A piece still being packed holds this object's buffers.
    for (Slot& s : slots_)
      if (s.Job.valid()) s.Job.wait();
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Add(std::string_view bytes) {
    size_ += bytes.size();
    while (!bytes.empty()) {
      const size_t take = std::min(bytes.size(), kPiece - piece_.size());
      piece_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (piece_.size() == kPiece) Submit(false);
    }
  }
  void Finish() { Submit(true); }

  uint32_t Crc() const { return static_cast<uint32_t>(crc_); }
  uint64_t Size() const { return size_; }
  uint64_t Compressed() const { return compressed_; }

 private:
  static constexpr size_t kPiece = 1 << 20;
  static constexpr size_t kWindow = 32 * 1024;

  // One deflate stream and its buffers, kept from piece to piece.
  struct Slot {
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() {
      if (started) deflateEnd(&z);
    }
    z_stream z{};
    bool started = false;
    std::string input, window, output;
    size_t made = 0;
    uLong crc = 0;
    std::future<void> Job;
  };

  // Slots take the pieces in turn, so that two pack at once while the next
  // is made; a slot's piece goes out before the slot takes another.
  void Submit(bool last) {
    Slot& slot = slots_[next_];
    if (slot.Job.valid()) Emit(slot);  // the piece two before this one
    std::swap(slot.input, piece_);
    piece_.clear();
    slot.window.swap(window_);
    window_.assign(slot.input, slot.input.size() - std::min(slot.input.size(), kWindow));
    next_ ^= 1;
    if (!last) {
      slot.Job = std::async(std::launch::async, [&slot] { Pack(slot, false); });
      return;
    }
    // The last piece is packed here and goes out after the one before.
    Slot& before = slots_[next_];
    if (before.Job.valid()) Emit(before);
    Pack(slot, true);
    Take(slot);
  }

  void Emit(Slot& slot) {
    slot.Job.get();  // rethrows what went wrong
    Take(slot);
  }

  void Take(const Slot& slot) {
    crc_ = crc32_combine(crc_, slot.crc, static_cast<z_off_t>(slot.input.size()));
    compressed_ += slot.made;
    if (slot.made) out_(std::string_view(slot.output.data(), slot.made));
  }

  static void Pack(Slot& s, bool last) {
    if (!s.started) {
      if (deflateInit2(&s.z, 1, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        ArchiveFailed("zlib ne démarre pas");
      s.started = true;
    } else if (deflateReset(&s.z) != Z_OK) {
      ArchiveFailed("erreur de compression");
    }
    s.crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(s.input.data()), s.input.size());
    if (!s.window.empty() && deflateSetDictionary(&s.z, reinterpret_cast<const Bytef*>(s.window.data()),
                                                  static_cast<uInt>(s.window.size())) != Z_OK)
      ArchiveFailed("erreur de compression");
    const size_t bound = deflateBound(&s.z, s.input.size()) + 64;
    if (s.output.size() < bound) s.output.resize(bound);
    s.z.next_in = reinterpret_cast<Bytef*>(s.input.data());
    s.z.avail_in = static_cast<uInt>(s.input.size());
    s.made = 0;
    for (;;) {
      s.z.next_out = reinterpret_cast<Bytef*>(s.output.data() + s.made);
      s.z.avail_out = static_cast<uInt>(s.output.size() - s.made);
      const int rc = deflate(&s.z, last ? Z_FINISH : Z_SYNC_FLUSH);
      s.made = s.output.size() - s.z.avail_out;
      if (rc == Z_STREAM_ERROR) ArchiveFailed("erreur de compression");
      if (last ? rc == Z_STREAM_END : (s.z.avail_in == 0 && s.z.avail_out != 0)) return;
      s.output.resize(s.output.size() * 2);
    }
  }

  const ByteSink& out_;
  std::string piece_, window_;
  std::array<Slot, 2> slots_;
  size_t next_ = 0;
  uLong crc_ = crc32_z(0, nullptr, 0);
  uint64_t size_ = 0, compressed_ = 0;
};

// Deflated bytes set aside in a file without a name in the output's folder:
// never in memory, and gone with the process whatever happens to it.
class Spool {
 public:
  explicit Spool(const std::filesystem::path& folder)
      : folder_(folder), fd_(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {}
  ~Spool() {
    if (fd_ >= 0) ::close(fd_);
  }
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  // False where the file system keeps no file without a name.
  bool Usable() const { return fd_ >= 0; }

  void Write(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kChunk) Flush();
    if (bytes.size() >= kChunk) WriteAll(bytes);
    else pending_.append(bytes);
  }
  // What is held back goes to the file.
  void Flush() {
    WriteAll(pending_);
    pending_.clear();
  }
  // Everything written, from the start, to out.
  void CopyTo(const ByteSink& out) {
    Flush();
    std::string chunk(kChunk, '\0');
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(fd_, chunk.data(), chunk.size(), at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Failed(errno);
      if (got == 0) return;
      out(std::string_view(chunk.data(), static_cast<size_t>(got)));
      at += got;
    }
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
      if (done < 0 && errno == EINTR) continue;
      if (done < 0) Failed(errno);
      bytes.remove_prefix(static_cast<size_t>(done));
    }
  }
  [[noreturn]] void Failed(int error) const {
    throw quizdata::IoError(quizdata::FrenchIoMessage(error) + " : " + folder_.string());
  }
  std::filesystem::path folder_;
  int fd_;
  std::string pending_;
};

// A zip archive laid out as libzip lays out one it makes from memory, so
// that spreadsheets keep their bytes: no data descriptors, each local header
// holding the sizes and CRC, Zip64 fields only where libzip puts them.
class ZipWriter {
 public:
  ZipWriter(ByteSink out, std::time_t when) : out_(std::move(out)) { DosTime(when); }

  void AddStored(std::string_view name, std::string_view bytes) {
    Entry e = Begin(name, 0, 0);
    e.Crc = static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                          bytes.size()));
    e.Size = e.Compressed = bytes.size();
    Header(e, true);
    Put(bytes);
    entries_.push_back(std::move(e));
  }

  void AddDeflated(std::string_view name, std::string_view bytes) {
    AddDeflated(name, [bytes](const ByteSink& sink) { sink(bytes); });
  }

  // Large members are deflated once into a file without a name in folder,
  // then copied after their header; elsewhere (or where the file system
  // keeps no such file) they are made twice.
  void SpoolIn(std::filesystem::path folder) { spool_folder_ = std::move(folder); }

  // make writes the member's bytes to the sink it is given. Made twice, it
  // must write the same bytes both times: once to learn the CRC and sizes
  // the local header carries, once to write them.
  void AddDeflated(std::string_view name, const std::function<void(const ByteSink&)>& make) {
    Entry e = Begin(name, 8, 4);  // bit 2: the fastest level
    if (!spool_folder_.empty()) {
      Spool spool(spool_folder_);
      if (spool.Usable()) {
        const ByteSink to_spool = [&spool](std::string_view part) { spool.Write(part); };
        Deflater pack(to_spool);
        make([&pack](std::string_view part) { pack.Add(part); });
        pack.Finish();
        Describe(e, pack);
        Header(e, true);
        spool.CopyTo([this](std::string_view part) { Put(part); });
        entries_.push_back(std::move(e));
        return;
      }
    }
    {
      const ByteSink discard = [](std::string_view) {};
      Deflater measure(discard);
      make([&measure](std::string_view part) { measure.Add(part); });
      measure.Finish();
      Describe(e, measure);
    }
    Header(e, true);
    const uint64_t data_start = written_;
    const ByteSink to_archive = [this](std::string_view part) { Put(part); };
    Deflater pack(to_archive);
    make([&pack](std::string_view part) { pack.Add(part); });
    pack.Finish();
    // The records are read again for the second making: a file changed
    // in between would leave a header that lies about its member.
    if (pack.Crc() != e.Crc || pack.Size() != e.Size || written_ - data_start != e.Compressed)
      throw quizdata::IoError(
          "Les résultats ont changé pendant l'export : le tableur n'a pas été écrit. Recommencez l'export.");
    entries_.push_back(std::move(e));
  }

  void Finish() {
    const uint64_t directory_start = written_;
    bool zip64 = false;
    for (const Entry& e : entries_) zip64 = Header(e, false) || zip64;
    const uint64_t directory_size = written_ - directory_start;
    const uint64_t count = entries_.size();
    std::string end;
    if (zip64 || directory_start > UINT32_MAX || count > UINT16_MAX) {
      Le(end, 0x06064b50u, 4);
      Le(end, 44, 8);
      Le(end, 45, 2);
      Le(end, 45, 2);
      Le(end, 0, 4);
      Le(end, 0, 4);
      Le(end, count, 8);
      Le(end, count, 8);
      Le(end, directory_size, 8);
      Le(end, directory_start, 8);
      Le(end, 0x07064b50u, 4);
      Le(end, 0, 4);
      Le(end, directory_start + directory_size, 8);
      Le(end, 1, 4);
    }
    Le(end, 0x06054b50u, 4);
    Le(end, 0, 4);
    Le(end, std::min<uint64_t>(count, UINT16_MAX), 2);
    Le(end, std::min<uint64_t>(count, UINT16_MAX), 2);
    Le(end, std::min<uint64_t>(directory_size, UINT32_MAX), 4);
    Le(end, std::min<uint64_t>(directory_start, UINT32_MAX), 4);
    Le(end, 0, 2);
    Put(end);
  }

 private:
  struct Entry {
    std::string Name;
    uint16_t Method = 0, Flags = 0, Version = 10;
    uint32_t Crc = 0;
    uint64_t Size = 0, Compressed = 0, Offset = 0;
    bool Forced64 = false;
  };

  static void Le(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }

  Entry Begin(std::string_view name, uint16_t method, uint16_t flags) const {
    Entry e;
    e.Name = name;
    e.Method = method;
    e.Flags = flags;
    e.Version = method == 0 ? 10 : 20;
    e.Offset = written_;
    return e;
  }

  static bool Needs64(const Entry& e, bool central) {
    return e.Size >= UINT32_MAX || e.Compressed >= UINT32_MAX || (central && e.Offset >= UINT32_MAX);
  }

  // The local header or the central directory's entry; true when it holds a Zip64 field.
  bool Header(const Entry& e, bool local) {
    const bool really64 = Needs64(e, !local);
    const bool zip64 = (local && e.Forced64) || really64;
    std::string extra;
    if (zip64) {
      std::string field;
      if (local) {
        if (e.Forced64 || e.Compressed > UINT32_MAX || e.Size > UINT32_MAX) {
          Le(field, e.Size, 8);
          Le(field, e.Compressed, 8);
        }
      } else if (e.Compressed > UINT32_MAX || e.Size > UINT32_MAX || e.Offset > UINT32_MAX) {
        if (e.Size >= UINT32_MAX) Le(field, e.Size, 8);
        if (e.Compressed >= UINT32_MAX) Le(field, e.Compressed, 8);
        if (e.Offset >= UINT32_MAX) Le(field, e.Offset, 8);
      }
      Le(extra, 1, 2);
      Le(extra, field.size(), 2);
      extra += field;
    }
    std::string h;
    Le(h, local ? 0x04034b50u : 0x02014b50u, 4);
    if (!local) Le(h, 0x033F, 2);  // made on Unix by a zip 6.3 writer
    Le(h, std::max<uint16_t>(really64 ? 45 : 0, e.Version), 2);
    Le(h, e.Flags, 2);
    Le(h, e.Method, 2);
    Le(h, dos_time_, 2);
    Le(h, dos_date_, 2);
    Le(h, e.Crc, 4);
    if (local && (e.Compressed >= UINT32_MAX || e.Size >= UINT32_MAX)) {
      Le(h, UINT32_MAX, 4);
      Le(h, UINT32_MAX, 4);
    } else {
      Le(h, std::min<uint64_t>(e.Compressed, UINT32_MAX), 4);
      Le(h, std::min<uint64_t>(e.Size, UINT32_MAX), 4);
    }
    Le(h, e.Name.size(), 2);
    Le(h, extra.size(), 2);
    if (!local) {
      Le(h, 0, 2);                  // comment
      Le(h, 0, 2);                  // disk
      Le(h, 0, 2);                  // internal attributes
      Le(h, 0100666u << 16, 4);     // a regular file, readable and writable by all
      Le(h, std::min<uint64_t>(e.Offset, UINT32_MAX), 4);
    }
    h += e.Name;
    h += extra;
    Put(h);
    return zip64;
  }

  void DosTime(std::time_t when) {
    std::tm tm{};
    if (!localtime_r(&when, &tm)) {
      dos_date_ = (1 << 5) + 1;
      dos_time_ = 0;
      return;
    }
    if (tm.tm_year < 80) tm.tm_year = 80;
    dos_date_ = static_cast<uint16_t>(((tm.tm_year + 1900 - 1980) << 9) + ((tm.tm_mon + 1) << 5) + tm.tm_mday);
    dos_time_ = static_cast<uint16_t>((tm.tm_hour << 11) + (tm.tm_min << 5) + (tm.tm_sec >> 1));
  }

  void Put(std::string_view bytes) {
    out_(bytes);
    written_ += bytes.size();
  }

  // What the local header says of a member deflated by d.
  static void Describe(Entry& e, const Deflater& d) {
    e.Crc = d.Crc();
    e.Size = d.Size();
    e.Compressed = d.Compressed();
    // libzip announces Zip64 for a member that might outgrow 4 GiB once deflated.
    e.Forced64 = e.Size > 4293656963u;
    if (e.Forced64 || Needs64(e, false)) e.Version = 45;
  }

  ByteSink out_;
  std::filesystem::path spool_folder_;
  std::vector<Entry> entries_;
  uint64_t written_ = 0;
  uint16_t dos_time_ = 0, dos_date_ = 0;
};

}  // namespace reports::zip
