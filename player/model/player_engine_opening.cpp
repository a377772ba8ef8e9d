// Opening a questionnaire and reading its questions.
#include <filesystem>

#include "model/engine_support.h"
#include "model/geometry.h"
#include "model/player_engine.h"
#include "quizdata/errors.h"

namespace player {
namespace {

using detail::ToCp1252;
using quizdata::Cp1252ToUtf8;
namespace status = quizdata::status;

constexpr const char* kTooManyQuestions =
    "Ce questionnaire compte plus de 100 questions : seules les 100 premières seront posées.";

}  // namespace

// The file is chosen before the running questionnaire is stopped, so cancelling the dialog leaves
// that run as it was. Stopping with Replaced still marks and appends its results, but makes
// AfterRun return early, so neither the menu nor a program close comes between the two runs.
void PlayerEngine::OpenFromMenu() {
  if (settings_.HelpMode) HelpContextIfEnabled(15);
  const auto chosen = s_.Dialogs.OpenFile(texts::kOpenTitle, texts::kQuestionnaireFilter, run_.WorkingFolder);
  if (!chosen) return;
  if (RunActive()) StopRun(EndKind::Replaced);
  BeginRun(*chosen);
}

// Called from BeginRun when the file cannot be read or its header converted. The window is made
// idle first, then the error is shown, and only then does the usual follow-up of a finished run
// take place.
void PlayerEngine::FailRun(const std::string& message) {
  run_.CurrentEntry = reader_.QuestionIndex();
  // The window ends idle; nothing was filled, so nothing is appended.
  run_.RecordsFilled = false;
  // Deferred makes the AfterRun call inside EndRun do nothing; the call at the end of this method
  // takes its place, once the message has been read.
  EndRun(EndKind::Deferred);
  s_.Dialogs.Error(message);
  Render();
  AfterRun(EndKind::ByItself);
}

void PlayerEngine::BeginRun(const std::string& file_name) {
  settings_.FirstNameRowsShown = settings_.GroupRowsShown = false;
  if (RunActive()) EndRun(EndKind::Replaced);
  s_.Random.Seed(static_cast<uint64_t>(s_.Clock.Now() * 86400000.0));
  EnterPhase(RunPhase::AskingNames);
  try {
    // Made absolute before the current folder changes. A relative "quiz/a.txt" resolved after the
    // change would be looked for in quiz/quiz.
    const std::filesystem::path full = std::filesystem::absolute(file_name);
    run_.WorkingFolder = full.parent_path().string();
    s_.Files.SetCurrentFolder(run_.WorkingFolder);
    reader_.Open(full);  // also clears the reader's counters of the last run
    run_.CountdownPosition = 0;
    run_.MarkText.clear();
    run_.FirstMarkText.clear();
    run_.Percent = run_.FirstPercent = 0;
    quizdata::PrepareRunSettings(settings_, ToCp1252(file_name));
    run_.NavigationShown = true;
    run_.GradedCount = reader_.CountGradedQuestions();
    run_.TotalCount = reader_.CountAllQuestions();
    reader_.ReadLine();
    run_.Title = reader_.CurrentLine();
    if (!reader_.Eof()) {
      // The header names its result file relative to the questionnaire's folder.
      class Probe : public quizdata::ResultFileProbe {
       public:
        // A local class has the access rights of the member function around it, so the probe can
        // use the engine's own services and path rules.
        explicit Probe(PlayerEngine& e) : e_(e) {}
        bool OpenOrCreate(const std::string& name) override {
          return e_.s_.Files.OpenOrCreate(e_.ResolvePath(name));
        }

       private:
        PlayerEngine& e_;
      } probe(*this);
      const quizdata::FontSize font_before = settings_.Font;
      // Keeps the last result file unless the header names another.
      quizdata::ReadHeaderOptions(reader_, settings_, probe);
      // Only a header that changes the font sets the flag; one set earlier from the menu is left
      // standing.
      if (settings_.Font != font_before) run_.FontApplied = true;
      // A length of zero leaves the previous maximum in place.
      if (settings_.CountdownLength() > 0) run_.CountdownMax = settings_.CountdownLength();
      if (settings_.Window) {
        s_.View.SetWindowState(*settings_.Window);
        // Used once: without the reset, the next run would apply this window state again even if
        // its header named none.
        settings_.Window.reset();
      }
      s_.Help.Close();
    }
    run_.InOrder = settings_.InOrder;
    if (!run_.InOrder) reader_.CountQuestionsToShuffle();
    run_.CurrentEntry = reader_.QuestionIndex();
  } catch (const quizdata::IoError& e) {
    FailRun(e.what());
    return;
  } catch (const quizdata::ConversionError& e) {
    FailRun(e.what());
    return;
  }
  if (reader_.QuestionsBeyondLimit()) s_.Dialogs.Information(kTooManyQuestions);

  run_.EntryLimit = 0;
  run_.ShownTo = run_.OpenShownTo = {};
  // Totals per student can be known ahead only in file order; a shuffled run goes without them.
  run_.TurnTotals = run_.InOrder ? CountTurns(reader_.FileName(), settings_.Students) : std::nullopt;
  run_.Students = settings_.Students;
  // With two students, index 1 is the first student and index 0 the second, who uses MainRecord. A
  // single student is index 0, so MainRecord serves in both cases.
  run_.CurrentStudent = run_.Students == 2 ? 1 : 0;
  run_.MarksShown = true;

  NameRequest request;
  request.Students = run_.Students;
  request.Caption = Cp1252ToUtf8(run_.Students == 2 ? settings_.TwoStudentsCaption : settings_.OneStudentCaption);
  request.NameLabel = Cp1252ToUtf8(settings_.NameLabel);
  request.FirstNameLabel = Cp1252ToUtf8(settings_.FirstNameLabel);
  request.GroupLabel = Cp1252ToUtf8(settings_.GroupLabel);
  request.FirstNameRows = settings_.FirstNameRowsShown;
  request.GroupRows = settings_.GroupRowsShown;
  if (settings_.HelpMode) HelpContextIfEnabled(50);
  Render();
  std::optional<NameFields> fields = s_.View.AskNames(request);
  // Incomplete fields count as a cancel, so the test below handles both.
  if (fields && !NameFieldsComplete(request, *fields)) fields.reset();
  // Cancelled, or no question (whatever the order): the run ends before anything is filled.
  if (!fields || run_.TotalCount == 0) {
    EndRun();
    return;
  }
  const ComposedNames names = ComposeNames(request, *fields);
  const int32_t graded = run_.GradedCount;
  if (run_.Students == 2) {
    run_.FirstStudentLabel = names.First;
    run_.SecondStudentLabel = names.Second;
    // The first student opens the run and so takes the odd question: 7 graded questions give 4
    // here and 3 to the second student.
    FillRecord(run_.FirstStudentRecord, names.First, names.FirstGroup, graded / 2 + graded % 2, false);
    FillRecord(run_.MainRecord, names.Second, names.SecondGroup, graded / 2, false);
    // One clock reading serves both records, so their start times are identical.
    const double start = s_.Clock.Now();
    run_.FirstStudentRecord.SetStartTime(start);
    run_.MainRecord.SetStartTime(start);
  } else {
    FillRecord(run_.MainRecord, names.First, names.FirstGroup, graded, true);
    run_.MainRecord.SetStartTime(s_.Clock.Now());
  }
  // From here on EndRun stamps the end time and appends the records, so this is set only when they
  // are completely filled.
  run_.RecordsFilled = true;
  // Must come before the first question: if reading it fails, StopRun turns the countdown off, and
  // starting it afterwards would turn it on again.
  StartCountdown();
  ShowNextQuestion();
  Render();
}

// Reads the questions in file order with a reader of its own and deals them
// out as the turns will: an open question stays with whoever's turn it is.
std::optional<std::array<int, 2>> PlayerEngine::CountTurns(const std::filesystem::path& file, int students) {
  try {
    quizdata::QuestionnaireReader reader;
    reader.Open(file);
    std::array<int, 2> totals{};
    uint8_t student = students == 2 ? 1 : 0;
    while (const auto q = reader.ReadNextQuestion(false, s_.Random)) {
      ++totals[student];
      // Same rule as PassTurn. For two students and the kinds choice, open, choice, the first
      // student gets one question and the second gets two, because the open one does not pass the
      // turn.
      if (q->Kind != quizdata::QuestionKind::Open && students == 2) student = student == 1 ? 0 : 1;
    }
    return totals;
  } catch (const std::exception&) {
    return std::nullopt;  // the run's own reader says what is wrong
  }
}

void PlayerEngine::FillRecord(quizdata::ResultRecord& r, const std::string& name, const std::string& group,
                              int32_t question_count, bool single) {
  // A fresh record: nothing typed by an earlier student travels in this one.
  r = quizdata::ResultRecord();
  // Grade hands this count to GradeRecord, so each of two students is marked against their own
  // share of the questions.
  r.SetQuestionCount(question_count);
  r.SetQuestionnairePath(settings_.SearchPath);
  r.SetTitle(run_.Title);
  r.SetGroup(ToCp1252(group));
  r.SetStudentName(ToCp1252(name));
  r.SetSingleStudent(single);
  r.SetWithCorrection(settings_.AnyCorrection());
  r.SetInOrder(settings_.InOrder);
  r.SetTimed(settings_.Chrono);
  if (settings_.Chrono) {
    r.SetTimedMinutes(settings_.CountdownMinutes);
    r.SetTimedSeconds(settings_.CountdownSeconds);
  }
}

// The serial grows on every call, so two questions in a row with the same layout can still be told
// apart. Rows survive only for a list, where ShowStatementList replaces them straight afterwards.
void PlayerEngine::NewLayout(AnswerLayout layout) {
  run_.Layout = layout;
  ++run_.LayoutSerial;
  run_.Boxes = {};
  if (layout != AnswerLayout::List) run_.Rows.clear();
}

// Reads one question and puts it on screen, or ends the run when there is none left or reading
// fails. Callers must therefore expect the run to be over on return.
void PlayerEngine::ShowNextQuestion() {
  std::optional<quizdata::Question> q;
  try {
    q = reader_.ReadNextQuestion(!run_.InOrder, s_.Random);
    run_.CurrentEntry = reader_.QuestionIndex();
  } catch (const std::exception& e) {
    run_.CurrentEntry = reader_.QuestionIndex();
    // The questionnaire changed or vanished under the run: keep what was answered.
    s_.Dialogs.Error(e.what());
    NewLayout(AnswerLayout::None);  // the stop goes by the codes already recorded
    StopRun();
    return;
  }
  // A high-water mark, one past the highest entry reached. Shuffled entries 3, 8, 5 give 4, 9, 9:
  // going back to a lower entry never lowers it.
  if (run_.CurrentEntry >= run_.EntryLimit) run_.EntryLimit = run_.CurrentEntry + 1;
  if (!q) {
    NewLayout(AnswerLayout::None);
    EnterPhase(RunPhase::RunEnded);
    if (settings_.HelpMode) {
      s_.Help.Close();
      settings_.HelpMode = false;
    }
    Render();
    s_.Dialogs.Information(texts::kEndOf + Cp1252ToUtf8(run_.Title) + EndMarks());
    EndRun();
    return;
  }
  run_.Question = std::move(q);
  // Kept apart from CurrentStudent, which PassTurn changes as soon as the answer is graded, while
  // the question and its correction may still be on screen.
  run_.QuestionStudent = run_.CurrentStudent;
  ++run_.ShownTo[run_.CurrentStudent];
  if (run_.Question->Kind == quizdata::QuestionKind::Open) ++run_.OpenShownTo[run_.CurrentStudent];
  // Cleared first, so a question without a picture, or whose file is missing, does not show the
  // previous one.
  run_.PicturePath.clear();
  if (!run_.Question->PictureName.empty()) {
    const std::string picture = ResolvePath(Cp1252ToUtf8(run_.Question->PictureName));
    if (s_.Files.Exists(picture)) run_.PicturePath = picture;
  }
  EnterPhase(RunPhase::Answering);
  switch (run_.Question->Kind) {
    case quizdata::QuestionKind::Open: ShowOpenQuestion(); break;
    case quizdata::QuestionKind::TrueFalseList: ShowStatementList(*run_.Question); break;
    case quizdata::QuestionKind::TwoChoice: ShowTwoChoices(); break;
    case quizdata::QuestionKind::ThreeChoice: ShowThreeChoices(); break;
  }
  // Comes after the layout is set, because ShowHelp picks its page from it.
  if (settings_.HelpMode) ShowHelp();
}

void PlayerEngine::ShowOpenQuestion() {
  NewLayout(AnswerLayout::Open);
  run_.AnswerNumbers = {};
}

void PlayerEngine::ShowTwoChoices() {
  NewLayout(AnswerLayout::TwoChoice);
  // Each box holds the number of the answer it shows, and number 1 is the right one. With d = 2
  // the numbers are {2, 1, 0}, so the second box is right; the 0 stands for the absent third box.
  const int d = s_.Random.Next(2) + 1;
  run_.AnswerNumbers = {d, 3 - d, 0};
}

void PlayerEngine::ShowThreeChoices() {
  NewLayout(AnswerLayout::ThreeChoice);
  const std::vector<int> order = ThreeChoiceOrder(s_.Random.Next(3) + 1);
  for (int i = 0; i < 3; ++i) run_.AnswerNumbers[i] = order[i];
}

void PlayerEngine::ShowStatementList(const quizdata::Question& q) {
  NewLayout(AnswerLayout::List);
  run_.Rows.assign(q.Statements.size(), RowMarks{});
  // The reader keeps at most ten statements, so no code lands past slot 10.
  for (int i = 1; i <= static_cast<int>(q.Statements.size()); ++i)
    Rec().SetStatementCode(run_.CurrentEntry, i, status::FalseUnticked);
}

}  // namespace player
