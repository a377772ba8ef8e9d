#pragma once
// The player's own Qt implementations of the platform interfaces.
#include <QPointer>
#include <random>

#include "platform/interfaces.h"

class QWidget;
class QTextBrowser;

namespace playerui {

// Message boxes with French buttons and the file dialogs.
class QtDialogs : public platform::Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  void Information(const std::string& text) override;
  bool InformationOkCancel(const std::string& text) override;
  platform::Choice Question(const std::string& text, bool with_cancel) override;
  void Error(const std::string& text) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                      const std::string& folder) override;
  std::optional<std::vector<std::string>> OpenFiles(const std::string& title, const std::string& filter,
                                                    const std::string& folder) override;
  // Appending to an existing result file is the usual case: no overwrite question.
  std::optional<std::string> SaveFile(const std::string& title, const std::string& filter,
                                      const std::string& folder, const std::string& default_name) override;

 private:
  QWidget* parent_;
};

// "A|*.x|B|*.*" as a Qt filter list.
QString QtFilter(const std::string& filter);

class QtClock : public platform::Clock {
 public:
  double Now() override;
};

class QtRandom : public platform::Random {
 public:
  int32_t Next(int32_t n) override;
  void Seed(uint64_t seed) override { engine_.seed(static_cast<std::mt19937::result_type>(seed)); }

 private:
  std::mt19937 engine_{5489u};
};

// A small help window: one page per context number.
class QtHelp : public platform::Help {
 public:
  void Context(int context_number) override;
  void Contents() override { Context(10); }
  void Finder() override { Context(10); }
  void Close() override;

 private:
  QPointer<QTextBrowser> window_;
};

class QtSound : public platform::Sound {
 public:
  void Beep() override;
};

}  // namespace playerui
