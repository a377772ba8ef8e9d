#pragma once
// CSV text split into fields as a spreadsheet reads it: separator between
// fields, row_end between rows, quoted fields with doubled quotes inside.
// Every row must be ended; with a CR LF row end, a bare line feed outside
// quotes is a fault of the writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::vector<std::string>> SplitCsv(const std::string& text, char separator,
                                                      const std::string& row_end) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (text.compare(i, row_end.size(), row_end) == 0) {
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
      i += row_end.size() - 1;
    } else {
      EXPECT_FALSE(c == '\n' && row_end != "\n") << "a bare line feed outside quotes";
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && rows.back().empty()) << "the last row is ended";
  rows.pop_back();
  return rows;
}

}  // namespace testsupport
