/*
 * Reads RTF in one forward pass, without going back, and builds paragraphs made of runs of equal
 * style. Read sends braces to the group stack, backslashes to ControlSequence and then ControlWord
 * and Keyword, and other characters to Byte. All visible text ends in AppendText, which joins it
 * to the last run or starts a new one, and EndParagraph moves the finished paragraph to the
 * result. The current GroupState decides whether text is shown, feeds the colour table or is
 * dropped. ReadRtfFile puts a size limit and file errors in front of this.
 */
#include "model/rtf_reader.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "quizdata/errors.h"
#include "quizdata/text.h"
#include "quizdata/text_file.h"

namespace results {

namespace {

// Deeper groups are read as if they were the deepest one: a file made only of
// opening braces must not grow the stack without end.
constexpr std::size_t kMaxDepth = 128;
// In half-points, so the largest font size is 500 pt.
constexpr int kMaxHalfPoints = 1000;
// Without a bound, a huge count would swallow the text that follows each Unicode character.
constexpr int kMaxUnicodeSkip = 10;
constexpr long kParamLimit = 1'000'000'000;

// Groups whose text is never shown.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",   "stylesheet", "info",      "pict",        "header",     "headerl",  "headerr",
    "headerf",   "footer",     "footerl",   "footerr",     "footerf",    "footnote", "object",
    "fldinst",   "xe",         "tc",        "txe",         "annotation", "atnid",    "atnauthor",
    "themedata", "listtable",  "listoverridetable",        "revtbl",     "rsidtbl",  "generator",
    "filetbl",   "datastore",  "xmlnstbl",  "latentstyles", "colorschememapping", "shppict"};

// Built once, on first use, so that Byte can append a ready UTF-8 string. One byte may become
// several: 0x80, the euro sign, takes three.
const std::array<std::string, 256>& Cp1252Table() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      t[static_cast<std::size_t>(b)] = quizdata::Cp1252ToUtf8(std::string_view(&c, 1));
    }
    return t;
  }();
  return table;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Destination { Text, ColorTable, Skip };

