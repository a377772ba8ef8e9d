/*
 * Prints one record of a result file in full, as text or as JSON. The number typed is checked
 * first as a word, then against the file's record count, and the file is read from its start up to
 * that record. The record is graded once, and both outputs draw on the same rec and grade. They
 * differ in detail: the text picks what to show by an entry's status, the JSON gives the same
 * fields for all entries.
 */
#include "common.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "args.h"
#include "json.h"
#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"

using namespace quizdata;

namespace qcm {
namespace {

// A value without a case is no error: from 10 to 15 it is a list, otherwise it gets a label of its
// own, so an odd byte in a file still prints.
const char* StatusLabel(uint8_t s) {
  switch (s) {
    case status::NoAnswer: return "rien";
    case status::RightChoice: return "bonne réponse";
    case status::WrongChoice2: return "réponse 2 (fausse)";
    case status::WrongChoice3: return "réponse 3 (fausse)";
    case status::Skipped: return "passée sans réponse";
    case status::TimedOut: return "temps écoulé";
    case status::OpenAnswer: return "réponse tapée";
    case status::StoppedHere: return "arrêt ici";
    case status::EndMarker: return "fin";
    default: return s >= 10 && s <= 15 ? "liste" : "code inconnu";
  }
}

// A typed answer's line breaks shown as " / ", one record entry per line.
std::string OneLine(std::string text) {
  // Resuming 3 further on skips the " / " just written. In "a\r\nb" the match is at 1, the text
  // becomes "a / b" and the search goes on at 4, the "b".
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 3) text.replace(at, 2, " / ");
  return text;
}

// A record number from 1: digits only, no sign, no spaces.
std::optional<uint64_t> RecordNumber(const std::string& word) {
  uint64_t n = 0;
  const auto r = std::from_chars(word.data(), word.data() + word.size(), n);
  // Refuses an empty word, an overflow, "12a", where r.ptr stops at the "a", and 0. The upper
  // limit is left to Show, which has the file's count.
  if (r.ec != std::errc() || r.ptr != word.data() + word.size() || n < 1) return std::nullopt;
  return n;
}

}  // namespace

