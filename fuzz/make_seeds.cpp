// Writes the starting corpora of the record, text and settings targets into
// the folder given; the questionnaire target starts from the samples.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "quizdata/oledate.h"
#include "quizdata/ovrix_ini.h"
#include "quizdata/record.h"

using namespace quizdata;

namespace {

// Writes each seed as a file in a folder named after its fuzz target, making the folder when
// needed and replacing an older seed. The record seeds are raw record bytes, whole or cut short,
// and come from one finished run that main then turns into a stopped one, so the order of the
// writes matters. The text seeds are literals, and the settings seeds are one formatted from a
// filled structure and one written by hand.
void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The view copies nothing: it holds only while r lives and shows later changes to it. The size
// must not exceed kRecordSize.
std::string_view View(const ResultRecord& r, size_t size = kRecordSize) {
  return {reinterpret_cast<const char*>(r.bytes().data()), size};
}

// A finished run of four questions: a wrong choice, a list, an open answer, a right choice.
ResultRecord Finished() {
  ResultRecord r;
  r.SetStartTime(OleFromParts({2024, 3, 14, 9, 30, 0, 0}));
  r.SetEndTime(OleFromParts({2024, 3, 14, 9, 41, 12, 0}));
  r.SetTitle("Capitales d'Europe");
  r.SetQuestionnairePath("C:\\QCM\\capitales.txt");
  r.SetGroup("3B");
  r.SetStudentName("DUPONT JEAN");
  r.SetSingleStudent(true);
  r.SetInOrder(true);
  r.SetWithCorrection(true);
  // Three, not four: the open answer of question 3 is not counted among the graded questions.
  r.SetQuestionCount(3);
  r.SetStatus(1, status::WrongChoice2);
  r.SetChoiceCount(1, 2);
  r.SetStatementCode(2, 1, status::TrueTicked);
  r.SetStatementCode(2, 2, status::FalseUnticked);
  r.SetStatus(3, status::OpenAnswer);
  r.SetAnswerText(3, "Oslo\r\n");
  r.SetStatus(4, status::RightChoice);
  r.SetChoiceCount(4, 3);
  for (int k = 5; k <= kEntryCount; ++k) r.SetStatus(k, status::EndMarker);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  ResultRecord r = Finished();
  Write(out / "record_fuzz" / "finished", View(r));
  // Cut after the fourth entry, so a reader meets the end of the data where the fifth should
  // start.
  Write(out / "record_fuzz" / "header", View(r, offsets::Entries + 4 * kEntrySize));
  // Changes the record already written above; question 4 and the count of 3 are not set again.
  r.SetStatus(3, status::StoppedHere);
  r.SetSingleStudent(false);
  r.SetTimed(true);
  r.SetTimedSeconds(30);
  Write(out / "record_fuzz" / "stopped", View(r));
  Write(out / "record_fuzz" / "empty", View(ResultRecord(), 64));

  // Byte 81 has no character in Windows-1252. A hex escape takes in every hex digit after it, so
  // the letter or space that follows each one here must not be one.
  Write(out / "text_fuzz" / "cp1252", "\xE9l\xE8ve \x80 \x9C \x81 \xA3 fin");
  // Characters of two, three and four bytes; the last has no place in Windows-1252.
  Write(out / "text_fuzz" / "utf8", "élève € œ 😀");

  OvrixIni ini;
  // Gives a value to each of the six settings that the fuzz target rebuilds.
  ini.SortKey = "Nom";
  ini.KeepTotal = true;
  ini.StartFiles = {"/home/prof/a.qcm", "/home/prof/b.qcm"};
  ini.DeleteFiles = {"/tmp/vieux.qcm"};
  ini.RecentQuestionnaires = {"/home/prof/capitales.txt", "/home/prof/calcul.txt"};
  ini.RecentResultFiles = {"/home/prof/bilan.qcm"};
  Write(out / "ovrix_ini_fuzz" / "full", FormatOvrixIni(ini));
  Write(out / "ovrix_ini_fuzz" / "lf", "[tri]\nDate\n\n{temporaire}\n\n[fichiers bilans]\nx.qcm\n\n");
  return 0;
}
