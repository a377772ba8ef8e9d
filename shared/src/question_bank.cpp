#include "quizdata/question_bank.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "quizdata/errors.h"
#include "quizdata/options.h"
#include "quizdata/questionnaire.h"

namespace quizdata {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kNoBreakSpace = '\xA0';  // Windows-1252
constexpr size_t kLabelLength = 40;     // characters of a question's text that name it in the report
constexpr size_t npos = std::string_view::npos;

// ---------------------------------------------------------------- text

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of UTF-8 text at i, moving i past it; U+FFFD for a broken
// sequence, which then moves by one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  char32_t c = 0;
  if (b0 < 0x80) len = 1, c = b0;
  else if ((b0 & 0xE0) == 0xC0) len = 2, c = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) len = 3, c = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) len = 4, c = b0 & 0x07;
  bool valid = len > 0 && i + len <= s.size();
  for (size_t k = 1; valid && k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) valid = false;
    else c = (c << 6) | (b & 0x3F);
  }
  if (valid && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) ||
                (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
    valid = false;
  if (!valid) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return c;
}

std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) AppendUtf8(out, NextCodePoint(s, i));
  return out;
}

std::string DecodeUtf16(std::string_view s, bool little_endian) {
  std::string out;
  const auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
    return little_endian ? (b << 8 | a) : (a << 8 | b);
  };
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// The bank as UTF-8, whatever it was written in.
std::string DecodeBank(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ValidUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), false);
  if (!Utf8ToCp1252(bytes).InvalidUtf8) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Bytes of the control character (C0, DEL or C1) at i of UTF-8 text, 0 when none.
size_t ControlAt(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x20 || b == 0x7F) return 1;
  if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
      static_cast<unsigned char>(s[i + 1]) <= 0x9F)
    return 2;
  return 0;
}

// One line of text: line breaks, tabs and other control characters, with the
// spaces around them, become one space; the ends are trimmed.
std::string OneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    bool control = false;
    for (;;) {
      if (j >= s.size()) break;
      if (s[j] == ' ') {
        ++j;
      } else if (const size_t n = ControlAt(s, j)) {
        control = true;
        j += n;
      } else {
        break;
      }
    }
    if (j > i) {
      if (control) out += ' ';
      else out.append(s.substr(i, j - i));
      i = j;
    } else {
      out += s[i++];
    }
  }
  return Trim(out);
}

bool StartsWithNoCase(std::string_view s, std::string_view upper_prefix) {
  return s.size() >= upper_prefix.size() && UpperAscii(s.substr(0, upper_prefix.size())) == upper_prefix;
}

// The start of a text, to name a question in the report, cut after a word
// when it is long.
std::string Shortened(std::string_view utf8) {
  size_t i = 0, count = 0;
  while (i < utf8.size() && count < kLabelLength) {
    NextCodePoint(utf8, i);
    ++count;
  }
  if (i >= utf8.size()) return std::string(utf8);
  std::string_view cut = utf8.substr(0, i);
  if (i < utf8.size() && utf8[i] != ' ') {
    const size_t space = cut.rfind(' ');
    if (space != npos && space > cut.size() / 2) cut = cut.substr(0, space);
  }
  return Trim(cut) + "\xE2\x80\xA6";
}

// Blank also when it holds nothing but no-break spaces (Windows-1252 bytes).
bool IsBlank(Cp1252View s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32 || c == kNoBreakSpace; });
}

// ---------------------------------------------------------------- what both formats give

struct BankAnswer {
  std::string Text;  // UTF-8, one line
  std::string Comment;
};

struct BankQuestion {
  int Line = 0;
  std::string Title;  // GIFT's "::title::"
  std::string Text;   // UTF-8, one line
  bool Open = false;
  std::vector<BankAnswer> Answers;  // the right one first
  std::string Refusal;              // why it cannot be written; empty when it can
};

// ---------------------------------------------------------------- GIFT

size_t FindUnescaped(std::string_view s, std::string_view what, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s.substr(i, what.size()) == what) return i;
  }
  return npos;
}

