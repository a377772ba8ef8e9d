#pragma once
// Question banks written in the GIFT or Aiken plain-text formats, turned into
// a questionnaire: the questions a questionnaire can hold are written in its
// format, the others are listed with the reason they were left out.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quizdata/text.h"

namespace quizdata {

enum class BankFormat { Auto, Gift, Aiken };

// The format a bank's content looks like (Gift or Aiken, never Auto): Aiken
// when it has more "ANSWER:" lines than GIFT answer blocks.
BankFormat DetectBankFormat(std::string_view bytes);
// The format a bank's file name gives: Gift for ".gift" (any case), else Auto.
BankFormat BankFormatOfName(const std::filesystem::path& file);

// A question of the bank that is not in the questionnaire.
struct RefusedQuestion {
  int Position = 0;    // rank of the question in the bank, from 1
  int Line = 0;        // its first line in the bank, from 1
  std::string Label;   // its GIFT title, else the start of its text (UTF-8)
  std::string Reason;  // French, UTF-8: "plus de trois réponses", "question numérique"...
};

// A question of the bank that is in the questionnaire without some part of
// it, which the questionnaire has no place for.
struct ShortenedQuestion {
  int Position = 0;
  int Line = 0;
  std::string Label;
  std::string LeftOut;  // French, UTF-8, a phrase after "sans": "son commentaire général (après « #### »)"
};

struct ImportResult {
  BankFormat Format = BankFormat::Gift;  // the one read (detected when Auto was asked)
  // The questionnaire: the title line, then questions 1, 2, ... in Windows-1252
  // with CR LF; only the title when nothing was converted.
  Cp1252String Text;
  int Converted = 0;
  std::vector<RefusedQuestion> Refused;     // in bank order
  std::vector<ShortenedQuestion> Shortened;  // in bank order
  // Remarks that concern no question (a title that could not be kept), French, UTF-8.
  std::vector<std::string> Notes;
  // Notes, then the refused and the shortened questions in bank order, one
  // French line each (ReportLine), UTF-8, each ending with "\n".
  std::string Report;
};

// "Question 3 (ligne 12) « ... » : plus de trois réponses\n" and
// "Question 4 (ligne 15) « ... » : importée sans son commentaire général (après « #### »)\n".
std::string ReportLine(const RefusedQuestion& q);
std::string ReportLine(const ShortenedQuestion& q);

// Title used when none is given or the one given cannot be written.
inline constexpr const char* kDefaultImportTitle = "Questionnaire importé";

// bytes: the bank as read from its file, UTF-8 (with or without a byte order
// mark), UTF-16 with its byte order mark, or else Windows-1252. title: UTF-8,
// the questionnaire's first line. Never throws for bad content: what cannot be
// read is reported.
ImportResult ImportQuestionBank(std::string_view bytes, BankFormat format, std::string_view title);

}  // namespace quizdata
