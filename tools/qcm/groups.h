#pragma once
// The groups qcm stats reports on: the records of a file by the
// questionnaire path they store, groups in order of first appearance.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "reports/question_list.h"

namespace qcm {

// Every record of the file in one pass, with its place in the file (from 1),
// handed to add with its group. A group G has the Title (of its first record)
// and Path (as stored) of its questionnaire; make makes a new one.
template <class G, class Make, class Add>
std::vector<std::unique_ptr<G>> GroupByQuestionnaire(quizdata::ResultFileReader& reader, Make make, Add add) {
  std::vector<std::unique_ptr<G>> groups;
  std::map<quizdata::Cp1252String, G*> by_path;
  int32_t position = 0;
  while (const quizdata::ResultRecord* rec = reader.Next()) {
    ++position;
    auto [at, added] = by_path.try_emplace(rec->QuestionnairePath(), nullptr);
    if (added) {
      groups.push_back(make());
      groups.back()->Title = rec->Title();
      groups.back()->Path = at->first;
      at->second = groups.back().get();
    }
    add(*at->second, *rec, position);
  }
  return groups;
}

// The questionnaire a group names (its stored path, beside the result file
// when relative), when it can be read.
inline std::optional<reports::QuestionList> GroupQuestionnaire(quizdata::Cp1252View stored_path,
                                                               const std::filesystem::path& result_folder) {
  const std::filesystem::path where = reports::QuestionnaireLocation(stored_path, result_folder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(where, ec)) return std::nullopt;
  try {
    return reports::ReadQuestionList(where);
  } catch (const quizdata::IoError&) {
    return std::nullopt;
  }
}

}  // namespace qcm
