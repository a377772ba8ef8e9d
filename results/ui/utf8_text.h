#pragma once
// The model's texts are UTF-8 std::strings; Qt's are QStrings.
#include <QString>
#include <string>

namespace results::ui {

inline QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace results::ui