// Saved whole at an opening brace and restored at the closing one, so a change made inside a group
// ends with it: {\b a} b gives a bold "a" and then a plain " b".
struct GroupState {
  Destination Dest = Destination::Text;
  RunStyle Style;
  Alignment Align = Alignment::Left;
  int UnicodeSkip = 1;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  RichText Read() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{': OpenGroup(); break;
        case '}': CloseGroup(); break;
        case '\\': ControlSequence(); break;
        // Raw line ends only wrap the source; paragraphs end at \par or at a backslash before a
        // line end.
        case '\r':
        case '\n': break;
        case '\t': TextChar([&] { AppendText("\t"); }); break;
        default:
          if (static_cast<unsigned char>(c) >= 0x20) Byte(static_cast<unsigned char>(c));
          break;
      }
    }
    // Text that ends without \par still forms a last paragraph, while a file ending in \par gets
    // no extra blank one.
    if (!para_.Runs.empty()) EndParagraph();
    return std::move(out_);
  }

 private:
  void OpenGroup() {
    skip_chars_ = 0;
    if (stack_.size() >= kMaxDepth) {
      // Braces beyond the limit are only counted, to keep the closing ones paired. After 130
      // openings the stack holds 128 states; the first two closings lower the count and the third
      // restores a state.
      ++overflow_;
      return;
    }
    stack_.push_back(state_);
  }

  void CloseGroup() {
    skip_chars_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;  // a closing brace too many
    state_ = stack_.back();
    stack_.pop_back();
  }

  // The characters that stand in for a \u character are dropped, whatever form they take.
  template <typename F>
  void TextChar(F emit) {
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    emit();
  }

  void Byte(unsigned char b) {
    TextChar([&] {
      if (state_.Dest == Destination::ColorTable) {
        // A semicolon ends a colour entry, and an entry without components means the default
        // colour. With \colortbl;\red255\green0\blue0; entry 0 is empty and entry 1 is red, so
        // \cf1 selects red.
        if (b == ';') {
          colors_.push_back(color_set_ ? std::optional<Rgb>(color_) : std::nullopt);
          color_ = {};
          color_set_ = false;
        }
      } else if (state_.Dest == Destination::Text) {
        AppendText(Cp1252Table()[b]);
      }
    });
  }

  void Unicode(char32_t cp) {
    if (state_.Dest != Destination::Text) return;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // Two high halves in a row: the first can no longer be completed and becomes a replacement
      // character.
      FlushHighSurrogate();
      high_surrogate_ = cp;
      return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      if (high_surrogate_ == 0) {
        cp = 0xFFFD;
      } else {
        // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (cp - 0xDC00);
        high_surrogate_ = 0;
      }
    }
    if (cp == 0) return;
    std::string s;
    quizdata::AppendUtf8(s, cp);
    AppendText(s);
  }

  void FlushHighSurrogate() {
    if (high_surrogate_ == 0) return;
    // Cleared before the call because AppendText calls this method again; otherwise the two would
    // recurse without end.
    high_surrogate_ = 0;
    AppendText("�");
  }

  void AppendText(std::string_view utf8) {
    if (state_.Dest != Destination::Text) return;
    FlushHighSurrogate();  // a high half with no low half after it
    // Styles are compared only when text arrives, so changes with no text between them create no
    // empty runs.
    if (para_.Runs.empty() || !(para_.Runs.back().Style == state_.Style)) {
      para_.Runs.push_back(TextRun{std::string(), state_.Style});
    }
    para_.Runs.back().Text += utf8;
  }

  void EndParagraph() {
    FlushHighSurrogate();
    // Alignment and end style are those in force at the paragraph mark, not those at its start.
    para_.Align = state_.Align;
    para_.EndStyle = state_.Style;
    out_.Paragraphs.push_back(std::move(para_));
    para_ = Paragraph();
  }

  void ControlSequence() {
    if (pos_ >= in_.size()) return;  // a lone backslash at the very end
    const char c = in_[pos_];
    if (IsLetter(c)) {
      ControlWord();
      return;
    }
    ++pos_;
    switch (c) {
      case '\'': {
        int value = 0;
        int digits = 0;
        // Stops at the first character that is not a hexadecimal digit and leaves it to be read as
        // usual. With two digits, \'e9 gives 14 * 16 + 9 = 233, the letter é.
        while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
          value = value * 16 + HexValue(in_[pos_]);
          ++pos_;
          ++digits;
        }
        if (digits == 2) {
          Byte(static_cast<unsigned char>(value));
        } else {
          TextChar([] {});  // truncated: nothing to show, but it still stands for one character
        }
        break;
      }
      case '\\':
      case '{':
      case '}': Byte(static_cast<unsigned char>(c)); break;
      case '~': TextChar([&] { Unicode(0xA0); }); break;
      case '_': TextChar([&] { Unicode(0x2011); }); break;
      // Marks a destination that readers may ignore; everything up to the end of its group is
      // dropped.
      case '*': state_.Dest = Destination::Skip; break;
      case '\r':
      case '\n': TextChar([&] { if (state_.Dest == Destination::Text) EndParagraph(); }); break;
      default: TextChar([] {}); break;  // \- \| \: and the like show nothing here
    }
  }

  void ControlWord() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool negative = false;
    // A minus sign belongs to the number only when a digit follows; otherwise it stays in the
    // input as text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    bool has_param = false;
    long param = 0;
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      has_param = true;
      param = std::min(kParamLimit, param * 10 + (in_[pos_] - '0'));
      ++pos_;
    }
    if (negative) param = -param;
    // One space after a control word is its delimiter and not text; a second space would be shown.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

    // Handled before the substitute count and in skipped groups too, since the raw bytes may
    // contain braces or backslashes that would upset the group structure.
    if (word == "bin") {
      // Raw bytes follow; they are never text, whatever they hold.
      const std::size_t n = has_param && param > 0 ? static_cast<std::size_t>(param) : 0;
      pos_ += std::min(n, in_.size() - pos_);
      return;
    }
    // A whole control word, number included, counts as one substitute character and has no other
    // effect.
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    Keyword(word, has_param, param);
  }

  void Keyword(std::string_view word, bool has_param, long param) {
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) != std::end(kSkippedDestinations)) {
      state_.Dest = Destination::Skip;
      return;
    }
    // Inside a skipped group no keyword may add text or change the style.
    if (state_.Dest == Destination::Skip) return;
    if (word == "colortbl") {
      state_.Dest = Destination::ColorTable;
      colors_.clear();
      color_ = {};
      color_set_ = false;
      return;
    }
    if (state_.Dest == Destination::ColorTable) {
      const auto component = static_cast<uint8_t>(std::clamp(param, 0L, 255L));
      uint8_t* target = word == "red" ? &color_.R : word == "green" ? &color_.G : word == "blue" ? &color_.B : nullptr;
      if (target != nullptr) {
        *target = component;
        // Tells an explicit black, \red0\green0\blue0, from an entry that leaves the colour to the
        // default.
        color_set_ = true;
      }
      return;
    }

    // For switches such as bold: \b and \b1 turn it on, \b0 turns it off.
    const bool on = !has_param || param != 0;
    RunStyle& style = state_.Style;
    if (word == "par") EndParagraph();
    else if (word == "line") AppendText("\n");
    else if (word == "tab") AppendText("\t");
    else if (word == "pard") state_.Align = Alignment::Left;
    else if (word == "plain") style = RunStyle();
    else if (word == "b") style.Bold = on;
    else if (word == "i") style.Italic = on;
    else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth") style.Underline = on;
    else if (word == "ulnone") style.Underline = false;
    else if (word == "fs") style.HalfPoints = has_param && param > 0 ? static_cast<int>(std::min<long>(param, kMaxHalfPoints)) : 24;
    else if (word == "cf") {
      // Reset first, so a missing number or one beyond the table gives the default colour.
      style.Color = std::nullopt;
      if (has_param && param >= 0 && static_cast<std::size_t>(param) < colors_.size()) {
        style.Color = colors_[static_cast<std::size_t>(param)];
      }
    }
    else if (word == "ql") state_.Align = Alignment::Left;
    else if (word == "qc") state_.Align = Alignment::Center;
    else if (word == "qr") state_.Align = Alignment::Right;
    else if (word == "qj") state_.Align = Alignment::Justify;
    else if (word == "uc") state_.UnicodeSkip = static_cast<int>(std::clamp(param, 0L, static_cast<long>(kMaxUnicodeSkip)));
    else if (word == "u") {
      if (has_param && param >= -32768 && param <= 65535) {
        // Values above 32767 may be written as negative 16-bit numbers: -10179 + 65536 = 55357,
        // the high half 0xD83D.
        Unicode(static_cast<char32_t>(param < 0 ? param + 65536 : param));
      }
      skip_chars_ = state_.UnicodeSkip;
    }
    else if (word == "emdash") Unicode(0x2014);
    else if (word == "endash") Unicode(0x2013);
    else if (word == "bullet") Unicode(0x2022);
    else if (word == "lquote") Unicode(0x2018);
    else if (word == "rquote") Unicode(0x2019);
    else if (word == "ldblquote") Unicode(0x201C);
    else if (word == "rdblquote") Unicode(0x201D);
    else if (word == "emspace" || word == "enspace" || word == "qmspace") Unicode(' ');
  }

  // Only a view: the caller's bytes must outlive the Reader, while the result owns its strings.
  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  GroupState state_;
  std::size_t overflow_ = 0;
  int skip_chars_ = 0;
  // A high half waiting for its low half; 0 when there is none.
  char32_t high_surrogate_ = 0;
  std::vector<std::optional<Rgb>> colors_;
  Rgb color_;
  bool color_set_ = false;
  Paragraph para_;
  RichText out_;
};

}  // namespace

