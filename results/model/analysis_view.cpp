/*
 * Builds the French texts of the item analysis display for one question. The sentence on the whole
 * test is written first, so it is returned even when the index names no question. The question's
 * figures are then looked up by number, and its answer lines are paired by position with their
 * shares of the top and bottom thirds. Nothing is kept between calls.
 */
#include "model/analysis_view.h"

#include <algorithm>

#include "quizdata/text.h"

namespace results {
namespace {

// The sign is added only to a value; a missing one shows AnalysisValue's text alone.
std::string Percent(const std::optional<double>& v, const std::string& sep) {
  const std::string s = reports::AnalysisValue(v, 0, sep);
  return v ? s + " %" : s;
}

}  // namespace

AnalysisScreen AnalysisOfQuestion(const reports::ItemAnalysis& a, const reports::QuestionList& questions,
                                  int question_index, const std::string& sep) {
  AnalysisScreen screen;
  const reports::TestStats& t = a.Test;
  // Counts of 0 and 1 take the singular: "1 copie analysée", but "2 copies analysées".
  screen.Test = std::to_string(t.Records) + " copie" + (t.Records > 1 ? "s" : "") + " analysée" +
                (t.Records > 1 ? "s" : "") + " sur " + std::to_string(t.Items) + " question" + (t.Items > 1 ? "s" : "") +
                " notée" + (t.Items > 1 ? "s" : "") + " : moyenne " + reports::AnalysisValue(t.Mean, 2, sep) +
                ", médiane " + reports::AnalysisValue(t.Median, 2, sep) + ", écart type " +
                reports::AnalysisValue(t.StdDev, 2, sep) + " ; alpha de Cronbach " +
                reports::AnalysisValue(t.Alpha, 2, sep) + ".";
  if (question_index < 0 || question_index >= static_cast<int>(questions.Questions.size())) return screen;
  const int32_t number = question_index + 1;
  // Searched by number, not by position, since a question without analysis has no entry: index 2
  // looks for Number 3.
  const auto item =
      std::find_if(a.Items.begin(), a.Items.end(), [&](const reports::ItemStats& s) { return s.Number == number; });
  if (item == a.Items.end()) {
    screen.Question = "Question " + std::to_string(number) +
                      " : pas d'analyse (question ouverte, ou aucune copie ne l'a traitée).";
    return screen;
  }
  screen.Weak = item->Weak();
  screen.Question = "Question " + std::to_string(number) + " (" + std::to_string(item->Records) + " copie" +
                    (item->Records > 1 ? "s" : "") + ") : facilité " +
                    Percent(item->Facility, sep) + ", écart type " + reports::AnalysisValue(item->StdDev, 2, sep) +
                    ", discrimination " + reports::AnalysisValue(item->Discrimination, 0, sep) + ", efficacité " +
                    Percent(item->Efficiency, sep) + "." +
                    (screen.Weak ? " Question peu discriminante : efficacité sous 15 %." : "");
  // The lines as the file has them, the first the right one for a choice
  // question, "V-" for a true statement.
  const auto lines = questions.AnswersOf(number);
  for (size_t j = 0; j < lines.size(); ++j) {
    AnalysisLine line;
    line.Text = quizdata::Cp1252ToUtf8(reports::WithoutComment(lines[j].Text));
    // Leading spaces and case do not matter: " v- Paris" gives "V-", a true statement.
    const std::string head = quizdata::UpperAscii(quizdata::Trim(lines[j].Text).substr(0, 2));
    line.Right = item->Kind == reports::ItemKind::Choice ? j == 0 : head == "V-";
    // A line beyond the recorded shares takes a default LineShare rather than reading past the
    // end.
    const reports::LineShare share = j < item->Lines.size() ? item->Lines[j] : reports::LineShare{};
    line.Top = Percent(share.Top, sep);
    line.Bottom = Percent(share.Bottom, sep);
    screen.Lines.push_back(std::move(line));
  }
  return screen;
}

}  // namespace results