std::string GiftUnescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char next = s[i + 1];
      if (next == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (std::string_view("~=#{}:\\").find(next) != npos) {
        out += next;
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::optional<char32_t> HtmlEntity(std::string_view name) {
  if (name == "amp") return U'&';
  if (name == "lt") return U'<';
  if (name == "gt") return U'>';
  if (name == "quot") return U'"';
  if (name == "apos") return U'\'';
  if (name == "nbsp") return U'\u00A0';
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  char32_t c = 0;
  for (char d : digits) {
    int v;
    if (d >= '0' && d <= '9') v = d - '0';
    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    else return std::nullopt;
    c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
  }
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// Text of an "[html]" question: tags dropped (those that break a line leave a
// space), the usual entities decoded.
std::string HtmlToText(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      const size_t end = s.find('>', i);
      if (end == npos) {
        out.append(s.substr(i));
        break;
      }
      std::string name;
      for (size_t k = i + 1; k < end && (s[k] == '/' || std::isalnum(static_cast<unsigned char>(s[k]))); ++k)
        if (s[k] != '/') name += static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
      static constexpr std::string_view kBreaking[] = {"br", "p", "div", "li", "tr", "td", "h1", "h2", "h3",
                                                       "h4", "h5", "h6", "ul", "ol"};
      if (std::find(std::begin(kBreaking), std::end(kBreaking), name) != std::end(kBreaking)) out += '\n';
      i = end;
    } else if (s[i] == '&') {
      const size_t end = s.find(';', i);
      const std::optional<char32_t> c =
          end != npos && end - i <= 10 ? HtmlEntity(s.substr(i + 1, end - i - 1)) : std::nullopt;
      if (c) {
        AppendUtf8(out, *c);
        i = end;
      } else {
        out += '&';
      }
    } else {
      out += s[i];
    }
  }
  return out;
}

struct GiftText {
  bool Html = false;
  std::string operator()(std::string_view raw) const {
    const std::string text = GiftUnescape(raw);
    return OneLine(Html ? HtmlToText(text) : text);
  }
};

struct GiftBlock {
  int Line = 0;
  std::string Text;
};

// Questions are separated by blank lines; "//" lines are comments.
std::vector<GiftBlock> GiftBlocks(const std::vector<std::string>& lines) {
  std::vector<GiftBlock> blocks;
  GiftBlock current;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = TrimView(lines[i]);
    if (t.starts_with("//")) continue;
    if (t.empty()) {
      if (current.Line != 0) blocks.push_back(std::move(current));
      current = {};
      continue;
    }
    // A category names where a question goes in the bank; a questionnaire has no such place.
    if (t.starts_with("$CATEGORY:")) continue;
    if (current.Line == 0) current.Line = static_cast<int>(i) + 1;
    else current.Text += '\n';
    current.Text += lines[i];
  }
  if (current.Line != 0) blocks.push_back(std::move(current));
  return blocks;
}

// A "%50%" weight: whether it gives credit.
bool PositiveWeight(std::string_view w) {
  const std::string_view t = TrimView(w);
  if (t.starts_with('-')) return false;
  return std::any_of(t.begin(), t.end(), [](char c) { return c >= '1' && c <= '9'; });
}

