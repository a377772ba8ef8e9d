#pragma once
// The groups qcm stats reports on: the records of a file by the
// questionnaire path they store, groups in order of first appearance.
#include <map>
#include <memory>
#include <vector>

#include "quizdata/result_file.h"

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

}  // namespace qcm
