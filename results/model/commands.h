#pragma once
// The commands the browser offers or withholds (toolbar buttons and menu
// entries) and the panels it shows, as types: a misspelt command does not
// compile. The window maps each one to its widgets.
#include <cstdint>
#include <initializer_list>

namespace results {

enum class Command {
  ListView,           // back to the list: button and menu entry
  QuestionnaireView,  // the editor: button and menu entry
  ResultsView,        // one result or a group: button and menu entry
  PreviewView,        // the print preview: button and menu entry
  NewQuestionnaire,
  OpenQuestionnaire,
  ImportQuestionBank,  // a GIFT or Aiken bank opened as a new questionnaire
  CloseQuestionnaire,
  SaveQuestionnaire,
  SaveQuestionnaireAs,
  ResultFilesMenu,  // open, add, save as, recent result files
  Export,           // the listed or selected rows to a spreadsheet
  PrintSeveral,     // several individual results
  Print,
  PrintOptions,
  Quit,
  UndoDelete,
  Cut,
  Copy,
  Paste,
  DeleteRows,
  DeleteByCriterion,
  SortMenu,
  WordWrap,
  CheckQuestionnaire,  // the checker's warnings on the editor's text
  ManageResultFiles,
  ManageQuestionnaires,
  LiteralView,
  GraphView,
  AnalysisView,  // the item analysis of a group, beside the literal and graphic displays
  ClassGrid,     // the group's records by question, in a window of its own
  PupilProgress,  // one pupil's results over time, in a window of its own
  Tutorial,
  HelpContents,
  HelpIndex,
  About,
};
inline constexpr int kCommandCount = static_cast<int>(Command::About) + 1;

// A set of commands, e.g. those enabled.
class CommandSet {
 public:
  constexpr CommandSet() = default;
  constexpr CommandSet(std::initializer_list<Command> commands) {
    for (Command c : commands) Set(c, true);
  }
  constexpr bool Has(Command c) const { return (bits_ & Bit(c)) != 0; }
  constexpr void Set(Command c, bool on) { bits_ = on ? bits_ | Bit(c) : bits_ & ~Bit(c); }
  constexpr CommandSet operator&(CommandSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr CommandSet operator|(CommandSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr bool operator==(const CommandSet&) const = default;

 private:
  static_assert(kCommandCount <= 64);
  static constexpr uint64_t Bit(Command c) { return uint64_t{1} << static_cast<int>(c); }
  static constexpr CommandSet FromBits(uint64_t bits) {
    CommandSet s;
    s.bits_ = bits;
    return s;
  }
  uint64_t bits_ = 0;
};

// The commands that do something. "Gestion des &questionnaires ..." has
// nothing behind it and stays disabled whatever the view.
inline constexpr CommandSet kWorkingCommands = {
    Command::ListView,     Command::QuestionnaireView,  Command::ResultsView,       Command::PreviewView,
    Command::NewQuestionnaire, Command::OpenQuestionnaire, Command::ImportQuestionBank, Command::CloseQuestionnaire, Command::SaveQuestionnaire,
    Command::SaveQuestionnaireAs, Command::ResultFilesMenu, Command::Export, Command::PrintSeveral,  Command::Print,
    Command::PrintOptions, Command::Quit,               Command::UndoDelete,        Command::Cut,
    Command::Copy,         Command::Paste,              Command::DeleteRows,        Command::DeleteByCriterion,
    Command::SortMenu,     Command::WordWrap,           Command::CheckQuestionnaire, Command::ManageResultFiles,
    Command::LiteralView,  Command::GraphView,          Command::AnalysisView,      Command::ClassGrid,
    Command::PupilProgress, Command::Tutorial,    Command::HelpContents,
    Command::HelpIndex,    Command::About};

// The client area shows one of these at a time.
enum class Panel { List, Questionnaire, Results, Preview };
inline constexpr int kPanelCount = static_cast<int>(Panel::Preview) + 1;

}  // namespace results
