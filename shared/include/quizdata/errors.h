#pragma once
#include <stdexcept>
#include <string>

namespace quizdata {

// A file could not be opened, read or written; the message is French and
// names the failure the way the user's system would.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A line starts with more digits than a 32-bit question number holds.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// French text of an errno value ("Fichier introuvable", "Accès au fichier refusé" ...).
// The text is UTF-8, as it is shown or printed.
std::string FrenchIoMessage(int error_number);

}  // namespace quizdata
