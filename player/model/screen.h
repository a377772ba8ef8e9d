#pragma once
// What the player window shows, as the engine decides it. Texts are UTF-8.
#include <array>
#include <string>
#include <vector>

#include "model/texts.h"
#include "quizdata/options.h"

namespace player {

// Marks drawn over a tick box: the student's black tick, the green tick of the
// right answer, the red cross of a wrong one. All clear: the empty box.
struct BoxMarks {
  bool Black = false;
  bool Green = false;
  bool Red = false;
  bool operator==(const BoxMarks&) const = default;
};

// One row of the statement list: ticked by the student (column 2 holds "V"),
// and the correction's green tick or red cross.
struct RowMarks {
  bool Ticked = false;
  bool Green = false;
  bool Red = false;
  bool operator==(const RowMarks&) const = default;
};

enum class AnswerLayout { None, Open, TwoChoice, ThreeChoice, List };

struct Screen {
  std::string Caption = texts::kProgramName;
  // "Question 3 / 10" for the student whose question is on screen; empty between questions.
  std::string Progress;

  // Question band and answer area. LayoutSerial changes whenever the answer
  // area is laid out anew, so the window knows when to rebuild it.
  std::string QuestionText;
  std::string PicturePath;  // an existing file, or empty for the default picture
  int LayoutSerial = 0;
  AnswerLayout Layout = AnswerLayout::None;
  std::array<std::string, 3> AnswerTexts;  // Memo2, Memo3, Memo4
  std::array<int, 3> AnswerNumbers{};      // file order number of each box's answer
  std::array<BoxMarks, 3> Boxes;           // Coche1, Coche2, Coche3
  bool TickBoxesEnabled = false;
  std::vector<std::string> Statements;  // StringGrid1 column 0
  std::vector<bool> StatementTrue;      // column 1
  std::vector<RowMarks> Rows;           // DrawGrid1

  // Navigation band.
  bool GoOnVisible = true;
  bool GoOnEnabled = false;
  bool SkipVisible = true;
  bool SkipEnabled = false;

  // Countdown column.
  bool CountdownVisible = false;
  int CountdownMax = 30;
  int CountdownPosition = 0;

  // Marks: the only or second student's (Note, Gauge1), the first of two's (Note2, Gauge2).
  bool MarkVisible = false;
  bool PercentVisible = false;
  bool FirstStudentMarkVisible = false;
  bool FirstStudentPercentVisible = false;
  std::string MarkText;
  std::string FirstStudentMarkText;
  int Percent = 0;
  int FirstStudentPercent = 0;

  // Name band.
  std::string FirstStudentName;   // Label1
  std::string SecondStudentName;  // Label2
  bool FirstStudentNameVisible = false;
  bool SecondStudentNameVisible = false;

  // Menus. Check marks are the run settings themselves.
  quizdata::RunSettings Settings;
  bool CloseEnabled = false;
  bool RunChoicesEnabled = true;  // "&Ordre", "&Désordre", "&1 élève", "&2 élèves"
  std::string BilanCaption = texts::kBilanCaption;
  std::string OneStudentCaption;
  std::string TwoStudentsCaption;
  bool FontApplied = false;  // until then the answer boxes keep their first font
};

// Point size of the font menu's choice.
int FontPoints(quizdata::FontSize size);

}  // namespace player
