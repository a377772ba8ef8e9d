/*
 * Keeps the phase of a run and derives from it, with the settings, everything the window shows.
 * EnterPhase resets what must not survive into the new phase; screen() then builds a complete
 * Screen from run_ and settings_, and Render hands it to the view. The enabled states are computed
 * from the phase each time instead of being stored, so they cannot drift from it. StartProgram
 * sets the defaults and must come before the first run, since it replaces the whole run state.
 */
#include "model/player_engine.h"

#include <algorithm>
#include <filesystem>

#include "model/engine_support.h"
#include "quizdata/grading.h"

namespace player {

namespace detail {

quizdata::Cp1252String ToCp1252(const std::string& utf8) { return quizdata::Utf8ToCp1252(utf8).Bytes; }

quizdata::Cp1252String OpenAnswerBytes(const std::string& utf8) {
  // Converting first makes the limit below count single-byte characters, not UTF-8 bytes.
  const quizdata::Cp1252String bytes = ToCp1252(utf8);
  quizdata::Cp1252String out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a line feed without its carriage return gets one, so text already using CR LF is not
    // doubled.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  // The cut comes after the line breaks are completed, because each added carriage return counts
  // towards the limit.
  if (out.size() > quizdata::capacity::AnswerText) out.resize(quizdata::capacity::AnswerText);
  return out;
}

}  // namespace detail

int FontPoints(quizdata::FontSize size) {
  switch (size) {
    case quizdata::FontSize::Petite: return 10;
    case quizdata::FontSize::Moyenne: return 12;
    case quizdata::FontSize::Grande: return 16;
    case quizdata::FontSize::TresGrande: return 22;
  }
  // Reached only by a value outside the four sizes.
  return 12;
}

PlayerEngine::PlayerEngine(Services services) : s_(services) {}

// Nothing is drawn here: the change shows at the next Render. The phases without resets keep the
// question and marks as they are.
void PlayerEngine::EnterPhase(RunPhase phase) {
  run_.Phase = phase;
  switch (phase) {
    case RunPhase::Idle:
      // Back to the empty window: nothing of the run stays on screen.
      run_.RecordsFilled = false;
      run_.Question.reset();
      run_.PicturePath.clear();
      run_.FirstStudentLabel.clear();
      run_.SecondStudentLabel.clear();
      run_.MarksShown = false;
      run_.NavigationShown = false;
      run_.CountdownShown = false;
      break;
    case RunPhase::AskingNames:
      run_.RecordsFilled = false;
      break;
    case RunPhase::Answering:
      // A new question waits for its own answer and its own countdown.
      run_.AnswerStarted = false;
      run_.CountdownPosition = 0;
      break;
    case RunPhase::AnswerShown:
    case RunPhase::RunEnded: break;
  }
}

bool PlayerEngine::GoOnEnabled() const {
  // While answering, going on waits for an answer to be started; once the answer is shown it needs
  // nothing more.
  return run_.Phase == RunPhase::AnswerShown || (run_.Phase == RunPhase::Answering && run_.AnswerStarted);
}

bool PlayerEngine::SkipEnabled() const {
  // This also holds while names are asked and after the run has ended; screen() uses the same test
  // for the tick boxes.
  return run_.Phase != RunPhase::Idle && run_.Phase != RunPhase::AnswerShown;
}

std::string PlayerEngine::ResultFileName() const { return settings_.ResultFileName; }

Screen PlayerEngine::screen() const {
  using quizdata::Cp1252ToUtf8;
  Screen s;
  const bool running = run_.Phase != RunPhase::Idle;
  s.Caption = running ? Cp1252ToUtf8(run_.Title) : texts::kProgramName;
  s.Progress = Progress();

  const quizdata::Question* q = run_.Question ? &*run_.Question : nullptr;
  if (q) s.QuestionText = Cp1252ToUtf8(q->Text);
  s.PicturePath = run_.PicturePath;
  s.LayoutSerial = run_.LayoutSerial;
  s.Layout = run_.Layout;
  s.AnswerNumbers = run_.AnswerNumbers;
  s.Boxes = run_.Boxes;
  const bool choice = run_.Layout == AnswerLayout::TwoChoice || run_.Layout == AnswerLayout::ThreeChoice;
  if (q && choice) {
    for (int i = 0; i < 3; ++i) {
      const int n = run_.AnswerNumbers[i];
      // Answer numbers count from 1. One outside the question's answers, such as 0, leaves its
      // text empty instead of indexing past the vector.
      if (n >= 1 && n <= static_cast<int>(q->Answers.size())) s.AnswerTexts[i] = Cp1252ToUtf8(q->Answers[n - 1].Text);
    }
  }
  if (q && run_.Layout == AnswerLayout::List) {
    for (const auto& st : q->Statements) {
      s.Statements.push_back(Cp1252ToUtf8(st.Text));
      s.StatementTrue.push_back(st.True);
    }
    s.Rows = run_.Rows;
  }
  s.TickBoxesEnabled = SkipEnabled();

  s.GoOnVisible = s.SkipVisible = run_.NavigationShown;
  s.GoOnEnabled = GoOnEnabled();
  s.SkipEnabled = SkipEnabled();

  s.CountdownVisible = run_.CountdownShown;
  s.CountdownMax = run_.CountdownMax;
  s.CountdownPosition = run_.CountdownPosition;

  const bool two = run_.Students == 2;
  // Mark holds one value, so the mark and the percentage are never visible together, and with
  // other evaluations both stay hidden.
  const bool note = run_.MarksShown && settings_.Mark == quizdata::Evaluation::Note;
  const bool percent = run_.MarksShown && settings_.Mark == quizdata::Evaluation::Pourcentage;
  s.MarkVisible = note;
  s.PercentVisible = percent;
  s.FirstStudentMarkVisible = two && note;
  s.FirstStudentPercentVisible = two && percent;
  s.MarkText = run_.MarkText;
  s.FirstStudentMarkText = run_.FirstMarkText;
  s.Percent = run_.Percent;
  s.FirstStudentPercent = run_.FirstPercent;

  // The name band shows whose turn it is once the names are in.
  const bool names_in = two && (run_.Phase == RunPhase::Answering || run_.Phase == RunPhase::AnswerShown ||
                                run_.Phase == RunPhase::RunEnded);
  s.FirstStudentName = run_.FirstStudentLabel;
  s.SecondStudentName = run_.SecondStudentLabel;
  s.FirstStudentNameVisible = names_in && run_.CurrentStudent == 1;
  s.SecondStudentNameVisible = names_in && run_.CurrentStudent != 1;

  s.Settings = settings_;
  s.CloseEnabled = running;
  s.RunChoicesEnabled = !running;
  s.BilanCaption = run_.BilanCaption;
  const std::string word = "élève";
  s.OneStudentCaption = "&1 " + word;
  s.TwoStudentsCaption = "&2 " + word + "s";
  s.FontApplied = run_.FontApplied;
  return s;
}

std::string PlayerEngine::Progress() const {
  if (!run_.Question || (run_.Phase != RunPhase::Answering && run_.Phase != RunPhase::AnswerShown)) return {};
  const int student = run_.QuestionStudent;
  const int shown = run_.ShownTo[student];
  int total = run_.TotalCount;
  if (run_.TurnTotals) {
    total = (*run_.TurnTotals)[student];
  } else if (run_.Students == 2) {
    // Shuffled: graded questions alternate, first student first; an open
    // question goes to whoever's turn it is, so one still unread may come to either.
    const int graded = run_.GradedCount;
    // An odd graded question goes to the first student. With 7 graded and 3 open questions, one
    // open already shown to student 1, two open are left: student 1 gets 4 + 1 + 2 = 7, the other
    // 3 + 0 + 2 = 5. The open ones left count for both, so the two totals may add up to more than
    // the questionnaire holds.
    const int share = student == 1 ? graded / 2 + graded % 2 : graded / 2;
    const int open_left = run_.TotalCount - graded - run_.OpenShownTo[0] - run_.OpenShownTo[1];
    total = share + run_.OpenShownTo[student] + std::max(0, open_left);
  }
  // The limit is applied before the floor, so the number shown can never exceed the total beside
  // it.
  total = std::max(std::min(total, quizdata::kMaxQuestions), shown);
  return "Question " + std::to_string(shown) + " / " + std::to_string(total);
}

std::string PlayerEngine::EndMarks() const {
  // Without filled records there is nothing to grade, and the empty text lets a caller append the
  // result unconditionally.
  if (!run_.RecordsFilled || settings_.Mark == quizdata::Evaluation::Aucune) return {};
  auto mark = [&](const quizdata::ResultRecord& r) {
    const quizdata::GradeResult g = quizdata::GradeRecord(r, run_.EntryLimit, r.QuestionCount());
    return settings_.Mark == quizdata::Evaluation::Note ? g.MarkText + "/20" : std::to_string(g.Percent) + " %";
  };
  if (run_.Students != 2) return "\n\n" + mark(run_.MainRecord);
  auto name = [](const std::string& label) { return quizdata::Trim(label); };
  return "\n\n" + name(run_.FirstStudentLabel) + " : " + mark(run_.FirstStudentRecord) + "\n" +
         name(run_.SecondStudentLabel) + " : " + mark(run_.MainRecord);
}

void PlayerEngine::Render() { s_.View.Render(screen()); }

quizdata::ResultRecord& PlayerEngine::Rec() {
  // The first of two students has a separate record; the second shares MainRecord with the single
  // student. The result is a reference into run_, so writing through it changes the run, and it
  // follows the turn only when called again.
  return run_.Students == 2 && run_.CurrentStudent == 1 ? run_.FirstStudentRecord : run_.MainRecord;
}

std::string PlayerEngine::ResolvePath(const std::string& name) const {
  std::filesystem::path p(name);
  // An absolute name is kept as it is; a relative one stays relative when no working folder is
  // set.
  if (p.is_relative() && !run_.WorkingFolder.empty()) p = std::filesystem::path(run_.WorkingFolder) / p;
  return p.string();
}

// With the help menu off, the help is closed rather than left at an earlier context.
void PlayerEngine::HelpContextIfEnabled(int context) {
  if (settings_.HelpMenuEnabled)
    s_.Help.Context(context);
  else
    s_.Help.Close();
}

void PlayerEngine::StartProgram(const std::string& start_folder) {
  settings_ = quizdata::RunSettings();
  settings_.CountdownMinutes = 0;
  settings_.CountdownSeconds = 30;
  settings_.HelpMode = false;
  run_ = RunState();
  // The length depends on the countdown settings above, and replacing run_ would erase it, so it
  // is read after both.
  run_.CountdownMax = settings_.CountdownLength();
  run_.BilanCaption = texts::kBilanCaption;
  run_.WorkingFolder = start_folder;
  start_folder_ = start_folder;
  settings_path_ = (std::filesystem::path(start_folder) / kSettingsFileName).string();
  close_after_run_ = false;
  return_to_menu_ = 0;
  Render();
}

}  // namespace player
