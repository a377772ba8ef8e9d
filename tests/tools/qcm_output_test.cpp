// qcm export and qcm pdf aimed as a careless user or an attacker would aim
// them: at a pipe, a device, links, the results themselves, a full disk.
// Each output is either refused, whatever is there left as it was, or
// written whole; an export's memory does not grow with the records.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "quizdata/result_file.h"
#include "support/small_tmpfs.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"
#include "support/write_targets.h"

namespace {

namespace fs = std::filesystem;
using quizdata::ResultRecord;
using testsupport::RunQcm;

QString PathText(const fs::path& p) { return QString::fromStdString(p.string()); }

std::string ContentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteResultRecords(const fs::path& file, const std::vector<ResultRecord>& records) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.bytes().data()), quizdata::kRecordSize);
}

// A student's run of a one-question questionnaire: a page of qcm pdf.
ResultRecord OneQuestionCopy(const std::string& name, const fs::path& questionnaire) {
  ResultRecord r;
  r.SetStudentName(name);
  r.SetGroup("4A");
  r.SetTitle("Test");
  r.SetQuestionnairePath(questionnaire.string());
  r.SetSingleStudent(true);
  r.SetStartTime(46000.5);
  r.SetEndTime(46000.5 + 5.0 / 1440);
  r.SetStatus(1, quizdata::status::RightChoice);
  r.SetChoiceCount(1, 2);
  for (int k = 2; k <= quizdata::kEntryCount; ++k) r.SetStatus(k, quizdata::status::EndMarker);
  r.SetQuestionCount(1);
  return r;
}

// 100 questions answered with typed texts as long as a record holds: the
// heaviest rows an export meets (about 27 kB of sheet each).
ResultRecord AllTypedRecord(int n) {
  ResultRecord r;
  r.SetStudentName("ELEVE " + std::to_string(n));
  r.SetGroup("4A");
  r.SetTitle("R\xE9" "daction");
  r.SetStartTime(46000.5 + n);
  r.SetEndTime(46000.5 + n + 0.01);
  for (int k = 1; k <= quizdata::kEntryCount; ++k) {
    std::string text;
    while (text.size() < 255) text += "r\xE9ponse " + std::to_string(n * 100 + k) + " ; \"cit\xE9" "e\" & <b> ";
    text.resize(255);
    r.SetStatus(k, quizdata::status::OpenAnswer);
    r.SetAnswerText(k, text);
  }
  return r;
}

// The inputs every writer runs on, in a folder of their own.
struct OutputInputs {
  testsupport::TempDir dir;
  fs::path questionnaire = dir / "q.txt", copies = dir / "copies.qcm", typed = dir / "tapees.qcm";
  explicit OutputInputs(int typed_records) {
    std::ofstream(questionnaire, std::ios::binary) << "Test\r\n1. Capitale de la France ?\r\nParis\r\nLyon\r\n\r\n";
    WriteResultRecords(copies, {OneQuestionCopy("MARTIN", questionnaire), OneQuestionCopy("DURAND", questionnaire),
                                OneQuestionCopy("LEROY", questionnaire)});
    std::vector<ResultRecord> records;
    for (int i = 0; i < typed_records; ++i) records.push_back(AllTypedRecord(i));
    WriteResultRecords(typed, records);
  }
};

// A writer of qcm, given its output last.
struct OutputWriter {
  const char* Name;
  QStringList Words;  // before the output's name
  const char* Magic;  // how the file written starts
  const char* Extension;
};

std::vector<OutputWriter> OutputWriters(const OutputInputs& in) {
  return {
      {"export --csv", {"export", PathText(in.typed), "--csv", "-o"}, "\xEF\xBB\xBF", ".csv"},
      {"export --ods", {"export", PathText(in.typed), "--ods", "-o"}, "PK\x03\x04", ".ods"},
      {"pdf", {"pdf", PathText(in.copies), "-o"}, "%PDF", ".pdf"},
  };
}

testsupport::QcmOutput RunWriter(const OutputWriter& w, const fs::path& out) {
  QStringList words = w.Words;
  words << PathText(out);
  return RunQcm(words);
}

// The kind of what a name denotes, links not followed.
mode_t KindOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The process ids the next programs are likely to get.
int LastProcessId() {
  int last = 0;
  std::ifstream("/proc/sys/kernel/ns_last_pid") >> last;
  return last > 0 ? last : ::getpid();
}

