/*
 * Turns a questionnaire's Windows-1252 file bytes into the UTF-8 text an editor shows and back,
 * and builds the French messages about what was lost, replaced or found wrong. FileBytesFromEditor
 * encodes the text line by line and notes each replaced or impossible character with its line;
 * UnmappableMessage, ReplacedMessage and CheckEditorText all read those notes. CheckEditorText
 * runs the questionnaire checker on the encoded bytes, so its findings concern what a save would
 * write. ImportBankForEditor converts a question bank and passes the result through
 * EditorTextFromFile.
 */
#include "model/editor_text.h"

#include "quizdata/question_bank.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "quizdata/errors.h"
#include "quizdata/nearest_cp1252.h"
#include "quizdata/questionnaire.h"
#include "quizdata/questionnaire_check.h"
#include "reports/question_list.h"

namespace results {
namespace {

// Splits at '\n' (a CR before it dropped when cr_lf); the last piece is kept
// even when empty, so "a\n" is two lines.
template <class Each>
void ForEachLine(std::string_view text, bool cr_lf, Each each) {
  size_t start = 0;
  for (;;) {
    const size_t lf = text.find('\n', start);
    std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // Only a CR that stands before an LF belongs to the line break: "a\r\nb\r" gives "a" and
    // "b\r".
    if (cr_lf && lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    if (lf == std::string_view::npos) break;
    // After a final '\n' start equals text.size(), which substr accepts; that pass yields the
    // empty last piece.
    start = lf + 1;
  }
}

std::string CodePoint(char32_t c) {
  // Four digits are a minimum, not a limit: U+00E9, but U+1F600. At most eight hex digits follow
  // "U+", so 16 bytes are enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string Utf8(char32_t c) {
  std::string s;
  quizdata::AppendUtf8(s, c);
  return s;
}

// « → » (U+2192, ligne 3); controls and invisible characters by their code only.
std::string Named(char32_t c, int line) {
  const bool visible = c > 0xA0 && !(c >= 0x2000 && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202F) && c != 0xFEFF;
  std::string s = visible ? "« " + Utf8(c) + " » (" : "(";
  return s + CodePoint(c) + ", ligne " + std::to_string(line) + ")";
}


// A stand-in as the message names it: the spaces by name, since they do not show.
std::string StandInNamed(char32_t c) {
  if (c == U' ') return "une espace";
  if (c == 0xA0) return "une espace insécable";
  return "« " + Utf8(c) + " »";
}

// The number after word at the start of the warning ("Ligne 12 : ..."), or 0.
int NumberAfter(std::string_view text, std::string_view word) {
  // word must include its trailing space, because from_chars does not skip blanks. Missing digits
  // or an overflow give 0, and whatever follows the digits is ignored. A minus sign is accepted,
  // which is why callers test for a result above 0.
  if (!text.starts_with(word)) return 0;
  int n = 0;
  const char* first = text.data() + word.size();
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), n);
  return ec == std::errc() && end != first ? n : 0;
}

// The text line of question number, found as the reader finds it: question
// 1's line first, then question 2's after it, and so on.
int QuestionLine(quizdata::Cp1252View bytes, int number) {
  int line = 0, found = 0, sought = 1;
  ForEachLine(bytes, true, [&](std::string_view l) {
    ++line;
    // sought advances only on a line that bears the number sought. For number 2, question 1's line
    // moves sought to 2 and the next line numbered 2 is kept; a line numbered 2 above question 1
    // is passed over. If the sequence stops before number, the result stays 0.
    if (found == 0 && reports::QuestionNumberOrZero(l) == sought && sought++ == number) found = line;
  });
  return found;
}

// A warning that opens with a line number is taken at its word; one that opens with a question
// number needs a search in bytes, which must therefore be the bytes that were checked. Any other
// wording gives 0.
int WarningLine(const std::string& warning, quizdata::Cp1252View bytes) {
  if (const int n = NumberAfter(warning, "Ligne "); n > 0) return n;
  for (std::string_view word : {"Question ", "La question "})
    if (const int q = NumberAfter(warning, word); q > 0) return QuestionLine(bytes, q);
  return 0;
}

}  // namespace

