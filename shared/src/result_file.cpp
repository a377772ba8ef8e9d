#include "quizdata/result_file.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/text.h"
#include "posix_file.h"
#include "result_file_rules.h"

namespace quizdata {
namespace {

std::string Named(const std::string& message, const std::filesystem::path& file) {
  return message + " : " + file.string();
}

}  // namespace

ResultFileLock::ResultFileLock(const std::filesystem::path& file) {
  posix::Fd fd;
  int e = posix::OpenRegular(file, posix::Access::ReadWrite, fd);
  if (e == 0) e = posix::LockWhole(fd.get());
  if (e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  fd_ = std::make_unique<posix::Fd>(std::move(fd));
}

ResultFileLock::~ResultFileLock() = default;

namespace {
// Records per read: about 430 kB, large enough that the system copies the
// file as fast as it can, small enough that two blocks stay in the cache.
constexpr size_t kBlockRecords = 16;
static_assert(sizeof(ResultRecord) == kRecordSize, "records are read straight into their bytes");
}  // namespace

namespace {

// Odd 32-bit keys, one per word of a block.
constexpr std::array<uint32_t, RecordHash::kBlock / 4> BlockKeys() {
  std::array<uint32_t, RecordHash::kBlock / 4> keys{};
  uint64_t x = 0x243F6A8885A308D3ull;
  for (uint32_t& k : keys) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    k = static_cast<uint32_t>(x >> 32) | 1u;
  }
  return keys;
}
constexpr std::array<uint32_t, RecordHash::kBlock / 4> kKeys = BlockKeys();

uint64_t Chain(uint64_t state, uint64_t sum) {
  state ^= sum;
  state = (state << 29) | (state >> 35);
  return state * 0x94D049BB133111EBull;
}

}  // namespace

namespace {

// The sum of (w[2i] + k[2i]) * (w[2i+1] + k[2i+1]) over a block's words:
// the same value from every version below.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) uint64_t BlockSumWide(const uint8_t* block) {
  __m256i acc = _mm256_setzero_si256();
  for (size_t i = 0; i < RecordHash::kBlock / 32; ++i) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 * i));
    const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys.data() + 8 * i));
    const __m256i v = _mm256_add_epi32(w, k);
    acc = _mm256_add_epi64(acc, _mm256_mul_epu32(v, _mm256_srli_epi64(v, 32)));
  }
  uint64_t lanes[4];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), acc);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
#endif

uint64_t BlockSum(const uint8_t* block) {
#if defined(__SSE2__)
  __m128i acc = _mm_setzero_si128();
  for (size_t i = 0; i < RecordHash::kBlock / 16; ++i) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeys.data() + 4 * i));
    const __m128i v = _mm_add_epi32(w, k);
    acc = _mm_add_epi64(acc, _mm_mul_epu32(v, _mm_srli_epi64(v, 32)));
  }
  uint64_t lanes[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), acc);
  return lanes[0] + lanes[1];
#else
  uint64_t sum = 0;
  for (size_t i = 0; i < RecordHash::kBlock / 4; i += 2) {
    uint32_t a, b;
    std::memcpy(&a, block + 4 * i, 4);
    std::memcpy(&b, block + 4 * i + 4, 4);
    sum += static_cast<uint64_t>(static_cast<uint32_t>(a + kKeys[i])) * static_cast<uint32_t>(b + kKeys[i + 1]);
  }
  return sum;
#endif
}

using BlockSumFunction = uint64_t (*)(const uint8_t*);
BlockSumFunction ChooseBlockSum() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();  // chosen while statics are made, before main
  if (__builtin_cpu_supports("avx2")) return BlockSumWide;
#endif
  return BlockSum;
}
const BlockSumFunction kBlockSum = ChooseBlockSum();

}  // namespace

void RecordHash::AddBlock(const uint8_t* block) { state_ = Chain(state_, kBlockSum(block)); }

void RecordHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t used = count_ % kBlock;
  count_ += size;
  if (used != 0) {
    const size_t take = std::min(size, kBlock - used);
    std::memcpy(pending_ + used, p, take);
    p += take;
    size -= take;
    if (used + take < kBlock) return;
    AddBlock(pending_);
  }
  for (; size >= kBlock; p += kBlock, size -= kBlock) AddBlock(p);
  std::memcpy(pending_, p, size);
}

uint64_t RecordHash::Value() const {
  uint8_t last[kBlock] = {};
  const size_t used = count_ % kBlock;
  std::memcpy(last, pending_, used);
  RecordHash end = *this;
  end.AddBlock(last);
  return Chain(end.state_, count_);
}

