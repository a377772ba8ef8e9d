#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace testutil {

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("qcm_") + (info ? info->test_suite_name() : "x") + "_" + (info ? info->name() : "y");
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes Windows-1252 lines joined by CR LF (or LF), with a final line end.
inline std::filesystem::path WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                        const std::string& eol = "\r\n", bool final_eol = true) {
  std::ofstream out(file, std::ios::binary);
  for (size_t i = 0; i < lines.size(); ++i) {
    out << lines[i];
    if (i + 1 < lines.size() || final_eol) out << eol;
  }
  return file;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The worked example "Les capitales", line for line.
inline const std::vector<std::string>& Capitales() {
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
