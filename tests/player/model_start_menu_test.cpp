// "Velto.ini" read and written without a window, and the start menu as the
// engine runs it: at start-up, after a run, from the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/start_menu.h"
#include "player_fakes.h"

namespace {

using namespace playertest;
using player::MenuEntry;
using player::StartMenuSettings;

// Checks the start menu at two levels. The first tests turn settings into bytes and back with the
// free functions, where ReadStartupMenu stops at a row without a title while ReadMenuSettings
// keeps the gap for the editor. The later ones drive a real engine against scripted fakes: a
// harness puts "Velto.ini" in a scratch folder, the fake window's callback plays the user inside
// the list, and the tests then look at what the window, dialogs and result file recorded. Scripts
// such as row picks, names and dialog answers must be set before the engine call that uses them.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Fills all ten rows, then empties index 4. The same settings therefore give four entries at
// start-up (indexes 0 to 3) but ten rows in the editor, which lets one fixture tell the two
// readers apart.
StartMenuSettings TenRowsWithAGap(bool show, bool close) {
  StartMenuSettings s;
  s.ShowAtStart = show;
  s.CloseAfterRun = close;
  for (int i = 0; i < player::kMenuRows; ++i)
    s.Rows[i] = {"Questionnaire " + std::to_string(i + 1), "C:\\QCM\\q" + std::to_string(i + 1) + ".txt"};
  s.Rows[0].Title = "Les capitales d'été";  // UTF-8 in, Windows-1252 in the file
  s.Rows[4] = {};                                           // an empty row in the middle
  return s;
}

TEST(StartMenuFile, WrittenBytesAreTheFixedForm) {
  StartMenuSettings s;
  s.ShowAtStart = true;
  s.Rows[0] = {"Les capitales", "C:\\QCM\\capitales.txt"};
  s.Rows[1] = {"Les fleuves", "C:\\QCM\\fleuves.txt"};
  // The expected text is in Windows-1252, so the accented letter is the single byte E9, not the
  // two bytes UTF-8 would use.
  std::vector<std::string> want = {"[ Menu de d\xE9marrage de Testivo]", "VALIDITE : VRAI", "FERMETURE : FAUX",
                                   "Les capitales {C:\\QCM\\capitales.txt}", "Les fleuves {C:\\QCM\\fleuves.txt}"};
  // Unused rows are written too: 2 filled rows and 8 of these make the fixed ten, after three
  // header lines.
  for (int i = 0; i < 8; ++i) want.push_back(" {}");
  EXPECT_EQ(player::WriteMenuSettings(s), Crlf(want));
}

TEST(StartMenuFile, WrittenAndReadBackForEverySetting) {
  for (const bool show : {false, true})
    for (const bool close : {false, true}) {
      SCOPED_TRACE(std::string(show ? "VALIDITE VRAI" : "VALIDITE FAUX") + (close ? " FERMETURE VRAI" : " FERMETURE FAUX"));
      const StartMenuSettings s = TenRowsWithAGap(show, close);
      const std::string bytes = player::WriteMenuSettings(s);
      EXPECT_NE(bytes.find("Les capitales d'\xE9t\xE9 {"), std::string::npos);
      // The editor gets back all ten rows, the empty one included.
      EXPECT_EQ(player::ReadMenuSettings(bytes), s);
      // At start-up the list stops at the empty row; a menu that is off reads no FERMETURE.
      const player::StartupMenu menu = player::ReadStartupMenu(bytes);
      EXPECT_EQ(menu.Show, show);
      // An unread FERMETURE is nullopt, which differs from a value of false. With the menu off,
      // nullopt is expected even when the file says VRAI.
      EXPECT_EQ(menu.CloseAfterRun, show ? std::optional<bool>(close) : std::nullopt);
      if (show) {
        // A fatal check, because the lines below index the entries and a shorter list would be
        // read out of bounds.
        ASSERT_EQ(menu.Entries.size(), 4u);
        EXPECT_EQ(menu.Entries[0].Title, "Les capitales d'été");
        EXPECT_EQ(menu.Entries[3], (MenuEntry{"Questionnaire 4", "C:\\QCM\\q4.txt"}));
      } else {
        EXPECT_TRUE(menu.Entries.empty());
      }
    }
}

TEST(StartMenuFile, TenthRowListedAndShownAgain) {
  StartMenuSettings s = TenRowsWithAGap(true, false);
  // Closes the gap at index 4; otherwise the start-up list would end after four entries and never
  // reach the tenth row.
  s.Rows[4] = {"Cinq", "cinq.txt"};
  const std::string bytes = player::WriteMenuSettings(s);
  ASSERT_EQ(player::ReadStartupMenu(bytes).Entries.size(), 10u);
  EXPECT_EQ(player::ReadStartupMenu(bytes).Entries[9].Path, "C:\\QCM\\q10.txt");
  EXPECT_EQ(player::ReadMenuSettings(bytes).Rows[9].Title, "Questionnaire 10");
}

TEST(StartMenuFile, HandEditedFilesAreReadSafely) {
  struct Case {
    const char* name;
    std::string bytes;
    bool show;
    // Holds nullopt when start-up is expected to find no FERMETURE value.
    std::optional<bool> close;
    std::vector<MenuEntry> entries;
  };
  // Lower-case keywords must be accepted, and the twelve entries are two more than the menu holds,
  // so T11 and T12 must be dropped.
  std::vector<std::string> twelve = {"[x]", "validite : vrai", "fermeture : faux"};
  for (int i = 1; i <= 12; ++i) twelve.push_back("T" + std::to_string(i) + " {p" + std::to_string(i) + "}");
  std::vector<MenuEntry> first_ten;
  for (int i = 1; i <= 10; ++i) first_ten.push_back({"T" + std::to_string(i), "p" + std::to_string(i)});
  // The header is read by position: a FERMETURE line in second place leaves the menu off yet still
  // sets the close flag. A missing FERMETURE line is taken as the first entry instead. An unclosed
  // brace still gives a path, but a line without a brace ends the list, so "C {c}" is not reached.
  // The nul case passes its length, 4 + 17 + 5 = 26 bytes, because a plain literal would be cut at
  // the nul; the count stops at the closing brace.
  const Case cases[] = {
      {"more than ten entry lines", Crlf(twelve), true, false, first_ten},
      {"empty file", "", false, std::nullopt, {}},
      {"title line only", "[ Menu]", false, std::nullopt, {}},
      {"FERMETURE in place of VALIDITE", Crlf({"[]", "FERMETURE : VRAI", "VALIDITE : VRAI", "A {a}"}), false, true, {}},
      {"menu on, file ends", Crlf({"[]", "VALIDITE : VRAI"}), false, std::nullopt, {}},
      {"no FERMETURE line", Crlf({"[]", "Validite: Vrai", "A {a}", "B{ b }"}), true, std::nullopt,
       {{"A", "a"}, {"B", "b"}}},
      {"last line without its end", "[]\r\nVALIDITE : VRAI\r\nFERMETURE : FAUX\r\nA {a}\r\nB {b}", true, false,
       {{"A", "a"}, {"B", "b"}}},
      {"LF ends", "[]\nVALIDITE : VRAI\nFERMETURE : VRAI\nA {a}\n", true, true, {{"A", "a"}}},
      {"garbage lines", Crlf({"\x01\xFF\x80", "VALIDITE VRAI", "FERMETURE", "A {a", "}B{ b", "no brace", "C {c}"}),
       true, false, {{"A", "a"}, {"}B", "b"}}},
      {"nul bytes", std::string("[]\r\nVALIDITE : VRAI\r\n\0 {x}\r\n", 26), true, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const player::StartupMenu menu = player::ReadStartupMenu(c.bytes);
    EXPECT_EQ(menu.Show, c.show);
    EXPECT_EQ(menu.CloseAfterRun, c.close);
    EXPECT_EQ(menu.Entries, c.entries);
    // Run on the same bytes so that an exception from the editor's reader fails the case too; its
    // values are checked below on two chosen files.
    const StartMenuSettings edited = player::ReadMenuSettings(c.bytes);  // never more than ten rows
    (void)edited;
  }
  const StartMenuSettings edited = player::ReadMenuSettings(Crlf(twelve));
  EXPECT_TRUE(edited.ShowAtStart);
  EXPECT_EQ(edited.Rows[9], (MenuEntry{"T10", "p10"}));
  // The editor stops at the first line that trims to nothing.
  const StartMenuSettings gap = player::ReadMenuSettings(Crlf({"[]", "VALIDITE : FAUX", "FERMETURE : VRAI", "A {a}", "  ", "B {b}"}));
  EXPECT_FALSE(gap.ShowAtStart);
  EXPECT_TRUE(gap.CloseAfterRun);
  EXPECT_EQ(gap.Rows[0], (MenuEntry{"A", "a"}));
  // Row 1 stays empty and "B {b}" is not moved up into it, since reading ended at the blank line.
  EXPECT_EQ(gap.Rows[1], MenuEntry{});
}

// ---- the engine ----

struct MenuHarness : Harness {
  // The base constructor has already called StartProgram on the scratch folder, so these files,
  // and the settings written later, appear after the engine has started.
  MenuHarness() {
    Write("court.txt", {"Court", "1. Oui ?", "Oui", "Non", ""});
    Write("autre.txt", {"Autre", "1. Non ?", "Non", "Oui", ""});
  }
  void Settings(const std::vector<std::string>& lines) { Write("Velto.ini", lines); }
  // Answers the one question and goes on: the run ends by itself.
  void FinishRun() {
    Engine.ChooseAnswer(0);
    Engine.GoOn();
  }
  // The user picks a row in the list, or closes it without one.
  void PickInMenu(std::vector<int> rows) {
    // The callback owns its list of rows and uses one up per showing. A negative row spends a
    // showing without choosing, and an exhausted list behaves like a user who closes the menu. The
    // row is erased before the engine is called, so a list shown again from within that call would
    // take the next one.
    View.OnStartMenu = [this, rows = std::move(rows)](const std::vector<std::string>&) mutable {
      if (rows.empty()) return;
      const int row = rows.front();
      rows.erase(rows.begin());
      if (row >= 0) Engine.MenuRowChosen(row);
    };
  }
};

TEST(StartMenu, StartUpShowsTheListAndOpensTheChosenRow) {
  MenuHarness h;
  // One path is relative and the other absolute; the absolute one is opened here, and other tests
  // open the relative form.
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Court {court.txt}", "Autre {" + (h.Dir / "autre.txt").string() + "}"});
  h.PickInMenu({1});
  // Starting a run asks for names, and the fake window throws if none are queued.
  h.View.Names.push_back(OneName("A"));
  h.Engine.ShowStartMenuAtLaunch();
  ASSERT_EQ(h.View.MenuTitles.size(), 1u);
  EXPECT_EQ(h.View.MenuTitles[0], (std::vector<std::string>{"Court", "Autre"}));
  EXPECT_EQ(h.S().Caption, "Autre");
  // Rows are chosen from 0 but remembered from 1: choosing index 1 gives 2, which leaves 0 to mean
  // that there is no row to return to.
  EXPECT_EQ(h.Engine.ReturnToMenu(), 2);
  EXPECT_FALSE(h.Engine.CloseAfterRun());
}

TEST(StartMenu, MenuOffLeavesFermetureUnreadAndNoList) {
  MenuHarness h;
  h.Settings({"[ Menu]", "VALIDITE : FAUX", "FERMETURE : VRAI", "Court {court.txt}"});
  h.Engine.ShowStartMenuAtLaunch();
  EXPECT_TRUE(h.View.MenuTitles.empty());
  EXPECT_FALSE(h.Engine.CloseAfterRun());
  h.View.Names.push_back(OneName("A"));
  // Starts the run without the menu. The file says FERMETURE : VRAI, so a window closing after
  // this run would show that the value had been read despite the menu being off.
  h.Engine.BeginRun((h.Dir / "court.txt").string());
  h.FinishRun();
  EXPECT_EQ(h.View.Closes, 0);
}

TEST(StartMenu, ReturnsToTheMenuOnlyAfterARunThatEndedByItself) {
  MenuHarness h;
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Court {court.txt}", "Autre {autre.txt}"});
  // Launch takes 0 and the end of the first run takes 1. The -1 is left over, as closing the
  // second run by hand must not bring the list back.
  h.PickInMenu({0, 1, -1});
  h.View.Names = {OneName("A"), OneName("B")};
  h.Engine.ShowStartMenuAtLaunch();
  ASSERT_EQ(h.S().Caption, "Court");
  h.FinishRun();  // ended by itself: the list again, with the same rows; row 2 chosen
  ASSERT_EQ(h.View.MenuTitles.size(), 2u);
  EXPECT_EQ(h.View.MenuTitles[1], h.View.MenuTitles[0]);
  EXPECT_EQ(h.S().Caption, "Autre");
  // Closed by the user: back to the idle window, no list.
  h.Dialogs.OkCancelAnswers = {true};
  EXPECT_TRUE(h.Engine.CloseRun());
  EXPECT_EQ(h.View.MenuTitles.size(), 2u);
  EXPECT_FALSE(h.Engine.RunActive());
  // The run closed by the user leaves a record as well as the finished one.
  EXPECT_EQ(h.Results().size(), 2u);
}

TEST(StartMenu, CloseAfterRunEndsTheProgramHoweverTheRunEnded) {
  for (const bool by_user : {false, true}) {
    SCOPED_TRACE(by_user ? "closed by the user" : "ended by itself");
    MenuHarness h;
    h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : VRAI", "Court {court.txt}"});
    h.PickInMenu({0});
    h.View.Names.push_back(OneName("A"));
    h.Engine.ShowStartMenuAtLaunch();
    EXPECT_TRUE(h.Engine.CloseAfterRun());
    // Both branches need a live run to end, so the test stops here if the menu did not open one.
    ASSERT_TRUE(h.Engine.RunActive());
    if (by_user) {
      h.Dialogs.OkCancelAnswers = {true};
      h.Engine.CloseRun();
    } else {
      h.FinishRun();
    }
    EXPECT_EQ(h.View.Closes, 1);
    // Still the single showing from launch: closing the program takes the place of returning to
    // the list.
    EXPECT_EQ(h.View.MenuTitles.size(), 1u);
    EXPECT_EQ(h.Results().size(), 1u);  // the record is written before the program ends
  }
}

TEST(StartMenu, QuittingDuringARunClosesOnce) {
  MenuHarness h;
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : VRAI", "Court {court.txt}"});
  h.PickInMenu({0});
  h.View.Names.push_back(OneName("A"));
  h.Engine.ShowStartMenuAtLaunch();
  h.Dialogs.OkCancelAnswers = {true};
  // Quitting ends the run, and with FERMETURE on the end of a run also closes the window. The two
  // paths together must give one close, not two.
  h.Engine.Quit();
  EXPECT_EQ(h.View.Closes, 1);
}

TEST(StartMenu, MissingFileKeepsTheListOpenWithItsMessage) {
  MenuHarness h;
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Parti {parti.txt}", "Court {court.txt}"});
  bool first_refused = false;
  h.View.OnStartMenu = [&](const std::vector<std::string>&) {
    // A refused row returns false while the list is still up, so the same callback can go on to
    // choose another row. The refusal must also leave no row to return to.
    first_refused = !h.Engine.MenuRowChosen(0);
    EXPECT_EQ(h.Engine.ReturnToMenu(), 0);
    EXPECT_TRUE(h.Engine.MenuRowChosen(1));
  };
  h.View.Names.push_back(OneName("A"));
  h.Engine.ShowStartMenuAtLaunch();
  EXPECT_TRUE(first_refused);
  EXPECT_EQ(h.Dialogs.TextsOf("information"),
            std::vector<std::string>{"Le fichier correspondant au questionnaire n\"a pu être trouvé !"});
  EXPECT_EQ(h.S().Caption, "Court");
}

TEST(StartMenu, ASelectionLeftUncheckedIsReportedWhenOpened) {
  MenuHarness h;
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Court {court.txt}", "Parti {parti.txt}"});
  h.View.OnStartMenu = [&](const std::vector<std::string>&) {
    // The titles are recorded before the callback runs, so the size is 1 during the first showing.
    // Selecting on later showings as well would pick the missing file again each time the list
    // came back.
    if (h.View.MenuTitles.size() == 1) h.Engine.MenuRowSelected(1);
  };
  h.Engine.ShowStartMenuAtLaunch();
  // The file is not there: opening reports it, nothing runs, and the list comes back.
  EXPECT_FALSE(h.Engine.RunActive());
  EXPECT_EQ(h.Dialogs.TextsOf("error").size(), 1u);
  EXPECT_EQ(h.View.MenuTitles.size(), 2u);
}

TEST(StartMenu, AnEmptyListReloadsWithoutOpeningTwice) {
  MenuHarness h;
  // The first row has a path but a blank title, which ends the list at once: the menu is on, yet
  // zero rows are shown and the valid second row is not reached.
  h.Settings({"[ Menu]", "VALIDITE : VRAI", "FERMETURE : FAUX", " {court.txt}", "Court {court.txt}"});
  h.Engine.ShowStartMenuAtLaunch();
  ASSERT_EQ(h.View.MenuTitles.size(), 1u);
  EXPECT_TRUE(h.View.MenuTitles[0].empty());
  // The editor closed with the menu on shows the list once more, and only once.
  h.View.EditorResult = player::ReadMenuSettings(Crlf({"[]", "VALIDITE : VRAI", "FERMETURE : FAUX", "Court {court.txt}"}));
  h.Engine.OpenStartMenuEditor();
  ASSERT_EQ(h.View.MenuTitles.size(), 2u);
  EXPECT_EQ(h.View.MenuTitles[1], std::vector<std::string>{"Court"});
}

TEST(StartMenu, EditorReadsAndWritesTheSettingsFile) {
  MenuHarness h;
  // With no scripted result the fake editor hands back what it was given, so the file is created
  // even from unchanged, empty settings.
  h.Engine.OpenStartMenuEditor();  // no file: an empty editor, then the file is created
  ASSERT_EQ(h.View.EditorGiven.size(), 1u);
  EXPECT_EQ(h.View.EditorGiven[0], StartMenuSettings{});
  EXPECT_TRUE(std::filesystem::exists(h.Dir / "Velto.ini"));
  EXPECT_EQ(h.Engine.ReturnToMenu(), 0);

  StartMenuSettings edited = TenRowsWithAGap(false, true);
  h.View.EditorResult = edited;
  h.Engine.OpenStartMenuEditor();
  EXPECT_TRUE(h.Engine.CloseAfterRun());  // from now on, not only after a restart
  // Binary mode keeps the CR LF pairs as they are on Windows, where text mode would turn them into
  // LF and break the byte comparison.
  std::ifstream in(h.Dir / "Velto.ini", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, player::WriteMenuSettings(edited));
  // Back to an editor that changes nothing; the next opening then shows what the engine itself
  // holds after the save.
  h.View.EditorResult.reset();
  h.Engine.OpenStartMenuEditor();
  EXPECT_EQ(h.View.EditorGiven.back(), edited);
  EXPECT_TRUE(h.View.MenuTitles.empty());
}

TEST(StartMenu, UnwritableSettingsStillHoldForTheSession) {
  MenuHarness h;
  // Makes the fake's WriteAll throw an IoError, which the engine must turn into one error message
  // instead of letting it escape.
  h.Files.SettingsUnwritable = true;
  StartMenuSettings edited;
  edited.ShowAtStart = true;
  edited.CloseAfterRun = true;
  edited.Rows[0] = {"Court", "court.txt"};
  h.View.EditorResult = edited;
  // The edited settings turn the menu on, so the list appears once the editor closes; -1 closes it
  // without starting a run, for which no names are queued.
  h.PickInMenu({-1});
  h.Engine.OpenStartMenuEditor();
  // Taken before the editor is opened a second time below, so the count covers the first failed
  // save alone.
  const auto errors = h.Dialogs.TextsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Le menu de départ n'a pas pu être enregistré"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(h.Dir / "Velto.ini"));
  EXPECT_TRUE(h.Engine.CloseAfterRun());
  // The list came up from the unsaved settings, and the editor shows them again.
  ASSERT_EQ(h.View.MenuTitles.size(), 1u);
  EXPECT_EQ(h.View.MenuTitles[0], std::vector<std::string>{"Court"});
  h.View.EditorResult.reset();
  h.Engine.OpenStartMenuEditor();
  // No file exists to read these from, so they must come from the engine's memory.
  EXPECT_EQ(h.View.EditorGiven.back(), edited);
}

}  // namespace
