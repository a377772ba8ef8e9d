#pragma once
// The lines an individual or group print shows: the questionnaire's text,
// line by line, each with its marks (individual) or its count (group).
#include <cstdint>
#include <span>
#include <vector>

#include "quizdata/record.h"
#include "quizdata/text.h"

namespace reports {

struct GroupStats;

struct PrintLine {
  bool Black = false;  // the student's tick, or a black bar
  bool Red = false;    // a wrong answer
  bool Green = false;  // the right answer
  int32_t Count = 0;   // group print: students behind the line
  quizdata::Cp1252String Text;
  bool operator==(const PrintLine&) const = default;
};

// Grows with the questionnaire; its last line is always kDocumentEnd.
using PrintDocument = std::vector<PrintLine>;

// A document line with this text ends the print, wherever it stands.
inline constexpr const char* kDocumentEnd = "fin";

// The text as the editor holds it: one entry per line, CR LF or LF ending a
// line, no empty entry after a final line end.
std::vector<quizdata::Cp1252String> TextLines(quizdata::Cp1252View bytes);

// The record's marks beside the questionnaire's lines; an open answer adds
// the typed text as a line of its own.
PrintDocument BuildIndividualDocument(std::span<const quizdata::Cp1252String> lines,
                                      const quizdata::ResultRecord& record);

// The group's counts beside the answer lines; an open question lists the
// typed answers (at most 99) with their counts.
PrintDocument BuildGroupDocument(std::span<const quizdata::Cp1252String> lines, const GroupStats& stats);

// At most 80 characters; a longer text is cut there and " ..." follows.
quizdata::Cp1252String FitLine(quizdata::Cp1252View text);

}  // namespace reports