void ReadGiftAnswers(std::string_view body, const GiftText& text, BankQuestion& q) {
  const std::string_view b = TrimView(body);
  if (b.empty()) {  // an essay: answered by typing
    q.Open = true;
    return;
  }
  if (b.front() == '#') {
    q.Refusal = "question num\xC3\xA9rique";
    return;
  }

  const size_t first_hash = FindUnescaped(b, "#");
  const std::string head = UpperAscii(Trim(b.substr(0, first_hash)));
  if (head == "T" || head == "TRUE" || head == "F" || head == "FALSE") {
    // {T#shown after a wrong answer#shown after the right one}
    std::string wrong_feedback, right_feedback;
    if (first_hash != npos) {
      const std::string_view rest = b.substr(first_hash + 1);
      const size_t second = FindUnescaped(rest, "#");
      wrong_feedback = text(rest.substr(0, second));
      if (second != npos) right_feedback = text(rest.substr(second + 1));
    }
    const bool truth = head.front() == 'T';
    q.Answers = {{truth ? "Vrai" : "Faux", right_feedback}, {truth ? "Faux" : "Vrai", wrong_feedback}};
    return;
  }

  // Answers start at each "=" or "~" that is not escaped; "####" starts the
  // general feedback, which has no place in a questionnaire.
  const std::string_view answers = b.substr(0, FindUnescaped(b, "####"));
  struct Raw {
    char Mark;
    std::string_view Body;
  };
  std::vector<Raw> raw;
  size_t start = npos;
  for (size_t i = 0;;) {
    const bool end = i >= answers.size();
    if (!end && answers[i] == '\\') {
      i += 2;
      continue;
    }
    if (end || answers[i] == '=' || answers[i] == '~') {
      const size_t at = std::min(i, answers.size());
      if (start == npos) {
        if (!TrimView(answers.substr(0, at)).empty()) {
          q.Refusal = "r\xC3\xA9ponses illisibles (ni \xC2\xAB = \xC2\xBB ni \xC2\xAB ~ \xC2\xBB devant la premi\xC3\xA8re)";
          return;
        }
      } else {
        raw.push_back({answers[start], answers.substr(start + 1, at - start - 1)});
      }
      if (end) break;
      start = i;
    }
    ++i;
  }

  struct Parsed {
    bool Right;
    BankAnswer Answer;
  };
  std::vector<Parsed> parsed;
  bool any_wrong_mark = false;
  for (const Raw& r : raw) {
    std::string_view a = TrimView(r.Body);
    bool right = r.Mark == '=';
    if (r.Mark == '~') any_wrong_mark = true;
    if (a.starts_with('%')) {
      const size_t close = a.find('%', 1);
      if (close != npos) {
        right = PositiveWeight(a.substr(1, close - 1));
        a = a.substr(close + 1);
      }
    }
    const size_t hash = FindUnescaped(a, "#");
    const std::string_view answer = a.substr(0, hash);
    if (r.Mark == '=' && FindUnescaped(answer, "->") != npos) {
      q.Refusal = "appariement";
      return;
    }
    parsed.push_back({right, {text(answer), hash == npos ? std::string() : text(a.substr(hash + 1))}});
  }
  if (!any_wrong_mark) {  // only accepted answers: a short answer, typed by the student
    q.Open = true;
    return;
  }
  const auto rights = std::count_if(parsed.begin(), parsed.end(), [](const Parsed& p) { return p.Right; });
  if (rights > 1) q.Refusal = "plusieurs bonnes r\xC3\xA9ponses";
  else if (rights == 0) q.Refusal = "aucune bonne r\xC3\xA9ponse";
  else if (parsed.size() > 3) q.Refusal = "plus de trois r\xC3\xA9ponses";
  else if (parsed.size() < 2) q.Refusal = "une seule r\xC3\xA9ponse";
  if (!q.Refusal.empty()) return;
  std::stable_partition(parsed.begin(), parsed.end(), [](const Parsed& p) { return p.Right; });
  for (Parsed& p : parsed) q.Answers.push_back(std::move(p.Answer));
}

BankQuestion ReadGiftQuestion(const GiftBlock& block) {
  BankQuestion q;
  q.Line = block.Line;
  std::string_view v = TrimView(block.Text);
  if (v.starts_with("::")) {
    const size_t end = FindUnescaped(v, "::", 2);
    if (end != npos) {
      q.Title = OneLine(GiftUnescape(v.substr(2, end - 2)));
      v = TrimView(v.substr(end + 2));
    }
  }
  GiftText text;
  if (v.starts_with('[')) {
    const size_t close = v.find(']');
    const std::string tag = close == npos ? std::string() : UpperAscii(v.substr(1, close - 1));
    if (tag == "HTML" || tag == "MARKDOWN" || tag == "PLAIN") {
      text.Html = tag == "HTML";
      v = v.substr(close + 1);
    }
  }
  const size_t open = FindUnescaped(v, "{");
  if (open == npos) {
    q.Text = text(v);
    q.Refusal = "pas de r\xC3\xA9ponses (simple description)";
    return q;
  }
  const size_t close = FindUnescaped(v, "}", open + 1);
  if (close == npos) {
    q.Text = text(v.substr(0, open));
    q.Refusal = "accolade \xC2\xAB } \xC2\xBB manquante";
    return q;
  }
  q.Text = text(v.substr(0, open));
  const std::string_view after = v.substr(close + 1);
  if (!TrimView(after).empty()) {
    q.Text = OneLine(q.Text + " _____ " + text(after));
    q.Refusal = "texte \xC3\xA0 trous";
    return q;
  }
  ReadGiftAnswers(v.substr(open + 1, close - open - 1), text, q);
  return q;
}

