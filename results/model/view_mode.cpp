#include "view_mode.h"

#include <array>

namespace results {
namespace {

// Columns: Liste, Bilan vide, Questionnaire, the previews, Individuel / Global.
struct Row {
  const char* Control;
  std::array<bool, 5> On;
};
constexpr bool E = true, _ = false;
constexpr Row kTable[] = {
    {"BoListe", {_, _, E, E, E}},           {"BoQuest", {E, _, _, _, _}},
    {"BoRes", {E, _, _, E, _}},             {"BoAp", {E, _, _, _, E}},
    {"fiNouveau", {E, E, E, _, _}},         {"fiOuvrir", {E, E, E, _, _}},
    {"fiFermer", {_, _, E, _, _}},          {"fiEnregistrer", {_, _, E, _, _}},
    {"fiEnregistrersous", {_, _, E, _, _}}, {"fiMnBilan", {E, E, _, _, _}},
    {"fiImprimer", {E, _, E, E, E}},        {"fiOptions", {E, E, E, _, E}},
    {"edCouper", {_, _, E, _, _}},          {"edCopier", {_, _, E, _, _}},
    {"edColler", {_, _, E, _, _}},          {"edSupprimer", {E, _, _, _, _}},
    {"edSupprimercritere", {E, _, _, _, _}}, {"edMnTrier", {E, _, _, _, _}},
    {"edRetour", {_, _, E, _, _}},          {"opGestionfichier", {E, E, _, _, _}},
    {"afListe", {_, _, E, E, E}},           {"afQuestionnaire", {E, _, _, _, _}},
    {"afResu", {E, _, _, E, _}},            {"afApercu", {E, _, _, _, E}},
};
constexpr const char* kAlwaysOn[] = {"fiQuitter", "afLitteral", "afGraphique", "afTutor",
                                     "aidSommaire", "aidIndex", "aidAbout"};
constexpr const char* kAlwaysOff[] = {"fiImprimerplusieurs", "edAnnuler", "opGestionQCM"};

}  // namespace

std::optional<ViewModeSwitch> ViewModeTable(const std::string& name) {
  int column = -1;
  std::string panel;
  if (name == "Liste") column = 0, panel = "panListe";
  else if (name == "Bilan vide") column = 1;
  else if (name == "Questionnaire") column = 2, panel = "panQuest";
  else if (name == "Aper\u00e7u-QI" || name == "Aper\u00e7u-QG" || name == "Aper\u00e7u-Liste") column = 3, panel = "panApercu";
  else if (name == "Individuel" || name == "Global") column = 4, panel = "panResu";
  if (column < 0) return std::nullopt;
  ViewModeSwitch s;
  s.Panel = panel;
  for (const Row& r : kTable) s.Enables.emplace_back(r.Control, r.On[static_cast<size_t>(column)]);
  for (const char* c : kAlwaysOn) s.Enables.emplace_back(c, true);
  for (const char* c : kAlwaysOff) s.Enables.emplace_back(c, false);
  return s;
}

}  // namespace results
