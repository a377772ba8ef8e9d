// GIFT banks: blocks separated by blank lines, each a question with its
// answers in braces, read into the questions both formats give.
#include <algorithm>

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
          q.Refusal = "réponses illisibles (ni « = » ni « ~ » devant la première)";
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
  if (rights > 1) q.Refusal = "plusieurs bonnes réponses";
  else if (rights == 0) q.Refusal = "aucune bonne réponse";
  else if (parsed.size() > 3) q.Refusal = "plus de trois réponses";
  else if (parsed.size() < 2) q.Refusal = "une seule réponse";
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
  const std::string_view after = v.substr(close + 1);
  if (!TrimView(after).empty()) {
    q.Text = OneLine(q.Text + " _____ " + text(after));
    q.Refusal = "texte à trous";
    return q;
  }
  ReadGiftAnswers(v.substr(open + 1, close - open - 1), text, q);
  return q;
}

}  // namespace

std::vector<BankQuestion> ReadGift(const std::vector<std::string>& lines) {
  std::vector<BankQuestion> questions;
  for (const GiftBlock& block : GiftBlocks(lines)) questions.push_back(ReadGiftQuestion(block));
  return questions;
}

}  // namespace quizdata::bank
