#include "model/player_engine.h"

#include <algorithm>
#include <filesystem>

#include "model/countdown.h"
#include "model/geometry.h"
#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/text.h"

namespace player {
namespace {

using quizdata::Cp1252ToUtf8;
namespace status = quizdata::status;

std::string ToCp1252(const std::string& utf8) { return quizdata::Utf8ToCp1252(utf8).Bytes; }

// An answer box keeps CR LF line breaks, as the result file stores them.
std::string OpenAnswerBytes(const std::string& utf8) {
  const std::string bytes = ToCp1252(utf8);
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  if (out.size() > 255) out.resize(255);
  return out;
}

constexpr const char* kNotSaved =
    "Les r\xC3\xA9sultats de ce questionnaire n'ont pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9s. "
    "Voulez-vous choisir un autre fichier bilan pour les y enregistrer ?";
constexpr const char* kPendingOnQuit =
    "Des r\xC3\xA9sultats n'ont pas pu \xC3\xAAtre enregistr\xC3\xA9s. "
    "Voulez-vous choisir un fichier bilan pour les y enregistrer avant de quitter ?";
constexpr const char* kTooManyQuestions =
    "Ce questionnaire compte plus de 100 questions : seules les 100 premi\xC3\xA8res seront pos\xC3\xA9" "es.";
constexpr const char* kPendingSaved = "Les r\xC3\xA9sultats en attente ont \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9s dans ";

}  // namespace

int FontPoints(quizdata::FontSize size) {
  switch (size) {
    case quizdata::FontSize::Petite: return 10;
    case quizdata::FontSize::Moyenne: return 12;
    case quizdata::FontSize::Grande: return 16;
    case quizdata::FontSize::TresGrande: return 22;
  }
  return 12;
}

PlayerEngine::PlayerEngine(Services services) : s_(services) {}

void PlayerEngine::Render() {
  screen_.Settings = settings_;
  s_.View.Render(screen_);
}

quizdata::ResultRecord& PlayerEngine::Rec() {
  return RunStudents == 2 && CurrentStudent == 1 ? FirstStudentRecord : MainRecord;
}

std::string PlayerEngine::ResolvePath(const std::string& name) const {
  std::filesystem::path p(name);
  if (p.is_relative() && !WorkingFolder.empty()) p = std::filesystem::path(WorkingFolder) / p;
  return p.string();
}

void PlayerEngine::HelpContextIfEnabled(int context) {
  if (settings_.HelpMenuEnabled)
    s_.Help.Context(context);
  else
    s_.Help.Close();
}

// ---- start, open, close ----

void PlayerEngine::FormCreate(const std::string& start_folder) {
  const std::string word = "\xC3\xA9l\xC3\xA8ve";
  screen_ = Screen();
  screen_.OneStudentCaption = "&1 " + word;
  screen_.TwoStudentsCaption = "&2 " + word + "s";
  settings_ = quizdata::RunSettings();
  settings_.CountdownMinutes = 0;
  settings_.CountdownSeconds = 30;
  screen_.CountdownMax = settings_.CountdownLength();
  SettingsPath = (std::filesystem::path(start_folder) / "Velto.ini").string();
  ResultFileName = quizdata::kDefaultResultFileName;
  settings_.HelpMode = false;
  screen_.SuiteVisible = screen_.SsRepVisible = true;
  screen_.SuiteEnabled = screen_.SsRepEnabled = false;
  screen_.Label1Visible = screen_.Label2Visible = false;
  WorkingFolder = start_folder;
  Render();
}

void PlayerEngine::Ouvrir() {
  if (settings_.HelpMode) HelpContextIfEnabled(15);
  const auto chosen = s_.Dialogs.OpenFile(texts::kOpenTitle, texts::kQuestionnaireFilter, WorkingFolder);
  if (!chosen) return;
  if (screen_.FermerEnabled) {
    enfin();
    if (closing_) return;
  }
  Ouverture(*chosen);
}

void PlayerEngine::FailRun(const std::string& message) {
  // The window ends idle; nothing was filled, so nothing is appended.
  RunStarted = false;
  FIN(Ending::ByItself, false);
  s_.Dialogs.Error(message);
  Render();
}

void PlayerEngine::Ouverture(const std::string& file_name) {
  settings_.FirstNameRowsShown = settings_.GroupRowsShown = false;
  screen_.Label1Visible = screen_.Label2Visible = false;
  if (RunActive) {
    if (!FIN(Ending::ByItself, false)) return;
  }
  s_.Random.Seed(static_cast<uint64_t>(s_.Clock.Now() * 86400000.0));
  screen_.FermerEnabled = true;
  RunStarted = false;
  try {
    QuestionnaireName = file_name;
    const std::filesystem::path full = std::filesystem::absolute(file_name);
    WorkingFolder = full.parent_path().string();
    s_.Files.SetCurrentFolder(WorkingFolder);
    Reader.Open(full);
    screen_.CountdownPosition = 0;
    screen_.NoteText.clear();
    screen_.Note2Text.clear();
    screen_.Gauge1 = screen_.Gauge2 = 0;
    Reader.UsedCount = 0;
    Reader.ShuffleCount = 1;
    Reader.QuestionsBeyondLimit = false;
    quizdata::PrepareRunSettings(settings_, ToCp1252(file_name));
    screen_.RunChoicesEnabled = false;
    screen_.SuiteVisible = screen_.SsRepVisible = true;
    GradedCount = Reader.NbQuestion();
    TotalCount = Reader.NbReelQuestion();
    Reader.ReadLine();
    screen_.Caption = Cp1252ToUtf8(Reader.CurrentLine);
    RunActive = true;
    if (!Reader.Eof()) {
      // The header names its result file relative to the questionnaire's folder.
      class Probe : public quizdata::ResultFileProbe {
       public:
        explicit Probe(PlayerEngine& e) : e_(e) {}
        bool OpenOrCreate(const std::string& name) override {
          return e_.s_.Files.OpenOrCreate(e_.ResolvePath(Cp1252ToUtf8(name)));
        }

       private:
        PlayerEngine& e_;
      } probe(*this);
      const quizdata::FontSize font_before = settings_.Font;
      const std::string unchanged = "\x01";
      settings_.ResultFileName = unchanged;
      quizdata::InitCorMn(Reader, settings_, probe);
      if (settings_.ResultFileName != unchanged) ResultFileName = Cp1252ToUtf8(settings_.ResultFileName);
      settings_.ResultFileName = ToCp1252(ResultFileName);
      if (settings_.Font != font_before) screen_.FontApplied = true;
      if (settings_.CountdownLength() > 0) screen_.CountdownMax = settings_.CountdownLength();
      if (settings_.Window) {
        s_.View.SetWindowState(*settings_.Window);
        settings_.Window.reset();
      }
      s_.Help.Close();
    }
    RunInOrder = settings_.InOrder;
    if (!RunInOrder) Reader.compteDesordre();
  } catch (const quizdata::IoError& e) {
    FailRun(e.what());
    return;
  } catch (const quizdata::ConversionError& e) {
    FailRun(e.what());
    return;
  }
  if (Reader.QuestionsBeyondLimit) s_.Dialogs.Information(kTooManyQuestions);

  Accessible();
  EntryLimit = 0;
  Reader.QuestionIndex = 0;
  screen_.FermerEnabled = true;
  CurrentStudent = 0;
  RunStudents = settings_.Students;
  ShowMarkDisplay();
  if (RunStudents == 2) CurrentStudent = 1;

  NameRequest request;
  request.Students = RunStudents;
  request.Caption = Cp1252ToUtf8(RunStudents == 2 ? settings_.TwoStudentsCaption : settings_.OneStudentCaption);
  request.NameLabel = Cp1252ToUtf8(settings_.NameLabel);
  request.FirstNameLabel = Cp1252ToUtf8(settings_.FirstNameLabel);
  request.GroupLabel = Cp1252ToUtf8(settings_.GroupLabel);
  request.FirstNameRows = settings_.FirstNameRowsShown;
  request.GroupRows = settings_.GroupRowsShown;
  if (settings_.HelpMode) HelpContextIfEnabled(50);
  Render();
  std::optional<NameFields> fields = s_.View.AskNames(request);
  if (fields && !NameFieldsComplete(request, *fields)) fields.reset();
  NamesAccepted = fields.has_value();
  if (!fields) {
    FIN(Ending::ByItself);
    return;
  }
  // With no question (whatever the order) the run ends before anything is filled.
  if (TotalCount == 0) {
    FIN(Ending::ByItself);
    return;
  }
  const ComposedNames names = ComposeNames(request, *fields);
  if (RunStudents == 2) {
    screen_.Label1 = names.First;
    screen_.Label2 = names.Second;
    nom();
    FillRecord(FirstStudentRecord, names.First, names.FirstGroup, GradedCount / 2 + GradedCount % 2, false);
    FillRecord(MainRecord, names.Second, names.SecondGroup, GradedCount / 2, false);
    const double start = s_.Clock.Now();
    FirstStudentRecord.SetStartTime(start);
    MainRecord.SetStartTime(start);
  } else {
    FillRecord(MainRecord, names.First, names.FirstGroup, GradedCount, true);
    MainRecord.SetStartTime(s_.Clock.Now());
  }
  RunStarted = true;
  StartCountdown();
  Lecture();
  Render();
}

void PlayerEngine::FillRecord(quizdata::ResultRecord& r, const std::string& name, const std::string& group,
                              int32_t question_count, bool single) {
  // A fresh record: nothing typed by an earlier student travels in this one.
  r = quizdata::ResultRecord();
  r.SetQuestionCount(question_count);
  r.SetQuestionnairePath(settings_.SearchPath);
  r.SetTitle(ToCp1252(screen_.Caption));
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

void PlayerEngine::ShowMarkDisplay() {
  const bool two = RunStudents == 2;
  const bool percent = settings_.Mark == quizdata::Evaluation::Pourcentage;
  const bool note = settings_.Mark == quizdata::Evaluation::Note;
  screen_.Gauge1Visible = percent;
  screen_.NoteVisible = note;
  screen_.Gauge2Visible = two && percent;
  screen_.Note2Visible = two && note;
}

void PlayerEngine::StartCountdown() {
  if (settings_.Chrono) {
    screen_.CountdownVisible = true;
    CountdownStopped = false;
  } else {
    screen_.CountdownVisible = false;
    CountdownStopped = true;
  }
}

bool PlayerEngine::Fermer1Click() {
  if (!RunActive) return false;
  if (settings_.HelpMode && settings_.HelpMenuEnabled) s_.Help.Context(60);
  const bool was_stopped = CountdownStopped;
  CountdownStopped = true;
  Render();
  if (s_.Dialogs.InformationOkCancel(texts::kEndOf + screen_.Caption)) {
    enfin();
    Render();
    return true;
  }
  if (settings_.HelpMode) Aide1Click();
  // Cancelling gives the countdown back the state it had, no more.
  CountdownStopped = was_stopped;
  Render();
  return false;
}

void PlayerEngine::Quitter() {
  if (!FormClose()) return;
  closing_ = true;
  s_.View.CloseWindow();
}

bool PlayerEngine::FormClose() {
  if (closing_) return true;
  if (RunActive && !Fermer1Click()) return false;
  if (closing_) return true;
  while (!PendingRecords.empty()) {
    const platform::Choice c = s_.Dialogs.Question(kPendingOnQuit, true);
    if (c == platform::Choice::Annuler) return false;
    if (c == platform::Choice::Non) break;
    const auto name = ChooseResultFile();
    if (!name) continue;
    const auto outcome = s_.Files.Append(ResolvePath(*name), PendingRecords);
    if (outcome.Ok)
      PendingRecords.clear();
    else
      s_.Dialogs.Error(outcome.Message);
  }
  return true;
}

// ---- questions ----

void PlayerEngine::Accessible() {
  screen_.Boxes = {};
  screen_.TickBoxesEnabled = true;
  screen_.SsRepEnabled = true;
}

void PlayerEngine::inAccessible() {
  screen_.TickBoxesEnabled = false;
  screen_.SsRepEnabled = false;
}

void PlayerEngine::NewLayout(AnswerLayout layout) {
  screen_.Layout = layout;
  ++screen_.LayoutSerial;
  if (layout != AnswerLayout::List) {
    screen_.Statements.clear();
    screen_.StatementTrue.clear();
    screen_.Rows.clear();
  }
}

void PlayerEngine::Lecture() {
  std::optional<quizdata::Question> q;
  try {
    q = Reader.ReadNextQuestion(!RunInOrder, s_.Random);
  } catch (const std::exception& e) {
    // The questionnaire changed or vanished under the run: keep what was answered.
    s_.Dialogs.Error(e.what());
    enfin();
    return;
  }
  if (Reader.QuestionIndex >= EntryLimit) EntryLimit = Reader.QuestionIndex + 1;
  if (!q) {
    AnswerGiven = true;
    NewLayout(AnswerLayout::None);
    if (settings_.HelpMode) {
      s_.Help.Close();
      settings_.HelpMode = false;
    }
    Render();
    s_.Dialogs.Information(texts::kEndOf + screen_.Caption);
    FIN(Ending::ByItself);
    return;
  }
  AnswerGiven = false;
  screen_.SuiteEnabled = false;  // a new question waits for its answer
  question_ = std::move(q);
  screen_.QuestionText = Cp1252ToUtf8(question_->Text);
  screen_.PicturePath.clear();
  if (!question_->PictureName.empty()) {
    const std::string picture = ResolvePath(Cp1252ToUtf8(question_->PictureName));
    if (s_.Files.Exists(picture)) screen_.PicturePath = picture;
  }
  screen_.CountdownPosition = 0;
  switch (question_->Kind) {
    case quizdata::QuestionKind::Open: Qouverte(); break;
    case quizdata::QuestionKind::TrueFalseList: QCMListe(*question_); break;
    case quizdata::QuestionKind::TwoChoice: Deux(*question_); break;
    case quizdata::QuestionKind::ThreeChoice: Trois(*question_); break;
  }
  if (settings_.HelpMode) Aide1Click();
}

void PlayerEngine::Qouverte() {
  NewLayout(AnswerLayout::Open);
  screen_.AnswerTexts = {};
  screen_.AnswerNumbers = {};
}

void PlayerEngine::Deux(const quizdata::Question& q) {
  NewLayout(AnswerLayout::TwoChoice);
  const int d = s_.Random.Next(2) + 1;
  screen_.AnswerNumbers = {d, 3 - d, 0};
  screen_.AnswerTexts = {Cp1252ToUtf8(q.Answers[d - 1].Text), Cp1252ToUtf8(q.Answers[2 - d].Text), ""};
  screen_.SsRepVisible = true;
}

void PlayerEngine::Trois(const quizdata::Question& q) {
  NewLayout(AnswerLayout::ThreeChoice);
  const std::vector<int> order = ThreeChoiceOrder(s_.Random.Next(3) + 1);
  for (int i = 0; i < 3; ++i) {
    screen_.AnswerNumbers[i] = order[i];
    screen_.AnswerTexts[i] = Cp1252ToUtf8(q.Answers[order[i] - 1].Text);
  }
}

void PlayerEngine::QCMListe(const quizdata::Question& q) {
  ListValidated = false;
  screen_.Statements.clear();
  screen_.StatementTrue.clear();
  for (const auto& st : q.Statements) {
    screen_.Statements.push_back(Cp1252ToUtf8(st.Text));
    screen_.StatementTrue.push_back(st.True);
  }
  screen_.Rows.assign(screen_.Statements.size(), RowMarks{});
  NewLayout(AnswerLayout::List);
  // The reader keeps at most ten statements, so no code lands past slot 10.
  for (int i = 1; i <= static_cast<int>(q.Statements.size()); ++i)
    Rec().SetStatementCode(Reader.QuestionIndex, i, status::FalseUnticked);
  screen_.SuiteEnabled = false;
  screen_.SsRepVisible = true;
}

void PlayerEngine::Ranger() {
  NewLayout(AnswerLayout::ThreeChoice);
  screen_.AnswerTexts = {};
  screen_.SuiteEnabled = false;
  screen_.SsRepEnabled = false;
}

// ---- answering ----

void PlayerEngine::CocheClick(int box) {
  const bool choice = screen_.Layout == AnswerLayout::TwoChoice || screen_.Layout == AnswerLayout::ThreeChoice;
  if (!RunActive || !choice || !screen_.TickBoxesEnabled || AnswerGiven || box < 0 || box > 2) return;
  if (box == 2 && screen_.Layout != AnswerLayout::ThreeChoice) return;
  screen_.Boxes[box].Black = true;
  AnswerGiven = true;
  const bool right = screen_.AnswerNumbers[box] == 1;
  if (settings_.AnyCorrection()) {
    if (right) {
      screen_.Boxes[box].Green = true;
    } else {
      screen_.Boxes[box].Red = true;
      for (int i = 0; i < 3; ++i)
        if (screen_.AnswerNumbers[i] == 1) screen_.Boxes[i].Green = true;
    }
  }
  inter(right, screen_.AnswerNumbers[box]);
  Render();
}

void PlayerEngine::inter(bool right, int answer_number) {
  inAccessible();
  const int k = Reader.QuestionIndex;
  Rec().SetStatus(k, static_cast<uint8_t>(answer_number));
  Rec().SetChoiceCount(k, screen_.Layout == AnswerLayout::ThreeChoice ? 3 : 2);
  Grade();
  screen_.SuiteEnabled = true;
  if (!right && settings_.AnyCorrection()) s_.Sound.Beep();
  PassTurn();
  if (!settings_.AnyCorrection()) {
    Suite();
    return;
  }
  if (settings_.CorrectionWithComment && question_ && answer_number >= 1 &&
      answer_number <= static_cast<int>(question_->Answers.size())) {
    const std::string comment = question_->Answers[answer_number - 1].Comment;
    if (!quizdata::TrimView(comment).empty()) {
      Render();
      s_.View.ShowComment(Cp1252ToUtf8(comment));
      Suite();
      return;
    }
  }
  if (settings_.HelpMode) Aide1Click();
}

void PlayerEngine::DrawGrid1SelectCell(int row) {
  if (!RunActive || screen_.Layout != AnswerLayout::List) return;
  if (row < 0 || row >= static_cast<int>(screen_.Rows.size())) return;
  screen_.SuiteEnabled = true;
  if (!ListValidated) {
    RowMarks& r = screen_.Rows[row];
    const bool truth = screen_.StatementTrue[row];
    r.Ticked = !r.Ticked;
    const uint8_t code = r.Ticked ? (truth ? status::TrueTicked : status::FalseTicked)
                                  : (truth ? status::TrueUnticked : status::FalseUnticked);
    Rec().SetStatementCode(Reader.QuestionIndex, row + 1, code);
  }
  Render();
}

void PlayerEngine::QCMCorrection() {
  const bool correction = settings_.AnyCorrection();
  bool error = false;
  for (size_t i = 0; i < screen_.Rows.size(); ++i) {
    RowMarks& r = screen_.Rows[i];
    const bool truth = screen_.StatementTrue[i];
    if (correction && truth) r.Green = true;
    if (correction && !truth && r.Ticked) r.Red = true;
    if (truth != r.Ticked) error = true;
    if (!r.Ticked)
      Rec().SetStatementCode(Reader.QuestionIndex, static_cast<int>(i) + 1,
                             truth ? status::TrueUnticked : status::FalseUnticked);
  }
  if (error && correction) s_.Sound.Beep();
  Grade();
  PassTurn();
  ListValidated = true;
}

void PlayerEngine::Memo2KeyPress() {
  if (!RunActive || screen_.Layout != AnswerLayout::Open || AnswerGiven) return;
  if (!screen_.SuiteEnabled) {
    screen_.SuiteEnabled = true;
    Render();
  }
}

void PlayerEngine::SuiteClick() {
  if (!RunActive || !screen_.SuiteEnabled) return;
  Suite();
  Render();
}

void PlayerEngine::Suite() {
  if (screen_.Layout == AnswerLayout::List) {
    if (!ListValidated) {
      QCMCorrection();
      AnswerGiven = true;
      if (settings_.AnyCorrection()) {
        screen_.SsRepEnabled = false;
        if (settings_.HelpMode) Aide1Click();
        return;
      }
    }
    Accessible();
    Ranger();
    screen_.SuiteEnabled = false;
    screen_.SsRepEnabled = true;
    Lecture();
    return;
  }
  if (screen_.Layout == AnswerLayout::TwoChoice || screen_.Layout == AnswerLayout::ThreeChoice) {
    Accessible();
  } else if (screen_.Layout == AnswerLayout::Open) {
    const int k = Reader.QuestionIndex;
    Rec().SetAnswerText(k, OpenAnswerBytes(s_.View.OpenAnswerText()));
    Rec().SetStatus(k, status::OpenAnswer);
  }
  screen_.SuiteEnabled = false;
  screen_.SsRepEnabled = true;
  Lecture();
}

void PlayerEngine::SsRepClick() {
  if (!RunActive || !screen_.SsRepEnabled || AnswerGiven) return;
  SsRep();
  Render();
}

void PlayerEngine::SsRep() {
  const bool timed_out = screen_.CountdownMax > 0 && screen_.CountdownPosition == screen_.CountdownMax;
  const int k = Reader.QuestionIndex;
  switch (screen_.Layout) {
    case AnswerLayout::List: {
      const uint8_t code = timed_out ? status::ListTimedOut : status::ListSkipped;
      for (int i = 1; i <= static_cast<int>(screen_.Rows.size()); ++i) Rec().SetStatementCode(k, i, code);
      PassTurn();
      Ranger();
      Accessible();
      screen_.SuiteEnabled = false;
      Grade();
      break;
    }
    case AnswerLayout::TwoChoice:
    case AnswerLayout::ThreeChoice:
      Rec().SetStatus(k, timed_out ? status::TimedOut : status::Skipped);
      Rec().SetChoiceCount(k, screen_.Layout == AnswerLayout::ThreeChoice ? 3 : 2);
      PassTurn();
      Accessible();
      screen_.SuiteEnabled = false;
      Grade();
      break;
    case AnswerLayout::Open:
      Rec().SetAnswerText(k, "");
      Rec().SetStatus(k, status::OpenAnswer);
      break;
    case AnswerLayout::None: return;
  }
  Lecture();
}

void PlayerEngine::Timer1Timer() {
  if (timer_paused_ || !screen_.CountdownVisible || AnswerGiven || !NamesAccepted || CountdownStopped ||
      !RunActive)
    return;
  if (screen_.CountdownPosition >= screen_.CountdownMax) {
    timer_paused_ = true;
    Render();
    s_.Dialogs.Information(texts::kTimeOut);
    timer_paused_ = false;
    if (RunActive && !AnswerGiven) SsRep();
  } else {
    ++screen_.CountdownPosition;
  }
  Render();
}

void PlayerEngine::Grade() {
  const quizdata::ResultRecord& r = Rec();
  const quizdata::GradeResult g = quizdata::GradeRecord(r, EntryLimit, r.QuestionCount());
  if (RunStudents == 2 && CurrentStudent == 1) {
    screen_.Note2Text = g.MarkText + "/20";
    screen_.Gauge2 = g.Percent;
  } else {
    screen_.NoteText = g.MarkText + "/20";
    screen_.Gauge1 = g.Percent;
  }
}

void PlayerEngine::PassTurn() {
  if (RunStudents == 2) {
    CurrentStudent = CurrentStudent == 1 ? 0 : 1;
    nom();
  } else {
    CurrentStudent = 0;
  }
}

void PlayerEngine::nom() {
  screen_.Label1Visible = CurrentStudent == 1;
  screen_.Label2Visible = CurrentStudent != 1;
}

// ---- end of a run ----

bool PlayerEngine::IsAnswered(int entry) const {
  auto answered = [entry](const quizdata::ResultRecord& r) {
    const uint8_t s = r.Status(entry);
    return s != status::NoAnswer && s != status::FalseUnticked;
  };
  return answered(MainRecord) || (RunStudents == 2 && answered(FirstStudentRecord));
}

int PlayerEngine::StopEntry(bool answered) const {
  const int current = Reader.QuestionIndex;
  if (!answered) return current;
  if (RunInOrder) return current + 1;
  // Shuffled: the next number may hold an answer drawn earlier. The stop goes
  // to an entry with nothing in it, within the questionnaire so the end
  // marks do not cover it; none left means every question was answered.
  auto empty = [this](int k) {
    return MainRecord.Status(k) == status::NoAnswer &&
           (RunStudents != 2 || FirstStudentRecord.Status(k) == status::NoAnswer);
  };
  const int last = std::min(TotalCount, quizdata::kEntryCount);
  for (int k = current + 1; k <= last; ++k)
    if (empty(k)) return k;
  for (int k = 1; k <= last; ++k)
    if (empty(k)) return k;
  return 0;
}

void PlayerEngine::enfin() {
  // A list's codes are provisional until it is validated; once validated it
  // is answered even when its first statement reads 10 (false, unticked).
  const bool answered = screen_.Layout == AnswerLayout::List ? ListValidated : IsAnswered(Reader.QuestionIndex);
  NewLayout(AnswerLayout::None);
  if (RunStarted) {
    const int stop = StopEntry(answered);
    if (stop >= 1 && stop <= quizdata::kEntryCount) {
      MainRecord.SetStatus(stop, status::StoppedHere);
      if (RunStudents == 2) FirstStudentRecord.SetStatus(stop, status::StoppedHere);
    }
    if (stop >= 1) Reader.QuestionIndex = stop;
  }
  screen_.Gauge1 = screen_.Gauge2 = 0;
  CountdownStopped = true;
  FIN(Ending::ByUser);
}

bool PlayerEngine::FIN(Ending ending, bool what_next) {
  if (!RunInOrder) Reader.QuestionIndex = TotalCount;
  for (int k = Reader.QuestionIndex + 1; k <= quizdata::kEntryCount; ++k) {
    MainRecord.SetStatus(k, status::EndMarker);
    if (RunStudents == 2) FirstStudentRecord.SetStatus(k, status::EndMarker);
  }
  screen_.PicturePath.clear();
  inAccessible();
  screen_.SuiteEnabled = false;
  NewLayout(AnswerLayout::None);
  screen_.AnswerTexts = {};
  screen_.QuestionText.clear();
  question_.reset();
  Reader.Close();
  screen_.FermerEnabled = false;

  std::vector<quizdata::ResultRecord> records;
  if (RunStarted) {
    const double end = s_.Clock.Now();
    MainRecord.SetEndTime(end);
    if (RunStudents == 2) {
      FirstStudentRecord.SetEndTime(end);
      records.push_back(FirstStudentRecord);
    }
    records.push_back(MainRecord);
  }
  RunStarted = false;

  screen_.RunChoicesEnabled = true;
  screen_.Caption = texts::kProgramName;
  RunActive = false;
  AnswerGiven = true;
  screen_.Label1.clear();
  screen_.Label2.clear();
  screen_.Label1Visible = screen_.Label2Visible = false;
  screen_.NoteVisible = screen_.Gauge1Visible = screen_.Note2Visible = screen_.Gauge2Visible = false;
  settings_.OptionsMenuEnabled = settings_.HelpMenuEnabled = true;
  screen_.SuiteVisible = screen_.SsRepVisible = false;
  screen_.CountdownVisible = false;
  s_.Help.Close();
  Render();

  // The window is idle before the append, so a failure leaves no half run on screen.
  if (!records.empty()) AppendRun(std::move(records));

  if (CloseAfterRun) {
    closing_ = true;
    s_.View.CloseWindow();
    return false;
  }
  if (what_next && ending == Ending::ByItself && ReturnToMenu > 0) {
    ReturnToMenu = 0;
    if (const auto chosen = s_.View.ShowStartMenu()) Ouverture(*chosen);
  }
  return true;
}

bool PlayerEngine::AppendRun(std::vector<quizdata::ResultRecord> records) {
  const auto outcome = s_.Files.Append(ResolvePath(ResultFileName), records);
  if (outcome.Ok) return true;
  s_.Dialogs.Error(outcome.Message);
  PendingRecords.insert(PendingRecords.end(), records.begin(), records.end());
  return OfferOtherResultFile();
}

bool PlayerEngine::OfferOtherResultFile() {
  while (!PendingRecords.empty()) {
    if (s_.Dialogs.Question(kNotSaved, false) != platform::Choice::Oui) return false;
    const auto name = ChooseResultFile();
    if (!name) return false;
    const auto outcome = s_.Files.Append(ResolvePath(*name), PendingRecords);
    if (outcome.Ok) {
      PendingRecords.clear();
      return true;
    }
    s_.Dialogs.Error(outcome.Message);
  }
  return true;
}

std::optional<std::string> PlayerEngine::ChooseResultFile() {
  const auto chosen = s_.Dialogs.SaveFile(texts::kBilanTitle, texts::kBilanFilter, WorkingFolder, "");
  if (chosen) {
    screen_.BilanCaption = *chosen + " ...";
    ResultFileName = *chosen;
    settings_.ResultFileName = ToCp1252(*chosen);
    Render();
  }
  return chosen;
}

void PlayerEngine::Bilan1Click() {
  const auto chosen = ChooseResultFile();
  if (chosen && !PendingRecords.empty()) {
    const auto outcome = s_.Files.Append(ResolvePath(*chosen), PendingRecords);
    if (outcome.Ok) {
      PendingRecords.clear();
      s_.Dialogs.Information(kPendingSaved + *chosen);
    } else {
      s_.Dialogs.Error(outcome.Message);
    }
  }
  Render();
}

// ---- options ----

void PlayerEngine::OrdreClick() {
  if (!screen_.RunChoicesEnabled) return;
  settings_.InOrder = true;
  Render();
}

void PlayerEngine::DesordreClick() {
  if (!screen_.RunChoicesEnabled) return;
  settings_.InOrder = false;
  Render();
}

void PlayerEngine::joueur1Click() {
  if (!screen_.RunChoicesEnabled) return;
  settings_.Students = 1;
  screen_.Gauge2Visible = false;
  Render();
}

void PlayerEngine::joueur2Click() {
  if (!screen_.RunChoicesEnabled) return;
  settings_.Students = 2;
  Render();
}

void PlayerEngine::Correction1Click() {
  settings_.Correction = !settings_.Correction;
  if (settings_.Correction) settings_.CorrectionWithComment = false;
  Render();
}

void PlayerEngine::Correctionaveccommentaire1Click() {
  settings_.CorrectionWithComment = !settings_.CorrectionWithComment;
  if (settings_.CorrectionWithComment) settings_.Correction = false;
  Render();
}

void PlayerEngine::Chrono1Click() {
  if (settings_.Chrono) {
    settings_.Chrono = false;
    screen_.CountdownVisible = false;
    Render();
    return;
  }
  Render();  // the check mark stays off until the dialog's "&OK"
  s_.View.OpenChronoDialog(settings_.CountdownMinutes, settings_.CountdownSeconds);
}

bool PlayerEngine::ChronoOk(int minutes, int seconds) {
  if (!CountdownAccepted({minutes, seconds})) return false;
  settings_.Chrono = true;
  settings_.CountdownMinutes = static_cast<uint8_t>(std::clamp(minutes, 0, 255));
  settings_.CountdownSeconds = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
  screen_.CountdownMax = settings_.CountdownLength();
  screen_.CountdownPosition = 0;
  screen_.CountdownVisible = RunActive;
  Render();
  return true;
}

void PlayerEngine::FontClick(quizdata::FontSize size) {
  settings_.Font = size;
  screen_.FontApplied = true;
  Render();
}

void PlayerEngine::EvaluationClick(quizdata::Evaluation evaluation) {
  settings_.Mark = evaluation;
  if (RunActive && screen_.SuiteVisible) ShowMarkDisplay();
  Render();
}

void PlayerEngine::Normal1Click() { s_.View.SetWindowState(quizdata::WindowState::Normal); }
void PlayerEngine::Maxi1Click() { s_.View.SetWindowState(quizdata::WindowState::Maxi); }

void PlayerEngine::Aide1Click() {
  if (!settings_.HelpMenuEnabled) return;
  settings_.HelpMode = true;
  const AnswerLayout l = screen_.Layout;
  int context = 10;
  if (l == AnswerLayout::List) {
    context = screen_.SsRepEnabled ? 40 : 30;
  } else if (l != AnswerLayout::None) {
    context = (l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice) ? 20 : 45;
    if (screen_.SuiteEnabled) context = 30;
  }
  s_.Help.Context(context);
}

}  // namespace player
