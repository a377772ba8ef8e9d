#pragma once
// Whole-record operations on result files, shared by the browser and qcm.
#include <cstdint>
#include <filesystem>
#include <string>

namespace results {

enum class AjoutStatus {
  Appended,       // the source's records are at the end of the target
  EmptySource,    // nothing to add: the target is not touched (nor created)
  MissingSource,  // skipped without a message
  SameFile,       // "Vous ne pouvez pas ajouter le même fichier."
  Failed,         // "Impossible de lire ce fichier:" + FailedFile's name
};

struct AjoutOutcome {
  AjoutStatus Status = AjoutStatus::Appended;
  int64_t Appended = 0;          // records written before any failure
  std::filesystem::path FailedFile;
  std::string Detail;            // the system's reason, French, UTF-8
};

// Appends every whole record of source to target, creating target. A source
// or target ending in a partial record is reported as Failed: the source's
// whole records are still appended, a target's cut record is never overwritten.
AjoutOutcome AjoutFichier(const std::filesystem::path& source, const std::filesystem::path& target);

// Same file: the paths equal in upper case, or one file under two names.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

// "Impossible de lire ce fichier:" followed by the name part of file (UTF-8).
std::string CannotReadMessage(const std::filesystem::path& file);

}  // namespace results
