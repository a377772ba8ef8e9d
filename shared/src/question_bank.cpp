#include "quizdata/question_bank.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "quizdata/errors.h"
#include "quizdata/nearest_cp1252.h"
#include "quizdata/options.h"
#include "quizdata/questionnaire.h"
#include "question_bank_parts.h"

namespace quizdata {
namespace {

using namespace bank;

constexpr std::string_view kCrLf = "\r\n";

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
    return QuestionNumberOf(line);
  } catch (const ConversionError&) {
    return INT32_MAX;  // a number no reader can take: the file would not open
  }
}

// A no-break space in front of a line keeps every reader from taking it for a
// number or a keyword (it is not trimmed) and shows as a space.
Cp1252String Shielded(Cp1252View line) { return Cp1252String(1, kNoBreakSpace) + Cp1252String(line); }

std::string CharacterList(const std::vector<char32_t>& chars) {
  // Each character once, in the order first met; a set keeps a text of many distinct ones linear.
  std::vector<char32_t> unique;
  std::unordered_set<char32_t> seen;
  for (char32_t c : chars)
    if (seen.insert(c).second) unique.push_back(c);
  std::string out;
  for (char32_t c : unique) {
    if (!out.empty()) out += ", ";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    out += "« ";
    AppendUtf8(out, c);
    out += " » (";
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
    const Cp1252Fit fit = FitToCp1252(title);
    Cp1252String line = TitleLine(Utf8ToCp1252(fit.Text).Bytes);
    if (!fit.Dropped.empty()) {
      r_.Notes.push_back("Titre : caractères impossibles en Windows-1252 : " + CharacterList(fit.Dropped) +
                         " ; il est remplacé par « " + kDefaultImportTitle + " ».");
      line = Utf8ToCp1252(kDefaultImportTitle).Bytes;
    } else if (fit.InvalidUtf8) {
      r_.Notes.push_back(std::string("Titre : octets illisibles en UTF-8 ; il est remplacé par « ") +
                         kDefaultImportTitle + " ».");
      line = Utf8ToCp1252(kDefaultImportTitle).Bytes;
    } else if (line.size() > kMaxLineBytes) {
      r_.Notes.push_back("Titre : plus de " + std::to_string(kMaxLineBytes) +
                         " caractères ; il est remplacé par « " + kDefaultImportTitle + " ».");
      line = Utf8ToCp1252(kDefaultImportTitle).Bytes;
    }
    text_ = line + std::string(kCrLf);
  }

  void Add(int position, const BankQuestion& q) {
    const std::string label = !q.Title.empty() ? Shortened(q.Title) : Shortened(q.Text);
    if (!q.Refusal.empty()) return Refuse(position, q, label, q.Refusal);
    if (r_.Converted >= kMaxQuestions)
      return Refuse(position, q, label, "au-delà de " + std::to_string(kMaxQuestions) + " questions");

    // A character Windows-1252 lacks is written as its stand-in (a narrow
    // no-break space as a no-break space, a minus sign as a hyphen); one
    // with none keeps the question out, never written as "?".
    std::vector<char32_t> unmappable;
    const auto convert = [&](const std::string& utf8) {
      Cp1252Fit fit = FitToCp1252(utf8);
      unmappable.insert(unmappable.end(), fit.Dropped.begin(), fit.Dropped.end());
      return Utf8ToCp1252(fit.Text).Bytes;
    };
    Cp1252String text = convert(!q.Text.empty() ? q.Text : q.Title);
    std::vector<Answer> answers;
    for (const BankAnswer& a : q.Answers) answers.push_back({convert(a.Text), convert(a.Comment)});
    if (!unmappable.empty())
      return Refuse(position, q, label, "caractères impossibles en Windows-1252 : " + CharacterList(unmappable));
    if (IsBlank(text)) return Refuse(position, q, label, "énoncé vide");
    if (text.find(kPictureMark) != npos)
      return Refuse(position, q, label,
                    "signe « £ » dans l'énoncé (il y annonce une image)");
    for (const Answer& a : answers) {
      if (IsBlank(a.Text)) return Refuse(position, q, label, "réponse vide");
      if (a.Text.find('@') != npos)
        return Refuse(position, q, label,
                      "signe « @ » dans une réponse (il y annonce un commentaire)");
    }

    const int32_t number = r_.Converted + 1;
    std::vector<Cp1252String> lines{std::to_string(number) + ". " + text};
    for (size_t i = 0; i < answers.size(); ++i) {
      const Answer& a = answers[i];
      // A later question's number at the start of an answer would be read as that
      // question; a first answer starting with "V-" or "F-" as a true/false list.
      // A single digit is no number, but with its comment after it, it is.
      Cp1252String line = IsBlank(a.Comment) ? a.Text : a.Text + " @ " + a.Comment;
      const bool clash =
          NumberOrOverflow(line) > number || (i == 0 && QuestionnaireReader::IsTrueFalseStatement(line));
      lines.push_back(clash ? Shielded(line) : std::move(line));
    }
    lines.emplace_back();  // ends an open question or a two-answer one; between the others, a blank line
    for (const Cp1252String& line : lines)
      if (line.size() > kMaxLineBytes)  // the reader would cut it
        return Refuse(position, q, label, "ligne de plus de " + std::to_string(kMaxLineBytes) + " caractères");
    for (const Cp1252String& line : lines) text_ += line + std::string(kCrLf);
    ++r_.Converted;
    for (const std::string& part : q.LeftOut) r_.Shortened.push_back({position, q.Line, label, part});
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

std::string QuestionNamed(int position, int line, const std::string& label) {
  std::string named = "Question " + std::to_string(position) + " (ligne " + std::to_string(line) + ")";
  return label.empty() ? named : named + " « " + label + " »";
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

BankFormat BankFormatOfName(const std::filesystem::path& file) {
  return UpperAscii(file.extension().string()) == ".GIFT" ? BankFormat::Gift : BankFormat::Auto;
}

BankFormat DetectBankFormat(std::string_view bytes) { return DetectFromLines(SplitLines(DecodeBank(bytes))); }

ImportResult ImportQuestionBank(std::string_view bytes, BankFormat format, std::string_view title) {
  ImportResult result;
  const std::vector<std::string> lines = SplitLines(DecodeBank(bytes));
  result.Format = format == BankFormat::Auto ? DetectFromLines(lines) : format;

  const std::vector<BankQuestion> questions = result.Format == BankFormat::Aiken ? ReadAiken(lines) : ReadGift(lines);

  Writer writer(result);
  writer.Title(title);
  for (size_t i = 0; i < questions.size(); ++i) writer.Add(static_cast<int>(i) + 1, questions[i]);
  result.Text = writer.Text();
  for (const std::string& note : result.Notes) result.Report += note + "\n";
  // Both lists in bank order, merged.
  auto shortened = result.Shortened.begin();
  for (const RefusedQuestion& q : result.Refused) {
    for (; shortened != result.Shortened.end() && shortened->Position < q.Position; ++shortened)
      result.Report += ReportLine(*shortened);
    result.Report += ReportLine(q);
  }
  for (; shortened != result.Shortened.end(); ++shortened) result.Report += ReportLine(*shortened);
  return result;
}

std::string ReportLine(const RefusedQuestion& q) { return QuestionNamed(q.Position, q.Line, q.Label) + " : " + q.Reason + "\n"; }

std::string ReportLine(const ShortenedQuestion& q) {
  return QuestionNamed(q.Position, q.Line, q.Label) + " : importée sans " + q.LeftOut + "\n";
}

}  // namespace quizdata
