#pragma once
// The names a careless user or an attacker hands to a writer of result files:
// texts, pipes, devices, links, and things planted at the write-back's scratch
// name. Each test puts one in a fresh folder, runs a writer on it, and checks
// that the folder is byte for byte as it was (refused) or that the records
// went where they belong and nothing else changed (written).
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/named_records.h"

namespace testsupport {

enum class TargetKind {
  Prose,          // 30 kB of text
  Questionnaire,  // a 100-question questionnaire, 30 kB
  Pipe,           // a named pipe
  Device,         // a character device (the null device, made in the folder)
  SymbolicLink,   // a symbolic link to a result file elsewhere: written through
  HardLink,       // a result file of two names
  PlantedHardLink,     // "$Bilan.qcm" a hard link to another file
  PlantedSymbolicLink, // "$Bilan.qcm" a symbolic link to another file
  PlantedPipe,         // "$Bilan.qcm" a named pipe
};

inline const char* KindName(TargetKind k) {
  switch (k) {
    case TargetKind::Prose: return "texte";
    case TargetKind::Questionnaire: return "questionnaire";
    case TargetKind::Pipe: return "tube";
    case TargetKind::Device: return "périphérique";
    case TargetKind::SymbolicLink: return "lien symbolique vers un bilan";
    case TargetKind::HardLink: return "lien physique";
    case TargetKind::PlantedHardLink: return "$Bilan.qcm lien physique";
    case TargetKind::PlantedSymbolicLink: return "$Bilan.qcm lien symbolique";
    case TargetKind::PlantedPipe: return "$Bilan.qcm tube";
  }
  return "";
}

inline std::vector<TargetKind> AllTargetKinds() {
  return {TargetKind::Prose,        TargetKind::Questionnaire,   TargetKind::Pipe,
          TargetKind::Device,       TargetKind::SymbolicLink,    TargetKind::HardLink,
          TargetKind::PlantedHardLink, TargetKind::PlantedSymbolicLink, TargetKind::PlantedPipe};
}

inline bool Planted(TargetKind k) {
  return k == TargetKind::PlantedHardLink || k == TargetKind::PlantedSymbolicLink || k == TargetKind::PlantedPipe;
}

inline std::string Prose() {
  std::string text;
  for (int i = 0; text.size() < 30000; ++i)
    text += "Ligne " + std::to_string(i) + " : les \xE9l\xE8ves de 6e A ont bien travaill\xE9 ce trimestre.\r\n";
  return text;
}

// 100 questions, about 30 kB, as a teacher writes them.
inline std::string QuestionnaireText() {
  std::string text = "Les capitales du monde\r\nCorrection\r\nNote\r\n";
  for (int k = 1; k <= 100; ++k) {
    text += std::to_string(k) + ". Quelle est la capitale du pays num\xE9ro " + std::to_string(k) +
            " de la liste distribu\xE9" "e en classe ?\r\n";
    text += "Premi\xE8re r\xE9ponse propos\xE9" "e @ Exact, bravo.\r\nDeuxi\xE8me r\xE9ponse @ Non.\r\n\r\n";
  }
  while (text.size() < 30444) text += "\r\n";
  return text;
}

// Puts at out one of the things no output may replace, by the name a table
// row gives it: "a text in prose" (prose), "a named pipe", "a character
// device" (the null device's numbers, on a node of the test's own: nothing of
// the system's is at stake). Nothing for another name; false when the thing
// cannot be made here (a device node needs the right to make one).
inline std::optional<bool> PlantNonOutput(const std::filesystem::path& out, std::string_view what,
                                          const std::string& prose) {
  if (what == "a text in prose") {
    std::ofstream(out, std::ios::binary) << prose;
    return true;
  }
  if (what == "a named pipe") return ::mkfifo(out.c_str(), 0600) == 0;
  if (what == "a character device") return ::mknod(out.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  return std::nullopt;
}

inline void PutBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One target in a folder: the folder holds "source.qcm" (records S1, S2, the
// records a save-as or a merge copies), "autre.qcm" (records U1, the file
// links planted at "$Bilan.qcm" name), and what the kind needs.
struct WriteTarget {
  TargetKind Kind;
  std::filesystem::path Path;      // the name given to the writer
  std::filesystem::path Resolved;  // the file written through it, when it is written
  std::vector<std::string> Names;  // the records the file written holds before
  bool Made = true;                // false: this system cannot make it (no device node)
};

inline WriteTarget MakeTarget(const std::filesystem::path& dir, TargetKind kind) {
  WriteNames(dir / "source.qcm", {"S1", "S2"});
  WriteNames(dir / "autre.qcm", {"U1"});
  WriteTarget t{kind, dir / "r.qcm", dir / "r.qcm", {"A", "B", "C"}};
  switch (kind) {
    case TargetKind::Prose:
      t.Path = t.Resolved = dir / "notes.txt";
      PutBytes(t.Path, Prose());
      t.Names.clear();
      break;
    case TargetKind::Questionnaire:
      t.Path = t.Resolved = dir / "questionnaire.txt";
      PutBytes(t.Path, QuestionnaireText());
      t.Names.clear();
      break;
    case TargetKind::Pipe:
      t.Path = t.Resolved = dir / "tube.qcm";
      ::mkfifo(t.Path.c_str(), 0644);
      t.Names.clear();
      break;
    case TargetKind::Device:
      t.Path = t.Resolved = dir / "nul.qcm";
      t.Made = ::mknod(t.Path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
      t.Names.clear();
      break;
    case TargetKind::SymbolicLink:
      std::filesystem::create_directory(dir / "ailleurs");
      WriteNames(dir / "ailleurs" / "vrai.qcm", t.Names);
      std::filesystem::create_symlink("ailleurs/vrai.qcm", dir / "lien.qcm");
      t.Path = dir / "lien.qcm";
      t.Resolved = dir / "ailleurs" / "vrai.qcm";
      break;
    case TargetKind::HardLink:
      WriteNames(t.Path, t.Names);
      std::filesystem::create_hard_link(t.Path, dir / "r2.qcm");
      break;
    case TargetKind::PlantedHardLink:
      WriteNames(t.Path, t.Names);
      std::filesystem::create_hard_link(dir / "autre.qcm", dir / "$Bilan.qcm");
      break;
    case TargetKind::PlantedSymbolicLink:
      WriteNames(t.Path, t.Names);
      std::filesystem::create_symlink("autre.qcm", dir / "$Bilan.qcm");
      break;
    case TargetKind::PlantedPipe:
      WriteNames(t.Path, t.Names);
      ::mkfifo((dir / "$Bilan.qcm").c_str(), 0644);
      break;
  }
  return t;
}

// Everything a folder holds (and its subfolders), entry by entry: what a
// refused write must leave exactly as it was.
struct Entry {
  char Type = '?';  // f file, l link, p pipe, c device, d folder
  std::string Content;  // a file's bytes, a link's target
  uint64_t Inode = 0, Links = 0;
  bool operator==(const Entry& o) const {
    return Type == o.Type && Content == o.Content && Inode == o.Inode && Links == o.Links;
  }
};
using FolderState = std::map<std::string, Entry>;

inline FolderState StateOf(const std::filesystem::path& dir) {
  FolderState state;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    Entry entry;
    entry.Inode = st.st_ino;
    entry.Links = st.st_nlink;
    if (S_ISREG(st.st_mode)) {
      entry.Type = 'f';
      std::ifstream in(e.path(), std::ios::binary);
      entry.Content.assign(std::istreambuf_iterator<char>(in), {});
    } else if (S_ISLNK(st.st_mode)) {
      entry.Type = 'l';
      entry.Content = std::filesystem::read_symlink(e.path()).string();
    } else if (S_ISFIFO(st.st_mode)) {
      entry.Type = 'p';
    } else if (S_ISCHR(st.st_mode)) {
      entry.Type = 'c';
      entry.Content = std::to_string(st.st_rdev);
    } else if (S_ISDIR(st.st_mode)) {
      entry.Type = 'd';
    }
    state[e.path().lexically_relative(dir).string()] = entry;
  }
  return state;
}

// The entries of after that differ from before (new, gone or changed), by name.
inline std::vector<std::string> Changed(const FolderState& before, const FolderState& after) {
  std::vector<std::string> out;
  for (const auto& [name, entry] : before) {
    const auto it = after.find(name);
    if (it == after.end() || !(it->second == entry)) out.push_back(name);
  }
  for (const auto& [name, entry] : after)
    if (!before.count(name)) out.push_back(name);
  return out;
}

}  // namespace testsupport
