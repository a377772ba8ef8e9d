#pragma once
// The results views: one student's result ("Individuel") or a group's
// statistics ("Global"), a question at a time, shown as an answer table, a
// graph or the group's item analysis.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/results_screen.h"
#include "platform/interfaces.h"
#include "quizdata/record.h"
#include "reports/group_stats.h"
#include "reports/item_analysis.h"
#include "reports/question_list.h"

namespace results {

class BrowserFrame;
class ListPane;
class ResultFileSet;

class ResultsViews {
 public:
  ResultsViews(ListPane& pane, const ResultFileSet& files, BrowserFrame& frame, platform::Dialogs& dialogs);

  // "Résultats": the individual view for one selected row, the group view for several.
  void Show(int selection_top, int selection_bottom);
  // Group view: the statistics of questionnaire index of the file list (ListFichier).
  void SelectGroupFile(int index);
  // Shows question index (from 0) of the question list (ListBox1); -1: none selected.
  void SelectQuestion(int index);
  // "L&ittéral", "Gr&aphique" and "Anal&yse": the answer table, the graph,
  // or the group's item analysis instead of both.
  void ShowLiteral() { ShowAs(false, false); }
  void ShowGraph() { ShowAs(true, false); }
  void ShowAnalysis() { ShowAs(false, true); }
  bool GraphChecked() const { return graph_checked_ && !analysis_checked_; }
  bool AnalysisChecked() const { return analysis_checked_; }
  // The decimal separator of the group view's average mark (the system's).
  void SetDecimalSeparator(std::string separator) { decimal_separator_ = std::move(separator); }
  // Help context of the question list: 40 in the group view, else 30.
  int QuestionListHelpContext() const { return screen_.Group ? 40 : 30; }

  // The record of the current row into the current record; false after saying why not.
  bool ReadCurrentRecord();
  // After asking, the file the user picks for a questionnaire not where its
  // record says (shown: its name as stored, UTF-8); empty: none.
  std::filesystem::path SearchedQuestionnaire(const std::string& shown);
  // The questionnaire of the current row's record, where it is; empty after
  // saying why there is none.
  std::filesystem::path QuestionnaireOfCurrentRow();

  // What the views show; kept after leaving them, for printing.
  const ResultsScreen& Screen() const { return screen_; }
  const reports::QuestionList& Questions() const { return questions_; }
  const quizdata::ResultRecord& CurrentRecord() const { return record_; }
  int CurrentQuestion() const { return current_question_; }
  const reports::Grouping& Groups() const { return groups_; }
  const reports::GroupStats& Stats() const { return stats_; }
  const reports::ItemAnalysis& Analysis() const { return analysis_; }
  // The file positions of the rows the views were shown for, in list order.
  std::vector<int32_t> SelectedPositions() const { return SelectionPositions(); }

 private:
  void ShowIndividual();
  void ShowGroupOf(int top, int bottom);
  bool LoadQuestionList(const std::filesystem::path& path, const std::filesystem::path& replacement,
                        const std::string& shown);
  std::vector<int32_t> SelectionPositions() const;
  std::filesystem::path ResultFolder() const;
  // The steps of the views; the gestures above render once after them.
  void ShowGroup(int index);
  void ShowQuestion(int index);
  void ShowAs(bool graph, bool analysis);
  void Render();

  ListPane& pane_;
  const ResultFileSet& files_;
  BrowserFrame& frame_;
  platform::Dialogs& dialogs_;

  bool graph_checked_ = false;
  bool analysis_checked_ = false;
  std::string decimal_separator_ = ",";
  int selection_top_ = 0, selection_bottom_ = 0;
  int current_question_ = 0;
  quizdata::ResultRecord record_;
  reports::QuestionList questions_;
  reports::Grouping groups_;
  reports::GroupStats stats_;
  reports::ItemAnalysis analysis_;  // of the group shown
  ResultsScreen screen_;
};

}  // namespace results
