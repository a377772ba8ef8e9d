// GIFT banks: blocks separated by blank lines, each a question with its
// answers in braces, read into the questions both formats give.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "question_bank_parts.h"

namespace quizdata::bank {

size_t FindUnescaped(std::string_view s, std::string_view what, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s.substr(i, what.size()) == what) return i;
  }
  return npos;
}

namespace {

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

// The named entities a bank written by hand may hold: those of the Latin-1
// letters and signs, by code from U+00A0, then the typographic ones.
constexpr std::string_view kLatin1Entities[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
static_assert(std::size(kLatin1Entities) == 96);
constexpr std::pair<std::string_view, char32_t> kOtherEntities[] = {
    {"amp", U'&'},         {"lt", U'<'},          {"gt", U'>'},          {"quot", U'"'},        {"apos", U'\''},
    {"OElig", 0x0152},     {"oelig", 0x0153},     {"Scaron", 0x0160},    {"scaron", 0x0161},    {"Yuml", 0x0178},
    {"fnof", 0x0192},      {"circ", 0x02C6},      {"tilde", 0x02DC},     {"ensp", 0x2002},      {"emsp", 0x2003},
    {"thinsp", 0x2009},    {"hyphen", 0x2010},    {"ndash", 0x2013},     {"mdash", 0x2014},     {"lsquo", 0x2018},
    {"rsquo", 0x2019},     {"sbquo", 0x201A},     {"ldquo", 0x201C},     {"rdquo", 0x201D},     {"bdquo", 0x201E},
    {"dagger", 0x2020},    {"Dagger", 0x2021},    {"bull", 0x2022},      {"hellip", 0x2026},    {"permil", 0x2030},
    {"lsaquo", 0x2039},    {"rsaquo", 0x203A},    {"euro", 0x20AC},      {"trade", 0x2122},     {"minus", 0x2212}};

std::optional<char32_t> HtmlEntity(std::string_view name) {
  for (size_t k = 0; k < std::size(kLatin1Entities); ++k)
    if (kLatin1Entities[k] == name) return static_cast<char32_t>(0xA0 + k);
  for (const auto& [entity, c] : kOtherEntities)
    if (entity == name) return c;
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

// Text of an HTML piece: tags dropped (those that break a line leave a
// space), entities decoded.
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
      // An entity is short: looking further for its ";" would make a text of
      // many "&" quadratic.
      const size_t end = s.substr(0, i + 11).find(';', i);
      const std::optional<char32_t> c = end != npos ? HtmlEntity(s.substr(i + 1, end - i - 1)) : std::nullopt;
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

bool IsMarkdownSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// A byte of a word: a letter or digit, or part of a character beyond ASCII.
bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Text of a Markdown piece with its emphasis dropped: "*x*", "**x**", "_x_"
// and "__x__" give x. A run opens when a non-space follows it and closes when
// one precedes it ("_" only at a word's edge, so snake_case stays); each kind
// waits with one opener at most, so the text is read once. "\*" is a star.
std::string MarkdownToText(std::string_view s) {
  struct Run {
    size_t At = 0, Length = 0;
    bool Dropped = false;
  };
  std::string out;
  std::vector<Run> runs;
  std::optional<size_t> waiting[2][2];  // ["*" or "_"][single or double]
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '_' || s[i + 1] == '\\')) {
      out += s[i + 1];
      i += 2;
      continue;
    }
    if (c != '*' && c != '_') {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] == c) ++end;
    const size_t length = end - i;
    out.append(length, c);
    if (length <= 2) {
      const char before = i > 0 ? s[i - 1] : ' ', after = end < s.size() ? s[end] : ' ';
      bool opens = !IsMarkdownSpace(after), closes = !IsMarkdownSpace(before);
      if (c == '_') {
        opens = opens && !IsWordByte(before);
        closes = closes && !IsWordByte(after);
      }
      std::optional<size_t>& opener = waiting[c == '_'][length - 1];
      runs.push_back({out.size() - length, length});
      if (closes && opener) {
        runs[*opener].Dropped = runs.back().Dropped = true;
        opener.reset();
      } else if (opens) {
        opener = runs.size() - 1;
      }
    }
    i = end;
  }
  std::string text;
  text.reserve(out.size());
  size_t from = 0;
  for (const Run& r : runs) {
    if (!r.Dropped) continue;
    text.append(out, from, r.At - from);
    from = r.At + r.Length;
  }
  text.append(out, from);
  return text;
}

enum class TextFormat { Plain, Html, Markdown };

// A "[html]", "[markdown]" or "[plain]" marker at the start of s (spaces
// before it allowed): its format, and s moved past it.
std::optional<TextFormat> TakeFormatMarker(std::string_view& s) {
  const std::string_view t = TrimView(s);
  if (!t.starts_with('[')) return std::nullopt;
  const size_t close = t.substr(0, 10).find(']');
  if (close == npos) return std::nullopt;
  const std::string name = UpperAscii(t.substr(1, close - 1));
  std::optional<TextFormat> format;
  if (name == "PLAIN") format = TextFormat::Plain;
  else if (name == "HTML") format = TextFormat::Html;
  else if (name == "MARKDOWN") format = TextFormat::Markdown;
  if (format) s = t.substr(close + 1);
  return format;
}

