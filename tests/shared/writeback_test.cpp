// Write-backs of result files and settings under concurrency, links and
// killed writers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <fstream>
#include <random>
#include <set>

#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "support/named_records.h"
#include "support/small_tmpfs.h"
#include "support/write_targets.h"
#include "test_util.h"

using namespace quizdata;
using testutil::ReadAll;
using testutil::TempDir;

namespace {

using testsupport::NamesIn;
using testsupport::NamedRecord;

void WriteNames(const std::filesystem::path& file, const std::string& prefix, int count) {
  testsupport::WriteNames(file, testsupport::NumberedNames(prefix, count));
}

std::vector<int32_t> Reversed(int32_t n) {
  std::vector<int32_t> v;
  for (int32_t r = n; r >= 1; --r) v.push_back(r);
  return v;
}

ReadPart ReadAllOf(const std::filesystem::path& file) {
  ResultFileReader reader(file);
  while (reader.Next()) {
  }
  return {static_cast<int64_t>(reader.RecordCount()), reader.ReadHash()};
}

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Holds a file's lock as a live writer in another program would.
struct HeldLock {
  int fd = -1;
  explicit HeldLock(const std::filesystem::path& file) {
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  }
  ~HeldLock() { ::close(fd); }
};

}  // namespace

// Two browsers saving two files of one folder share its scratch file.
TEST(WriteBack, TwoSavesInOneFolderEachKeepTheirOwnRecords) {
  TempDir dir;
  constexpr int kRecords = 60, kSaves = 25;
  WriteNames(dir / "A.qcm", "A", kRecords);
  WriteNames(dir / "B.qcm", "B", kRecords);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  auto saves = [&](const std::filesystem::path& file) {
    for (int i = 0; i < kSaves; ++i) RewriteRecords(file, Reversed(kRecords), file, dir / kWriteBackScratchName, kRecords);
  };
  if (pid == 0) {
    try {
      saves(dir / "B.qcm");
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  saves(dir / "A.qcm");
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  for (const char* prefix : {"A", "B"}) {
    std::vector<std::string> expected;
    // An odd number of reversals leaves the records reversed.
    for (int i = kRecords - 1; i >= 0; --i) expected.push_back(prefix + std::to_string(i));
    EXPECT_EQ(NamesIn(dir / (std::string(prefix) + ".qcm")), expected) << prefix;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
}

TEST(WriteBack, AListReadBeforeAnotherSaveIsRefusedButAppendsAreKept) {
  TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, "N", 4);
  const ReadPart read = ReadAllOf(file);

  // Records appended since the list was read: the save goes on and keeps them.
  const ResultRecord late = NamedRecord("TARD");
  ASSERT_TRUE(AppendRecords(file, std::span(&late, 1)).Ok);
  const std::vector<int32_t> keep = {4, 2, 1};
  uint64_t written_hash = 0;
  EXPECT_EQ(RewriteRecords(file, keep, file, dir / kWriteBackScratchName, read.Records, &read, &written_hash), 4u);
  EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"N3", "N1", "N0", "TARD"}));
  // The hash handed back is that of the list's records as they now lie: a
  // second save of the same list goes on.
  const ReadPart saved{3, written_hash};
  const std::vector<int32_t> again = {1, 2, 3};
  EXPECT_EQ(RewriteRecords(file, again, file, dir / kWriteBackScratchName, 3, &saved), 4u);

  // The first list is now stale: its positions point at other records.
  const std::string before = ReadAll(file);
  const std::vector<int32_t> stale = {1, 3, 4};
  try {
    RewriteRecords(file, stale, file, dir / kWriteBackScratchName, read.Records, &read);
    ADD_FAILURE() << "stale list written";
  } catch (const WriteRefused& e) {
    EXPECT_EQ(e.Why(), WriteRefused::Reason::ListOutdated);
    EXPECT_NE(std::string(e.what()).find("rien n'a été enregistré"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(file), before);
  // A file now shorter than the part read is changed too.
  WriteNames(file, "N", 2);
  EXPECT_THROW(RewriteRecords(file, stale, file, dir / kWriteBackScratchName, read.Records, &read), WriteRefused);
}

// Every way of writing a file over an existing one: the browser's save, its
// copy under another name, and the settings file.
struct Rewriter {
  const char* Name;
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& target)> Run;
};