std::string Paragraph::PlainText() const {
  std::string s;
  for (const TextRun& r : Runs) s += r.Text;
  return s;
}

std::string RichText::PlainText(std::string_view separator) const {
  std::string s;
  for (std::size_t i = 0; i < Paragraphs.size(); ++i) {
    // The separator goes between paragraphs only, never after the last.
    if (i > 0) s += separator;
    s += Paragraphs[i].PlainText();
  }
  return s;
}

RichText ReadRtf(std::string_view bytes) { return Reader(bytes).Read(); }

std::optional<RichText> ReadRtfFile(const std::filesystem::path& file, std::string* too_large) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  constexpr const char* kWhat = "une page du tutoriel";
  // When the size cannot be read this test is passed over, and ReadWholeFile, given the same
  // limit, decides.
  if (const uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > kMaxRtfPageBytes) {
    if (too_large) *too_large = quizdata::TooLargeMessage(file, size, kMaxRtfPageBytes, kWhat);
    return std::nullopt;
  }
  try {
    return ReadRtf(quizdata::ReadWholeFile(file, kMaxRtfPageBytes, kWhat));
  } catch (const quizdata::IoError&) {
    // Read failures give no reason: too_large is written only by the size test above.
    return std::nullopt;
  }
}

}  // namespace results
