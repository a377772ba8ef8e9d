/*
 * Writes and reads test files byte for byte, with no conversion of encoding or line ends, and
 * supplies a fixed sample questionnaire as Windows-1252 lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testutil {

using testsupport::TempDir;

// Writes Windows-1252 lines joined by CR LF (or LF), with a final line end.
inline std::filesystem::path WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                        const std::string& eol = "\r\n", bool final_eol = true) {
  std::ofstream out(file, std::ios::binary);
  for (size_t i = 0; i < lines.size(); ++i) {
    out << lines[i];
    // Without final_eol, "a" and "b" give a, CR LF, b; an empty list gives an empty file either
    // way.
    if (i + 1 < lines.size() || final_eol) out << eol;
  }
  return file;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The worked example "Les capitales", line for line.
inline const std::vector<std::string>& Capitales() {
  // The last literal is split because a hex escape takes every hex digit after it: \xE9a would be
  // one escape.
  static const std::vector<std::string> lines = {
      "Les capitales",
      "Correction",
      "Note",
      "1. Quelle est la capitale de l'Italie ? \xA3 italie.bmp",
      "Rome @ Exact.",
      "Milan @ Non, pas celle-ci.",
      "",
      "2. Cochez les affirmations vraies.",
      "V- Paris est en France.",
      "f- Lyon est en Espagne.",
      "3. Citez la capitale de la Norv\xE8ge.",
      "",
      "4. Quelle est la capitale du Canada ?",
      "Ottawa",
      "Toronto",
      "Montr\xE9" "al"};
  return lines;
}

}  // namespace testutil