std::vector<Rewriter> Rewriters() {
  return {
      {"sauvegarde", [](const std::filesystem::path& dir, const std::filesystem::path& target) {
         RewriteRecords(target, Reversed(3), target, dir / kWriteBackScratchName, 3);
       }},
      {"enregistrer-sous", [](const std::filesystem::path& dir, const std::filesystem::path& target) {
         WriteNames(dir / "source.qcm", "S", 3);
         RewriteRecords(dir / "source.qcm", Reversed(3), target);
       }},
      {"reglages", [](const std::filesystem::path&, const std::filesystem::path& target) {
         WriteFileAtomically(target, std::string(3 * kRecordSize, 'x'));
       }},
  };
}

TEST(WriteBack, RewritingKeepsPermissionsAndTheFileALinkNames) {
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    for (const mode_t mode : {mode_t{0664}, mode_t{0600}, mode_t{0640}}) {
      TempDir dir;
      WriteNames(dir / "r.qcm", "N", 3);
      ASSERT_EQ(::chmod((dir / "r.qcm").c_str(), mode), 0);
      w.Run(dir.path(), dir / "r.qcm");
      EXPECT_EQ(ModeOf(dir / "r.qcm"), mode);
    }
    TempDir dir;
    std::filesystem::create_directory(dir / "ailleurs");
    WriteNames(dir / "ailleurs" / "vrai.qcm", "N", 3);
    ASSERT_EQ(::chmod((dir / "ailleurs" / "vrai.qcm").c_str(), 0664), 0);
    std::filesystem::create_symlink("ailleurs/vrai.qcm", dir / "lien.qcm");
    const std::string before = ReadAll(dir / "ailleurs" / "vrai.qcm");
    w.Run(dir.path(), dir / "lien.qcm");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "lien.qcm"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "lien.qcm"), "ailleurs/vrai.qcm");
    EXPECT_NE(ReadAll(dir / "ailleurs" / "vrai.qcm"), before);
    EXPECT_EQ(ModeOf(dir / "ailleurs" / "vrai.qcm"), 0664u);
    // Nothing is left beside the link or the file.
    EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
    EXPECT_FALSE(std::filesystem::exists(dir / "ailleurs" / kWriteBackScratchName));
  }
}

TEST(WriteBack, AFileWithSeveralHardLinksIsRefusedAndLeftAsItWas) {
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 3);
    std::filesystem::create_hard_link(dir / "r.qcm", dir / "autre.qcm");
    const std::string before = ReadAll(dir / "r.qcm");
    try {
      w.Run(dir.path(), dir / "r.qcm");
      ADD_FAILURE() << "hard link split";
    } catch (const WriteRefused& e) {
      EXPECT_EQ(e.Why(), WriteRefused::Reason::SeveralLinks);
      EXPECT_NE(std::string(e.what()).find("liens physiques"), std::string::npos);
    }
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "r.qcm"), 2u);
    EXPECT_EQ(ReadAll(dir / "autre.qcm"), before);
  }
}

