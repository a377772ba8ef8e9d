#pragma once
// Everything one run of a questionnaire is made of, in one place. The engine
// changes it; the Screen is derived from it and never read back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/screen.h"
#include "quizdata/questionnaire.h"
#include "quizdata/record.h"
#include "quizdata/text.h"

namespace player {

enum class RunPhase {
  Idle,         // no questionnaire open: the window waits for "&Ouvrir un questionnaire"
  AskingNames,  // a questionnaire is being opened and the students' names asked
  Answering,    // a question waits for its answer (or a skip, or the time-out)
  AnswerShown,  // answered and corrected: the marks wait for "QUESTION SUIVANTE"
  RunEnded,     // no question left: "Fin de ..." is up, then the records are appended
};

struct RunState {
  RunPhase Phase = RunPhase::Idle;
  // The records were filled when the names were accepted: the end appends them.
  bool RecordsFilled = false;
  quizdata::Cp1252String Title;  // the questionnaire's first line
  std::string WorkingFolder;     // the questionnaire's folder during a run (UTF-8)
  bool InOrder = true;           // as the run started, whatever the menu says later
  int Students = 1;
  uint8_t CurrentStudent = 0;  // 1: the first of two students answers, else 0
  int32_t GradedCount = 0;     // questions that take a mark
  int32_t TotalCount = 0;      // every question
  int32_t EntryLimit = 0;      // entries graded so far (one past the highest question asked)
  quizdata::ResultRecord FirstStudentRecord;
  quizdata::ResultRecord MainRecord;  // the only student's, or the second's
  std::string FirstStudentLabel;      // name band texts (UTF-8)
  std::string SecondStudentLabel;

  // The entry answers are written to: the number of the question last sought,
  // moved by a stop to where the run stopped.
  int32_t CurrentEntry = 0;

  // The question on screen and its answer area.
  std::optional<quizdata::Question> Question;
  std::string PicturePath;  // an existing file, or empty for the default picture
  AnswerLayout Layout = AnswerLayout::None;
  int LayoutSerial = 0;
  std::array<int, 3> AnswerNumbers{};  // file order number of each box's answer
  std::array<BoxMarks, 3> Boxes;
  std::vector<RowMarks> Rows;
  // Something was typed into the open answer, or a row of the list was clicked.
  bool AnswerStarted = false;
  // Where each student is in the run, indexed by CurrentStudent: questions
  // shown to them and, of those, open ones (answered by whoever's turn it is).
  std::array<int, 2> ShownTo{};
  std::array<int, 2> OpenShownTo{};
  uint8_t QuestionStudent = 0;  // whose question is on screen
  // In file order the turns are known from the start: each student's questions.
  std::optional<std::array<int, 2>> TurnTotals;

  // Navigation band: shown from the start and during a run, hidden after one.
  bool NavigationShown = true;

  // Countdown column.
  bool CountdownShown = false;
  bool CountdownRunning = false;  // held while "Fin de ..." is asked
  int CountdownMax = 30;
  int CountdownPosition = 0;
  // A box of the engine is up (the time-out message): ticks wait.
  bool TimerHeld = false;

  // Marks band.
  bool MarksShown = false;
  std::string MarkText;       // the only or second student's
  std::string FirstMarkText;  // the first of two students'
  int Percent = 0;
  int FirstPercent = 0;

  bool FontApplied = false;  // until then the answer boxes keep their first font
  std::string BilanCaption;  // the "Bilan" item, naming the last chosen file
  // Records whose append failed and that no other file took yet.
  std::vector<quizdata::ResultRecord> PendingRecords;
};

}  // namespace player
