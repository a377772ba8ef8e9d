#pragma once
// A class's result file over a term: DUPONT JEAN of 4A took three
// questionnaires (Conjugaison with PAUL MARTIN, Capitales twice, Calcul from
// a questionnaire without a first-name row, so his name was stored with a
// space after it), among classmates, a namesake in 5B, a DUPONT JEANNE, and
// another questionnaire titled "Capitales" elsewhere. Records are not in
// date order. Each run has ten questions: n right answers give n × 10 % and
// a mark of 2n.
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "support/records.h"

namespace testsupport {

struct ClassRun {
  const char* Name;   // Windows-1252, as stored
  const char* Group;
  const char* Title;
  const char* Path;
  double Start;       // OLE date
  int Right;          // of 10
  bool Single = true;
};

inline constexpr const char* kCapitalesPath = "/classe/capitales.txt";
inline constexpr const char* kConjugaisonPath = "/classe/conjugaison.txt";
inline constexpr const char* kCalculPath = "/classe/calcul.txt";

// 45915 is 15/09/2025, 45936 06/10/2025, 45978 17/11/2025, 46034 12/01/2026.
inline const std::vector<ClassRun>& ClassRuns() {
  static const std::vector<ClassRun> runs = {
      {"DURAND LEA", "4A", "Capitales", kCapitalesPath, 45936.375, 5},             // 1  06/10/2025 09:00
      {"DUPONT JEAN", "4A", "Capitales", kCapitalesPath, 45936.395833333336, 7},  // 2  06/10/2025 09:30
      {"DUPONT JEAN", "4A", "Conjugaison", kConjugaisonPath, 45915.583333333336, 6, false},  // 3  15/09/2025 14:00
      {"PAUL MARTIN", "4A", "Conjugaison", kConjugaisonPath, 45915.583333333336, 4, false},  // 4  the second student
      {"DUPONT JEAN ", "4A", "Calcul", kCalculPath, 46034.416666666664, 9},        // 5  12/01/2026 10:00
      {"DURAND LEA", "4A", "Calcul", kCalculPath, 46034.420138888891, 5},          // 6
      {"DUPONT JEAN", "5B", "Capitales", kCapitalesPath, 45978.5, 2},             // 7  the namesake
      {"DUPONT JEAN", "4A", "Capitales", kCapitalesPath, 45978.333333333336, 8},  // 8  17/11/2025 08:00
      {"DUPONT JEANNE", "4A", "Capitales", kCapitalesPath, 45936.4, 10},          // 9
      {"DURAND LEA", "4A", "Capitales", "/autre/capitales.txt", 45936.41, 1},     // 10 another questionnaire
      {"MOREAU LUC", "4A", "Calcul", kCalculPath, 46034.43, 6},                   // 11
      {"H\xC9L\xC8NE ROUX", "4A", "Calcul", kCalculPath, 46034.44, 3, false},     // 12 HÉLÈNE, second of two
      {"DUPONTEL MARIE-", "4A", "Conjugaison", kConjugaisonPath, 45915.59, 4},    // 13 DUPONTEL MARIE-CLAIRE, cut
  };
  return runs;
}

inline quizdata::ResultRecord ClassRunRecord(const ClassRun& run) {
  Rec r;
  r.Name = run.Name;
  r.Group = run.Group;
  r.Title = run.Title;
  r.Start = run.Start;
  r.Right = run.Right;
  r.Count = 10;
  quizdata::ResultRecord record = Make(r);
  record.SetQuestionnairePath(run.Path);
  record.SetSingleStudent(run.Single);
  return record;
}

inline std::vector<quizdata::ResultRecord> ClassRunRecords() {
  std::vector<quizdata::ResultRecord> records;
  for (const ClassRun& run : ClassRuns()) records.push_back(ClassRunRecord(run));
  return records;
}

}  // namespace testsupport