// Sets a file's modification time that many seconds back (a link itself, not what it names).
void ModifiedAgo(const std::filesystem::path& file, int64_t seconds) {
  struct timespec times[2] {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

std::string RecordsBytes(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) {
    const ResultRecord r = NamedRecord("N" + std::to_string(i));
    bytes.append(reinterpret_cast<const char*>(r.bytes().data()), kRecordSize);
  }
  return bytes;
}

std::set<std::string> NamesInFolder(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What is left in a folder after the next write there: only old scratch files
// the suite made and no live writer holds go.
TEST(WriteBack, TheCleanUpRemovesOnlyOldScratchFilesOfTheSuite) {
  constexpr int64_t kOld = 11 * 60, kRecent = 9 * 60;
  struct Left {
    const char* Name;
    std::string Bytes;
    int64_t Age;
    bool Removed;
  };
  const std::string text = "Nom;Note\r\nDUPONT;12\r\n";
  const std::vector<Left> files = {
      // Names a user picks: never removed, whatever they hold and however old.
      {".bilan.qcm.backup", RecordsBytes(2), kOld, false},
      {".notes.qcm.sauve1", RecordsBytes(1), kOld, false},
      {".r.qcm.Ab12Cd", RecordsBytes(1), kOld, false},
      {".classe.QCM.zzzzzz", "reste", kOld, false},
      {"r.qcm.Ab12Cd", "reste", kOld, false},
      // The suite's names: removed when old and holding what their kind writes.
      {".~qcm~bilan~r.qcm.Ab12Cd", RecordsBytes(2), kOld, true},
      {".~qcm~bilan~r.qcm.Zero00", std::string(kRecordSize, '\0'), kOld, true},
      {".~qcm~bilan~r.qcm.Recent", RecordsBytes(2), kRecent, false},
      {".~qcm~bilan~r.qcm.Cut000", RecordsBytes(1) + "reste", kOld, false},
      {".~qcm~bilan~r.qcm.Prose0", testsupport::Prose().substr(0, kRecordSize), kOld, false},
      {".~qcm~ods~out.ods.Ab12Cd", std::string("PK\x03\x04", 4) + std::string(500, 'z'), kOld, true},
      {".~qcm~ods~out.ods.Cut000", "PK", kOld, true},
      {".~qcm~ods~out.ods.Empty0", "", kOld, true},
      {".~qcm~ods~out.ods.NotZip", text, kOld, false},
      {".~qcm~ods~out.ods.Recent", "PK\x03\x04", kRecent, false},
      {".~qcm~pdf~x.pdf.Ab12Cd", "%PDF-1.4\n%\xE2\xE3\n1 0 obj", kOld, true},
      {".~qcm~pdf~x.pdf.NotPdf", "Bonjour", kOld, false},
      {".~qcm~texte~notes.csv.Ab12Cd", text, kOld, true},
      {".~qcm~texte~Ovrix.ini.Recent", "[Ovrix]", kRecent, false},
      {".~qcm~autre~x.qcm.Ab12Cd", "", kOld, false},
      {".~qcm~bilan~r.qcm.Ab12C", RecordsBytes(1), kOld, false},
      {".~qcm~bilan~.Ab12Cd", RecordsBytes(1), kOld, false},
      // The shared scratch file of a killed write-back: its lock says it is abandoned.
      {"$Bilan.qcm", RecordsBytes(1), 0, true},
  };
  struct NextWrite {
    const char* What;
    std::function<void(const std::filesystem::path& dir)> Run;
    const char* Made;  // the file it writes, besides r.qcm
  };
  const std::vector<NextWrite> writes = {
      {"nettoyage", [](const std::filesystem::path& dir) { RemoveStaleScratchFiles(dir / "r.qcm"); }, nullptr},
      {"sauvegarde",
       [](const std::filesystem::path& dir) {
         RewriteRecords(dir / "r.qcm", Reversed(2), dir / "r.qcm", dir / kWriteBackScratchName, 2);
       },
       nullptr},
      {"enregistrer-sous",
       [](const std::filesystem::path& dir) { RewriteRecords(dir / "r.qcm", Reversed(2), dir / "copie.qcm"); },
       "copie.qcm"},
      {"export", [](const std::filesystem::path& dir) { WriteFileAtomically(dir / "export.ods", "PK\x03\x04"); },
       "export.ods"},
      {"pdf", [](const std::filesystem::path& dir) { WriteFileAtomically(dir / "notes.pdf", "%PDF-1.4"); },
       "notes.pdf"},
  };
  for (const NextWrite& w : writes) {
    SCOPED_TRACE(w.What);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 2);
    std::set<std::string> expected = {"r.qcm"};
    if (w.Made) expected.insert(w.Made);
    for (const Left& f : files) {
      testsupport::PutBytes(dir / f.Name, f.Bytes);
      ModifiedAgo(dir / f.Name, f.Age);
      if (!f.Removed) expected.insert(f.Name);
    }
    // Old suite names kept all the same: a live writer's, one of several
    // names, a symbolic link (to a file that would qualify).
    testsupport::PutBytes(dir / ".~qcm~bilan~r.qcm.Live00", RecordsBytes(1));
    ModifiedAgo(dir / ".~qcm~bilan~r.qcm.Live00", kOld);
    testsupport::PutBytes(dir / "garde.txt", text);
    std::filesystem::create_hard_link(dir / "garde.txt", dir / ".~qcm~texte~garde.txt.Links2");
    ModifiedAgo(dir / "garde.txt", kOld);
    testsupport::PutBytes(dir / "cible.txt", text);
    ModifiedAgo(dir / "cible.txt", kOld);
    std::filesystem::create_symlink("cible.txt", dir / ".~qcm~texte~cible.txt.Link00");
    ModifiedAgo(dir / ".~qcm~texte~cible.txt.Link00", kOld);
    expected.insert({".~qcm~bilan~r.qcm.Live00", "garde.txt", ".~qcm~texte~garde.txt.Links2", "cible.txt",
                     ".~qcm~texte~cible.txt.Link00"});
    {
      const HeldLock live(dir / ".~qcm~bilan~r.qcm.Live00");
      w.Run(dir.path());
    }
    EXPECT_EQ(NamesInFolder(dir.path()), expected);
    EXPECT_EQ(ReadAll(dir / "garde.txt"), text);
    EXPECT_EQ(ReadAll(dir / "cible.txt"), text);
  }

  // A scratch file another save holds is waited for, not removed under it.
  TempDir dir;
  WriteNames(dir / "r.qcm", "N", 2);
  testsupport::PutBytes(dir / kWriteBackScratchName, RecordsBytes(1));
  {
    const HeldLock live(dir / kWriteBackScratchName);
    RemoveStaleScratchFiles(dir / "r.qcm");
    EXPECT_EQ(ReadAll(dir / kWriteBackScratchName), RecordsBytes(1));
  }
  RemoveStaleScratchFiles(dir / "r.qcm");
  EXPECT_FALSE(std::filesystem::exists(dir / kWriteBackScratchName));
}

// Exports and PDFs go through the same scratch files: one killed half-way
// leaves a file the next write in the folder removes once it is old.
TEST(WriteBack, KilledExportsAndPdfsLeaveScratchFilesTheNextWriteRemovesOnceOld) {
  const struct {
    const char* Target;
    std::string Bytes;
    const char* Kind;
  } outputs[] = {
      {"resultats.ods", std::string("PK\x03\x04", 4) + std::string(300000, 'z'), "~ods~"},
      {"resultats.pdf", "%PDF-1.4\n" + std::string(300000, 'z'), "~pdf~"},
      {"resultats.csv", "\xEF\xBB\xBFNom;Note\r\n" + std::string(300000, 'z'), "~texte~"},
  };
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.Target);
    TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      AtomicFile f(dir / o.Target);
      f.Write(o.Bytes.data(), o.Bytes.size() / 2);
      ::raise(SIGKILL);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st));
    const std::set<std::string> left = NamesInFolder(dir.path());
    ASSERT_EQ(left.size(), 1u);
    const std::string scratch = *left.begin();
    EXPECT_EQ(scratch.rfind(std::string(".~qcm") + o.Kind + o.Target + ".", 0), 0u) << scratch;
    // Recent: it might be a live writer's that has not locked it yet.
    WriteFileAtomically(dir / "autre.csv", "x");
    EXPECT_TRUE(std::filesystem::exists(dir / scratch));
    ModifiedAgo(dir / scratch, kStaleScratchSeconds + 60);
    WriteFileAtomically(dir / "autre.csv", "y");
    EXPECT_EQ(NamesInFolder(dir.path()), std::set<std::string>{"autre.csv"});
  }
}