TEST(QcmOutputTargets, EachOutputIsRefusedUntouchedOrWrittenWhole) {
  const OutputInputs in(3);
  enum class Want { Written, WrittenThroughLink, Refused };
  struct Target {
    const char* What;
    Want Expect;
    const char* Says;  // for a refusal
  };
  const Target targets[] = {
      {"a text in prose", Want::Written, ""},
      {"a named pipe", Want::Refused, "n'est pas un fichier ordinaire : elle ne sera pas remplacée"},
      {"a character device", Want::Refused, "n'est pas un fichier ordinaire : elle ne sera pas remplacée"},
      {"links planted at the names a scratch file used to get", Want::Written, ""},
      {"a link to a text in another folder", Want::WrittenThroughLink, ""},
      {"a link to a named pipe", Want::Refused, "n'est pas un fichier ordinaire : elle ne sera pas remplacée"},
      {"the result file read", Want::Refused, "est le fichier lu : il ne sera pas remplacé"},
  };
  const std::string prose = "Notes de la réunion du conseil de classe.\n";
  for (const OutputWriter& w : OutputWriters(in)) {
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(w.Name) + " to " + t.What);
      testsupport::TempDir out_dir, elsewhere;
      fs::path out = out_dir / (std::string("sortie") + w.Extension);
      const fs::path victim = elsewhere / "autre.txt";
      std::ofstream(victim, std::ios::binary) << prose;
      const std::string what = t.What;
      if (const std::optional<bool> planted = testsupport::PlantNonOutput(out, what, prose)) {
        // Only a device node may be beyond this machine's rights: that row is skipped.
        if (!*planted && what == "a character device") continue;
        ASSERT_TRUE(*planted) << what;
      } else if (what == "links planted at the names a scratch file used to get") {
        std::ofstream(out, std::ios::binary) << prose;
        const int last = LastProcessId();
        for (int pid = last + 1; pid <= last + 2000; ++pid)
          fs::create_symlink(victim, out_dir / ("." + out.filename().string() + "." + std::to_string(pid) + ".tmp"));
      } else if (what == "a link to a text in another folder") {
        fs::create_symlink(victim, out);
      } else if (what == "a link to a named pipe") {
        ASSERT_EQ(::mkfifo((elsewhere / "tube").c_str(), 0600), 0);
        fs::create_symlink(elsewhere / "tube", out);
      } else {
        out = w.Name == std::string("pdf") ? in.copies : in.typed;
      }
      const mode_t kind_before = KindOf(out);
      const std::string results_before = ContentOf(in.typed) + ContentOf(in.copies);

      const testsupport::QcmOutput run = RunWriter(w, out);
      switch (t.Expect) {
        case Want::Refused:
          EXPECT_EQ(run.Code, 1);
          EXPECT_TRUE(run.Err.contains(QString::fromUtf8(t.Says))) << run.Err.toStdString();
          EXPECT_EQ(KindOf(out), kind_before);
          EXPECT_TRUE(ContentOf(in.typed) + ContentOf(in.copies) == results_before) << "results overwritten";
          if (what == "a link to a named pipe") {
            EXPECT_EQ(KindOf(elsewhere / "tube"), static_cast<mode_t>(S_IFIFO));
          }
          break;
        case Want::Written:
          EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
          EXPECT_EQ(KindOf(out), static_cast<mode_t>(S_IFREG));
          EXPECT_TRUE(ContentOf(out).starts_with(w.Magic));
          break;
        case Want::WrittenThroughLink:
          // As every file the suite rewrites: the link still names it, the file it names is replaced.
          EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
          EXPECT_EQ(KindOf(out), static_cast<mode_t>(S_IFLNK));
          EXPECT_EQ(fs::read_symlink(out), victim);
          EXPECT_TRUE(ContentOf(victim).starts_with(w.Magic));
          break;
      }
      if (t.Expect != Want::WrittenThroughLink) {
        EXPECT_EQ(ContentOf(victim), prose);
      }
      // No scratch file left beside the output.
      for (const auto& entry : fs::directory_iterator(out_dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".tmp")) {
          EXPECT_EQ(entry.path(), out) << name;
        }
      }
    }
  }
}

// A full disk: the old file stays whole, no scratch file is left, and qcm
// says so in French and fails, rather than reporting copies it never wrote.
TEST(QcmOutputTargets, AFullDiskKeepsTheOldFileAndFails) {
  const OutputInputs in(20);
  const std::string old = "l'ancien fichier, intact\n";
  for (const OutputWriter& w : OutputWriters(in)) {
    SCOPED_TRACE(w.Name);
    testsupport::TempDir dir;
    // Two pages: the old file takes one, the new one does not fit in the other.
    const testsupport::SmallTmpfs disk(8 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path out = disk.path() / (std::string("sortie") + w.Extension);
    std::ofstream(out, std::ios::binary) << old;

    const testsupport::QcmOutput run = RunWriter(w, out);
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("qcm : ")));
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Disque plein"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains(QStringLiteral("écrit"))) << run.Out.toStdString();
    EXPECT_EQ(ContentOf(out), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{out.filename().string()});
  }
}

// The peak memory (kB) of qcm run with words, its output thrown in a file.
long PeakMemoryOfQcm(const std::vector<std::string>& words, const fs::path& log) {
  std::vector<char*> argv{const_cast<char*>(QCM_TOOL)};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execv(QCM_TOOL, argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// 2,000 records of typed answers make a 54 MB sheet: written as it is made,
// it never sits whole in memory.
TEST(QcmExportMemory, StaysSmallWhateverTheNumberOfRecords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer a process's memory is mostly the sanitizer's own";
#endif
  const OutputInputs in(2000);
  for (const char* format : {"--csv", "--ods"}) {
    SCOPED_TRACE(format);
    const fs::path out = in.dir / (std::string("sortie.") + (format + 2));
    const long peak_kb = PeakMemoryOfQcm({"export", in.typed.string(), format, "-o", out.string()}, in.dir / "log");
    ASSERT_GT(peak_kb, 0) << ContentOf(in.dir / "log");
    EXPECT_LT(peak_kb, 40 * 1024);
    EXPECT_GT(fs::file_size(out), format == std::string("--csv") ? 50'000'000u : 1'000'000u);
  }
}

}  // namespace
