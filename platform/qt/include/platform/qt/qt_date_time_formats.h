#pragma once
#include <QLocale>

#include "platform/interfaces.h"

namespace platform::qt {

// The date and time formats of a locale: the system's in the program, a
// chosen one in tests.
class QtDateTimeFormats : public DateTimeFormats {
 public:
  explicit QtDateTimeFormats(const QLocale& locale = QLocale::system()) : locale_(locale) {}
  DateTimePatterns Patterns() const override;

 private:
  QLocale locale_;
};

}  // namespace platform::qt