// ---------------------------------------------------------------- Aiken

// "ANSWER: B" gives "B".
std::optional<std::string_view> AikenAnswer(std::string_view line) {
  if (!StartsWithNoCase(line, "ANSWER")) return std::nullopt;
  const std::string_view rest = TrimView(line.substr(6));
  if (!rest.starts_with(':')) return std::nullopt;
  return TrimView(rest.substr(1));
}

// "A. text" or "A) text".
std::optional<std::pair<char, std::string_view>> AikenOption(std::string_view line) {
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')')) return std::nullopt;
  if (line.size() > 2 && line[2] != ' ' && line[2] != '\t') return std::nullopt;
  return std::pair{line[0], TrimView(line.substr(2))};
}

struct AikenOptionText {
  char Letter;
  std::string Text;
};

void FinishAikenQuestion(BankQuestion& q, const std::vector<AikenOptionText>& options, std::string_view answer) {
  std::string letters;
  for (char c : answer)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += static_cast<char>(std::toupper(c));
  const auto right = letters.size() == 1 ? std::find_if(options.begin(), options.end(),
                                                         [&](const AikenOptionText& o) { return o.Letter == letters[0]; })
                                         : options.end();
  if (letters.size() > 1) q.Refusal = "plusieurs bonnes r\xC3\xA9ponses";
  else if (letters.empty()) q.Refusal = "aucune bonne r\xC3\xA9ponse";
  else if (right == options.end())
    q.Refusal = "la bonne r\xC3\xA9ponse \xC2\xAB " + letters + " \xC2\xBB n'est pas une des propositions";
  else if (options.size() > 3) q.Refusal = "plus de trois r\xC3\xA9ponses";
  else if (options.size() < 2) q.Refusal = "une seule r\xC3\xA9ponse";
  if (!q.Refusal.empty()) return;
  q.Answers.push_back({OneLine(right->Text), {}});
  for (auto it = options.begin(); it != options.end(); ++it)
    if (it != right) q.Answers.push_back({OneLine(it->Text), {}});
}

std::vector<BankQuestion> ReadAiken(const std::vector<std::string>& lines) {
  std::vector<BankQuestion> questions;
  BankQuestion q;
  std::vector<AikenOptionText> options;
  const auto missing_answer = [&] {
    q.Text = OneLine(q.Text);
    q.Refusal = "ligne \xC2\xAB ANSWER: \xC2\xBB manquante";
    questions.push_back(std::move(q));
    q = {};
    options.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = TrimView(lines[i]);
    if (t.empty()) continue;
    if (const auto answer = AikenAnswer(t)) {
      if (q.Line == 0) continue;  // an answer without its question
      q.Text = OneLine(q.Text);
      FinishAikenQuestion(q, options, *answer);
      questions.push_back(std::move(q));
      q = {};
      options.clear();
      continue;
    }
    if (q.Line != 0) {
      if (const auto option = AikenOption(t)) {
        options.push_back({option->first, std::string(option->second)});
        continue;
      }
      if (options.empty()) {  // the question goes on on this line
        q.Text += '\n';
        q.Text += t;
        continue;
      }
      missing_answer();
    }
    q.Line = static_cast<int>(i) + 1;
    q.Text = t;
  }
  if (q.Line != 0) missing_answer();
  return questions;
}

// ---------------------------------------------------------------- the questionnaire