// Something planted at the shared scratch name is never written through nor
// removed: the write-back is refused with a French message, the folder as it was.
TEST(WriteBack, APlantedScratchNameIsNeverWrittenThrough) {
  const struct {
    const char* What;
    std::function<bool(const std::filesystem::path& dir)> Plant;  // false: cannot be made here
    const char* Said;
  } planted[] = {
      {"lien physique", [](const std::filesystem::path& dir) {
         std::filesystem::create_hard_link(dir / "autre.qcm", dir / kWriteBackScratchName);
         return true;
       }, "liens physiques"},
      {"lien symbolique", [](const std::filesystem::path& dir) {
         std::filesystem::create_symlink("autre.qcm", dir / kWriteBackScratchName);
         return true;
       }, "lien symbolique"},
      {"lien symbolique vers rien", [](const std::filesystem::path& dir) {
         std::filesystem::create_symlink("nulle-part.qcm", dir / kWriteBackScratchName);
         return true;
       }, "lien symbolique"},
      {"boucle de liens", [](const std::filesystem::path& dir) {
         std::filesystem::create_symlink(kWriteBackScratchName, dir / kWriteBackScratchName);
         return true;
       }, "lien symbolique"},
      {"tube", [](const std::filesystem::path& dir) {
         return ::mkfifo((dir / kWriteBackScratchName).c_str(), 0644) == 0;
       }, "pas un fichier ordinaire"},
      {"périphérique", [](const std::filesystem::path& dir) {
         return ::mknod((dir / kWriteBackScratchName).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       }, "pas un fichier ordinaire"},
      {"dossier", [](const std::filesystem::path& dir) {
         return std::filesystem::create_directory(dir / kWriteBackScratchName);
       }, "dossier"},
      {"texte", [](const std::filesystem::path& dir) {
         testsupport::PutBytes(dir / kWriteBackScratchName, "Mes notes");
         return true;
       }, "ne contient pas"},
  };
  for (const auto& p : planted) {
    SCOPED_TRACE(p.What);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 3);
    WriteNames(dir / "autre.qcm", "U", 2);
    if (!p.Plant(dir.path())) {
      std::printf("%s : impossible à créer ici, ligne sautée\n", p.What);
      continue;
    }
    const testsupport::FolderState before = testsupport::StateOf(dir.path());
    try {
      RewriteRecords(dir / "r.qcm", Reversed(3), dir / "r.qcm", dir / kWriteBackScratchName, 3);
      ADD_FAILURE() << "written";
    } catch (const WriteRefused& e) {
      EXPECT_EQ(e.Why(), WriteRefused::Reason::ScratchNotOurs);
      const std::string said = e.what();
      EXPECT_NE(said.find(kWriteBackScratchName), std::string::npos) << said;
      EXPECT_NE(said.find(p.Said), std::string::npos) << said;
      EXPECT_NE(said.find("n'a pas été modifié"), std::string::npos) << said;
      EXPECT_EQ(said.find("symbolic"), std::string::npos) << said;
    }
    const DeleteOutcome o = DeleteRecords(dir / "r.qcm", {"1"});
    EXPECT_FALSE(o.Ok);
    EXPECT_NE(o.Message.find(p.Said), std::string::npos) << o.Message;
    EXPECT_EQ(testsupport::Changed(before, testsupport::StateOf(dir.path())), std::vector<std::string>{});
  }

  // What a killed write-back leaves there is its own: removed, and the save goes on.
  TempDir dir;
  WriteNames(dir / "r.qcm", "N", 3);
  testsupport::PutBytes(dir / kWriteBackScratchName, RecordsBytes(2));
  EXPECT_EQ(RewriteRecords(dir / "r.qcm", Reversed(3), dir / "r.qcm", dir / kWriteBackScratchName, 3), 3u);
  EXPECT_EQ(NamesIn(dir / "r.qcm"), (std::vector<std::string>{"N2", "N1", "N0"}));
  EXPECT_EQ(NamesInFolder(dir.path()), std::set<std::string>{"r.qcm"});
}

