// Answering a question, the correction and the marks.
#include "model/player_engine.h"
#include "quizdata/grading.h"
#include "quizdata/text.h"

namespace player {
namespace {

using quizdata::Cp1252ToUtf8;
namespace status = quizdata::status;

}  // namespace

void PlayerEngine::ChooseAnswer(int box) {
  const AnswerLayout layout = run_.Layout;
  const bool choice = layout == AnswerLayout::TwoChoice || layout == AnswerLayout::ThreeChoice;
  if (run_.Phase != RunPhase::Answering || !choice || box < 0 || box > 2) return;
  if (box == 2 && layout != AnswerLayout::ThreeChoice) return;
  run_.Boxes[box].Black = true;
  EnterPhase(RunPhase::AnswerShown);
  const bool right = run_.AnswerNumbers[box] == 1;
  if (settings_.AnyCorrection()) {
    if (right) {
      run_.Boxes[box].Green = true;
    } else {
      run_.Boxes[box].Red = true;
      for (int i = 0; i < 3; ++i)
        if (run_.AnswerNumbers[i] == 1) run_.Boxes[i].Green = true;
    }
  }
  RecordChoice(right, run_.AnswerNumbers[box]);
  Render();
}

// Writes the chosen answer, grades it and gives the turn; without correction,
// or once its comment is read, the next question follows at once.
void PlayerEngine::RecordChoice(bool right, int answer_number) {
  const int k = run_.CurrentEntry;
  Rec().SetStatus(k, static_cast<uint8_t>(answer_number));
  Rec().SetChoiceCount(k, run_.Layout == AnswerLayout::ThreeChoice ? 3 : 2);
  Grade();
  if (!right && settings_.AnyCorrection()) s_.Sound.Beep();
  PassTurn();
  if (!settings_.AnyCorrection()) {
    GoToNextQuestion();
    return;
  }
  const quizdata::Question* q = run_.Question ? &*run_.Question : nullptr;
  if (settings_.CorrectionWithComment && q && answer_number >= 1 &&
      answer_number <= static_cast<int>(q->Answers.size())) {
    const quizdata::Cp1252String comment = q->Answers[answer_number - 1].Comment;
    if (!quizdata::TrimView(comment).empty()) {
      Render();
      s_.View.ShowComment(Cp1252ToUtf8(comment));
      GoToNextQuestion();
      return;
    }
  }
  if (settings_.HelpMode) ShowHelp();
}

void PlayerEngine::TickStatement(int row) {
  if (!RunActive() || run_.Layout != AnswerLayout::List || !run_.Question) return;
  if (row < 0 || row >= static_cast<int>(run_.Rows.size())) return;
  // A validated list takes no more ticks.
  if (run_.Phase == RunPhase::Answering) {
    run_.AnswerStarted = true;
    RowMarks& r = run_.Rows[row];
    const bool truth = run_.Question->Statements[row].True;
    r.Ticked = !r.Ticked;
    const uint8_t code = r.Ticked ? (truth ? status::TrueTicked : status::FalseTicked)
                                  : (truth ? status::TrueUnticked : status::FalseUnticked);
    Rec().SetStatementCode(run_.CurrentEntry, row + 1, code);
  }
  Render();
}

// Marks each row right or wrong, settles the codes of the unticked rows,
// grades the list and gives the turn.
void PlayerEngine::ValidateList() {
  const bool correction = settings_.AnyCorrection();
  bool error = false;
  for (size_t i = 0; i < run_.Rows.size(); ++i) {
    RowMarks& r = run_.Rows[i];
    const bool truth = run_.Question->Statements[i].True;
    if (correction && truth) r.Green = true;
    if (correction && !truth && r.Ticked) r.Red = true;
    if (truth != r.Ticked) error = true;
    if (!r.Ticked)
      Rec().SetStatementCode(run_.CurrentEntry, static_cast<int>(i) + 1,
                             truth ? status::TrueUnticked : status::FalseUnticked);
  }
  if (error && correction) s_.Sound.Beep();
  Grade();
  PassTurn();
}

void PlayerEngine::AnswerTyped() {
  if (run_.Phase != RunPhase::Answering || run_.Layout != AnswerLayout::Open) return;
  if (!run_.AnswerStarted) {
    run_.AnswerStarted = true;
    Render();
  }
}

// The mark of the student whose record is current goes to that student's end of the band.
void PlayerEngine::Grade() {
  const quizdata::ResultRecord& r = Rec();
  const quizdata::GradeResult g = quizdata::GradeRecord(r, run_.EntryLimit, r.QuestionCount());
  if (run_.Students == 2 && run_.CurrentStudent == 1) {
    run_.FirstMarkText = g.MarkText + "/20";
    run_.FirstPercent = g.Percent;
  } else {
    run_.MarkText = g.MarkText + "/20";
    run_.Percent = g.Percent;
  }
}

void PlayerEngine::PassTurn() {
  if (run_.Students == 2)
    run_.CurrentStudent = run_.CurrentStudent == 1 ? 0 : 1;
  else
    run_.CurrentStudent = 0;
}

}  // namespace player
