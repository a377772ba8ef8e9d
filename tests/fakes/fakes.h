/*
 * Replaces dialogs, clock, random numbers, drawing, printing, help and sound with objects that
 * need no screen or device. Their state is public: a test sets queues and values before it runs
 * the model, then reads the logs and counters. Dialogs log the call first and then take the front
 * answer of the queue for that kind, while the random source falls back to 0 when its queue is
 * empty. The printer draws on a RecordingCanvas of its own, which puts page breaks and drawing in
 * one ordered list.
 */
#pragma once
// Scripted fakes of the platform interfaces: tests queue the answers a user
// would give and read back everything the model asked for.
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/interfaces.h"

namespace fakes {

// Each kind of dialog that returns something has its own queue, so the order between kinds is
// visible only in Calls. Information and Error return nothing and need no script.
class FakeDialogs : public platform::Dialogs {
 public:
  struct Call {
    std::string Kind;  // "information", "okcancel", "question", "error", "open", "opens", "save"
    // The message of a box, but the title of a file dialog; the other arguments of file dialogs
    // are not kept.
    std::string Text;
  };
  std::vector<Call> Calls;
  std::deque<bool> OkCancelAnswers;
  std::deque<platform::Choice> QuestionAnswers;
  // A queued nullopt is an answer like any other and is handed back to the model; only an empty
  // queue throws.
  std::deque<std::optional<std::string>> OpenAnswers;
  std::deque<std::optional<std::vector<std::string>>> OpensAnswers;
  std::deque<std::optional<std::string>> SaveAnswers;

  void Information(const std::string& text) override { Calls.push_back({"information", text}); }
  bool InformationOkCancel(const std::string& text) override {
    // Logged before the answer is taken, so Calls names the dialog even when Take throws.
    Calls.push_back({"okcancel", text});
    return Take(OkCancelAnswers, "OK/Annuler");
  }
  // The flag is neither used nor recorded: a test cannot tell from here what the model passed.
  platform::Choice Question(const std::string& text, bool) override {
    Calls.push_back({"question", text});
    return Take(QuestionAnswers, "Oui/Non");
  }
  void Error(const std::string& text) override { Calls.push_back({"error", text}); }
  std::optional<std::string> OpenFile(const std::string& title, const std::string&, const std::string&) override {
    Calls.push_back({"open", title});
    return Take(OpenAnswers, "ouvrir");
  }
  std::optional<std::vector<std::string>> OpenFiles(const std::string& title, const std::string&,
                                                    const std::string&) override {
    Calls.push_back({"opens", title});
    return Take(OpensAnswers, "ouvrir plusieurs");
  }
  std::optional<std::string> SaveFile(const std::string& title, const std::string&, const std::string&,
                                      const std::string&) override {
    Calls.push_back({"save", title});
    return Take(SaveAnswers, "enregistrer");
  }

  // Keeps the order in which the texts were shown. The kind must be spelled exactly as in Call;
  // any other string gives an empty list.
  std::vector<std::string> TextsOf(const std::string& kind) const {
    std::vector<std::string> out;
    for (const Call& c : Calls)
      if (c.Kind == kind) out.push_back(c.Text);
    return out;
  }

 private:
  // An unscripted dialog is a test error, not a silent default.
  template <typename T>
  static T Take(std::deque<T>& q, const char* what) {
    if (q.empty()) throw std::logic_error(std::string("dialogue non prévu par le test : ") + what);
    T v = std::move(q.front());
    q.pop_front();
    return v;
  }
};

class FakeClock : public platform::Clock {
 public:
  double Current = 46000.5;  // some day at noon
  double Step = 0;           // added after each reading
  // With Current at 46000.5 and Step at 0.25, the readings are 46000.5, 46000.75, 46001 and so on.
  // With Step at 0 time stands still until the test changes Current.
  double Now() override {
    const double v = Current;
    Current += Step;
    return v;
  }
};

// Returns the queued values (taken modulo n), then 0.
class FakeRandom : public platform::Random {
 public:
  std::deque<int32_t> Draws;
  std::vector<uint64_t> Seeds;
  int32_t Next(int32_t n) override {
    // Also keeps the modulo below from dividing by zero; a call with n <= 0 leaves the queue
    // untouched.
    if (Draws.empty() || n <= 0) return 0;
    const int32_t v = Draws.front();
    Draws.pop_front();
    // The remainder takes the sign of v in C++, so n is added and the modulo taken again: -1 with
    // n = 3 gives -1, then 2, and the result stays within 0 to n - 1.
    return ((v % n) + n) % n;
  }
  // Only recorded; seeding does not change the queued draws.
  void Seed(uint64_t seed) override { Seeds.push_back(seed); }
};

// Records each drawing call as one line of text, e.g. "line 1 2 3 4".
class RecordingCanvas : public platform::Canvas {
 public:
  // In order of the calls. Tests compare these lines as text, so changing a format here means
  // changing the expected strings there.
  std::vector<std::string> Ops;
  int CharWidth = 7;
  int LineHeight = 14;