std::string EditorTextFromFile(quizdata::Cp1252View bytes) {
  // Removes one final break only, so blank lines at the end survive: "a\r\n\r\n" becomes "a\n".
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  }
  quizdata::Cp1252String joined;
  joined.reserve(bytes.size());
  // A flag, not a test for joined being empty: when the file begins with a blank line, joined is
  // still empty at the second line and that break would be lost.
  bool first = true;
  ForEachLine(bytes, true, [&](std::string_view line) {
    if (!first) joined += '\n';
    first = false;
    joined += line;
  });
  return quizdata::Cp1252ToUtf8(joined);
}

std::string NotEditableReason(quizdata::Cp1252View bytes, const std::string& file) {
  // A single null byte anywhere is enough to refuse; nothing else is tested, so empty bytes pass.
  if (bytes.find('\0') != quizdata::Cp1252View::npos)
    return "Le fichier " + file +
           " n'est pas un questionnaire : il contient des octets nuls (c'est peut-être un fichier de "
           "résultats). Il n'a pas été ouvert.";
  return {};
}

EditorFileBytes FileBytesFromEditor(std::string_view text) {
  EditorFileBytes out;
  // Without this return an empty text would count as one empty line and be written as a lone CR
  // LF.
  if (text.empty()) return out;
  out.Bytes.reserve(text.size() + text.size() / 16);
  // Each character once: a set keeps a text of many distinct ones linear.
  std::unordered_set<char32_t> unmappable_seen, replaced_seen;
  int number = 0;
  ForEachLine(text, false, [&](std::string_view line) {
    ++number;
    const quizdata::Cp1252Fit fit = quizdata::FitToCp1252(line);
    for (char32_t u : fit.Dropped)
      if (unmappable_seen.insert(u).second) {
        // The character and its line are added together, so index i means the same use in both
        // vectors; the messages rely on it.
        out.Unmappable.push_back(u);
        out.UnmappableLines.push_back(number);
      }
    for (char32_t u : fit.Replaced)
      if (replaced_seen.insert(u).second) {
        out.Replaced.push_back(u);
        out.ReplacedLines.push_back(number);
      }
    out.Bytes += quizdata::Utf8ToCp1252(fit.Text).Bytes;
    // The last line gets its break too, which matches the one break EditorTextFromFile removes:
    // "a\nb" is written as "a\r\nb\r\n" and comes back as "a\nb".
    out.Bytes += "\r\n";
  });
  return out;
}

// Unlike ReplacedMessage, it returns a full sentence even for an empty list, so it suits only
// bytes whose Unmappable is not empty.
std::string UnmappableMessage(const EditorFileBytes& bytes) {
  constexpr size_t kNamed = 12;
  std::string s =
      "Le questionnaire n'a pas été enregistré : ces caractères ne peuvent pas "
      "s'écrire dans un fichier de questionnaire (Windows-1252) : ";
  for (size_t i = 0; i < bytes.Unmappable.size() && i < kNamed; ++i)
    s += (i ? ", " : "") + Named(bytes.Unmappable[i], bytes.UnmappableLines[i]);
  // With 15 characters, 12 are named and the text ends in "… et 3 autre(s)".
  if (bytes.Unmappable.size() > kNamed) s += " … et " + std::to_string(bytes.Unmappable.size() - kNamed) + " autre(s)";
  return s + ". Remplacez-les, puis enregistrez de nouveau.";
}

std::string ReplacedMessage(const EditorFileBytes& bytes) {
  if (bytes.Replaced.empty()) return {};
  constexpr size_t kNamed = 12;
  std::string s = "Caractères remplacés à l'enregistrement : ";
  for (size_t i = 0; i < bytes.Replaced.size() && i < kNamed; ++i) {
    const char32_t c = bytes.Replaced[i];
    s += (i ? ", " : "") + Named(c, bytes.ReplacedLines[i]);
    // A combining accent has no stand-in of its own: it joins the letter before it.
    if (const std::optional<char32_t> near = quizdata::NearestCp1252Character(c)) s += " par " + StandInNamed(*near);
    else s += " joint à la lettre qui le précède";
  }
  if (bytes.Replaced.size() > kNamed) s += " … et " + std::to_string(bytes.Replaced.size() - kNamed) + " autre(s)";
  return s + ".";
}