ResultFileReader::ResultFileReader(const std::filesystem::path& file, Hash hash)
    : fd_(std::make_unique<posix::Fd>()), path_(file), hashing_(hash == Hash::Kept) {
  if (const int e = posix::OpenRegular(file, posix::Access::Read, *fd_); e != 0)
    throw IoError(Named(FrenchIoMessage(e), file));
  posix::Info info;
  if (const int e = posix::Stat(fd_->get(), info); e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  size_ = info.Size;
}

struct ResultFileReader::ReadAhead {
  std::mutex mutex;
  std::condition_variable changed;
  std::array<std::vector<ResultRecord>, 2> blocks;
  std::array<size_t, 2> count{};  // whole records in each block
  std::array<bool, 2> full{};     // read, not yet given back by the caller
  bool done = false;              // nothing more will be read
  bool stop = false;              // the caller is gone
  std::exception_ptr error;
  std::thread thread;
  // Counts the changes above, so that a waiting side can watch for one
  // without the lock.
  std::atomic<unsigned> changes{0};

  void Changed() {
    changes.fetch_add(1, std::memory_order_release);
    changed.notify_all();
  }
  // Waits until ready() (checked under the lock), watching for a change a
  // little before sleeping: the other side most often brings it within
  // microseconds, and falling asleep and being woken cost more than that,
  // most of all on a virtual machine.
  template <class Ready>
  void Wait(std::unique_lock<std::mutex>& lock, Ready ready) {
    for (int round = 0; round < 2 && !ready(); ++round) {
      const unsigned seen = changes.load(std::memory_order_acquire);
      lock.unlock();
      for (int spin = 0; spin < 4000 && changes.load(std::memory_order_acquire) == seen; ++spin) Pause();
      lock.lock();
    }
    changed.wait(lock, ready);
  }
  static void Pause() {
#if defined(__x86_64__) || defined(__SSE2__)
    _mm_pause();
#endif
  }
};

void ResultFileReader::Start() {
  ahead_ = std::make_unique<ReadAhead>();
  ReadAhead& a = *ahead_;
  for (auto& b : a.blocks) b.resize(kBlockRecords);
  a.thread = std::thread([this, &a] {
    uint64_t read = 0;
    for (size_t i = 0;; i ^= 1) {
      {
        std::unique_lock lock(a.mutex);
        a.Wait(lock, [&] { return a.stop || !a.full[i]; });
        if (a.stop) return;
      }
      size_t whole = 0;
      try {
        const uint64_t left = RecordCount() - read;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, kBlockRecords));
        size_t got = 0;
        if (n > 0) {
          if (const int e = posix::ReadSomeAt(fd_->get(), a.blocks[i].data(), n * kRecordSize, read * kRecordSize, got);
              e != 0)
            throw IoError(Named(FrenchIoMessage(e), path_));
        }
        // A file that shrank while it was read ends at its last whole record.
        whole = got / kRecordSize;
        read += whole;
      } catch (...) {
        std::lock_guard lock(a.mutex);
        a.error = std::current_exception();
        a.done = true;
        a.Changed();
        return;
      }
      std::lock_guard lock(a.mutex);
      a.count[i] = whole;
      a.full[i] = whole > 0;
      a.done = whole == 0;
      a.Changed();
      if (a.done) return;
    }
  });
}

ResultFileReader::~ResultFileReader() {
  if (!ahead_) return;
  {
    std::lock_guard lock(ahead_->mutex);
    ahead_->stop = true;
  }
  ahead_->Changed();
  ahead_->thread.join();
}

const ResultRecord* ResultFileReader::Next() {
  if (used_ < in_block_) return &block_[used_++];
  if (!ahead_) {
    if (RecordCount() == 0) return nullptr;
    Start();
  }
  ReadAhead& a = *ahead_;
  std::unique_lock lock(a.mutex);
  const size_t next = held_ < 0 ? 0 : static_cast<size_t>(held_ ^ 1);
  if (held_ >= 0) {
    a.full[static_cast<size_t>(held_)] = false;
    a.Changed();
  }
  held_ = static_cast<int>(next);
  a.Wait(lock, [&] { return a.full[next] || a.done; });
  if (!a.full[next]) {
    in_block_ = used_ = 0;
    if (a.error) std::rethrow_exception(std::exchange(a.error, nullptr));
    return nullptr;
  }
  block_ = a.blocks[next].data();
  in_block_ = a.count[next];
  used_ = 0;
  lock.unlock();
  if (hashing_) hash_.Add(block_, in_block_ * kRecordSize);
  return &block_[used_++];
}

