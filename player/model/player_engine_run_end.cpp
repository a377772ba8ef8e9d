// Ending a run: "Fermer", quitting, the stop marks and the append of the records.
#include <algorithm>

#include "model/engine_support.h"
#include "model/player_engine.h"
#include "quizdata/text.h"

namespace player {
namespace {

using quizdata::Cp1252ToUtf8;
namespace status = quizdata::status;

constexpr const char* kNotSaved =
    "Les résultats de ce questionnaire n'ont pas été enregistrés. "
    "Voulez-vous choisir un autre fichier bilan pour les y enregistrer ?";
constexpr const char* kPendingOnQuit =
    "Des résultats n'ont pas pu être enregistrés. "
    "Voulez-vous choisir un fichier bilan pour les y enregistrer avant de quitter ?";
constexpr const char* kPendingSaved = "Les résultats en attente ont été enregistrés dans ";

}  // namespace

// True means that a run was ended here. False covers both a cancel and no run at all, which is why
// AllowClose checks RunActive first.
bool PlayerEngine::CloseRun() {
  if (!RunActive()) return false;
  if (settings_.HelpMode && settings_.HelpMenuEnabled) s_.Help.Context(60);
  // The countdown is held while the dialog is open, so the student loses no time by thinking it
  // over.
  const bool was_running = run_.CountdownRunning;
  run_.CountdownRunning = false;
  Render();
  if (s_.Dialogs.InformationOkCancel(texts::kEndOf + Cp1252ToUtf8(run_.Title))) {
    StopRun();
    Render();
    return true;
  }
  if (settings_.HelpMode) ShowHelp();
  // Cancelling gives the countdown back the state it had, no more.
  run_.CountdownRunning = was_running;
  Render();
  return false;
}

void PlayerEngine::Quit() {
  if (!AllowClose()) return;
  // Set before the window is closed, so that a further call to AllowClose agrees at once instead
  // of asking everything again.
  closing_ = true;
  s_.View.CloseWindow();
}

bool PlayerEngine::AllowClose() {
  if (closing_) return true;
  // A run ended here neither closes the program twice nor brings the menu back.
  in_form_close_ = true;
  // The destructor clears the flag on every way out, including the early returns and an exception.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{in_form_close_};
  // The run is ended before the loop below, since a failed append adds its records to the pending
  // ones.
  if (RunActive() && !CloseRun()) return false;
  while (!run_.PendingRecords.empty()) {
    const platform::Choice c = s_.Dialogs.Question(kPendingOnQuit, true);
    if (c == platform::Choice::Annuler) return false;
    if (c == platform::Choice::Non) break;
    const auto name = ChooseResultFile();
    // Choosing no file goes back to the question, as does a failed append. The loop ends only on
    // success, on "Non", which gives the records up, or on "Annuler", which keeps the program
    // open.
    if (!name) continue;
    const auto outcome = s_.Files.Append(ResolvePath(*name), run_.PendingRecords);
    if (outcome.Ok)
      run_.PendingRecords.clear();
    else
      s_.Dialogs.Error(outcome.Message);
  }
  return true;
}

// With two students, an answer in either record is enough, because the turn may already have
// passed to the other one.
bool PlayerEngine::IsAnswered(int entry) const {
  auto answered = [entry](const quizdata::ResultRecord& r) {
    const uint8_t s = r.Status(entry);
    return s != status::NoAnswer && s != status::FalseUnticked;
  };
  return answered(run_.MainRecord) || (run_.Students == 2 && answered(run_.FirstStudentRecord));
}

// Picks the entry that gets the stop mark. In file order, stopping at entry 4 gives 4 if it is
// unanswered and 5 if it is answered. A result of 0 means no entry is free.
int PlayerEngine::StopEntry(bool answered) const {
  const int current = run_.CurrentEntry;
  if (!answered) return current;
  if (run_.InOrder) return current + 1;
  // Shuffled: the next number may hold an answer drawn earlier. The stop goes
  // to an entry with nothing in it, within the questionnaire so the end
  // marks do not cover it; none left means every question was answered.
  auto empty = [this](int k) {
    return run_.MainRecord.Status(k) == status::NoAnswer &&
           (run_.Students != 2 || run_.FirstStudentRecord.Status(k) == status::NoAnswer);
  };
  const int last = std::min(run_.TotalCount, quizdata::kEntryCount);
  // Looks after the current entry first, then from the start. With 6 questions, current entry 4
  // and entry 5 filled, the stop goes to 6; if 6 is filled too, to the first empty one from 1.
  for (int k = current + 1; k <= last; ++k)
    if (empty(k)) return k;
  for (int k = 1; k <= last; ++k)
    if (empty(k)) return k;
  return 0;
}

void PlayerEngine::StopRun(EndKind kind) {
  // A list's codes are provisional until it is validated; once validated it
  // is answered even when its first statement reads 10 (false, unticked).
  const bool answered =
      run_.Layout == AnswerLayout::List ? ListValidated() : IsAnswered(run_.CurrentEntry);
  NewLayout(AnswerLayout::None);
  if (run_.RecordsFilled) {
    const int stop = StopEntry(answered);
    // In file order, the stop after the last possible entry falls outside the record, so no mark
    // is written.
    if (stop >= 1 && stop <= quizdata::kEntryCount) {
      run_.MainRecord.SetStatus(stop, status::StoppedHere);
      if (run_.Students == 2) run_.FirstStudentRecord.SetStatus(stop, status::StoppedHere);
    }
    // EndRun writes its end marks from the entry after CurrentEntry, so in file order this keeps
    // them off the stop mark.
    if (stop >= 1) run_.CurrentEntry = stop;
  }
  run_.Percent = run_.FirstPercent = 0;
  run_.CountdownRunning = false;
  EndRun(kind);
}

void PlayerEngine::EndRun(EndKind kind) {
  // Shuffled entries are not reached in rising order, so the end marks start after the last
  // question: with 12 questions, at 13.
  if (!run_.InOrder) run_.CurrentEntry = run_.TotalCount;
  for (int k = run_.CurrentEntry + 1; k <= quizdata::kEntryCount; ++k) {
    run_.MainRecord.SetStatus(k, status::EndMarker);
    if (run_.Students == 2) run_.FirstStudentRecord.SetStatus(k, status::EndMarker);
  }
  NewLayout(AnswerLayout::None);
  reader_.Close();

  std::vector<quizdata::ResultRecord> records;
  if (run_.RecordsFilled) {
    const double end = s_.Clock.Now();
    run_.MainRecord.SetEndTime(end);
    if (run_.Students == 2) {
      run_.FirstStudentRecord.SetEndTime(end);
      // The first student's record goes ahead of the second's in the result file.
      records.push_back(run_.FirstStudentRecord);
    }
    records.push_back(run_.MainRecord);
  }
  EnterPhase(RunPhase::Idle);
  settings_.OptionsMenuEnabled = settings_.HelpMenuEnabled = true;
  s_.Help.Close();
  Render();

  // The window is idle before the append, so a failure leaves no half run on screen.
  if (!records.empty()) AppendRun(std::move(records));
  AfterRun(kind);
}

// Decides what follows a run. Nothing does when the caller takes care of it later, another run
// replaces this one, or the window is already closing. Otherwise a requested close goes before a
// return to the menu.
void PlayerEngine::AfterRun(EndKind kind) {
  if (kind == EndKind::Deferred || kind == EndKind::Replaced || in_form_close_ || closing_) return;
  if (close_after_run_) {
    Quit();
    return;
  }
  if (kind == EndKind::ByItself && return_to_menu_ > 0) {
    // Cleared before the call, so a run opened from the menu does not find the request still set
    // when it ends.
    return_to_menu_ = 0;
    ShowMenuAndOpen();
  }
}

// Records that cannot be written join those left by earlier runs, and the user is offered another
// file for all of them. The result tells whether they were written in the end.
bool PlayerEngine::AppendRun(std::vector<quizdata::ResultRecord> records) {
  const auto outcome = s_.Files.Append(ResolvePath(ResultFileName()), records);
  if (outcome.Ok) return true;
  s_.Dialogs.Error(outcome.Message);
  run_.PendingRecords.insert(run_.PendingRecords.end(), records.begin(), records.end());
  return OfferOtherResultFile();
}

bool PlayerEngine::OfferOtherResultFile() {
  while (!run_.PendingRecords.empty()) {
    // Refusing, or choosing no file, keeps the records pending; the result file menu and
    // AllowClose can still save them.
    if (s_.Dialogs.Question(kNotSaved, false) != platform::Choice::Oui) return false;
    const auto name = ChooseResultFile();
    if (!name) return false;
    const auto outcome = s_.Files.Append(ResolvePath(*name), run_.PendingRecords);
    if (outcome.Ok) {
      run_.PendingRecords.clear();
      return true;
    }
    s_.Dialogs.Error(outcome.Message);
  }
  return true;
}

std::optional<std::string> PlayerEngine::ChooseResultFile() {
  const auto chosen = s_.Dialogs.SaveFile(texts::kBilanTitle, texts::kBilanFilter, run_.WorkingFolder, "");
  if (chosen) {
    run_.BilanCaption = *chosen + " ...";
    // The choice stands from here on, even if the append that follows it fails.
    settings_.ResultFileName = *chosen;
    Render();
  }
  return chosen;
}

// Choosing a file is also the way to save pending records later. A failure is reported once and
// the records are kept for another try.
void PlayerEngine::ChooseResultFileFromMenu() {
  const auto chosen = ChooseResultFile();
  if (chosen && !run_.PendingRecords.empty()) {
    const auto outcome = s_.Files.Append(ResolvePath(*chosen), run_.PendingRecords);
    if (outcome.Ok) {
      run_.PendingRecords.clear();
      s_.Dialogs.Information(kPendingSaved + *chosen);
    } else {
      s_.Dialogs.Error(outcome.Message);
    }
  }
  Render();
}

}  // namespace player
