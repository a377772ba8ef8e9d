#pragma once
// "Ovrix.ini", the browser's settings file: CR LF lines in Windows-1252,
// fixed keywords, sections ended by an empty line. The values here are the
// file's bytes: Windows-1252, except paths that have no Windows-1252 form,
// which the browser keeps as UTF-8 rather than damage them.
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/text.h"

namespace quizdata {

// One thing the file says: a reader applies them in the order they come.
struct OvrixIniStep {
  enum class Kind { SortKey, KeepTotal, StartFiles, DeleteFiles, RecentQuestionnaires, RecentResultFiles };
  Kind What;
  Cp1252String Value;              // SortKey
  bool Flag = false;               // KeepTotal
  std::vector<std::string> Paths;  // the sections
};

// What the browser writes.
struct OvrixIni {
  Cp1252String SortKey;
  bool KeepTotal = false;
  std::vector<std::string> StartFiles;
  std::vector<std::string> DeleteFiles;
  // Recent files, oldest first, as written.
  std::vector<std::string> RecentQuestionnaires;
  std::vector<std::string> RecentResultFiles;
};

// Reads the bytes of a settings file into its steps, in file order. Lines end
// with CR LF, LF or CR; a line is taken into a section only when the file goes
// on after it.
std::vector<OvrixIniStep> ParseOvrixIni(Cp1252View bytes);

// The exact bytes the browser writes; each start and delete list keeps its
// first 255 paths.
Cp1252String FormatOvrixIni(const OvrixIni& ini);

constexpr size_t kIniListLimit = 255;

}  // namespace quizdata
