/*
 * Maps each view of the browser to the panel it shows, the commands it enables and its display
 * name. SwitchFor joins one set per view with the set common to all views, so a command found in
 * neither ends up disabled. The three previews share a panel and a set, as do the individual and
 * group results; only their names differ.
 */
#include "model/view_mode.h"

namespace results {
namespace {

using C = Command;

// Enabled in every view.
constexpr CommandSet kAlways = {C::Quit,         C::LiteralView, C::GraphView, C::AnalysisView, C::Tutorial,
                                C::HelpContents, C::HelpIndex,   C::About};
// Never enabled by a view change (callers enable some of them afterwards):
// PrintSeveral, UndoDelete, ManageQuestionnaires.

constexpr CommandSet kList = {C::QuestionnaireView, C::ResultsView,       C::PreviewView, C::NewQuestionnaire,
                              C::OpenQuestionnaire, C::ImportQuestionBank, C::ResultFilesMenu,   C::Print,       C::PrintOptions, C::Export,
                              C::DeleteRows,        C::DeleteByCriterion, C::SortMenu,    C::ManageResultFiles,
                              C::PupilProgress};
// With no row to act on, printing, export, deletion, sorting and the switches to other panels drop
// out, while opening, creating and importing stay.
constexpr CommandSet kEmptyList = {C::NewQuestionnaire, C::OpenQuestionnaire, C::ImportQuestionBank, C::ResultFilesMenu, C::PrintOptions,
                                   C::ManageResultFiles};
constexpr CommandSet kQuestionnaire = {C::ListView,          C::NewQuestionnaire, C::OpenQuestionnaire, C::ImportQuestionBank,
                                       C::CloseQuestionnaire, C::SaveQuestionnaire, C::SaveQuestionnaireAs,
                                       C::Print,              C::PrintOptions,     C::Cut,
                                       C::Copy,               C::Paste,            C::WordWrap,
                                       C::CheckQuestionnaire};
constexpr CommandSet kPreview = {C::ListView, C::ResultsView, C::Print};
constexpr CommandSet kResults = {C::ListView, C::PreviewView, C::Print, C::PrintOptions};

}  // namespace

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* ViewModeName(ViewMode mode) {
  switch (mode) {
    case ViewMode::List: return "Liste";
    case ViewMode::EmptyList: return "Bilan vide";
    case ViewMode::Questionnaire: return "Questionnaire";
    case ViewMode::PreviewIndividual: return "Aperçu-QI";
    case ViewMode::PreviewGroup: return "Aperçu-QG";
    case ViewMode::PreviewList: return "Aperçu-Liste";
    case ViewMode::Individual: return "Individuel";
    case ViewMode::Group: return "Global";
  }
  return "";
}

// Group, for example, gives the Results panel with the four commands of kResults and the eight of
// kAlways, twelve in all.
ViewModeSwitch SwitchFor(ViewMode mode) {
  switch (mode) {
    case ViewMode::List: return {Panel::List, kList | kAlways};
    case ViewMode::EmptyList: return {std::nullopt, kEmptyList | kAlways};
    case ViewMode::Questionnaire: return {Panel::Questionnaire, kQuestionnaire | kAlways};
    case ViewMode::PreviewIndividual:
    case ViewMode::PreviewGroup:
    case ViewMode::PreviewList: return {Panel::Preview, kPreview | kAlways};
    case ViewMode::Individual:
    case ViewMode::Group: return {Panel::Results, kResults | kAlways};
  }
  // Reached only by a value outside the enumeration; Shows is then empty, as for EmptyList.
  return {};
}

}  // namespace results