std::vector<CheckLine> CheckEditorText(std::string_view text, const std::filesystem::path& located) {
  const EditorFileBytes file = FileBytesFromEditor(text);
  std::vector<CheckLine> out;
  // Kept apart from out because the encoding warnings are found before the checker has produced
  // the summary that must come first.
  std::vector<CheckLine> warnings;
  if (!file.Unmappable.empty()) {
    std::string w = "Caractères impossibles à enregistrer : ";
    for (size_t i = 0; i < file.Unmappable.size() && i < 12; ++i)
      w += (i ? ", " : "") + Named(file.Unmappable[i], file.UnmappableLines[i]);
    warnings.push_back({w + ".", file.UnmappableLines.front()});
  }
  if (!file.Replaced.empty()) warnings.push_back({ReplacedMessage(file), file.ReplacedLines.front()});
  try {
    // Each editor line was written as one file line, so line numbers found in file.Bytes also hold
    // for the editor's text.
    const quizdata::QuestionnaireReport r = quizdata::CheckQuestionnaireText(file.Bytes, located);
    out.push_back({"« " + quizdata::Cp1252ToUtf8(quizdata::Trim(r.Title)) + " » : " +
                       std::to_string(r.RealCount) + " question" + (r.RealCount > 1 ? "s" : "") + ", dont " +
                       std::to_string(r.GradedCount) + " pour la note.",
                   0});
    for (const std::string& w : r.Warnings) warnings.push_back({w, WarningLine(w, file.Bytes)});
  } catch (const quizdata::ConversionError& e) {
    int line = 0, number = 0;
    ForEachLine(file.Bytes, true, [&](std::string_view l) {
      ++number;
      // The error carries a text, not a line number: the first line that starts with it, leading
      // blanks aside, is taken. An empty text is ruled out because every line starts with it.
      if (line == 0 && !e.Text().empty() && quizdata::TrimView(l).starts_with(e.Text())) line = number;
    });
    warnings.push_back({std::string("Le questionnaire ne se lit pas : ") + e.what(), line});
  } catch (const std::exception& e) {
    warnings.push_back({e.what(), 0});
  }
  // A failed check has put its error among the warnings, so this line appears only when the
  // checker ran through and found nothing.
  if (warnings.empty()) out.push_back({"Aucun avertissement.", 0});
  out.insert(out.end(), warnings.begin(), warnings.end());
  return out;
}

BankImport ImportBankForEditor(quizdata::Cp1252View bank, const std::string& file) {
  const std::filesystem::path path(file);
  const quizdata::ImportResult imported =
      quizdata::ImportQuestionBank(bank, quizdata::BankFormatOfName(path), path.stem().string());
  const std::string format = imported.Format == quizdata::BankFormat::Aiken ? "Aiken" : "GIFT";
  BankImport out;
  // With nothing converted only Failure is filled; the converter's own report follows the first
  // sentence.
  if (imported.Converted == 0) {
    out.Failure = "Aucune question de " + file + " (format " + format + ") n'a pu être importée.\n" + imported.Report;
    return out;
  }
  // Noun and participle agree with the count: "1 question importée", "3 questions importées".
  const std::string count = std::to_string(imported.Converted) + " question" + (imported.Converted > 1 ? "s" : "") +
                            " importée" + (imported.Converted > 1 ? "s" : "");
  out.Text = EditorTextFromFile(imported.Text);
  out.Status = count + " (" + format + ")";
  if (imported.Report.empty()) return out;
  // The lines that say what they are about first, then the questions left out.
  std::string said;
  for (const std::string& note : imported.Notes) said += note + "\n";
  for (const quizdata::ShortenedQuestion& q : imported.Shortened) said += quizdata::ReportLine(q);
  out.Report = count + " de " + file + " (format " + format + ").";
  if (!said.empty()) out.Report += "\n" + said;
  if (imported.Refused.empty()) return out;
  // When said is empty the heading continues the opening sentence, hence the leading space;
  // otherwise it follows the notes.
  out.Report += said.empty() ? " Ne l'ont pas été :\n" : "Ne l'ont pas été :\n";
  for (const quizdata::RefusedQuestion& q : imported.Refused) out.Report += quizdata::ReportLine(q);
  return out;
}

}  // namespace results