// A line the player would read as an option of the header: one that changes
// some setting from one of two opposite starting points, or names a result file.
bool ActsAsOption(Cp1252View line) {
  class Probe : public ResultFileProbe {
   public:
    bool OpenOrCreate(const std::string&) override {
      Called = true;
      return true;
    }
    bool Called = false;
  };
  RunSettings a;
  a.OptionsMenuEnabled = a.HelpMenuEnabled = false;
  RunSettings b;
  b.InOrder = false;
  b.Students = 2;
  b.Correction = false;
  b.CorrectionWithComment = true;
  b.Chrono = true;
  b.CountdownMinutes = b.CountdownSeconds = 7;
  b.Mark = Evaluation::Aucune;
  b.Font = FontSize::TresGrande;
  b.Window = WindowState::Maxi;
  b.TwoStudentsCaption = b.OneStudentCaption = b.NameLabel = b.FirstNameLabel = b.GroupLabel = b.SearchPath = "?";
  b.FirstNameRowsShown = b.GroupRowsShown = true;
  b.OptionsMenuEnabled = b.HelpMenuEnabled = b.HelpMode = false;
  const Cp1252String form = NormalizeOptionLine(line);
  Probe probe;
  RunSettings a2 = a, b2 = b;
  ApplyOptionLine(form, a2, probe);
  ApplyOptionLine(form, b2, probe);
  return probe.Called || !(a2 == a) || !(b2 == b);
}

int32_t NumberOrOverflow(Cp1252View line) {
  try {
    return Extrait(line);
  } catch (const ConversionError&) {
    return INT32_MAX;  // a number no reader can take: the file would not open
  }
}

// A no-break space in front of a line keeps every reader from taking it for a
// number or a keyword (it is not trimmed) and shows as a space.
Cp1252String Shielded(Cp1252View line) { return Cp1252String(1, kNoBreakSpace) + Cp1252String(line); }

std::string CharacterList(const std::vector<char32_t>& chars) {
  std::vector<char32_t> unique;
  for (char32_t c : chars)
    if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
  std::string out;
  for (char32_t c : unique) {
    if (!out.empty()) out += ", ";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    out += "\xC2\xAB ";
    AppendUtf8(out, c);
    out += " \xC2\xBB (";
    out += code;
    out += ")";
  }
  return out;
}

class Writer {
 public:
  explicit Writer(ImportResult& result) : r_(result) {}

  void Title(std::string_view utf8) {
    std::string title = OneLine(utf8);
    if (title.empty()) title = kDefaultImportTitle;
    Cp1252Conversion c = Utf8ToCp1252(title);
    Cp1252String line = TitleLine(c.Bytes);
    if (!c.Ok()) {
      r_.Notes.push_back("Titre : caract\xC3\xA8res impossibles en Windows-1252 : " + CharacterList(c.Unmappable) +
                         " ; il est remplac\xC3\xA9 par \xC2\xAB " + kDefaultImportTitle + " \xC2\xBB.");
      line = Utf8ToCp1252(kDefaultImportTitle).Bytes;
    } else if (line.size() > kMaxLineBytes) {
      r_.Notes.push_back("Titre : plus de " + std::to_string(kMaxLineBytes) +
                         " caract\xC3\xA8res ; il est remplac\xC3\xA9 par \xC2\xAB " + kDefaultImportTitle + " \xC2\xBB.");
      line = Utf8ToCp1252(kDefaultImportTitle).Bytes;
    }
    text_ = line + std::string(kCrLf);
  }