  void SetPen(platform::Color c, int w) override {
    Ops.push_back("pen " + Rgb(c) + " " + std::to_string(w));
  }
  void SetBrush(std::optional<platform::Color> c) override { Ops.push_back("brush " + (c ? Rgb(*c) : "none")); }
  void SetFont(const std::string& family, int px, bool bold) override {
    Ops.push_back("font " + family + " " + std::to_string(px) + (bold ? " bold" : ""));
  }
  void SetFontColor(platform::Color c) override { Ops.push_back("fontcolor " + Rgb(c)); }
  void TextOut(int x, int y, const std::string& t) override {
    Ops.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + t);
  }
  void Line(int x1, int y1, int x2, int y2) override {
    Ops.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                  std::to_string(y2));
  }
  // Points are written as "x,y" pairs, e.g. "polyline 1,2 3,4"; an empty list leaves the bare
  // word.
  void Polyline(const std::vector<std::pair<int, int>>& pts) override {
    std::string s = "polyline";
    for (auto [x, y] : pts) s += " " + std::to_string(x) + "," + std::to_string(y);
    Ops.push_back(s);
  }
  void Rectangle(int l, int t, int r, int b) override {
    Ops.push_back("rect " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                  std::to_string(b));
  }
  void FillRect(int l, int t, int r, int b, platform::Color c) override {
    Ops.push_back("fill " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                  std::to_string(b) + " " + Rgb(c));
  }
  // Counts bytes, not characters, and ignores the font: a UTF-8 "é" is 14 wide when CharWidth is
  // 7. Layout is thus the same on every machine.
  int TextWidth(const std::string& t) override { return CharWidth * static_cast<int>(t.size()); }
  int TextHeight(const std::string&) override { return LineHeight; }

 private:
  static std::string Rgb(platform::Color c) {
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
  }
};

// Remembers which help pages were asked for.
// A printer whose pages go to a recording canvas; "newpage" and the
// document's begin and end are recorded among the drawing operations.
class FakePrinter : public platform::Printer {
 public:
  int Width = 4960, Height = 7016;  // A4 at 600 dpi
  bool Starts = true;               // BeginDoc's answer
  std::vector<std::string> Titles;  // one per document begun
  RecordingCanvas Canvas;

  int PageWidth() override { return Width; }
  int PageHeight() override { return Height; }
  // Fixed, so a test that changes Width or Height changes the paper size, not the resolution.
  int DotsPerInch() override { return 600; }
  platform::Canvas& PageCanvas() override { return Canvas; }
  bool BeginDoc(const std::string& title) override {
    // A refused start leaves no trace, neither in Titles nor among the operations.
    if (!Starts) return false;
    Titles.push_back(title);
    Canvas.Ops.push_back("begin " + title);
    return true;
  }
  // Shares Starts and Titles with BeginDoc; only the "begin pdf" line tells the two apart.
  bool BeginPdf(const std::string& file, const std::string& title) override {
    if (!Starts) return false;
    Titles.push_back(title);
    Canvas.Ops.push_back("begin pdf " + file + " " + title);
    return true;
  }
  void NewPage() override { Canvas.Ops.push_back("newpage"); }
  void EndDoc() override { Canvas.Ops.push_back("end"); }
};

// Only Context and Close leave something to read back; Contents and Finder are accepted without a
// trace.
class FakeHelp : public platform::Help {
 public:
  std::vector<int> Contexts;
  int Closes = 0;
  void Context(int n) override { Contexts.push_back(n); }
  void Contents() override {}
  void Finder() override {}
  void Close() override { ++Closes; }
};

class FakeSound : public platform::Sound {
 public:
  int Beeps = 0;
  void Beep() override { ++Beeps; }
};

}  // namespace fakes