bool ResultFileReader::Next(ResultRecord& record) {
  const ResultRecord* r = Next();
  if (!r) return false;
  record = *r;
  return true;
}

void ReadRecordsAt(const std::filesystem::path& file, std::span<const int32_t> positions,
                   const std::function<void(int32_t position, const ResultRecord& record)>& visit) {
  // The first records in order (an export, a group of every row): read ahead.
  bool from_first = true;
  for (size_t i = 0; i < positions.size() && from_first; ++i) from_first = positions[i] == static_cast<int32_t>(i + 1);
  if (from_first && !positions.empty()) {
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);
    if (positions.size() > reader.RecordCount()) throw IoError(Named(FrenchIoMessage(EIO), file));
    for (const int32_t position : positions) {
      const ResultRecord* record = reader.Next();
      if (!record) throw IoError(Named(FrenchIoMessage(EIO), file));  // the file shrank meanwhile
      visit(position, *record);
    }
    return;
  }
  posix::Fd fd;
  if (const int e = posix::OpenRegular(file, posix::Access::Read, fd); e != 0)
    throw IoError(Named(FrenchIoMessage(e), file));
  posix::Info info;
  if (const int e = posix::Stat(fd.get(), info); e != 0) throw IoError(Named(FrenchIoMessage(e), file));
  const uint64_t whole = info.Size / kRecordSize;
  constexpr size_t kBlock = kBlockRecords;
  std::vector<ResultRecord> block(kBlock);
  size_t i = 0;
  while (i < positions.size()) {
    // The longest run of consecutive positions from i, at most one block.
    size_t run = 1;
    while (i + run < positions.size() && run < kBlock && positions[i + run] == positions[i] + static_cast<int32_t>(run))
      ++run;
    const int32_t first = positions[i];
    if (first < 1 || static_cast<uint64_t>(first) + run - 1 > whole)
      throw IoError(Named(FrenchIoMessage(EIO), file));
    const uint64_t offset = static_cast<uint64_t>(first - 1) * kRecordSize;
    if (const int e = posix::ReadExactlyAt(fd.get(), block.data(), run * kRecordSize, offset); e != 0)
      throw IoError(Named(FrenchIoMessage(e), file));
    for (size_t r = 0; r < run; ++r) visit(first + static_cast<int32_t>(r), block[r]);
    i += run;
  }
}

std::string NotResultFileMessage(const std::filesystem::path& file) {
  return "Le fichier " + file.string() +
         " n'est pas un fichier de résultats. Il n'a pas été modifié.";
}

namespace internal {

std::string BusyMessage(const std::filesystem::path& file) {
  return "Le fichier " + file.string() +
         " est sans cesse remplacé par d'autres programmes : il n'a pas été modifié. Réessayez dans un moment.";
}

std::optional<Refusal> RefusalOf(int fd, uint64_t size, const std::filesystem::path& file) {
  if (size == 0) return std::nullopt;
  if (size < kRecordSize)
    return Refusal{AppendTarget::NotResultFile, "Le fichier " + file.string() +
                                                    " n'est pas un fichier de résultats : il est plus court qu'un "
                                                    "enregistrement. Il n'a pas été modifié."};
  ResultRecord r;
  for (const uint64_t index : {uint64_t{0}, size / kRecordSize - 1}) {
    if (const int e = posix::ReadExactlyAt(fd, r.bytes().data(), kRecordSize, index * kRecordSize); e != 0)
      return Refusal{AppendTarget::Unusable, Named(FrenchIoMessage(e), file)};
    if (!LooksLikeRecord(r)) return Refusal{AppendTarget::NotResultFile, NotResultFileMessage(file)};
  }
  return std::nullopt;
}

}  // namespace internal

ResultFileCheck CheckResultFile(const std::filesystem::path& file) {
  switch (const int e = posix::CheckRegular(file)) {
    case 0: break;
    case ENOENT: return {AppendTarget::Missing, {}};
    case EISDIR:
    case ESPIPE: return {AppendTarget::NotRegular, Named(FrenchIoMessage(e), file)};
    default: return {AppendTarget::Unusable, Named(FrenchIoMessage(e), file)};
  }
  posix::Fd fd;
  posix::Info info;
  int e = posix::OpenRegular(file, posix::Access::Read, fd);
  if (e == 0) e = posix::Stat(fd.get(), info);
  if (e != 0) return {e == EISDIR || e == ESPIPE ? AppendTarget::NotRegular : AppendTarget::Unusable,
                      Named(FrenchIoMessage(e), file)};
  if (std::optional<internal::Refusal> refusal = internal::RefusalOf(fd.get(), info.Size, file))
    return {refusal->Kind, std::move(refusal->Message)};
  return {AppendTarget::ResultFile, {}};
}