  void Add(int position, const BankQuestion& q) {
    const std::string label = !q.Title.empty() ? Shortened(q.Title) : Shortened(q.Text);
    if (!q.Refusal.empty()) return Refuse(position, q, label, q.Refusal);
    if (r_.Converted >= kMaxQuestions)
      return Refuse(position, q, label, "au-del\xC3\xA0 de " + std::to_string(kMaxQuestions) + " questions");

    std::vector<char32_t> unmappable;
    const auto convert = [&](const std::string& utf8) {
      Cp1252Conversion c = Utf8ToCp1252(utf8);
      unmappable.insert(unmappable.end(), c.Unmappable.begin(), c.Unmappable.end());
      return c.Bytes;
    };
    Cp1252String text = convert(!q.Text.empty() ? q.Text : q.Title);
    std::vector<Answer> answers;
    for (const BankAnswer& a : q.Answers) answers.push_back({convert(a.Text), convert(a.Comment)});
    if (!unmappable.empty())
      return Refuse(position, q, label, "caract\xC3\xA8res impossibles en Windows-1252 : " + CharacterList(unmappable));
    if (IsBlank(text)) return Refuse(position, q, label, "\xC3\xA9nonc\xC3\xA9 vide");
    if (text.find(kPictureMark) != npos)
      return Refuse(position, q, label,
                    "signe \xC2\xAB \xC2\xA3 \xC2\xBB dans l'\xC3\xA9nonc\xC3\xA9 (il y annonce une image)");
    for (const Answer& a : answers) {
      if (IsBlank(a.Text)) return Refuse(position, q, label, "r\xC3\xA9ponse vide");
      if (a.Text.find('@') != npos)
        return Refuse(position, q, label,
                      "signe \xC2\xAB @ \xC2\xBB dans une r\xC3\xA9ponse (il y annonce un commentaire)");
    }

    const int32_t number = r_.Converted + 1;
    std::vector<Cp1252String> lines{std::to_string(number) + ". " + text};
    for (size_t i = 0; i < answers.size(); ++i) {
      const Answer& a = answers[i];
      // A later question's number at the start of an answer would be read as that
      // question; a first answer starting with "V-" or "F-" as a true/false list.
      // A single digit is no number, but with its comment after it, it is.
      Cp1252String line = IsBlank(a.Comment) ? a.Text : a.Text + " @ " + a.Comment;
      const bool clash = NumberOrOverflow(line) > number || (i == 0 && QuestionnaireReader::QCM(line));
      lines.push_back(clash ? Shielded(line) : std::move(line));
    }
    lines.emplace_back();  // ends an open question or a two-answer one; between the others, a blank line
    for (const Cp1252String& line : lines)
      if (line.size() > kMaxLineBytes)  // the reader would cut it
        return Refuse(position, q, label, "ligne de plus de " + std::to_string(kMaxLineBytes) + " caract\xC3\xA8res");
    for (const Cp1252String& line : lines) text_ += line + std::string(kCrLf);
    ++r_.Converted;
  }

  Cp1252String Text() const { return text_; }

 private:
  // Read as a question number or as an option, a title would change the questionnaire.
  static Cp1252String TitleLine(Cp1252View title) {
    return NumberOrOverflow(title) != 0 || ActsAsOption(title) ? Shielded(title) : Cp1252String(title);
  }

  void Refuse(int position, const BankQuestion& q, const std::string& label, const std::string& reason) {
    r_.Refused.push_back({position, q.Line, label, reason});
  }

  ImportResult& r_;
  Cp1252String text_;
};

std::string ReportLine(const RefusedQuestion& q) {
  std::string line = "Question " + std::to_string(q.Position) + " (ligne " + std::to_string(q.Line) + ")";
  if (!q.Label.empty()) line += " \xC2\xAB " + q.Label + " \xC2\xBB";
  return line + " : " + q.Reason + "\n";
}

BankFormat DetectFromLines(const std::vector<std::string>& lines) {
  int aiken = 0, gift = 0;
  for (const std::string& line : lines) {
    const std::string_view t = TrimView(line);
    if (t.starts_with("//")) continue;
    if (AikenAnswer(t)) ++aiken;
    if (FindUnescaped(t, "{") != npos) ++gift;
  }
  return aiken > gift ? BankFormat::Aiken : BankFormat::Gift;
}

}  // namespace

BankFormat DetectBankFormat(std::string_view bytes) { return DetectFromLines(SplitLines(DecodeBank(bytes))); }

ImportResult ImportQuestionBank(std::string_view bytes, BankFormat format, std::string_view title) {
  ImportResult result;
  const std::vector<std::string> lines = SplitLines(DecodeBank(bytes));
  result.Format = format == BankFormat::Auto ? DetectFromLines(lines) : format;

  std::vector<BankQuestion> questions;
  if (result.Format == BankFormat::Aiken) {
    questions = ReadAiken(lines);
  } else {
    for (const GiftBlock& block : GiftBlocks(lines)) questions.push_back(ReadGiftQuestion(block));
  }

  Writer writer(result);
  writer.Title(title);
  for (size_t i = 0; i < questions.size(); ++i) writer.Add(static_cast<int>(i) + 1, questions[i]);
  result.Text = writer.Text();
  for (const std::string& note : result.Notes) result.Report += note + "\n";
  for (const RefusedQuestion& q : result.Refused) result.Report += ReportLine(q);
  return result;
}

}  // namespace quizdata
