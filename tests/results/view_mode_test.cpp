/*
 * Checks which panel each view of the result browser shows and which commands it enables, then how
 * the list shares its width among its columns. The view tests look a name up in ViewModeTable and
 * flatten its command list into a map, so that single commands can be asked for by name. The
 * layout tests call pure functions of a width and share nothing with the view tests.
 */
#include "view_mode.h"

#include <gtest/gtest.h>

#include <map>

using results::ViewModeTable;

namespace {

// Needs a known view name, because the lookup result is dereferenced unchecked. A command absent
// from the table later reads as false through operator[], so EXPECT_TRUE also proves that it is
// listed.
std::map<std::string, bool> Enables(const std::string& view) {
  std::map<std::string, bool> m;
  const auto table = ViewModeTable(view);
  for (const auto& [c, on] : table->Enables) m[c] = on;
  return m;
}

// Names match exactly: a lower-case initial or a missing suffix, as in the preview's plain name,
// finds nothing.
TEST(ViewMode, UnknownNameChangesNothing) {
  EXPECT_FALSE(ViewModeTable("liste").has_value());
  EXPECT_FALSE(ViewModeTable("Aper\u00e7u").has_value());
}

TEST(ViewMode, EmptyResultFileKeepsThePanelAndDisablesTheViews) {
  const auto s = ViewModeTable("Bilan vide");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Panel.empty());
  auto m = Enables("Bilan vide");
  for (const char* c : {"BoListe", "BoQuest", "BoRes", "BoAp", "afListe", "afQuestionnaire", "afResu", "afApercu",
                        "edSupprimer", "edSupprimercritere", "edMnTrier", "fiImprimer"})
    EXPECT_FALSE(m[c]) << c;
  for (const char* c : {"fiNouveau", "fiOuvrir", "fiMnBilan", "fiOptions", "opGestionfichier", "fiQuitter"})
    EXPECT_TRUE(m[c]) << c;
}

TEST(ViewMode, PanelsAndButtonsPerView) {
  struct Case {
    const char* view;
    const char* panel;
    // In each row the button of the view on show is off, and the list button is on everywhere but
    // in the list itself.
    bool liste, quest, res, ap;
  };
  const Case cases[] = {{"Liste", "panListe", false, true, true, true},
                        {"Questionnaire", "panQuest", true, false, false, false},
                        {"Aper\u00e7u-Liste", "panApercu", true, false, true, false},
                        {"Aper\u00e7u-QI", "panApercu", true, false, true, false},
                        {"Individuel", "panResu", true, false, false, true},
                        {"Global", "panResu", true, false, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ViewModeTable(c.view)->Panel, c.panel) << c.view;
    auto m = Enables(c.view);
    EXPECT_EQ(m["BoListe"], c.liste) << c.view;
    EXPECT_EQ(m["BoQuest"], c.quest) << c.view;
    EXPECT_EQ(m["BoRes"], c.res) << c.view;
    EXPECT_EQ(m["BoAp"], c.ap) << c.view;
    EXPECT_FALSE(m["opGestionQCM"]) << c.view;
    EXPECT_FALSE(m["edAnnuler"]) << c.view;
    EXPECT_TRUE(m["aidAbout"]) << c.view;
  }
}

}  // namespace

#include "list_layout.h"

namespace {

TEST(ListLayout, ColumnWidthsRoundHalvesToEvenAndTitleTakesTheRest) {
  // 580 / 8 = 72.5 -> 72; 580 / 20 = 29; 580 / 16 = 36.25 -> 36.
  const auto w = results::ColumnWidths(580);
  // The other seven columns add up to 376, which leaves 204 for the third.
  EXPECT_EQ(w, (std::array<int, 8>{72, 58, 580 - (72 + 58 + 48 + 97 + 29 + 36 + 36), 48, 97, 29, 36, 36}));
  const auto h = results::ColumnWidths(600);  // 600 / 16 = 37.5 -> 38
  EXPECT_EQ(h[6], 38);
  // Rounding must not lose or add a pixel, whatever the width.
  for (int width : {100, 333, 1024}) {
    int sum = 0;
    for (int x : results::ColumnWidths(width)) sum += x;
    EXPECT_EQ(sum, width);
  }
  EXPECT_EQ(results::ViewButtonWidth(350), 87);
}

}  // namespace