// The write-back and qcm delete refuse what appends refuse, before anything is written.
TEST(WriteBack, AFileThatIsNoResultFileIsNeverRewritten) {
  const struct {
    const char* What;
    std::string Bytes;
  } files[] = {
      {"texte", testsupport::Prose()},
      {"questionnaire", testsupport::QuestionnaireText()},
      {"plus court qu'un enregistrement", "Mes notes\r\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.What);
    TempDir dir;
    const auto file = dir / "notes.txt";
    testsupport::PutBytes(file, f.Bytes);
    ASSERT_EQ(InspectAppendTarget(file), AppendTarget::NotResultFile);
    const std::string expected = CheckResultFile(file).Message;
    EXPECT_NE(expected.find("n'est pas un fichier de résultats"), std::string::npos) << expected;
    const DeleteOutcome o = DeleteRecords(file, {"1"});
    EXPECT_FALSE(o.Ok);
    EXPECT_EQ(o.Message, expected);
    try {
      RewriteRecords(file, std::vector<int32_t>{}, file, dir / kWriteBackScratchName, 0);
      ADD_FAILURE() << "rewritten";
    } catch (const WriteRefused& e) {
      EXPECT_EQ(e.Why(), WriteRefused::Reason::NotResultFile);
      EXPECT_EQ(std::string(e.what()), expected);
    }
    // Nor read as records into another file, nor replaced by records under another name.
    WriteNames(dir / "r.qcm", "N", 2);
    EXPECT_THROW(RewriteRecords(file, std::vector<int32_t>{1}, dir / "copie.qcm"), WriteRefused);
    EXPECT_THROW(RewriteRecords(dir / "r.qcm", Reversed(2), file), WriteRefused);
    EXPECT_EQ(ReadAll(file), f.Bytes);
    EXPECT_EQ(NamesInFolder(dir.path()), (std::set<std::string>{"notes.txt", "r.qcm"}));
  }
}

// Every writer built on AtomicFile (save-as, exports, PDFs, settings) refuses
// a name that is not a regular file once its links are followed.
TEST(WriteBack, AnOutputThatIsNoRegularFileIsRefusedBeforeAnythingIsOpened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "tube").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "dossier");
  const bool device = ::mknod((dir / "nul").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  std::filesystem::create_symlink("tube", dir / "lien-vers-tube");
  std::vector<std::string> names = {"tube", "dossier", "lien-vers-tube"};
  if (device) names.push_back("nul");
  WriteNames(dir / "r.qcm", "N", 2);
  const testsupport::FolderState before = testsupport::StateOf(dir.path());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    try {
      AtomicFile f(dir / name);
      ADD_FAILURE() << "opened";
    } catch (const WriteRefused& e) {
      EXPECT_EQ(e.Why(), WriteRefused::Reason::NotRegularFile);
      EXPECT_NE(std::string(e.what()).find("n'est pas un fichier ordinaire"), std::string::npos) << e.what();
    }
    EXPECT_THROW(WriteFileAtomically(dir / name, "x"), WriteRefused);
    EXPECT_THROW(RewriteRecords(dir / "r.qcm", Reversed(2), dir / name), WriteRefused);
  }
  EXPECT_EQ(testsupport::Changed(before, testsupport::StateOf(dir.path())), std::vector<std::string>{});
}

