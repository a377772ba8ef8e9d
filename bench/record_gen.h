#pragma once
// Random but valid result records, as a player would write them.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/result_file.h"

namespace bench {

inline quizdata::ResultRecord RandomRecord(std::mt19937& rng) {
  using namespace quizdata;
  static const char* kTitles[] = {"Les capitales", "Conjugaison : le pr\xE9sent", "Calcul mental",
                                  "Les animaux de la ferme", "G\xE9ographie de l'Europe"};
  // Upper case, as the names dialogs compose them.
  static const char* kNames[] = {"MARTIN LUCAS", "BERNARD EMMA", "DUBOIS L\xC9O", "THOMAS CHLO\xC9",
                                 "ROBERT IN\xC8S", "PETIT HUGO", "DURAND JADE", "LEROY LOUIS"};
  static const char* kGroups[] = {"4A", "4B", "3C", "CM2", "GROUPE 1"};
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  ResultRecord r;
  const double start = 46000 + pick(1000) + pick(86400) / 86400.0;
  r.SetStartTime(start);
  r.SetEndTime(start + (60 + pick(3600)) / 86400.0);
  r.SetTitle(kTitles[pick(5)]);
  r.SetQuestionnairePath("/home/prof/questionnaires/exemple.txt");
  r.SetGroup(kGroups[pick(5)]);
  r.SetStudentName(kNames[pick(8)]);
  r.SetSingleStudent(true);
  r.SetInOrder(pick(2) == 0);
  r.SetWithCorrection(pick(2) == 0);
  const int questions = 5 + pick(36);
  const bool stopped = pick(10) == 0;
  int graded = 0;
  for (int k = 1; k <= questions; ++k) {
    switch (pick(4)) {
      case 0: {
        const int n = 2 + pick(2);
        r.SetStatus(k, static_cast<uint8_t>(1 + pick(n)));
        r.SetChoiceCount(k, static_cast<uint8_t>(n));
        ++graded;
        break;
      }
      case 1: {
        const int n = 2 + pick(9);
        for (int i = 1; i <= n; ++i) r.SetStatementCode(k, i, static_cast<uint8_t>(10 + pick(4)));
        ++graded;
        break;
      }
      case 2:
        r.SetStatus(k, status::Skipped);
        r.SetChoiceCount(k, 2);
        ++graded;
        break;
      default:
        r.SetStatus(k, status::OpenAnswer);
        r.SetAnswerText(k, "une r\xE9ponse tap\xE9" "e par l'\xE9l\xE8ve");
    }
  }
  int next = questions + 1;
  if (stopped && next <= kEntryCount) r.SetStatus(next++, status::StoppedHere);
  for (int k = next; k <= kEntryCount; ++k) r.SetStatus(k, status::EndMarker);
  r.SetQuestionCount(graded);
  return r;
}

// A record of 100 open questions, each answered with a typed text as long as
// a record holds (255 bytes): the largest rows an export can meet. The words
// carry what a sheet must escape or quote (";", quotes, "&", "<", accents).
inline quizdata::ResultRecord TypedRecord(std::mt19937& rng) {
  using namespace quizdata;
  static const char* kWords[] = {"la", "capitale", "de", "l'Italie", "est", "Rome;", "\"Paris\"", "&", "<Oslo>",
                                 "r\xE9ponse", "\xE9l\xE8ve", "parce", "que", "fleuve", "2,5", "km", "ou", "bien"};
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  ResultRecord r = RandomRecord(rng);
  for (int k = 1; k <= kEntryCount; ++k) {
    std::string text;
    while (text.size() < capacity::AnswerText) {
      if (!text.empty()) text += ' ';
      text += kWords[pick(static_cast<int>(std::size(kWords)))];
    }
    text.resize(capacity::AnswerText);
    r.SetStatus(k, status::OpenAnswer);
    r.SetAnswerText(k, text);
  }
  r.SetQuestionCount(0);
  return r;
}

// A result file of random records in a folder of its own, on disk and in
// the cache before anything is timed; removed with its folder. With several
// questionnaires, record i answers questionnaire i modulo their number.
struct BigResultFile {
  std::filesystem::path Folder, Path;
  BigResultFile(int records, const char* prefix, int questionnaires = 1) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    Folder = ::mkdtemp(pattern.data());
    Path = Folder / "bilan.qcm";
    std::mt19937 rng(42);
    std::vector<quizdata::ResultRecord> batch;
    for (int i = 0; i < records; ++i) {
      batch.push_back(RandomRecord(rng));
      if (questionnaires > 1) {
        const std::string n = std::to_string(i % questionnaires);
        batch.back().SetQuestionnairePath("/home/prof/questionnaires/exemple-" + n + ".txt");
        batch.back().SetTitle("Questionnaire " + n);
      }
      if (batch.size() == 256 || i + 1 == records) {
        quizdata::AppendRecords(Path, batch);
        batch.clear();
      }
    }
    const int fd = ::open(Path.c_str(), O_RDONLY);
    ::fsync(fd);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  ~BigResultFile() {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
};

}  // namespace bench
