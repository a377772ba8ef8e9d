// Aiken banks: a question line, lettered options, then "ANSWER: X".
#include <algorithm>
#include <cctype>

#include "question_bank_parts.h"

namespace quizdata::bank {

// Gives what follows the colon as a view into line: "Answer : b" yields "b", while "ANSWERS: B"
// yields nothing because an S stands where the colon must be. A bare "ANSWER:" yields an empty
// view, which is still an answer line.
std::optional<std::string_view> AikenAnswer(std::string_view line) {
  if (!StartsWithNoCase(line, "ANSWER")) return std::nullopt;
  const std::string_view rest = TrimView(line.substr(6));
  if (!rest.starts_with(':')) return std::nullopt;
  return TrimView(rest.substr(1));
}

namespace {

// "A. text", "A) text", and as banks are also written, "A)text".
std::optional<std::pair<char, std::string_view>> AikenOption(std::string_view line) {
  // The size is tested first, so line[1] exists. Only capitals count: "a) text" is not an option.
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')')) return std::nullopt;
  return std::pair{line[0], TrimView(line.substr(2))};
}

struct AikenOptionText {
  char Letter;
  std::string Text;
};

// The letters "ANSWER:" gives ("B", "A, C", "a"), or nothing when it gives
// something else than letters (a word, the answer's text).
std::optional<std::string> AikenAnswerLetters(std::string_view answer) {
  std::string letters;
  for (size_t i = 0; i < answer.size();) {
    if (!std::isalnum(static_cast<unsigned char>(answer[i])) && static_cast<unsigned char>(answer[i]) < 0x80) {
      ++i;
      continue;
    }
    // Bytes from 0x80 up belong to the word, so an accented letter in UTF-8 makes a run longer
    // than one byte and is turned down below.
    size_t end = i;
    while (end < answer.size() &&
           (std::isalnum(static_cast<unsigned char>(answer[end])) || static_cast<unsigned char>(answer[end]) >= 0x80))
      ++end;
    // Each run must be one letter alone: "A, C" gives "AC", but "AC" written together gives
    // nothing. An answer without any run gives an empty string, not nothing.
    if (end - i != 1 || !std::isalpha(static_cast<unsigned char>(answer[i]))) return std::nullopt;
    letters += static_cast<char>(std::toupper(static_cast<unsigned char>(answer[i])));
    i = end;
  }
  return letters;
}

void FinishAikenQuestion(BankQuestion& q, const std::vector<AikenOptionText>& options, std::string_view answer) {
  q.Text = OneLine(q.Text);
  if (options.empty()) {
    q.Refusal = "pas de propositions « A. », « B. »… avant la ligne « ANSWER: »";
    return;
  }
  const std::optional<std::string> letters = AikenAnswerLetters(answer);
  if (!letters) {
    q.Refusal = "« " + Shortened(OneLine(answer)) + " » après « ANSWER: » n'est pas la lettre d'une proposition";
    return;
  }
  // Searched only for a single letter; otherwise right is the end, so the tests below must look at
  // the letter count before they look at right.
  const auto right = letters->size() == 1 ? std::find_if(options.begin(), options.end(),
                                                          [&](const AikenOptionText& o) { return o.Letter == (*letters)[0]; })
                                          : options.end();
  if (letters->size() > 1) q.Refusal = "plusieurs bonnes réponses";
  else if (letters->empty()) q.Refusal = "aucune lettre après « ANSWER: »";
  else if (right == options.end())
    q.Refusal = "la bonne réponse « " + *letters + " » n'est pas une des propositions";
  else if (options.size() > 3) q.Refusal = "plus de trois réponses";
  else if (options.size() < 2) q.Refusal = "une seule réponse";
  if (!q.Refusal.empty()) return;
  // No refusal means right points at an option. The right answer goes first and the others keep
  // their order: options A, B, C with answer B are stored as B, A, C.
  q.Answers.push_back({OneLine(right->Text), {}});
  for (auto it = options.begin(); it != options.end(); ++it)
    if (it != right) q.Answers.push_back({OneLine(it->Text), {}});
}

}  // namespace

std::vector<BankQuestion> ReadAiken(const std::vector<std::string>& lines) {
  std::vector<BankQuestion> questions;
  BankQuestion q;
  std::vector<AikenOptionText> options;
  // A blank line after a question's text, before any option: text that
  // follows it starts another question, and the first was none.
  bool blank_after_text = false;
  // Closes a question that never got its answer line. The reset brings Line back to 0, which marks
  // that no question is open.
  const auto unfinished = [&] {
    q.Text = OneLine(q.Text);
    q.Refusal = options.empty() ? "ni propositions « A. », « B. »… ni ligne « ANSWER: »"
                                : "ligne « ANSWER: » manquante";
    questions.push_back(std::move(q));
    q = {};
    options.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = TrimView(lines[i]);
    if (t.empty()) {
      blank_after_text = q.Line != 0 && options.empty();
      continue;
    }
    // Tested before options and text, so an answer line always closes the open question, even
    // after blank lines.
    if (const auto answer = AikenAnswer(t)) {
      if (q.Line == 0) continue;  // an answer without its question
      FinishAikenQuestion(q, options, *answer);
      questions.push_back(std::move(q));
      q = {};
      options.clear();
      blank_after_text = false;
      continue;
    }
    if (q.Line != 0) {
      if (const auto option = AikenOption(t)) {
        options.push_back({option->first, std::string(option->second)});
        continue;
      }
      if (options.empty() && !blank_after_text) {  // the question goes on on this line
        q.Text += '\n';
        q.Text += t;
        continue;
      }
      // Reached by text after an option, or after a blank line following the question. The open
      // question is stored as refused, then this same line starts the next one below.
      unfinished();
    }
    blank_after_text = false;
    q.Line = static_cast<int>(i) + 1;
    q.Text = t;
  }
  if (q.Line != 0) unfinished();
  return questions;
}

}  // namespace quizdata::bank
