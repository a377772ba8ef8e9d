/*
 * Computes group statistics for one result file, a group per questionnaire, and prints them as
 * text or JSON. CollectGroups feeds the records to their group's counts and to its item analysis;
 * FinishItemAnalysis then completes the analysis, and the writer chosen asks it for the result.
 * Both writers look up the questionnaire with the results' folder and use CountsOf, so the same
 * counts appear in either form. The JSON is built here by hand, so commas, brackets and indents
 * must be kept right in each branch.
 */
#include "common.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "args.h"
#include "groups.h"
#include "quizdata/errors.h"
#include "quizdata/grading.h"
#include "quizdata/result_file.h"
#include "reports/group_stats.h"
#include "reports/item_analysis.h"
#include "reports/question_list.h"

using namespace quizdata;

namespace qcm {
namespace {

// The records of one questionnaire, counted as the group view counts them.
struct Group {
  Cp1252String Title;  // of the group's first record
  Cp1252String Path;   // as stored
  reports::GroupStats Stats;
  // Not ready after the last Add: Stats passes it through FinishItemAnalysis before a writer calls
  // Result().
  reports::ItemAnalysisBuilder Analysis;
};

std::vector<std::unique_ptr<Group>> CollectGroups(ResultFileReader& reader, bool keep_names) {
  return GroupByQuestionnaire<Group>(
      reader,
      [keep_names] {
        auto g = std::make_unique<Group>();
        // Set before the group's first record is added, so that no name is missed.
        g->Stats.KeepNames = keep_names;
        return g;
      },
      [](Group& g, const ResultRecord& rec, int32_t position) {
        g.Stats.Add(rec);
        g.Analysis.Add(rec, position);
      });
}

// The counts shown for a question: as many as the questionnaire gives it,
// else up to the last one that is not zero.
std::vector<int32_t> CountsOf(const reports::QuestionStats& q, int32_t number,
                              const std::optional<reports::QuestionList>& questionnaire) {
  // A typed answer has no lines to count; TopAnswers serves it instead.
  if (q.Open()) return {};
  if (!questionnaire) return q.Counts();
  const size_t lines = questionnaire->AnswersOf(number).size();
  // With four answers in the questionnaire and entries counted 3, 0, 2, the result is 3, 0, 2, 0:
  // an answer nobody chose still shows. Entries past the questionnaire's last answer are dropped,
  // and without the questionnaire the same question would give 3, 0, 2.
  std::vector<int32_t> counts(lines, 0);
  for (size_t i = 0; i < lines && i < q.Entries.size(); ++i) counts[i] = q.Entries[i].Count;
  return counts;
}

// A value of the analysis; null where it has no meaning (one record, no variance).
void Value(FastOut& out, const std::optional<double>& v) {
  // JSON has no way to write NaN or infinity, so they become null like an absent value.
  if (v && std::isfinite(*v)) out.Double(*v);
  else out << "null";
}

void WriteAnalysisJson(FastOut& out, const reports::ItemAnalysis& a) {
  // Breaks the line and indents 16 spaces, one step inside the "analysis" key that WriteJson puts
  // at 12.
  const std::string in = "\n                ";
  const reports::TestStats& t = a.Test;
  out << "{" << in << "\"records\": " << t.Records << "," << in << "\"items\": " << t.Items << "," << in
      << "\"third_size\": " << t.ThirdSize << "," << in << "\"mean\": ";
  Value(out, t.Mean);
  out << "," << in << "\"median\": ";
  Value(out, t.Median);
  out << "," << in << "\"standard_deviation\": ";
  Value(out, t.StdDev);
  out << "," << in << "\"alpha\": ";
  Value(out, t.Alpha);
  out << "," << in << "\"alpha_records\": " << t.AlphaRecords << "," << in << "\"questions\": [";
  for (size_t i = 0; i < a.Items.size(); ++i) {
    const reports::ItemStats& q = a.Items[i];
    out << (i ? ",\n" : "\n") << "                    {\"number\": " << q.Number << ", \"kind\": "
        << (q.Kind == reports::ItemKind::List ? "\"list\"" : "\"choice\"") << ", \"records\": " << q.Records
        << ", \"facility\": ";
    out.Double(q.Facility);
    out << ", \"standard_deviation\": ";
    Value(out, q.StdDev);
    out << ", \"discrimination\": ";
    Value(out, q.Discrimination);
    out << ", \"efficiency\": ";
    Value(out, q.Efficiency);
    // Three outcomes: without an efficiency nothing can be said, so null and not false.
    out << ", \"weak\": " << (!q.Efficiency ? "null" : q.Weak() ? "true" : "false") << ", \"lines\": [";
    for (size_t j = 0; j < q.Lines.size(); ++j) {
      out << (j ? ", " : "") << "{\"top\": ";
      Value(out, q.Lines[j].Top);
      out << ", \"bottom\": ";
      Value(out, q.Lines[j].Bottom);
      out << "}";
    }
    out << "]}";
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket goes on its own line.
  out << (a.Items.empty() ? "]" : "\n                ]") << "\n            }";
}

void WriteJson(FastOut& out, const std::string& file, const std::vector<std::unique_ptr<Group>>& groups,
               const std::filesystem::path& folder, bool names, const std::vector<std::string>& warnings) {
  out << "{\n    \"file\": " << JsonString(file) << ",\n    \"groups\": [";
  // The separator goes before an element, chosen by whether it is the first, so no comma trails
  // after the last.
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const Group& g = *groups[gi];
    const auto questionnaire = GroupQuestionnaire(g.Path, folder);
    const reports::GroupStats& s = g.Stats;
    out << (gi ? ",\n" : "\n") << "        {\n            \"title\": " << JsonString(Cp1252ToUtf8(g.Title))
        << ",\n            \"questionnaire_path\": " << JsonString(Cp1252ToUtf8(g.Path))
        << ",\n            \"questionnaire_found\": " << (questionnaire ? "true" : "false")
        << ",\n            \"records\": " << s.Records << ",\n            \"average_mark\": ";
    // Avoids dividing by zero for a group without records.
    out.Double(s.Records ? s.MarkSum / s.Records : 0.0);
    out << ",\n            \"average_percent\": " << reports::AveragePercent(s) << ",\n            \"questions\": [";
    // n cannot tell the first element, since questions not reached are skipped: if 3 and 5 are the
    // reached ones, 3 must open the list and 5 bring the comma.
    bool first_question = true;
    for (int32_t n = 1; n <= kEntryCount; ++n) {
      // Questions are numbered from 1 but stored from 0.
      const reports::QuestionStats& q = s.Questions[static_cast<size_t>(n - 1)];
      if (!q.Reached) continue;
      const std::vector<int32_t> counts = CountsOf(q, n, questionnaire);
      out << (first_question ? "\n" : ",\n") << "                {\n                    \"number\": " << n
          << ",\n                    \"open\": " << (q.Open() ? "true" : "false")
          << ",\n                    \"counts\": [";
      for (size_t i = 0; i < counts.size(); ++i) out << (i ? ", " : "") << static_cast<long long>(counts[i]);
      out << "]";
      if (names) {
        out << ",\n                    \"names\": [";
        // One list per count, in the same order, so names[i] belongs to counts[i]. counts can be
        // longer than Entries when the questionnaire has more answers; an empty list then holds
        // the place.
        for (size_t i = 0; i < counts.size(); ++i) {
          out << (i ? ", [" : "[");
          if (i < q.Entries.size()) {
            const auto who = s.NamesOf(q.Entries[i]);
            for (size_t k = 0; k < who.size(); ++k) out << (k ? ", " : "") << JsonString(Cp1252ToUtf8(who[k]));
          }
          out << "]";
        }
        out << "]";
      }
      // Written for choice questions too, as an empty list; open ones have empty counts instead. A
      // reader finds both keys in either kind of question.
      out << ",\n                    \"top_answers\": [";
      if (q.Open()) {
        const auto top = reports::TopAnswers(q);
        for (size_t i = 0; i < top.size(); ++i)
          out << (i ? ", " : "") << "{\"text\": " << JsonString(Cp1252ToUtf8(top[i].Text))
              << ", \"count\": " << static_cast<long long>(top[i].Count) << "}";
      }
      out << "]\n                }";
      first_question = false;
    }
    out << (first_question ? "]" : "\n            ]") << ",\n            \"analysis\": ";
    WriteAnalysisJson(out, g.Analysis.Result());
    out << "\n        }";
  }
  out << (groups.empty() ? "]" : "\n    ]") << ",\n    \"warnings\": [";
  for (size_t i = 0; i < warnings.size(); ++i)
    out << (i ? ",\n        " : "\n        ") << JsonString(warnings[i]);
  out << (warnings.empty() ? "]\n}\n" : "\n    ]\n}\n");
}

// The analysis in short: per question its facility, discrimination and
// efficiency, flagged when weak; the test's totals and alpha.
void WriteAnalysisText(FastOut& out, const reports::ItemAnalysis& a) {
  // Decimal comma for the text output, where the JSON writes plain numbers.
  const auto v = [](const std::optional<double>& x, int decimals) { return reports::AnalysisValue(x, decimals, ","); };
  out << "  Analyse des questions (" << a.Test.Records << " enregistrement(s) analysé(s)) :\n";
  for (const reports::ItemStats& q : a.Items) {
    // The "%" after the efficiency depends on there being one, so that the sign does not stand
    // beside a missing value.
    out << "    Question " << q.Number << " : facilité " << v(q.Facility, 1) << " %, discrimination "
        << v(q.Discrimination, 1) << ", efficacité " << v(q.Efficiency, 1) << (q.Efficiency ? " %" : "")
        << (q.Weak() ? "  (peu discriminante)" : "") << "\n";
  }
  out << "  Score total : moyenne " << v(a.Test.Mean, 2) << ", médiane " << v(a.Test.Median, 2) << ", écart type "
      << v(a.Test.StdDev, 2) << " ; alpha de Cronbach " << v(a.Test.Alpha, 2) << "\n";
}

void WriteText(FastOut& out, const std::vector<std::unique_ptr<Group>>& groups, const std::filesystem::path& folder,
               bool names) {
  for (const auto& gp : groups) {
    const Group& g = *gp;
    const auto questionnaire = GroupQuestionnaire(g.Path, folder);
    const reports::GroupStats& s = g.Stats;
    out << Cp1252ToUtf8(g.Title) << "\n  Questionnaire : " << Cp1252ToUtf8(g.Path)
        << (questionnaire ? "" : " (introuvable)") << "\n  " << s.Records << " enregistrement(s), moyenne " << reports::OneDecimal(reports::AverageMark(s), ",")
        << " /20, " << reports::AveragePercent(s) << " %\n";
    for (int32_t n = 1; n <= kEntryCount; ++n) {
      const reports::QuestionStats& q = s.Questions[static_cast<size_t>(n - 1)];
      if (!q.Reached) continue;
      out << "  Question " << n << " :";
      if (q.Open()) {
        out << " réponses tapées\n";
        for (const auto& a : reports::TopAnswers(q))
          out << "    " << static_cast<long long>(a.Count) << "  " << Cp1252ToUtf8(a.Text) << "\n";
        // An open question has no counts, hence nothing to print below, with names or without.
        continue;
      }
      const std::vector<int32_t> counts = CountsOf(q, n, questionnaire);
      for (const int32_t c : counts) out << ' ' << static_cast<long long>(c);
      out << "\n";
      if (!names) continue;
      // Bounded by both sizes: counts may follow the questionnaire and be longer or shorter than
      // Entries.
      for (size_t i = 0; i < counts.size() && i < q.Entries.size(); ++i) {
        if (q.Entries[i].Who.empty()) continue;
        // Shown from 1: Entries[1] prints as "2 :".
        out << "    " << static_cast<long long>(i + 1) << " :";
        for (const auto& name : s.NamesOf(q.Entries[i])) out << ' ' << Cp1252ToUtf8(name) << ';';
        out << "\n";
      }
    }
    WriteAnalysisText(out, g.Analysis.Result());
    out << "\n";
  }
}

}  // namespace

int Stats(Args args) {
  static const CommandSpec spec{
      "qcm stats FICHIER.qcm [--json] [--names] [--grid]",
      "Statistiques de groupe de tous les enregistrements d'un fichier, un groupe par questionnaire.",
      {{"FICHIER.qcm", "le fichier de résultats"}},
      {{"json", "", "sortie JSON"},
       {"names", "", "les noms des élèves derrière chaque compte (avec --grid : devant chaque ligne)"},
       {"grid", "", "la grille classe × questions : une ligne par enregistrement, une case par question"}},
      1,
      1};
  const ParseOutcome parsed = ParseArgs(spec, args);
  if (!parsed.Args) return parsed.ExitCode;
  const std::string& file = parsed.Args->Positionals[0];
  const bool json = parsed.Args->Has("json"), names = parsed.Args->Has("names");
  // With --grid nothing below runs: the check and the warnings there do not apply to it, and the
  // exit code is StatsGrid's.
  if (parsed.Args->Has("grid")) return StatsGrid(file, json, names);
  // A bare "a.qcm" has an empty parent path; made absolute first, it gives the current directory.
  const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();

  if (const auto refused = NotResultRecords(file)) return Fail(*refused);
  std::vector<std::string> warnings;
  try {
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);
    const auto groups = CollectGroups(reader, names);
    // After the last record and before a writer runs, since both writers call Result().
    for (const auto& g : groups) reports::FinishItemAnalysis(file, g->Analysis);
    // Asked once the records are read. An incomplete end is a warning: the whole records still
    // count.
    if (reader.TailBytes() != 0) warnings.push_back(PartialTailMessage(file));
    if (json)
      WriteJson(Out(), file, groups, folder, names, warnings);
    else
      WriteText(Out(), groups, folder, names);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Printed after the output in both forms, so with --json a warning is found in the document's
  // own list and here as well. The exit code stays 0.
  for (const std::string& w : warnings) Fail(w);
  return 0;
}

}  // namespace qcm
