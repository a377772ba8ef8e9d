#pragma once
// Conversions the engine's files share.
#include <string>

#include "quizdata/text.h"

namespace player::detail {

// Windows-1252 bytes of a UTF-8 text; '?' where a character has no form.
quizdata::Cp1252String ToCp1252(const std::string& utf8);

// An answer box keeps CR LF line breaks, as the result file stores them, and
// at most 255 bytes.
quizdata::Cp1252String OpenAnswerBytes(const std::string& utf8);

}  // namespace player::detail
