#pragma once
// Result files of records told apart by their student's name alone.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/result_file.h"

namespace testsupport {

// A finished one-question record of that name.
inline quizdata::ResultRecord NamedRecord(const std::string& name) {
  quizdata::ResultRecord r;
  r.SetStudentName(name);
  r.SetQuestionCount(1);
  for (int k = 1; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, quizdata::status::EndMarker);
  return r;
}

// "A0", "A1", ... : count names after a prefix.
inline std::vector<std::string> NumberedNames(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

inline void WriteNames(const std::filesystem::path& file, const std::vector<std::string>& names) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& n : names) {
    const quizdata::ResultRecord r = NamedRecord(n);
    out.write(reinterpret_cast<const char*>(r.bytes().data()), quizdata::kRecordSize);
  }
}

inline std::vector<std::string> NamesIn(const std::filesystem::path& file) {
  quizdata::ResultFileReader reader(file);
  std::vector<std::string> out;
  quizdata::ResultRecord r;
  while (reader.Next(r)) out.push_back(r.StudentName());
  return out;
}

}  // namespace testsupport
