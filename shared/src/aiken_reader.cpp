// Aiken banks: a question line, lettered options, then "ANSWER: X".
#include <algorithm>
#include <cctype>

#include "question_bank_parts.h"

namespace quizdata::bank {

std::optional<std::string_view> AikenAnswer(std::string_view line) {
  if (!StartsWithNoCase(line, "ANSWER")) return std::nullopt;
  const std::string_view rest = TrimView(line.substr(6));
  if (!rest.starts_with(':')) return std::nullopt;
  return TrimView(rest.substr(1));
}

namespace {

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
  if (letters.size() > 1) q.Refusal = "plusieurs bonnes réponses";
  else if (letters.empty()) q.Refusal = "aucune bonne réponse";
  else if (right == options.end())
    q.Refusal = "la bonne réponse « " + letters + " » n'est pas une des propositions";
  else if (options.size() > 3) q.Refusal = "plus de trois réponses";
  else if (options.size() < 2) q.Refusal = "une seule réponse";
  if (!q.Refusal.empty()) return;
  q.Answers.push_back({OneLine(right->Text), {}});
  for (auto it = options.begin(); it != options.end(); ++it)
    if (it != right) q.Answers.push_back({OneLine(it->Text), {}});
}

}  // namespace

std::vector<BankQuestion> ReadAiken(const std::vector<std::string>& lines) {
  std::vector<BankQuestion> questions;
  BankQuestion q;
  std::vector<AikenOptionText> options;
  const auto missing_answer = [&] {
    q.Text = OneLine(q.Text);
    q.Refusal = "ligne « ANSWER: » manquante";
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

}  // namespace quizdata::bank
