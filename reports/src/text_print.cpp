/*
 * Lays plain UTF-8 text out on a canvas, line by line and page by page. TextPages cuts the text at
 * line feeds, expands tabs and has WrapLine break each line into pieces, measured with the
 * canvas's current font, which must therefore be set first. The height reached carries over from
 * piece to piece, and a piece that would cross the bottom margin starts a new page.
 */
#include "reports/text_print.h"

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

// A stray continuation byte counts as 1, so a cut through malformed text still moves forward.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Words with the blanks after them: widths add up piece by piece, so a long
// line costs one measure per word, not one per prefix.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    end = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
    // Blanks that run to the end stay with the last word; leading ones form their own token: "  ab
    // c" gives "  ", "ab " and "c".
    if (end == std::string::npos) end = line.size();
    out.push_back(line.substr(start, end - start));
    start = end;
  }
  return out;
}

std::string Expanded(std::string_view line) {
  std::string s;
  s.reserve(line.size());
  for (char c : line) {
    if (c == '\t') s += "    ";
    else s += c;
  }
  return s;
}

}  // namespace

std::vector<std::string> WrapLine(platform::Canvas& canvas, const std::string& line, int width) {
  std::vector<std::string> pieces;
  std::string current;
  int current_width = 0;
  auto flush = [&] {
    pieces.push_back(current);
    current.clear();
    current_width = 0;
  };
  for (const std::string& token : Tokens(line)) {
    const int w = canvas.TextWidth(token);
    if (current_width + w <= width) {
      current += token;
      current_width += w;
      continue;
    }
    // The blanks that end a piece need no room on it.
    const std::string word = token.substr(0, token.find_last_not_of(' ') + 1);
    // At one unit per character and width 10, "hello " then "worl " makes 11, yet 6 + 4 fits.
    if (!current.empty() && current_width + canvas.TextWidth(word) <= width) {
      current += token;
      flush();
      continue;
    }
    if (!current.empty()) flush();
    if (w <= width) {
      current = token;
      current_width = w;
      continue;
    }
    // A word longer than the line: cut between characters.
    for (size_t i = 0; i < token.size();) {
      // The minimum keeps a sequence cut short at the end inside the token.
      const size_t n = std::min(Utf8Length(static_cast<unsigned char>(token[i])), token.size() - i);
      const std::string ch = token.substr(i, n);
      const int cw = canvas.TextWidth(ch);
      // A character wider than the line still gets a piece of its own.
      if (!current.empty() && current_width + cw > width) flush();
      current += ch;
      current_width += cw;
      i += n;
    }
  }
  // An empty line yields one empty piece, so it keeps its height on the page.
  if (!current.empty() || pieces.empty()) flush();
  return pieces;
}

void TextPages(platform::Canvas& canvas, int page_width, int page_height, int dots_per_inch, std::string_view text,
               const NewPage& new_page) {
  // Margins of 15 mm: 177 dots at 300 per inch.
  const int margin = static_cast<int>(std::lround(dots_per_inch * 15 / 25.4));
  const int font = static_cast<int>(std::lround(dots_per_inch * kTextPrintPoints / 72.0));
  const int line_height = static_cast<int>(std::lround(font * 1.2));
  const int width = std::max(page_width - 2 * margin, 1);
  const int bottom = page_height - margin;
  canvas.SetFont(kTextPrintFont, font, false);
  canvas.SetFontColor({0, 0, 0});
  int y = margin;
  size_t start = 0;
  // With <=, text ending in a line feed gets a last empty line.
  while (start <= text.size()) {
    const size_t lf = text.find('\n', start);
    const size_t end = lf == std::string_view::npos ? text.size() : lf;
    for (const std::string& piece : WrapLine(canvas, Expanded(text.substr(start, end - start)), width)) {
      // Without y > margin, a page too short for one line would be left blank before each piece.
      if (y + line_height > bottom && y > margin) {
        if (new_page) new_page();
        canvas.SetFont(kTextPrintFont, font, false);
        canvas.SetFontColor({0, 0, 0});
        y = margin;
      }
      if (!piece.empty()) canvas.TextOut(margin, y, piece);
      y += line_height;
    }
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
}

}  // namespace reports