// A full disk: the old file whole, a French message, the failure reported.
TEST(WriteBack, AFullDiskKeepsTheOldFileAndSaysSo) {
  testsupport::SmallTmpfs fs(2 << 20);  // room for the file and its copy, once emptied
  if (!fs.Mounted()) GTEST_SKIP() << "monter un tmpfs demande d'être administrateur";
  WriteNames(fs / "r.qcm", "N", 20);
  fs.Fill("plein");
  const std::string before = ReadAll(fs / "r.qcm");
  const DeleteOutcome o = DeleteRecords(fs / "r.qcm", {"1"});
  EXPECT_FALSE(o.Ok);
  EXPECT_NE(o.Message.find("Disque plein"), std::string::npos) << o.Message;
  EXPECT_NE(o.Message.find("n'a pas été modifié"), std::string::npos) << o.Message;
  try {
    RewriteRecords(fs / "r.qcm", Reversed(20), fs / "r.qcm", fs / kWriteBackScratchName, 20);
    ADD_FAILURE() << "written";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Disque plein"), std::string::npos) << e.what();
  }
  EXPECT_THROW(RewriteRecords(fs / "r.qcm", Reversed(20), fs / "copie.qcm"), IoError);
  EXPECT_EQ(ReadAll(fs / "r.qcm"), before);
  EXPECT_EQ(NamesInFolder(fs.path()), (std::set<std::string>{"r.qcm", "plein"}));
  // Room again: the same write goes through.
  std::filesystem::remove(fs / "plein");
  EXPECT_TRUE(DeleteRecords(fs / "r.qcm", {"1"}).Ok);
  EXPECT_EQ(NamesIn(fs / "r.qcm").size(), 19u);
}

