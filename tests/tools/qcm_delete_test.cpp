// qcm delete as a script would use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quizdata/result_file.h"
#include "support/named_records.h"
#include "support/qcm_runner.h"
#include "support/temp_dir.h"
#include "support/write_targets.h"

using namespace quizdata;
using testsupport::RunQcm;

namespace {

using testsupport::NamesIn;
using testsupport::WriteNames;

// The empty braces stand for the end-of-stream iterator. A file that cannot be opened gives an
// empty string rather than an error.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

TEST(QcmDelete, RemovesTheRecordsNumberedAsListGivesThem) {
  testsupport::TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, {"A", "B", "C", "D", "E"});
  // Numbers refer to the file as it was before the command: removing 2 (B) does not shift 5, which
  // still means E. The repeated 2 counts once, hence two records reported and A, C, D left.
  const auto out = RunQcm({"delete", Q(file), "2", "5", "2"});
  EXPECT_EQ(out.Code, 0) << out.Err.toStdString();
  EXPECT_EQ(out.Out, QStringLiteral("2 enregistrement(s) supprimé(s) de ") + Q(file) + "\n");
  EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "$Bilan.qcm"));

  // Three records remain, named here out of order. Deleting them all leaves an empty file in
  // place, not a missing one.
  const auto all = RunQcm({"delete", Q(file), "3", "1", "2"});
  EXPECT_EQ(all.Code, 0);
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(QcmDelete, ABadNumberChangesNothing) {
  testsupport::TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, {"A", "B", "C"});
  const std::string before = Bytes(file);
  // A valid 1 comes before each bad number, so the unchanged bytes show that no record goes until
  // the whole list has been accepted. With three records, 4 is the first number past the end.
  for (const char* bad : {"0", "-1", "abc", "99999", "4"}) {
    const auto out = RunQcm({"delete", Q(file), "1", QString::fromLatin1(bad)});
    EXPECT_EQ(out.Code, 1) << bad;
    EXPECT_TRUE(out.Out.isEmpty()) << bad;
    EXPECT_TRUE(out.Err.contains(QStringLiteral("« ") + QString::fromLatin1(bad) + QStringLiteral(" »"))) << out.Err.toStdString();
    EXPECT_TRUE(out.Err.contains(QStringLiteral("Rien n'a été supprimé."))) << out.Err.toStdString();
    EXPECT_EQ(Bytes(file), before) << bad;
  }
  const auto usage = RunQcm({"delete", Q(file)});
  EXPECT_EQ(usage.Code, 1);
  EXPECT_TRUE(usage.Err.contains(QStringLiteral("usage : qcm delete")));

  // An absent file must be reported, and must not be created by the attempt.
  const auto missing = RunQcm({"delete", Q(dir / "absent.qcm"), "1"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_TRUE(missing.Err.contains(QStringLiteral("n'a pas été modifié"))) << missing.Err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.qcm"));
}

TEST(QcmDelete, AHardLinkedFileIsRefused) {
  testsupport::TempDir dir;
  const auto file = dir / "r.qcm";
  WriteNames(file, {"A", "B"});
  std::filesystem::create_hard_link(file, dir / "autre.qcm");
  const auto out = RunQcm({"delete", Q(file), "1"});
  EXPECT_EQ(out.Code, 1);
  EXPECT_TRUE(out.Err.contains(QStringLiteral("liens physiques"))) << out.Err.toStdString();
  // Both names lead to the same data, so reading through the other one shows that record A was not
  // removed.
  EXPECT_EQ(NamesIn(dir / "autre.qcm"), (std::vector<std::string>{"A", "B"}));
}

// The commands that write result files, on every kind of name: refused at
// once (a pipe never blocks them) with a French message and the folder as it
// was, or written where the name leads.
TEST(QcmDelete, EveryKindOfTargetIsRefusedAtOnceOrWrittenWhereTheNameLeads) {
  using testsupport::TargetKind;
  for (const TargetKind kind : testsupport::AllTargetKinds()) {
    for (const bool merge : {false, true}) {
      SCOPED_TRACE(std::string(merge ? "qcm merge × " : "qcm delete × ") + testsupport::KindName(kind));
      testsupport::TempDir dir;
      const testsupport::WriteTarget t = testsupport::MakeTarget(dir.path(), kind);
      // Skips a kind this system cannot make, such as a device node without the right to create
      // one.
      if (!t.Made) continue;
      // Taken once the target and its companion files exist, so a later difference can only come
      // from the command.
      const testsupport::FolderState before = testsupport::StateOf(dir.path());
      const auto out = merge ? RunQcm({"merge", Q(t.Path), Q(dir / "source.qcm")}) : RunQcm({"delete", Q(t.Path), "1"});
      const std::string said = out.Err.toStdString();
      // The French word is "symbolique", which does not contain "symbolic"; finding it would mean
      // an English system text had reached the user.
      EXPECT_EQ(said.find("symbolic"), std::string::npos) << said;
      // qcm delete writes through $Bilan.qcm; a merge appends in place.
      const bool written = kind == TargetKind::SymbolicLink ||
                           (merge && (kind == TargetKind::HardLink || testsupport::Planted(kind)));
      if (!written) {
        EXPECT_EQ(out.Code, 1) << said;
        EXPECT_TRUE(said.rfind("qcm : ", 0) == 0) << said;
        const bool text = kind == TargetKind::Prose || kind == TargetKind::Questionnaire;
        // The last branch stands for the three planted kinds, reached by delete alone. A symbolic
        // link is written by both commands and never gets here.
        const char* why = text                                                      ? "n'est pas un fichier de résultats"
                          : kind == TargetKind::Pipe || kind == TargetKind::Device ? "fichier ordinaire"
                          : kind == TargetKind::HardLink                            ? "liens physiques"
                                                                                    : "$Bilan.qcm";
        EXPECT_NE(said.find(why), std::string::npos) << said;
        // The comparison covers inode and link count as well as content, so a file replaced by an
        // identical copy would also show up.
        EXPECT_EQ(testsupport::Changed(before, testsupport::StateOf(dir.path())), std::vector<std::string>{});
        continue;
      }
      EXPECT_EQ(out.Code, 0) << said;
      // From A, B, C, delete drops record 1 and leaves B, C, while merge appends the source to
      // give A, B, C, S1, S2. The names are read from Resolved, so for a symbolic link it is the
      // file in the subfolder that must have changed.
      std::vector<std::string> names = t.Names;
      if (merge) names.insert(names.end(), {"S1", "S2"});
      else names.erase(names.begin());
      EXPECT_EQ(NamesIn(t.Resolved), names);
    }
  }
}

// What a careless user typed: prose and a questionnaire are not result files.
TEST(QcmDelete, AFileThatIsNoResultFileIsLeftByteForByte) {
  testsupport::TempDir dir;
  for (const auto& [name, bytes] : {std::pair{"notes.txt", testsupport::Prose()},
                                    std::pair{"questionnaire.txt", testsupport::QuestionnaireText()}}) {
    testsupport::PutBytes(dir / name, bytes);
    const auto out = RunQcm({"delete", Q(dir / name), "1"});
    EXPECT_EQ(out.Code, 1);
    EXPECT_TRUE(out.Out.isEmpty()) << out.Out.toStdString();
    // The expected text comes from the library's own message function, so a rewording there does
    // not break this test; only the "qcm : " prefix and the final newline are fixed here.
    EXPECT_EQ(out.Err.toStdString(), "qcm : " + NotResultFileMessage(dir / name) + "\n");
    EXPECT_EQ(Bytes(dir / name), bytes);
  }
}