// A piece of GIFT text (question, answer, feedback) as one line of plain
// text: in its own format when a marker starts it, else in the question's.
struct GiftText {
  TextFormat Format = TextFormat::Plain;
  std::string operator()(std::string_view raw) const {
    const TextFormat format = TakeFormatMarker(raw).value_or(Format);
    const std::string text = GiftUnescape(raw);
    switch (format) {
      case TextFormat::Html: return OneLine(HtmlToText(text));
      case TextFormat::Markdown: return OneLine(MarkdownToText(text));
      case TextFormat::Plain: break;
    }
    return OneLine(text);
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

// The credit a "%50%" weight gives, in percent: 100 for the whole of it, 0
// or less for none. A weight that is no number counts whole when it has a
// digit other than 0 and no minus sign.
double GiftWeight(std::string_view w) {
  std::string t = Trim(w);
  std::replace(t.begin(), t.end(), ',', '.');
  double percent = 0;
  const char* first = t.data() + (t.starts_with('+') ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), percent);
  if (ec == std::errc() && end == t.data() + t.size()) return percent;
  if (t.starts_with('-')) return 0;
  return std::any_of(t.begin(), t.end(), [](char c) { return c >= '1' && c <= '9'; }) ? 100 : 0;
}

void ReadGiftAnswers(std::string_view body, const GiftText& text, BankQuestion& q) {
  std::string_view b = TrimView(body);
  // "####" starts the general feedback, shown whatever the answer: the
  // questionnaire has comments on answers only.
  if (const size_t general = FindUnescaped(b, "####"); general != npos) {
    if (!text(b.substr(general + 4)).empty()) q.LeftOut.push_back("son commentaire général (après « #### »)");
    b = TrimView(b.substr(0, general));
  }
  if (b.empty()) {  // an essay: answered by typing
    q.Open = true;
    return;
  }
  if (b.front() == '#') {
    q.Refusal = "question numérique";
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

  // Answers start at each "=" or "~" that is not escaped.
  struct Raw {
    char Mark;
    std::string_view Body;
  };
  std::vector<Raw> raw;
  size_t start = npos;
  for (size_t i = 0;;) {
    const bool end = i >= b.size();
    if (!end && b[i] == '\\') {
      i += 2;
      continue;
    }
    if (end || b[i] == '=' || b[i] == '~') {
      const size_t at = std::min(i, b.size());
      if (start == npos) {
        if (!TrimView(b.substr(0, at)).empty()) {
          q.Refusal = "réponses illisibles (ni « = » ni « ~ » devant la première)";
          return;
        }
      } else {
        raw.push_back({b[start], b.substr(start + 1, at - start - 1)});
      }
      if (end) break;
      start = i;
    }
    ++i;
  }

  struct Parsed {
    double Credit;  // percent
    BankAnswer Answer;
  };
  std::vector<Parsed> parsed;
  bool any_wrong_mark = false;
  std::string partial_weight;  // the first weight that gives part of the credit, as written
  for (const Raw& r : raw) {
    std::string_view a = TrimView(r.Body);
    double credit = r.Mark == '=' ? 100 : 0;
    if (r.Mark == '~') any_wrong_mark = true;
    if (a.starts_with('%')) {
      const size_t close = a.find('%', 1);
      if (close != npos) {
        credit = GiftWeight(a.substr(1, close - 1));
        if (credit > 0 && credit < 100 && partial_weight.empty()) partial_weight = a.substr(0, close + 1);
        a = a.substr(close + 1);
      }
    }
    const size_t hash = FindUnescaped(a, "#");
    const std::string_view answer = a.substr(0, hash);
    if (r.Mark == '=' && FindUnescaped(answer, "->") != npos) {
      q.Refusal = "appariement";
      return;
    }
    parsed.push_back({credit, {text(answer), hash == npos ? std::string() : text(a.substr(hash + 1))}});
  }
  if (!any_wrong_mark) {  // only accepted answers: a short answer, typed by the student
    q.Open = true;
    return;
  }
  const auto whole = std::count_if(parsed.begin(), parsed.end(), [](const Parsed& p) { return p.Credit >= 100; });
  const auto part = std::count_if(parsed.begin(), parsed.end(), [](const Parsed& p) { return p.Credit > 0 && p.Credit < 100; });
  // Several answers sharing the credit are several right ones; one right
  // answer beside answers worth part of it is a grading the reader has not.
  if (whole > 1 || (whole == 0 && part > 1)) q.Refusal = "plusieurs bonnes réponses";
  else if (part > 0) q.Refusal = "réponse à crédit partiel (« " + partial_weight + " »)";
  else if (whole == 0) q.Refusal = "aucune bonne réponse";
  else if (parsed.size() > 3) q.Refusal = "plus de trois réponses";
  else if (parsed.size() < 2) q.Refusal = "une seule réponse";
  if (!q.Refusal.empty()) return;
  std::stable_partition(parsed.begin(), parsed.end(), [](const Parsed& p) { return p.Credit >= 100; });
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
  if (const auto format = TakeFormatMarker(v)) text.Format = *format;
  const size_t open = FindUnescaped(v, "{");
  if (open == npos) {
    q.Text = text(v);
    q.Refusal = "pas de réponses (simple description)";
    return q;
  }
  const size_t close = FindUnescaped(v, "}", open + 1);
  if (close == npos) {
    q.Text = text(v.substr(0, open));
    q.Refusal = "accolade « } » manquante";
    return q;
  }
  q.Text = text(v.substr(0, open));
  const std::string_view answers = v.substr(open + 1, close - open - 1);
  const std::string_view after = v.substr(close + 1);
  if (!TrimView(after).empty()) {
    q.Text = OneLine(q.Text + " _____ " + text(after));
    // A number to type in the middle of the text is a numerical question still.
    q.Refusal = TrimView(answers).starts_with('#') ? "question numérique" : "texte à trous";
    return q;
  }
  ReadGiftAnswers(answers, text, q);
  return q;
}

}  // namespace

std::vector<BankQuestion> ReadGift(const std::vector<std::string>& lines) {
  std::vector<BankQuestion> questions;
  for (const GiftBlock& block : GiftBlocks(lines)) questions.push_back(ReadGiftQuestion(block));
  return questions;
}

}  // namespace quizdata::bank
