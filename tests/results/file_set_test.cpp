/*
 * Exercises a result-file browser end to end on real files in temporary folders, with a fake
 * dialog object supplying the user's choices. A test writes record files, queues the dialog
 * answers, then opens, sorts, deletes, saves or closes, and compares the rows, the messages and
 * the bytes on disk. Answers have to be queued before the call that asks for them. Deleted rows
 * are gone from the list at once but stay in the file until a save or a close is confirmed with
 * "Oui". A few tests call the append, rewrite and atomic-write functions directly, without a
 * browser.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "fakes/fakes.h"
#include "list_parts.h"
#include "quizdata/atomic_file.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "support/small_tmpfs.h"

using namespace testing_results;
using platform::Choice;

namespace {

// The member order matters: parts is built from view, dialogs and the path of dir, and C++
// constructs members in declaration order and destroys them in reverse. Declaring parts earlier
// would hand it objects that do not exist yet.
struct Fixture : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  ListParts parts{view, dialogs, dir.path(), French()};

  // The answer is a list because this dialog can return several files. With a single one, no merge
  // takes place and the file itself becomes the current one. The answer goes into the queue first,
  // since OpenWithDialog asks for it during the call.
  void Open(const std::string& file) {
    dialogs.OpensAnswers.push_back(std::vector<std::string>{file});
    parts.Files().OpenWithDialog();
  }
};

using FileSet = Fixture;

// The sort is chosen while nothing is open and still applies to the file opened afterwards: C, A,
// B on disk is listed as A, B, C. Rows count from 1, so current row 3 is the last of three.
TEST_F(FileSet, OpeningListsEveryRecordWithTheLastOneCurrent) {
  Write(dir / "r.qcm", Names({"C", "A", "B"}));
  parts.Start();
  parts.Pane().SortOn(4);  // "Nom"
  Open(dir / "r.qcm");
  EXPECT_EQ(parts.List().RowCount(), 3);
  EXPECT_EQ(parts.Pane().CurrentRow(), 3);
  EXPECT_EQ(parts.Frame().Mode(), results::ViewMode::List);
  EXPECT_EQ(Column(parts.List(), 4), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(parts.Frame().Caption(), "Accès aux résultats de Testivo - " + (dir / "r.qcm").string());
  EXPECT_EQ(parts.Settings().Recent(results::RecentKind::Bilan).Paths().front(), dir / "r.qcm");
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
}

// A path that does not exist gives one message and an empty list, with the commands that need rows
// disabled. The last check guards against an open that creates the file it failed to find.
TEST_F(FileSet, MissingFileLeavesAnEmptyListAndDisablesTheViews) {
  Open(dir / "absent.qcm");
  EXPECT_EQ(dialogs.TextsOf("information"),
            std::vector<std::string>{"Le Fichier " + (dir / "absent.qcm").string() + " n'a pu être trouvé !"});
  EXPECT_EQ(parts.List().RowCount(), 0);
  EXPECT_FALSE(parts.Frame().Enabled(results::Command::QuestionnaireView));
  EXPECT_FALSE(parts.Frame().Enabled(results::Command::DeleteRows));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.qcm"));
}

// Three whole records followed by seven stray bytes: the whole ones are listed and the tail is
// reported. Closing an unchanged list asks nothing and leaves the tail in place; only a confirmed
// save removes it.
TEST_F(FileSet, PartialLastRecordIsReportedAndNotWrittenUnlessSaved) {
  Write(dir / "cut.qcm", Names({"A", "B", "C"}));
  { std::ofstream(dir / "cut.qcm", std::ios::binary | std::ios::app) << "tronque"; }
  // The temporary stream above closes at the end of its statement, so the extra bytes are already
  // in the file when this copy is taken.
  const std::string before = Bytes(dir / "cut.qcm");
  Open(dir / "cut.qcm");
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Impossible de lire ce fichier:cut.qcm"});
  EXPECT_EQ(parts.List().RowCount(), 3);
  EXPECT_TRUE(parts.Close());
  EXPECT_EQ(Bytes(dir / "cut.qcm"), before);

  // Saving writes the whole records in list order, without the cut one.
  Open(dir / "cut.qcm");
  parts.Pane().DeleteRows(2, 2);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  EXPECT_TRUE(parts.Files().SaveListChanges());
  EXPECT_EQ(FileNames(dir / "cut.qcm"), (std::vector<std::string>{"A", "C"}));
  // Two records exactly: B was deleted and the seven bytes were not carried over. Any other size
  // would mean that part of the tail is still there.
  EXPECT_EQ(std::filesystem::file_size(dir / "cut.qcm"), 2 * quizdata::kRecordSize);
}

// Several chosen files are appended into bilan~total.qcm, in the order chosen. After "Non" the
// merged file disappears when the browser closes; after "Oui" it stays, and the next merge adds to
// it.
TEST_F(FileSet, MergingTwoFilesAnsweringNonThenOui) {
  Write(dir / "a.qcm", Names({"A1", "A2"}));
  Write(dir / "b.qcm", Names({"B1", "B2", "B3"}));
  const std::string total = dir / "bilan~total.qcm";

  dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "a.qcm", dir / "b.qcm"});
  dialogs.QuestionAnswers.push_back(Choice::Non);
  parts.Files().OpenWithDialog();
  EXPECT_EQ(parts.Files().CurrentResultFile(), total);
  EXPECT_EQ(FileNames(total), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3"}));
  EXPECT_EQ(parts.List().RowCount(), 5);
  EXPECT_TRUE(parts.Close());
  EXPECT_FALSE(std::filesystem::exists(total));

  // The earlier close removed the merged file, so the first pass starts from nothing and gives 2 +
  // 3 = 5 records. The second pass appends the same five to the kept file, which makes 10.
  for (int i = 0; i < 2; ++i) {
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "a.qcm", dir / "b.qcm"});
    dialogs.QuestionAnswers.push_back(Choice::Oui);
    parts.Files().OpenWithDialog();
  }
  EXPECT_EQ(FileNames(total).size(), 10u);
  EXPECT_TRUE(parts.Close());
  EXPECT_TRUE(std::filesystem::exists(total));
  EXPECT_EQ(FileNames(dir / "a.qcm").size(), 2u);  // the sources stay as they were

  // "Annuler" opens nothing.
  const std::string current = parts.Files().CurrentResultFile();
  dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "a.qcm", dir / "b.qcm"});
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  parts.Files().OpenWithDialog();
  EXPECT_EQ(parts.Files().CurrentResultFile(), current);
  EXPECT_EQ(FileNames(total).size(), 10u);
}

// The unreadable file sits between two good ones, so the cases show both that what came before is
// kept and that the merge goes on to what comes after.
TEST_F(FileSet, MergeWithAnUnreadableSecondFileSaysSoAndKeepsTheOthers) {
  struct Case {
    // Printed with a failed check, to tell which row of the table it came from.
    const char* what;
    std::function<void(const std::string&)> make_second;
    std::vector<std::string> merged;
  };
  // The middle case expects B1 in the result: the whole records of a damaged file are merged and
  // only its cut tail is left out. The other two files contribute nothing.
  const Case cases[] = {
      {"only a cut record", [](const std::string& f) { std::ofstream(f, std::ios::binary) << "tronque"; },
       {"A1", "C1", "C2"}},
      {"records, then a cut one",
       [](const std::string& f) {
         Write(f, Names({"B1"}));
         std::ofstream(f, std::ios::binary | std::ios::app) << "tronque";
       },
       {"A1", "B1", "C1", "C2"}},
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, {"A1", "C1", "C2"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, dialogs and browser. A merged file left by the previous case
    // would be appended to, and its message would be counted again.
    TempDir d;
    Write(d / "a.qcm", Names({"A1"}));
    c.make_second(d / "b.qcm");
    Write(d / "c.qcm", Names({"C1", "C2"}));
    RecordingView v;
    fakes::FakeDialogs answers;
    ListParts b{v, answers, d.path(), French()};
    answers.OpensAnswers.push_back(std::vector<std::string>{d / "a.qcm", d / "b.qcm", d / "c.qcm"});
    answers.QuestionAnswers.push_back(Choice::Oui);
    b.Files().OpenWithDialog();
    const std::string total = d / "bilan~total.qcm";
    EXPECT_EQ(answers.TextsOf("information"), std::vector<std::string>{"Impossible de lire ce fichier:b.qcm"})
        << c.what;
    EXPECT_EQ(FileNames(total), c.merged) << c.what;
    EXPECT_EQ(b.Files().CurrentResultFile(), total) << c.what;
    EXPECT_EQ(b.List().RowCount(), static_cast<int>(c.merged.size())) << c.what;
  }
}

// Here the merged file is both a source and the target. Deleting it first would lose A1 and B1,
// and appending it to itself would double them.
TEST_F(FileSet, MergingTheMergedFileItselfLosesNoRecord) {
  Write(dir / "a.qcm", Names({"A1"}));
  Write(dir / "b.qcm", Names({"B1"}));
  Write(dir / "c.qcm", Names({"C1"}));
  const std::string total = dir / "bilan~total.qcm";
  dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "a.qcm", dir / "b.qcm"});
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  parts.Files().OpenWithDialog();
  ASSERT_EQ(FileNames(total), (std::vector<std::string>{"A1", "B1"}));

  // The merged file chosen again among others, with "Non": it is not deleted first.
  dialogs.OpensAnswers.push_back(std::vector<std::string>{total, dir / "c.qcm"});
  dialogs.QuestionAnswers.push_back(Choice::Non);
  parts.Files().OpenWithDialog();
  // Starting from A1, B1, the merged file is refused as its own source with a message, then c.qcm
  // is appended: three records, neither one nor five.
  EXPECT_EQ(FileNames(total), (std::vector<std::string>{"A1", "B1", "C1"}));
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Vous ne pouvez pas ajouter le même fichier."});
}

// Sorted by name, D, B, E, A, C is listed as A, B, C, D, E, so rows 2 to 3, both ends included,
// are B and C. With "Oui" the file takes the order of the list, A, D, E, and not the D, E, A it
// had before.
TEST_F(FileSet, SortedDeletionWrittenAtExitOnlyWithOui) {
  for (Choice answer : {Choice::Non, Choice::Oui}) {
    // The file is written anew for each answer, so both passes start from the same five records
    // whatever the previous one saved.
    Write(dir / "r.qcm", Names({"D", "B", "E", "A", "C"}));
    const std::string before = Bytes(dir / "r.qcm");
    ListParts session(view, dialogs, dir.path(), French());
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "r.qcm"});
    session.Files().OpenWithDialog();
    session.Pane().SortOn(4);
    session.Pane().DeleteRows(2, 3);  // B and C
    EXPECT_EQ(session.Frame().Status(2), "Liste Modifiée");
    dialogs.QuestionAnswers.push_back(answer);
    EXPECT_TRUE(session.Close());
    // The dialogs object is shared by both sessions and keeps earlier questions, hence the look at
    // the newest one.
    EXPECT_EQ(dialogs.TextsOf("question").back(),
              "Le fichier " + (dir / "r.qcm").string() + " a été modifié. Voulez-vous l'enregistrer ?");
    if (answer == Choice::Oui) {
      EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"A", "D", "E"}));
    } else {
      EXPECT_EQ(Bytes(dir / "r.qcm"), before);
    }
    // The scratch file of the rewrite must be gone whichever answer was given.
    EXPECT_FALSE(std::filesystem::exists(dir / "$Bilan.qcm"));
  }
}

// The list refers to records by their number in the file, and a save renumbers them. Both saves
// must therefore work from the file as it stands at that moment.
TEST_F(FileSet, SecondWriteBackWritesTheRowsThenListed) {
  Write(dir / "r.qcm", Names({"A", "B", "C", "D"}));
  Open(dir / "r.qcm");
  parts.Pane().SortOn(4);
  parts.Pane().DeleteRows(1, 1);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(parts.Files().SaveListChanges());
  // B, C and D were records 2, 3 and 4 before the save. Had the list kept those numbers, the next
  // save would ask a three-record file for record 4.
  EXPECT_EQ(parts.List().RecordOrder(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_FALSE(parts.Frame().Enabled(results::Command::UndoDelete));
  EXPECT_EQ(parts.Frame().Status(2), "");
  parts.Pane().DeleteRows(2, 2);  // C, now record 2 of the file
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(parts.Files().SaveListChanges());
  EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"B", "D"}));
}

// Rows 2 to 4 of the sorted list are B, C and D. Undo puts them back at their sorted places
// instead of at the end.
TEST_F(FileSet, UndoRestoresTheRowsSortedAndOnlyOnce) {
  Write(dir / "r.qcm", Names({"F", "E", "D", "C", "B", "A"}));
  Open(dir / "r.qcm");
  parts.Pane().SortOn(4);
  parts.Pane().DeleteRows(2, 4);
  EXPECT_EQ(Column(parts.List(), 4), (std::vector<std::string>{"A", "E", "F"}));
  EXPECT_TRUE(parts.Frame().Enabled(results::Command::UndoDelete));
  parts.Pane().UndoDelete();
  EXPECT_EQ(Column(parts.List(), 4), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_FALSE(parts.Frame().Enabled(results::Command::UndoDelete));
  // Called although the command is disabled: with nothing left to restore it must change nothing,
  // and above all not insert the rows a second time.
  parts.Pane().UndoDelete();
  EXPECT_EQ(parts.List().RowCount(), 6);
}

// Selecting a cell sets the field and the text of the criterion. Each matching row then gets its
// own question, so the user can keep some of them.
TEST_F(FileSet, CriterionDeletionUsesTheSelectedCell) {
  std::vector<quizdata::ResultRecord> recs;
  // The first element names std::pair because a bare braced pair gives the compiler no type to
  // deduce; the others convert to that type.
  for (auto [name, group] : {std::pair{"A", "6A"}, {"B", "6a"}, {"C", "6A"}, {"D", "5B"}}) {
    Rec r;
    r.Name = name;
    r.Group = group;
    recs.push_back(Make(r));
  }
  Write(dir / "r.qcm", recs);
  Open(dir / "r.qcm");
  parts.Pane().SelectCell(3, 1);
  EXPECT_EQ(parts.Pane().CriterionField(), "Groupe");
  EXPECT_EQ(parts.Pane().CriterionText(), "6A");
  // The answers are used in row order: "Non" keeps A and "Oui" deletes C. Only two questions come
  // up, since with true as the second argument the lower-case "6a" of B does not match "6A".
  dialogs.QuestionAnswers = {Choice::Non, Choice::Oui};
  parts.Pane().DeleteMatching("6A", true);
  EXPECT_EQ(dialogs.TextsOf("question"), (std::vector<std::string>{"Supprimer cette ligne ?", "Supprimer cette ligne ?"}));
  EXPECT_EQ(Column(parts.List(), 4), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(parts.Frame().Status(2), "Liste Modifiée");
}

TEST_F(FileSet, SavingUnderAnotherNameCopiesAndUnderTheSameNameDoesNot) {
  Write(dir / "r.qcm", Names({"A", "B"}));
  Open(dir / "r.qcm");
  // This path differs from the open file only in letter case and is taken as the same file, so the
  // user gets a message and no R.QCM appears.
  dialogs.SaveAnswers.push_back(dir.path().string() + "/R.QCM");
  parts.Files().SaveAsWithDialog();
  // A result of 0 from rfind started at position 0 means that the message begins with this text;
  // what follows it is left open.
  EXPECT_EQ(dialogs.TextsOf("information").back().rfind("Vous n'avez pas besoin d'enregistrer ce fichier.", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "R.QCM"));

  dialogs.SaveAnswers.push_back(dir / "copie.qcm");
  parts.Files().SaveAsWithDialog();
  EXPECT_EQ(Bytes(dir / "copie.qcm"), Bytes(dir / "r.qcm"));
  // After saving under another name the copy becomes the current file, so later changes go there
  // and no longer to r.qcm.
  EXPECT_EQ(parts.Files().CurrentResultFile(), dir / "copie.qcm");
  EXPECT_EQ(parts.List().RowCount(), 2);
}

// Adding writes into the open file at once, without a save, and moves to the last row: 1 + 2 = 3
// records, current row 3. This dialog returns one file, so its answer goes into OpenAnswers and
// not OpensAnswers.
TEST_F(FileSet, AppendingAFile) {
  Write(dir / "r.qcm", Names({"A"}));
  Write(dir / "plus.qcm", Names({"B", "C"}));
  Write(dir / "vide.qcm", {});
  Open(dir / "r.qcm");
  dialogs.OpenAnswers.push_back(dir / "plus.qcm");
  parts.Files().AddWithDialog();
  EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(parts.List().RowCount(), 3);
  EXPECT_EQ(parts.Pane().CurrentRow(), 3);

  // Choosing the open file as its own source is refused; otherwise its three records would be
  // doubled.
  dialogs.OpenAnswers.push_back(dir / "r.qcm");
  parts.Files().AddWithDialog();
  EXPECT_EQ(dialogs.TextsOf("information").back(), "Vous ne pouvez pas ajouter le même fichier.");
  EXPECT_EQ(FileNames(dir / "r.qcm").size(), 3u);

  // An empty source changes nothing and creates nothing.
  EXPECT_EQ(quizdata::AppendResultFile(dir / "vide.qcm", dir / "new.qcm").Status, quizdata::AppendFileStatus::EmptySource);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.qcm"));
}

TEST(AppendResultFile, DropsTheCutTailOfATarget) {
  // What a merge killed half-way leaves must not block the next merge.
  TempDir dir;
  Write(dir / "src.qcm", Names({"A"}));
  Write(dir / "cut.qcm", Names({"B"}));
  { std::ofstream(dir / "cut.qcm", std::ios::binary | std::ios::app) << "reste"; }
  const auto o = quizdata::AppendResultFile(dir / "src.qcm", dir / "cut.qcm");
  EXPECT_EQ(o.Status, quizdata::AppendFileStatus::Appended);
  EXPECT_EQ(FileNames(dir / "cut.qcm"), (std::vector<std::string>{"B", "A"}));
  // The leftover bytes have to go before the new record is written. Left in place, they would
  // shift it off the record boundary and make it unreadable.
  EXPECT_EQ(std::filesystem::file_size(dir / "cut.qcm"), 2 * quizdata::kRecordSize);
}

// Source and target are the same file here, so a rewrite that worked in place would already have
// damaged it when record 9 turns out to be missing. Records 3 and 2 come first in the order, which
// puts the failure in the middle of the work.
TEST(AtomicRewrite, FailureHalfWayLeavesTheTargetAsItWas) {
  TempDir dir;
  Write(dir / "r.qcm", Names({"A", "B", "C"}));
  const std::string before = Bytes(dir / "r.qcm");
  const std::vector<int32_t> order = {3, 2, 9, 1};  // record 9 is not there
  EXPECT_THROW(quizdata::RewriteRecords(dir / "r.qcm", order, dir / "r.qcm", dir / "$Bilan.qcm"), quizdata::IoError);
  EXPECT_EQ(Bytes(dir / "r.qcm"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "$Bilan.qcm"));

  // A writer that dies before committing leaves no file behind.
  {
    quizdata::AtomicFile f(dir / "r.qcm");
    f.Write("garbage", 7);
  }
  EXPECT_EQ(Bytes(dir / "r.qcm"), before);
  // Counting the folder's entries catches a leftover temporary file under any name: r.qcm must be
  // the only one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(FailedWriteBack, KeepsFileListAndWindow) {
  // The scratch file cannot be made: an error. The file was shortened behind
  // the parts's back: the list no longer matches it, and reloading it is
  // offered (declined here).
  for (const bool shortened : {false, true}) {
    SCOPED_TRACE(shortened ? "raccourci" : "brouillon impossible");
    TempDir dir;
    RecordingView view;
    fakes::FakeDialogs dialogs;
    ListParts parts{view, dialogs, dir.path(), French()};
    Write(dir / "r.qcm", Names({"A", "B", "C"}));
    dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "r.qcm"});
    parts.Files().OpenWithDialog();
    parts.Pane().DeleteRows(1, 1);
    // The list still refers to records 2 and 3, which a file of one record no longer has. In the
    // other case a folder bearing the scratch file's name prevents that file from being made.
    if (shortened) Write(dir / "r.qcm", Names({"A"}));
    else std::filesystem::create_directory(dir / "$Bilan.qcm");
    const std::string before = Bytes(dir / "r.qcm");
    // "Oui" agrees to save and "Non" declines the reload. When the scratch file fails there is no
    // second question, so that answer stays unused until the queue is replaced below.
    dialogs.QuestionAnswers = {Choice::Oui, Choice::Non};
    EXPECT_FALSE(parts.Close());
    EXPECT_EQ(dialogs.TextsOf("error").size(), shortened ? 0u : 1u);
    EXPECT_EQ(dialogs.TextsOf("question").size(), shortened ? 2u : 1u);
    EXPECT_EQ(Bytes(dir / "r.qcm"), before);
    EXPECT_TRUE(parts.List().Modified());
    // Refusing to save lets the deletions go, and with them the reason to keep the window open.
    dialogs.QuestionAnswers = {Choice::Non};
    EXPECT_TRUE(parts.Close());
  }
}

}  // namespace

namespace {

// The save drops only the rows deleted from the list and keeps what was added to the file
// meanwhile. Writing just the listed A and C would lose D; afterwards the list also shows D, hence
// three rows.
TEST_F(FileSet, WriteBackKeepsRecordsAppendedSinceTheListWasRead) {
  Write(dir / "r.qcm", Names({"A", "B", "C"}));
  Open(dir / "r.qcm");
  parts.Pane().DeleteRows(2, 2);
  // A player finishes while the teacher prunes the list.
  ASSERT_TRUE(quizdata::AppendRecords(dir / "r.qcm", Names({"D"})).Ok);
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(parts.Files().SaveListChanges());
  EXPECT_EQ(FileNames(dir / "r.qcm"), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(parts.List().RowCount(), 3);
  EXPECT_FALSE(parts.List().Modified());
}

}  // namespace

namespace {

// The first list is opened as a merge and the second is remembered for deletion, all without a
// dialog. gone.qcm does not exist, and DeleteFiles passes over it without a message.
TEST_F(FileSet, FileManagementOkOpensTheStartFilesAndSetsTheFlag) {
  Write(dir / "a.qcm", Names({"A1"}));
  Write(dir / "b.qcm", Names({"B1", "B2"}));
  Write(dir / "old.qcm", Names({"X"}));
  parts.Files().ApplyFileManagement({dir / "a.qcm", dir / "b.qcm"}, {dir / "old.qcm", dir / "gone.qcm"}, true);
  EXPECT_EQ(parts.Files().CurrentResultFile(), dir / "bilan~total.qcm");
  EXPECT_EQ(parts.List().RowCount(), 3);
  EXPECT_TRUE(parts.Files().KeepTotalFile());
  parts.Files().DeleteFiles(parts.Files().DeleteList());
  EXPECT_FALSE(std::filesystem::exists(dir / "old.qcm"));
  EXPECT_EQ(parts.Files().DeleteList().size(), 2u);  // the list itself stays
  EXPECT_TRUE(dialogs.Calls.empty());
}

}  // namespace

namespace {

// With no current file there is nothing to append to, so the chosen file is opened instead. Its
// count stays at two, which shows that it was not appended to itself.
TEST_F(FileSet, AddingWithNothingOpenOpensTheChosenFile) {
  Write(dir / "plus.qcm", Names({"B", "C"}));
  dialogs.OpenAnswers.push_back(dir / "plus.qcm");
  parts.Files().AddWithDialog();
  EXPECT_EQ(parts.Files().CurrentResultFile(), dir / "plus.qcm");
  EXPECT_EQ(parts.List().RowCount(), 2);
  EXPECT_EQ(FileNames(dir / "plus.qcm").size(), 2u);
  EXPECT_TRUE(dialogs.TextsOf("information").empty());
}

// Two browsers on one file: the second one's list predates the first one's save.
TEST(WriteBackTogether, AStaleListSavesNothingAndOffersToReload) {
  TempDir dir;
  const std::string file = dir / "r.qcm";
  Write(file, Names({"A", "B", "C", "D"}));
  RecordingView view_a, view_b;
  fakes::FakeDialogs dialogs_a, dialogs_b;
  ListParts a{view_a, dialogs_a, dir.path(), French()}, b{view_b, dialogs_b, dir.path(), French()};
  // Both lists are read before either one saves, so b's list describes the file with A, B, C and D
  // as records 1 to 4.
  for (auto [parts, dialogs] : {std::pair{&a, &dialogs_a}, {&b, &dialogs_b}}) {
    dialogs->OpensAnswers.push_back(std::vector<std::string>{file});
    parts->Files().OpenWithDialog();
  }
  a.Pane().SortOn(4);
  a.Pane().DeleteRows(1, 1);  // A
  dialogs_a.QuestionAnswers.push_back(Choice::Oui);
  ASSERT_TRUE(a.Files().SaveListChanges());
  // A player appends a run; B deletes its row 3, "C" when its list was read.
  std::vector<quizdata::ResultRecord> late = Names({"E"});
  ASSERT_TRUE(quizdata::AppendRecords(file, late).Ok);
  // The file now holds B, C, D, E: four records, as when b read it, so the count alone does not
  // reveal the change. Writing b's remaining numbers 1, 2 and 4 would keep B, C and E, losing D
  // and keeping the C it meant to delete.
  b.Pane().SortOn(4);
  b.Pane().DeleteRows(3, 3);
  const std::string before = Bytes(file);
  // "Non" keeps the old list with its deletion, so the second pass meets the same question. "Oui"
  // reloads, yet the call still returns false because nothing was saved.
  for (Choice reload : {Choice::Non, Choice::Oui}) {
    dialogs_b.QuestionAnswers = {Choice::Oui, reload};
    EXPECT_FALSE(b.Files().SaveListChanges());
    EXPECT_EQ(Bytes(file), before);
    const std::string asked = dialogs_b.TextsOf("question").back();
    EXPECT_NE(asked.find("rien n'a été enregistré"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Ces suppressions seront alors perdues :\nC – "), std::string::npos) << asked;
  }
  // Reloaded: every record nobody deleted is there, and the list is clean.
  EXPECT_EQ(Column(b.List(), 4), (std::vector<std::string>{"B", "C", "D", "E"}));
  EXPECT_FALSE(b.List().Modified());
  EXPECT_EQ(b.Frame().Status(2), "");
  // The reload dropped the deletion of C, so it is made again, now on row 2. This time the list
  // matches the file and the save goes through.
  b.Pane().DeleteRows(2, 2);
  dialogs_b.QuestionAnswers = {Choice::Oui};
  ASSERT_TRUE(b.Files().SaveListChanges());
  EXPECT_EQ(FileNames(file), (std::vector<std::string>{"B", "D", "E"}));
}

// Both names lead to the same file on disk. Putting a new file in place of r.qcm would leave
// lien.qcm with the old records, so the save offers another name instead.
TEST_F(FileSet, AHardLinkedFileIsNotSplitButTheListCanGoElsewhere) {
  Write(dir / "r.qcm", Names({"A", "B", "C"}));
  std::filesystem::create_hard_link(dir / "r.qcm", dir / "lien.qcm");
  Open(dir / "r.qcm");
  parts.Pane().DeleteRows(2, 2);
  const std::string before = Bytes(dir / "r.qcm");
  // The first "Oui" agrees to save, the second to choose another name. Since the list does get
  // written there, SaveListChanges returns true.
  dialogs.QuestionAnswers = {Choice::Oui, Choice::Oui};
  dialogs.SaveAnswers.push_back(dir / "copie.qcm");
  EXPECT_TRUE(parts.Files().SaveListChanges());
  const std::string asked = dialogs.TextsOf("question").back();
  EXPECT_NE(asked.find("liens physiques"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Voulez-vous enregistrer la liste sous un autre nom ?"), std::string::npos) << asked;
  EXPECT_EQ(dialogs.TextsOf("save").back(), "Enregistrer le bilan sous");
  EXPECT_EQ(Bytes(dir / "r.qcm"), before);
  EXPECT_EQ(Bytes(dir / "lien.qcm"), before);
  EXPECT_EQ(FileNames(dir / "copie.qcm"), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(parts.Files().CurrentResultFile(), dir / "copie.qcm");
  EXPECT_FALSE(parts.List().Modified());
  // The window may close now: the list is saved.
  EXPECT_TRUE(parts.Close());
}

TEST_F(FileSet, ClosingLeavesAScratchFileAnotherSaveHolds) {
  Write(dir / "r.qcm", Names({"A"}));
  Open(dir / "r.qcm");
  std::ofstream(dir / "$Bilan.qcm") << "en cours";
  // The lock belongs to this open file description and not to the process, so it also stands
  // against another descriptor opened by the browser in this same process. An ordinary fcntl lock
  // would not conflict there.
  const int fd = ::open((dir / "$Bilan.qcm").c_str(), O_RDWR | O_CLOEXEC);
  // Zeroed fields matter: a start and a length of 0 cover the whole file, and F_OFD_SETLK requires
  // l_pid to be 0.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  EXPECT_TRUE(parts.Close());
  EXPECT_EQ(Bytes(dir / "$Bilan.qcm"), "en cours");
  ::close(fd);
}

}  // namespace

namespace {

// 30 kB of notes: as long as a record, and no record.
std::string Notes() {
  std::string text;
  // The last pass starts below 30000 bytes and adds a whole line, so the text ends slightly above
  // that length.
  for (int i = 0; text.size() < 30000; ++i) text += "Ligne " + std::to_string(i) + " : DUPONT 12,5\r\n";
  return text;
}

// The text is long enough to pass for a record by size, so the refusal has to come from its
// content. Neither opening nor closing may change a byte of it.
TEST_F(FileSet, AFileThatIsNoResultFileListsNoRowAndIsNeverWritten) {
  const std::string notes = Notes();
  std::ofstream(dir / "notes.txt", std::ios::binary) << notes;
  parts.Start();
  Open(dir / "notes.txt");
  EXPECT_EQ(parts.List().RowCount(), 0);
  EXPECT_EQ(dialogs.TextsOf("information"),
            std::vector<std::string>{quizdata::NotResultFileMessage(dir / "notes.txt")});
  EXPECT_FALSE(parts.Frame().Enabled(results::Command::DeleteRows));
  EXPECT_TRUE(parts.Close());
  EXPECT_EQ(Bytes(dir / "notes.txt"), notes);

  // A result file that became text after it was listed: the save says so and writes nothing.
  Write(dir / "r.qcm", Names({"A", "B", "C"}));
  Open(dir / "r.qcm");
  parts.Pane().DeleteRows(1, 1);
  // Replaces the content after the list was read, so the check made on opening is not enough: the
  // save must look at the file again.
  std::ofstream(dir / "r.qcm", std::ios::binary | std::ios::trunc) << notes;
  dialogs.QuestionAnswers = {Choice::Oui};
  EXPECT_FALSE(parts.Files().SaveListChanges());
  EXPECT_EQ(dialogs.TextsOf("error").back(), quizdata::NotResultFileMessage(dir / "r.qcm"));
  EXPECT_EQ(Bytes(dir / "r.qcm"), notes);
  EXPECT_TRUE(parts.List().Modified());
  // Nor copied under another name.
  dialogs.QuestionAnswers = {Choice::Non};
  dialogs.SaveAnswers.push_back(dir / "copie.qcm");
  parts.Files().SaveAsWithDialog();
  EXPECT_NE(dialogs.TextsOf("error").back().find("n'est pas un fichier de résultats"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "copie.qcm"));
}

// A save that runs out of space must leave the old file whole, keep the deletions in the list and
// remove its partial copy, so that the user can free some room and try again.
TEST(FailedWriteBack, AFullDiskKeepsTheFileAndTheDeletions) {
  testsupport::SmallTmpfs fs(2 << 20);  // room for the file and its copy, once emptied
  if (!fs.Mounted()) GTEST_SKIP() << "monter un tmpfs demande d'être administrateur";
  // The browser's own folder lies outside the small file system, so the space there is used by the
  // result file and the filler alone.
  TempDir program;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  ListParts parts{view, dialogs, program.path(), French()};
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("N" + std::to_string(i));
  Write(fs / "r.qcm", Names(names));
  dialogs.OpensAnswers.push_back(std::vector<std::string>{fs / "r.qcm"});
  parts.Files().OpenWithDialog();
  parts.Pane().DeleteRows(1, 1);
  fs.Fill("plein");
  const std::string before = Bytes(fs / "r.qcm");
  dialogs.QuestionAnswers = {Choice::Oui};
  EXPECT_FALSE(parts.Files().SaveListChanges());
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  const std::string said = dialogs.TextsOf("error").front();
  EXPECT_NE(said.find("Disque plein"), std::string::npos) << said;
  EXPECT_NE(said.find("la liste garde ses suppressions"), std::string::npos) << said;
  EXPECT_EQ(Bytes(fs / "r.qcm"), before);
  EXPECT_TRUE(parts.List().Modified());
  // The two entries are r.qcm and the filler "plein"; a third would be the unfinished copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fs.path()), std::filesystem::directory_iterator()), 2);
  // The window stays open until the list is written or let go.
  dialogs.QuestionAnswers = {Choice::Oui};
  EXPECT_FALSE(parts.Close());
  // With the filler gone there is room for the copy again. The same close that failed above now
  // succeeds and writes 20 - 1 = 19 records.
  std::filesystem::remove(fs / "plein");
  dialogs.QuestionAnswers = {Choice::Oui};
  EXPECT_TRUE(parts.Close());
  EXPECT_EQ(FileNames(fs / "r.qcm").size(), 19u);
}

}  // namespace