AppendTarget InspectAppendTarget(const std::filesystem::path& file) { return CheckResultFile(file).Kind; }

AppendOutcome AppendRecords(const std::filesystem::path& file, std::span<const ResultRecord> records) {
  auto fail = [&file](int e) { return AppendOutcome{false, Named(FrenchIoMessage(e), file)}; };
  posix::Fd fd;
  for (int attempt = 0;; ++attempt) {
    // The browser rewrites a result file by renaming a new file over it while
    // it holds the lock; an append that waited on the old file goes to the new
    // one. A name that never settles fails the append: writing to the file
    // locked would lose the records with it.
    if (attempt == internal::kSettleAttempts) return {false, internal::BusyMessage(file)};
    if (const int e = posix::OpenRegular(file, posix::Access::ReadWriteCreate, fd); e != 0) return fail(e);
    if (const int e = posix::LockWhole(fd.get()); e != 0) return fail(e);
    if (posix::StillNamed(fd.get(), file)) break;
  }
  posix::Info info;
  if (const int e = posix::Stat(fd.get(), info); e != 0) return fail(e);
  if (std::optional<internal::Refusal> refusal = internal::RefusalOf(fd.get(), info.Size, file))
    return {false, std::move(refusal->Message)};
  std::vector<uint8_t> buffer;
  buffer.reserve(records.size() * kRecordSize);
  for (const ResultRecord& r : records) buffer.insert(buffer.end(), r.bytes().begin(), r.bytes().end());
  // Records go out in order from the last whole one: a writer killed half-way
  // leaves whole records and at most one cut record, which is no record (the
  // length is no multiple of a record) and which the next append overwrites.
  const uint64_t offset = info.Size - info.Size % kRecordSize;
  if (const int e = posix::WriteAllAt(fd.get(), buffer.data(), buffer.size(), offset); e != 0) {
    // Leave no half record behind: the file keeps its whole records.
    posix::Truncate(fd.get(), offset);
    return fail(e);
  }
  if (const int e = posix::Sync(fd.get()); e != 0) return fail(e);
  if (const int e = fd.Close(); e != 0) return fail(e);
  return {};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (UpperAscii(a.string()) == UpperAscii(b.string())) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string CannotReadMessage(const std::filesystem::path& file) {
  return "Impossible de lire ce fichier:" + file.filename().string();
}

AppendFileOutcome AppendResultFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  AppendFileOutcome out;
  std::error_code ec;
  if (!std::filesystem::exists(source, ec)) {
    out.Status = AppendFileStatus::MissingSource;
    return out;
  }
  if (SameFile(source, target)) {
    out.Status = AppendFileStatus::SameFile;
    return out;
  }
  auto fail = [&out](const std::filesystem::path& file, std::string detail) {
    out.Status = AppendFileStatus::Failed;
    out.FailedFile = file;
    out.Detail = std::move(detail);
    return out;
  };
  try {
    ResultFileReader reader(source);
    if (reader.RecordCount() == 0) {
      if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
      out.Status = AppendFileStatus::EmptySource;
      return out;
    }
    // A source that is not made of records would leave a target that no
    // later append accepts; a target's own shape is judged by each append.
    bool records = true;
    const std::array<int32_t, 2> ends = {1, static_cast<int32_t>(std::min<uint64_t>(reader.RecordCount(), INT32_MAX))};
    ReadRecordsAt(source, ends, [&records](int32_t, const ResultRecord& r) { records = records && LooksLikeRecord(r); });
    if (!records) return fail(source, "ce n'est pas un fichier de résultats");
    // Batches keep memory small; each batch goes out whole, under the lock.
    std::vector<ResultRecord> batch;
    batch.reserve(64);
    ResultRecord record;
    auto flush = [&]() -> bool {
      if (batch.empty()) return true;
      const AppendOutcome a = AppendRecords(target, batch);
      if (!a.Ok) {
        fail(target, a.Message);
        return false;
      }
      out.Appended += static_cast<int64_t>(batch.size());
      batch.clear();
      return true;
    };
    while (reader.Next(record)) {
      batch.push_back(record);
      if (batch.size() == 64 && !flush()) return out;
    }
    if (!flush()) return out;
    if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
  } catch (const IoError& e) {
    return fail(source, e.what());
  }
  out.Status = AppendFileStatus::Appended;
  return out;
}

}  // namespace quizdata