TEST(DeleteRecords, RemovesTheNumbersGivenOrNothing) {
  TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, "N", 5);
  const std::string before = ReadAll(file);
  struct Bad {
    std::vector<std::string> Numbers;
    const char* Quoted;
  };
  for (const Bad& b : std::vector<Bad>{{{"2", "0"}, "0"}, {{"-1"}, "-1"}, {{"abc"}, "abc"}, {{"99999"}, "99999"},
                                       {{"1.5"}, "1.5"}, {{""}, ""}, {{"99999999999999999999"}, "99999999999999999999"}}) {
    const DeleteOutcome o = DeleteRecords(file, b.Numbers);
    EXPECT_FALSE(o.Ok) << b.Quoted;
    EXPECT_NE(o.Message.find(std::string("« ") + b.Quoted + " »"), std::string::npos) << o.Message;
    EXPECT_NE(o.Message.find("Rien n'a été supprimé"), std::string::npos) << o.Message;
    EXPECT_EQ(ReadAll(file), before);
  }
  // A number given twice counts once; the others keep their order.
  DeleteOutcome o = DeleteRecords(file, {"4", "2", "4"});
  EXPECT_TRUE(o.Ok) << o.Message;
  EXPECT_EQ(o.Removed, 2u);
  EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"N0", "N2", "N4"}));
  // A cut last record goes as the browser's save drops it.
  { std::ofstream(file, std::ios::binary | std::ios::app) << "reste"; }
  o = DeleteRecords(file, {"1", "2", "3"});
  EXPECT_TRUE(o.Ok) << o.Message;
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  o = DeleteRecords(file, {"1"});
  EXPECT_FALSE(o.Ok);
  EXPECT_NE(o.Message.find("n'en contient aucun"), std::string::npos) << o.Message;
  o = DeleteRecords(dir / "absent.qcm", {"1"});
  EXPECT_FALSE(o.Ok);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.qcm"));
}

// The reader hashes blocks of records, a save record by record: the value
// must not depend on how the bytes come.
TEST(RecordHash, DependsOnTheBytesNotOnHowTheyAreSplit) {
  std::mt19937 rng(7);
  std::vector<uint8_t> bytes(3 * kRecordSize + 5);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  RecordHash whole;
  whole.Add(bytes.data(), bytes.size());
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{8}, size_t{33}, size_t{kRecordSize}}) {
    RecordHash split;
    for (size_t i = 0; i < bytes.size(); i += piece) split.Add(bytes.data() + i, std::min(piece, bytes.size() - i));
    EXPECT_EQ(split.Value(), whole.Value()) << piece;
  }
  bytes[kRecordSize + 100] ^= 1;
  RecordHash changed;
  changed.Add(bytes.data(), bytes.size());
  EXPECT_NE(changed.Value(), whole.Value());
  bytes[kRecordSize + 100] ^= 1;
  RecordHash shorter;
  shorter.Add(bytes.data(), bytes.size() - 1);
  EXPECT_NE(shorter.Value(), whole.Value());
}

TEST(WriteBack, RewritingKeepsOwnerAndGroupWhereThisUserMayGiveThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to another user";
  for (const Rewriter& w : Rewriters()) {
    SCOPED_TRACE(w.Name);
    TempDir dir;
    WriteNames(dir / "r.qcm", "N", 3);
    ASSERT_EQ(::chown((dir / "r.qcm").c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod((dir / "r.qcm").c_str(), 0664), 0);
    w.Run(dir.path(), dir / "r.qcm");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "r.qcm").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  }
}