int Show(Args args) {
  static const CommandSpec spec{
      "qcm show FICHIER.qcm N [--json]",
      "Montre un enregistrement entier d'un fichier de résultats.",
      {{"FICHIER.qcm", "le fichier de résultats"}, {"N", "le numéro de l'enregistrement, à partir de 1"}},
      {{"json", "", "sortie JSON"}},
      2,
      2};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::string& file = parsed.Args->Positionals[0];
  const std::optional<uint64_t> number = RecordNumber(parsed.Args->Positionals[1]);
  if (!number)
    return Fail("« " + parsed.Args->Positionals[1] + " » n'est pas un numéro d'enregistrement (1, 2, 3 ...)");
  const uint64_t n = *number;

  if (const auto refused = NotResultRecords(file)) return Fail(*refused);
  // Lives outside the try because both outputs read it once the reader is gone.
  ResultRecord rec;
  try {
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);
    if (n > reader.RecordCount())
      return Fail("le fichier " + file + " contient " + std::to_string(reader.RecordCount()) +
                  " enregistrement(s) ; il n'y a pas d'enregistrement " + std::to_string(n));
    // Each pass overwrites rec, so after n passes it holds record n: for n = 3 the first two are
    // read and dropped. The count was checked above, so a false from Next here is put down to an
    // incomplete end of the file.
    for (uint64_t i = 0; i < n; ++i)
      if (!reader.Next(rec)) return Fail(PartialTailMessage(file));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  const GradeResult g = GradeRecord(rec, kBrowserEntryLimit, rec.QuestionCount());

  FastOut& out = Out();
  if (parsed.Args->Has("json")) {
    Json::Array entries;
    // Entries are numbered from 1 and written up to kEntryCount, whatever question_count says.
    for (int k = 1; k <= kEntryCount; ++k) {
      const QuestionEntry e = rec.Entry(k);
      Json::Array codes;
      for (uint8_t c : e.Codes) codes.push_back(static_cast<int>(c));
      entries.push_back(Json::Object{{"number", k},
                                     {"status", static_cast<int>(e.Status())},
                                     {"choice_count", static_cast<int>(e.ChoiceCount())},
                                     {"statement_codes", std::move(codes)},
                                     {"answer_text", Ansi(e.AnswerText)}});
    }
    // Times appear as ISO text and as the stored number. mark is text here, whereas qcm progress
    // writes it as a number or null; a program reading both must allow for that.
    Json(Json::Object{{"index", static_cast<long long>(n)},
                             {"start", OleToIso(rec.StartTime())},
                             {"start_ole", rec.StartTime()},
                             {"end", OleToIso(rec.EndTime())},
                             {"end_ole", rec.EndTime()},
                             {"title", Ansi(rec.Title())},
                             {"questionnaire_path", Ansi(rec.QuestionnairePath())},
                             {"group", Ansi(rec.Group())},
                             {"name", Ansi(rec.StudentName())},
                             {"single_student", rec.SingleStudent()},
                             {"in_order", rec.InOrder()},
                             {"with_correction", rec.WithCorrection()},
                             {"timed", rec.Timed()},
                             {"timed_minutes", static_cast<int>(rec.TimedMinutes())},
                             {"timed_seconds", static_cast<int>(rec.TimedSeconds())},
                             {"question_count", static_cast<int>(rec.QuestionCount())},
                             {"state", RunStatusText(rec)},
                             {"mark", g.MarkText},
                             {"percent", static_cast<int>(g.Percent)},
                             {"entries", std::move(entries)}})
        .WriteDocument(out);
    return 0;
  }

  out << "Enregistrement " << n << " de " << file << "\n";
  out << "Début : " << FrenchDateTime(rec.StartTime()) << "   Fin : " << FrenchDateTime(rec.EndTime())
        << "   Durée : " << DurationText(rec.StartTime(), rec.EndTime()) << "\n";
  out << "Titre : " << Ansi(rec.Title()) << "\n";
  out << "Questionnaire : " << Ansi(rec.QuestionnairePath()) << "\n";
  out << "Groupe : " << Ansi(rec.Group()) << "   Nom : " << Ansi(rec.StudentName()) << "\n";
  out << (rec.SingleStudent() ? "un élève" : "deux élèves") << ", " << (rec.InOrder() ? "ordre" : "désordre") << ", "
        << (rec.WithCorrection() ? "avec correction" : "sans correction") << ", chrono ";
  if (rec.Timed()) out << rec.TimedMinutes() << " mn " << rec.TimedSeconds() << " s\n";
  else out << "sans\n";
  out << "Questions notées : " << rec.QuestionCount() << "   Note : " << g.MarkText
        << "/20   " << g.Percent << " %   " << RunStatusText(rec) << "\n\n";
  for (int k = 1; k <= kEntryCount; ++k) {
    const QuestionEntry e = rec.Entry(k);
    char head[16];
    // Ten characters and the closing zero for numbers up to 999, so 16 are enough: entry 7 with
    // status 3 gives "  7    3  ".
    std::snprintf(head, sizeof head, "%3d  %3d  ", k, static_cast<int>(e.Status()));
    out << head;
    if (e.Status() >= 10 && e.Status() <= 15) {
      out << "codes";
      // Stops at StatementCount(), where the JSON gives the whole of Codes.
      for (int i = 0; i < e.StatementCount(); ++i) out << ' ' << e.Codes[i];
    } else {
      out << StatusLabel(e.Status());
      // The number of choices goes with statuses 1 to 5 only; for others it is left out.
      if (e.Status() >= 1 && e.Status() <= 5) out << ", " << e.ChoiceCount() << " réponses proposées";
      if (e.Status() == status::OpenAnswer) out << " : " << OneLine(Ansi(e.AnswerText));
    }
    out << "\n";
  }
  return 0;
}

}  // namespace qcm
