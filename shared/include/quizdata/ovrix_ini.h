#pragma once
// "Ovrix.ini", the browser's settings file: CR LF lines in Windows-1252,
// fixed keywords, sections ended by an empty line.
#include <string>
#include <string_view>
#include <vector>

namespace quizdata {

struct OvrixIni {
  // What follows "[tri]"; HasSortKey is false when no such line was read.
  bool HasSortKey = false;
  std::string SortKey;
  // "{permanent}" / "{temporaire}"; HasKeepTotal is false when neither was read.
  bool HasKeepTotal = false;
  bool KeepTotal = false;
  // "[fichiers bilans]": the files to open at start.
  bool HasStartFiles = false;
  std::vector<std::string> StartFiles;
  // The "[tri]" line was read before the start files, so they open sorted by it.
  bool SortKeyBeforeStartFiles = false;
  bool HasDeleteFiles = false;
  std::vector<std::string> DeleteFiles;
  // Recent files, oldest first, as written.
  std::vector<std::string> RecentQuestionnaires;
  std::vector<std::string> RecentResultFiles;
};

// Reads the bytes of a settings file. Lines end with CR LF, LF or CR; a line
// is taken into a section only when the file goes on after it.
OvrixIni ParseOvrixIni(std::string_view bytes);

// The exact bytes the browser writes; each start and delete list keeps its
// first 255 paths.
std::string FormatOvrixIni(const OvrixIni& ini);

constexpr size_t kIniListLimit = 255;

}  // namespace quizdata
