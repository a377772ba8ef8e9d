#pragma once
// The questionnaire editor's text and its file: the file's Windows-1252 lines
// shown as one UTF-8 text, and back, every line whole; and the checker's
// warnings about a text not saved yet.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/text.h"
#include "quizdata/text_file.h"

namespace results {

using quizdata::kMaxQuestionnaireBytes;

// The file's lines (LF or CR LF ends; a final line break makes no extra empty
// line), joined by '\n'.
std::string EditorTextFromFile(quizdata::Cp1252View bytes);
// Why the bytes cannot be edited as a questionnaire (French), or empty.
std::string NotEditableReason(quizdata::Cp1252View bytes, const std::string& file);

// A character Windows-1252 lacks is written as its stand-in
// (quizdata::FitToCp1252: U+202F as a no-break space, U+2212 as "-"); one
// with no stand-in cannot be written.
struct EditorFileBytes {
  quizdata::Cp1252String Bytes;         // every line followed by CR LF
  std::vector<char32_t> Unmappable;     // each character with no stand-in, once, in order
  std::vector<int> UnmappableLines;     // the line (from 1) of each one's first use
  std::vector<char32_t> Replaced;       // each character written as its stand-in, once, in order
  std::vector<int> ReplacedLines;       // the line (from 1) of each one's first use
};
EditorFileBytes FileBytesFromEditor(std::string_view text);
// The message that names the characters a save cannot write.
std::string UnmappableMessage(const EditorFileBytes& bytes);
// The message that names the characters a save writes as their stand-ins, or
// empty when there is none.
std::string ReplacedMessage(const EditorFileBytes& bytes);

// A GIFT or Aiken question bank converted for the editor, with what the
// teacher is told.
struct BankImport {
  std::string Failure;  // why nothing was converted (French); the rest is unset then
  std::string Text;     // the questionnaire, as the editor shows it
  std::string Status;   // "3 questions importées (GIFT)"
  std::string Report;   // what was left out (questions, parts of converted ones), or empty
};
// bank: the file's bytes; file: its name, whose extension picks the format.
BankImport ImportBankForEditor(quizdata::Cp1252View bank, const std::string& file);

struct CheckLine {
  std::string Text;  // UTF-8
  int Line = 0;      // the text line it is about (from 1), 0 for none
  bool operator==(const CheckLine&) const = default;
};
// The checker's report on the text as if saved at located: a summary line,
// then each warning with the line it is about.
std::vector<CheckLine> CheckEditorText(std::string_view text, const std::filesystem::path& located);

}  // namespace results
