/*
 * Checks how the settings in Ovrix.ini are parsed, applied and written back, from the bare format
 * up to a whole browser. ParseOvrixIni turns the bytes into a list of steps in file order,
 * BrowserSettings hands them on through callbacks and keeps the recent files, and Browser opens
 * and sorts result files accordingly. The browser tests share a temporary folder per test, so one
 * browser can write the file and a second one read it. Order matters throughout: a step acts on
 * the state left by the steps before it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "model/browser.h"
#include "fakes/fakes.h"
#include "helpers.h"
#include "quizdata/ovrix_ini.h"

using namespace testing_results;
using results::Browser;
using results::RecentKind;

namespace {

using Step = quizdata::OvrixIniStep;

// The paths of the last section of a kind, and whether there was one.
std::optional<std::vector<std::string>> Section(const std::vector<Step>& steps, Step::Kind kind) {
  // The result stays empty when the section is absent, but holds an empty list when the section is
  // there without paths. A later section of the same kind replaces an earlier one.
  std::optional<std::vector<std::string>> out;
  for (const Step& s : steps)
    if (s.What == kind) out = s.Paths;
  return out;
}

// For steps where only their presence counts, such as KeepTotal.
bool Has(const std::vector<Step>& steps, Step::Kind kind) {
  for (const Step& s : steps)
    if (s.What == kind) return true;
  return false;
}

// Each test gets a new folder, view and dialogs. Browsers made within one test share them, so
// dialog calls add up until a test clears them.
struct Settings : ::testing::Test {
  TempDir dir;
  RecordingView view;
  fakes::FakeDialogs dialogs;

  std::string Ini() const { return Bytes(dir / "Ovrix.ini"); }
  // Binary mode writes the line ends and the single-byte accents exactly as given. The temporary
  // stream closes at the end of the statement, so the file is complete before a browser reads it.
  void SetIni(const std::string& bytes) { std::ofstream(dir / "Ovrix.ini", std::ios::binary) << bytes; }
  // Recent files that do not exist are dropped on reading, so a test that expects them back has to
  // create them first.
  void Touch(const std::string& name) { std::ofstream(dir / name) << ""; }
};

TEST_F(Settings, WriteAndReadBack) {
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) Touch(f);
  Write(dir / "un.qcm", Names({"B", "A"}));
  Write(dir / "deux.qcm", Names({"C"}));
  {
    // The inner scope ends the first browser before the second starts, so the only thing that
    // passes between them is what is on disk.
    Browser b(view, view, dialogs, dir.path(), French());
    b.Start();
    b.ReadSettings();
    // Column 4 holds the names, and its key is what "[tri]Nom" records.
    b.Pane().SortOn(4);
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) b.Settings().AddRecentFile(dir / f, RecentKind::Qcm);
    b.Files().KeepFileManagement({dir / "un.qcm", dir / "deux.qcm"}, {}, true);
    EXPECT_FALSE(b.Files().KeepTotalFile());  // Annuler keeps the box but not the flag
    // Closing is what writes the settings file compared below.
    ASSERT_TRUE(b.Close());
  }
  // Recent files are written oldest first. Reading adds them one after the other, each on top of
  // the last, so a, b, c in the file comes back as c, b, a, the order the first browser had.
  const std::string expected = "[tri]Nom\r\n\r\n{permanent}\r\n\r\n[fichiers bilans]\r\n" + (dir / "un.qcm").string() + "\r\n" +
                               (dir / "deux.qcm").string() + "\r\n\r\n[fichiers bilans a effacer]\r\n\r\n[QCM m\xE9moris\xE9s]\r\n" +
                               (dir / "a.txt").string() + "\r\n" + (dir / "b.txt").string() + "\r\n" + (dir / "c.txt").string() +
                               "\r\n\r\n[bilan m\xE9moris\xE9s]\r\n\r\n";
  EXPECT_EQ(Ini(), expected);

  Browser again(view, view, dialogs, dir.path(), French());
  again.Start();
  again.ReadSettings();
  EXPECT_EQ(again.Settings().Recent(RecentKind::Qcm).Paths(), (std::vector<std::string>{dir / "c.txt", dir / "b.txt", dir / "a.txt"}));
  // The first browser's flag was still false here; the "{permanent}" line it wrote sets both the
  // flag and the box when read.
  EXPECT_TRUE(again.Files().KeepTotalFile());
  EXPECT_TRUE(again.Files().KeepBoxChecked());
  // Two start files are merged into this one, so the list below holds A and B from the first and C
  // from the second.
  EXPECT_EQ(again.Files().CurrentResultFile(), dir / "bilan~total.qcm");
  EXPECT_EQ(Column(again.List(), 4), (std::vector<std::string>{"A", "B", "C"}));  // opened sorted by "Nom"
  EXPECT_EQ(again.Pane().CheckedSortKey(), 4);
  EXPECT_TRUE(dialogs.Calls.empty());
}

TEST(RecentFilesList, SixthDropsTheOldestAndReopeningMovesUp) {
  results::RecentFiles r;
  // Five paths are kept: adding "6" pushes out "1". Adding "4" again moves it to the front without
  // a second entry, and nothing is dropped.
  for (const char* p : {"1", "2", "3", "4", "5", "6"}) r.Add(p);
  EXPECT_EQ(r.Paths(), (std::vector<std::string>{"6", "5", "4", "3", "2"}));
  r.Add("4");
  EXPECT_EQ(r.Paths(), (std::vector<std::string>{"4", "6", "5", "3", "2"}));
  // The oldest path is the last in the list.
  EXPECT_EQ(r.TakeOldest(), "2");
}

TEST_F(Settings, UnknownSortKeySortsOnTheDateAndIsForgotten) {
  std::vector<quizdata::ResultRecord> recs;
  // The dates are out of order, and each record is named after its own date, so the name column
  // shows how the rows were sorted.
  for (double start : {46002.0, 46000.0, 46001.0}) {
    Rec r;
    r.Start = start;
    r.Name = std::to_string(static_cast<int>(start));
    recs.push_back(Make(r));
  }
  Write(dir / "r.qcm", recs);
  SetIni("[tri]Classe\r\n\r\n[fichiers bilans]\r\n" + (dir / "r.qcm").string() + "\r\n\r\n");
  {
    Browser b(view, view, dialogs, dir.path(), French());
    b.Start();
    b.ReadSettings();
    EXPECT_EQ(Column(b.List(), 4), (std::vector<std::string>{"46000", "46001", "46002"}));
    // No column is marked as the sort key, although the rows are in date order. Without a settings
    // file the date column is the marked one, with index 0.
    EXPECT_EQ(b.Pane().CheckedSortKey(), -1);
    ASSERT_TRUE(b.Close());
  }
  // The seven characters are "[tri]" and its line end, so the unknown key was not written back.
  EXPECT_EQ(Ini().substr(0, 7), "[tri]\r\n");
}

TEST_F(Settings, NoSettingsFileOpensNothingAndSaysNothing) {
  // This is the default result file, put there to show that it is not opened without a start
  // section. An empty start section does open it.
  Write(dir / "bilan.qcm", Names({"A"}));
  Browser b(view, view, dialogs, dir.path(), French());
  b.Start();
  b.ReadSettings();
  EXPECT_EQ(b.List().RowCount(), 0);
  EXPECT_EQ(b.Frame().Mode(), results::ViewMode::List);
  EXPECT_EQ(b.Pane().SortKey(), "Date et heure");
  EXPECT_EQ(b.Pane().CheckedSortKey(), 0);
  EXPECT_FALSE(b.Files().KeepTotalFile());
  EXPECT_TRUE(dialogs.Calls.empty());
}

// "ovrix FILE.qcm" (a result file opened from the desktop): that file is
// listed in place of the start files, which are neither opened nor merged.
TEST_F(Settings, AFileNamedAtStartIsOpenedInPlaceOfTheStartFiles) {
  Write(dir / "a.qcm", Names({"A"}));
  Write(dir / "b.qcm", Names({"B"}));
  Write(dir / "c.qcm", Names({"C1", "C2"}));
  const std::string starts = "[fichiers bilans]\r\n" + (dir / "a.qcm").string() + "\r\n" +
                             (dir / "b.qcm").string() + "\r\n\r\n";
  const struct {
    const char* what;
    std::string ini;  // empty: none
    std::string named;
    int rows;
    bool says_missing;
  } cases[] = {
      {"start files in the settings", starts, dir / "c.qcm", 2, false},
      {"no settings file", "", dir / "c.qcm", 2, false},
      {"a file that is not there", starts, dir / "absent.qcm", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, so the file of the case before must go, or "no settings file"
    // would still find it. Removing a file that is not there is no error.
    std::filesystem::remove(dir / "Ovrix.ini");
    if (!c.ini.empty()) SetIni(c.ini);
    dialogs.Calls.clear();
    Browser b(view, view, dialogs, dir.path(), French());
    b.Start();
    // The file has to be named before the settings are read, because reading them is what opens
    // the start files.
    b.Files().OpenAtStart(c.named);
    b.ReadSettings();
    // A named file that is missing is still the current one; the list stays empty and a dialog
    // names it.
    EXPECT_EQ(b.Files().CurrentResultFile(), c.named);
    EXPECT_EQ(b.List().RowCount(), c.rows);
    // Merging the two start files would have created this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "bilan~total.qcm"));
    std::string said;
    for (const auto& call : dialogs.Calls) said += call.Text + "\n";
    EXPECT_EQ(said.find("absent.qcm") != std::string::npos, c.says_missing) << said;
    // The start files stay the settings' own.
    if (!c.ini.empty()) {
      EXPECT_EQ(b.Files().StartFiles(), (std::vector<std::string>{dir / "a.qcm", dir / "b.qcm"}));
    }
  }
}

TEST_F(Settings, EmptyStartSectionOpensTheDefaultFile) {
  Write(dir / "bilan.qcm", Names({"A", "B"}));
  // The blank line right after the section name ends the list, so the section is present but has
  // no paths.
  SetIni("[tri]Nom\r\n\r\n[fichiers bilans]\r\n\r\n");
  Browser b(view, view, dialogs, dir.path(), French());
  b.Start();
  b.ReadSettings();
  EXPECT_EQ(b.Files().CurrentResultFile(), dir / "bilan.qcm");
  EXPECT_EQ(b.List().RowCount(), 2);
}

TEST_F(Settings, LinesActInTheOrderTheFileGivesThem) {
  Write(dir / "un.qcm", Names({"B", "A"}));
  Write(dir / "ancien.qcm", Names({"C"}));
  // Edited by hand: recent files first, then the start file, then the key.
  SetIni("[bilan m\xE9moris\xE9s]\r\n" + (dir / "ancien.qcm").string() + "\r\n\r\n[fichiers bilans]\r\n" + (dir / "un.qcm").string() +
         "\r\n\r\n[tri]Nom\r\n\r\n");
  // Files saved by the program begin with "[tri]", which is why they open already sorted; this one
  // has it last.
  Browser b(view, view, dialogs, dir.path(), French());
  b.Start();
  b.ReadSettings();
  // The file opened last is the newest recent file.
  EXPECT_EQ(b.Settings().Recent(RecentKind::Bilan).Paths(), (std::vector<std::string>{dir / "un.qcm", dir / "ancien.qcm"}));
  // It opened before "[tri]" was read: in file order, not by name.
  EXPECT_EQ(Column(b.List(), 4), (std::vector<std::string>{"B", "A"}));
}

TEST(OvrixIniFormat, LinesAreTakenOnlyWhenTheFileGoesOn) {
  struct IniCase {
    std::string bytes;
    std::vector<std::string> start;
    bool has_keep;
  };
  // A line counts only if something follows its line end. In the first two cases "/b.qcm" is the
  // last line and is lost, with or without a line end, and in the third "{permanent}" is lost the
  // same way while the blank line saves "/b.qcm". A line of spaces ends a list just as an empty
  // one does, so in the fourth "/b.qcm" belongs to no section. Both kinds of line end are
  // accepted.
  const IniCase cases[] = {
      {"[fichiers bilans]\r\n/a.qcm\r\n/b.qcm", {"/a.qcm"}, false},
      {"[fichiers bilans]\r\n/a.qcm\r\n/b.qcm\r\n", {"/a.qcm"}, false},
      {"[fichiers bilans]\n/a.qcm\n/b.qcm\n\n{permanent}\n", {"/a.qcm", "/b.qcm"}, false},
      {"{permanent}\n[fichiers bilans]\n  \n/b.qcm\n\n", {}, true},
  };
  for (const IniCase& c : cases) {
    const std::vector<Step> steps = quizdata::ParseOvrixIni(c.bytes);
    // An absent section would not equal an empty list, so the last case also proves that its
    // section was found.
    EXPECT_EQ(Section(steps, Step::Kind::StartFiles), c.start) << c.bytes;
    EXPECT_EQ(Has(steps, Step::Kind::KeepTotal), c.has_keep) << c.bytes;
  }
}

TEST(OvrixIniFormat, ListsAreCutAt255Paths) {
  quizdata::OvrixIni ini;
  for (int i = 0; i < 300; ++i) ini.StartFiles.push_back("/f" + std::to_string(i));
  const auto back = Section(quizdata::ParseOvrixIni(quizdata::FormatOvrixIni(ini)), Step::Kind::StartFiles);
  ASSERT_TRUE(back);
  // Of "/f0" to "/f299" the first 255 survive, the last being "/f254"; what is cut is the end of
  // the list.
  EXPECT_EQ(back->size(), 255u);
  EXPECT_EQ(back->back(), "/f254");
}

TEST_F(Settings, PathsOutsideWindows1252SurviveARoundTrip) {
  Touch("класс.txt");  // Cyrillic, UTF-8
  Touch("élève.txt");                         // é, è
  {
    Browser b(view, view, dialogs, dir.path(), French());
    // Cyrillic letters have no Windows-1252 code, so this path has to be written in another way
    // that the reader can tell apart.
    b.Settings().AddRecentFile(dir / "класс.txt", RecentKind::Qcm);
    b.Settings().AddRecentFile(dir / "élève.txt", RecentKind::Qcm);
    b.WriteSettings();
  }
  EXPECT_NE(Ini().find("\xe9l\xe8ve.txt"), std::string::npos);  // Windows-1252 where it can
  Browser b(view, view, dialogs, dir.path(), French());
  b.ReadSettings();
  // Missing files are dropped on reading, so a count of two means both names came back well enough
  // to find the files.
  EXPECT_EQ(b.Settings().Recent(RecentKind::Qcm).Paths().size(), 2u);
}

}  // namespace

// The settings part alone: what it reads is handed on line by line, and a
// settings file that cannot be written is said so.
namespace {

TEST_F(Settings, EachLineIsHandedOnInTheOrderOfTheFile) {
  Touch("vu.txt");
  SetIni("[fichiers bilans a effacer]\r\n" + (dir / "vieux.qcm").string() + "\r\n\r\n{permanent}\r\n\r\n[tri]Nom\r\n\r\n" +
         "[QCM m\xE9moris\xE9s]\r\n" + (dir / "vu.txt").string() + "\r\n" + (dir / "absent.txt").string() +
         "\r\n\r\n[fichiers bilans]\r\n" + (dir / "un.qcm").string() + "\r\n\r\n");
  // No browser here: the callbacks stand in for it and only note what they are given.
  results::BrowserSettings settings(view, dialogs, dir / "Ovrix.ini");
  std::vector<std::string> trace;
  // Recent files have no callback, because the settings keep them themselves. The start file and
  // the file to delete do not exist, yet both are handed on: checking them is left to the
  // receiver.
  settings.Read(dir / "Ovrix.ini",
                {.SortKey = [&](const quizdata::Cp1252String& key) { trace.push_back("tri " + key); },
                 .KeepTotal = [&](bool keep) { trace.push_back(keep ? "garder" : "effacer"); },
                 .StartFiles = [&](std::vector<std::string> p) { trace.push_back("ouvrir " + p.at(0)); },
                 .DeleteFiles = [&](std::vector<std::string> p) { trace.push_back("supprimer " + p.at(0)); }});
  // The order is that of the lines in the file, not the order in which the callbacks are listed.
  EXPECT_EQ(trace, (std::vector<std::string>{"supprimer " + (dir / "vieux.qcm").string(), "garder", "tri Nom",
                                             "ouvrir " + (dir / "un.qcm").string()}));
  // A recent file that no longer exists is not offered.
  EXPECT_EQ(settings.Recent(RecentKind::Qcm).Paths(), std::vector<std::string>{dir / "vu.txt"});
  EXPECT_TRUE(dialogs.Calls.empty());
}

TEST_F(Settings, ASettingsFileThatCannotBeWrittenIsSaidSo) {
  // The folder "absent" does not exist, so the file cannot be created in it. Constructing the
  // object touches nothing on disk.
  results::BrowserSettings settings(view, dialogs, dir / "absent" / "Ovrix.ini");
  settings.AddRecentFile("/classe/quiz.txt", RecentKind::Qcm);
  // The failure is both returned and shown, in exactly one error box.
  EXPECT_FALSE(settings.Write({.SortKey = "Nom", .KeepTotal = false, .StartFiles = {}, .DeleteFiles = {}}));
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(dialogs.TextsOf("error")[0].find("Les réglages n'ont pas pu être enregistrés."), std::string::npos);
  // Writing must not create the missing folder to get its way.
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

}  // namespace
