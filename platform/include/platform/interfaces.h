#pragma once
// What the models ask of the desktop, one small interface per need. The
// programs use the Qt implementations; tests use scripted fakes. Every text
// crossing these interfaces is UTF-8.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quizdata/random.h"

namespace platform {

enum class Choice { Oui, Non, Annuler };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Caption "Information", button OK.
  virtual void Information(const std::string& text) = 0;
  // Caption "Information", buttons OK and Annuler; true for OK.
  virtual bool InformationOkCancel(const std::string& text) = 0;
  // Caption "Confirmation", buttons Oui and Non, and Annuler when asked.
  virtual Choice Question(const std::string& text, bool with_cancel) = 0;
  // The standard error box (a file that cannot be read or written ...).
  virtual void Error(const std::string& text) = 0;
  // File dialogs; filter as "Questionnaires|*.txt|Tous les fichiers|*.*".
  // Nothing when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) = 0;
  virtual std::optional<std::vector<std::string>> OpenFiles(const std::string& title, const std::string& filter,
                                                            const std::string& folder) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& filter,
                                              const std::string& folder, const std::string& default_name) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Now as an OLE date-time in local time.
  virtual double Now() = 0;
};

// A generator the program seeds from the clock when a run starts.
class Random : public quizdata::Random {
 public:
  virtual void Seed(uint64_t seed) = 0;
};

struct Color {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Color&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetPen(Color color, int width) = 0;
  virtual void SetBrush(std::optional<Color> color) = 0;  // nothing: hollow
  virtual void SetFont(const std::string& family, int pixel_height, bool bold) = 0;
  virtual void SetFontColor(Color color) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Polyline(const std::vector<std::pair<int, int>>& points) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void FillRect(int left, int top, int right, int bottom, Color color) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual int PageWidth() = 0;   // device pixels
  virtual int PageHeight() = 0;
  // Device pixels per inch, for texts set in points.
  virtual int DotsPerInch() = 0;
  virtual Canvas& PageCanvas() = 0;
  virtual bool BeginDoc(const std::string& title) = 0;
  // One document into this PDF file, whatever the printer; the printer's
  // own output comes back with EndDoc.
  virtual bool BeginPdf(const std::string& file, const std::string& title) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
};

class Help {
 public:
  virtual ~Help() = default;
  virtual void Context(int context_number) = 0;
  virtual void Contents() = 0;
  virtual void Finder() = 0;
  virtual void Close() = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts a program; false when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// How the system writes dates and times: patterns in Qt's letters ("dd/MM/yyyy",
// "HH:mm:ss"), names Monday first and January first.
struct DateTimePatterns {
  std::string ShortDate;
  std::string LongTime;  // may hold the time zone ('t'); the list leaves it out
  std::array<std::string, 7> DayShort, DayLong;
  std::array<std::string, 12> MonthShort, MonthLong;
  std::string Am, Pm;
};

class DateTimeFormats {
 public:
  virtual ~DateTimeFormats() = default;
  virtual DateTimePatterns Patterns() const = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Beep() = 0;
};

}  // namespace platform
