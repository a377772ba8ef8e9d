#pragma once
// The rich-text pages of the tutorial, read into paragraphs of styled runs.
// Only what those pages use is understood: character styles, a colour table,
// alignment, Windows-1252 and Unicode escapes. Anything else is passed over,
// so a damaged or foreign file still shows whatever text it holds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

struct RunStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int HalfPoints = 24;          // font size in half-points, 12 pt by default
  std::optional<Rgb> Color;     // nothing: the default text colour
  bool operator==(const RunStyle&) const = default;
};

struct TextRun {
  std::string Text;             // UTF-8; "\n" for a line break inside the paragraph, "\t" for a tab
  RunStyle Style;
  bool operator==(const TextRun&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

struct Paragraph {
  std::vector<TextRun> Runs;    // empty for a blank line
  Alignment Align = Alignment::Left;
  RunStyle EndStyle;            // the style at the paragraph mark: gives a blank line its height
  std::string PlainText() const;
};

struct RichText {
  std::vector<Paragraph> Paragraphs;
  // The paragraphs' text joined by the separator.
  std::string PlainText(std::string_view separator = "\n") const;
};

// Never throws; any byte sequence gives a result.
RichText ReadRtf(std::string_view bytes);

// Pages are a few kilobytes; a larger file is not read, nor held whole.
inline constexpr uint64_t kMaxRtfPageBytes = 4u << 20;

// Nothing when the path is not a readable regular file, or is larger than
// kMaxRtfPageBytes: then too_large, when given, receives why (French).
std::optional<RichText> ReadRtfFile(const std::filesystem::path& file, std::string* too_large = nullptr);

}  // namespace results
