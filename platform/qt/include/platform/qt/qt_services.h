#pragma once
#include <string>
#include <random>

#include "platform/interfaces.h"

class QApplication;
class QString;

namespace platform::qt {

// The toolkit's own texts (file dialogs, standard buttons) in French, like
// everything else the programs show, and French the default locale (dates,
// numbers, file type names), whatever the system's language.
void InstallFrenchTranslations(QApplication& app);

// A read-only data file of a program (help page, tutorial page): in the folder
// current at start, else beside the program, else in the installed data
// folder, "../share/<program>/" from the program. When none exists, the
// first place looked, so that a message can name it.
QString DataFile(const QString& name, const QString& program, const QString& start_folder);

// The file a program was started on (a double click on it, "testivo FILE"):
// the first argument after the program's that is not an option ("--…"), as an
// absolute path in the system's encoding; empty when there is none.
std::string FileArgument(const QStringList& arguments);

class QtShell : public Shell {
 public:
  // Detached: the programs share nothing at run time but files.
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
};

class QtSound : public Sound {
 public:
  void Beep() override;
};

class SystemClock : public Clock {
 public:
  double Now() override;
};

class StdRandom : public Random {
 public:
  int32_t Next(int32_t n) override;
  void Seed(uint64_t seed) override { engine_.seed(static_cast<std::mt19937::result_type>(seed)); }

 private:
  std::mt19937 engine_{5489u};
};

}  // namespace platform::qt
