#pragma once
// The questionnaire's own text on paper, as the editor prints it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaces.h"
#include "reports/print_layout.h"

namespace reports {

inline constexpr const char* kTextPrintFont = "Times New Roman";
inline constexpr int kTextPrintPoints = 11;

// Draws the text's lines (UTF-8, joined by '\n') page after page in 11-point
// "Times New Roman" between 15 mm margins. A line wider than the page goes on
// below, cut between words where it can: nothing is lost off the edge.
void TextPages(platform::Canvas& canvas, int page_width, int page_height, int dots_per_inch, std::string_view text,
               const NewPage& new_page);

// The pieces a line is printed in, each at most width wide (a lone character
// wider than that still gets a piece of its own).
std::vector<std::string> WrapLine(platform::Canvas& canvas, const std::string& line, int width);

}  // namespace reports
