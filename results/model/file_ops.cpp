/*
 * Compares result file paths and adds one result file's records to the end of another.
 * AjoutFichier first rules out a missing source, identical files and a target cut in mid-record,
 * then passes records from the reader to AppendRecords in batches.
 */
#include "file_ops.h"

#include <vector>

#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "quizdata/text.h"

namespace results {

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (quizdata::UpperAscii(a.string()) == quizdata::UpperAscii(b.string())) return true;
  // With ec an error counts as "not the same file" instead of throwing, as when neither path
  // exists.
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string CannotReadMessage(const std::filesystem::path& file) {
  return "Impossible de lire ce fichier:" + file.filename().string();
}

AjoutOutcome AjoutFichier(const std::filesystem::path& source, const std::filesystem::path& target) {
  AjoutOutcome out;
  std::error_code ec;
  if (!std::filesystem::exists(source, ec)) {
    out.Status = AjoutStatus::MissingSource;
    return out;
  }
  if (SamePath(source, target)) {
    out.Status = AjoutStatus::SameFile;
    return out;
  }
  auto fail = [&out](const std::filesystem::path& file, std::string detail) {
    out.Status = AjoutStatus::Failed;
    out.FailedFile = file;
    out.Detail = std::move(detail);
    return out;
  };
  try {
    quizdata::ResultFileReader reader(source);
    if (reader.RecordCount() == 0) {
      if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
      out.Status = AjoutStatus::EmptySource;
      return out;
    }
    if (std::filesystem::exists(target, ec) && std::filesystem::is_regular_file(target, ec)) {
      const auto size = std::filesystem::file_size(target, ec);
      // Checked before the first append, since records added after a partial one would not start
      // on a record boundary.
      if (!ec && size % quizdata::kRecordSize != 0) return fail(target, "enregistrement incomplet");
    }
    // Batches keep memory small; each batch goes out whole, under the lock.
    std::vector<quizdata::ResultRecord> batch;
    batch.reserve(64);
    quizdata::ResultRecord record;
    auto flush = [&]() -> bool {
      if (batch.empty()) return true;
      const quizdata::AppendOutcome a = quizdata::AppendRecords(target, batch);
      if (!a.Ok) {
        // fail has filled out already; its returned copy is dropped here, and the false result
        // makes the caller return out.
        fail(target, a.Message);
        return false;
      }
      // Counted only once the batch is written: if the second batch fails, Appended is 64.
      out.Appended += static_cast<int64_t>(batch.size());
      batch.clear();
      return true;
    };
    while (reader.Next(record)) {
      batch.push_back(record);
      if (batch.size() == 64 && !flush()) return out;
    }
    // Writes the remainder: 130 records go out as 64, 64 and 2.
    if (!flush()) return out;
    if (reader.TailBytes() != 0) return fail(source, "enregistrement incomplet");
  } catch (const quizdata::IoError& e) {
    return fail(source, e.what());
  }
  out.Status = AjoutStatus::Appended;
  return out;
}

}  // namespace results
