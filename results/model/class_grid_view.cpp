/*
 * Turns the records of one questionnaire into the texts of a class-by-question grid. ShownGroup
 * collects what to read from the browser, Show reads it and builds the grid, and the text methods
 * then format single cells, rows and columns. Rows stay in file order in the grid; an index on top
 * of it gives the order shown, so sorting never touches the records. Row and column texts need a
 * successful Show first, while the caption, the summary and the source cope without one.
 */
#include "model/class_grid_view.h"

#include <algorithm>

#include "model/browser.h"
#include "quizdata/errors.h"
#include "quizdata/text.h"
#include "reports/individual_view.h"
#include "reports/item_analysis.h"

namespace results {
namespace {

// French quotation marks hold their text with no-break spaces.
std::string Quoted(const std::string& text) { return "«\u00A0" + text + "\u00A0»"; }

// A typed answer on one line, for a screen reader; as typed in a tool tip.
std::string OneLine(std::string text) {
  // A run of line breaks becomes one blank, and none is added at the start or after a blank:
  // "a\r\n\r\nb" gives "a b".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// French takes the plural from two on, so both 0 and 1 use the singular: "0 résultat", "2
// résultats".
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n > 1 ? many : one); }

}  // namespace

bool GroupShown(const Browser& browser) {
  const ResultsViews& views = browser.Views();
  const reports::Grouping& groups = views.Groups();
  // The range check on Current is what lets ShownGroup index Keys without a check of its own.
  return browser.Frame().NamedView() == ViewMode::Group && views.Screen().Group && groups.Current >= 0 &&
         groups.Current < static_cast<int>(groups.Keys.size());
}

std::optional<GridSource> ShownGroup(const Browser& browser) {
  if (!GroupShown(browser)) return std::nullopt;
  const ResultsViews& views = browser.Views();
  const reports::Grouping& groups = views.Groups();
  GridSource source;
  source.ResultFile = browser.Files().CurrentResultFile();
  // These are the positions of the whole selection; Show narrows them to the questionnaire named
  // in Key.
  source.Positions = views.SelectedPositions();
  source.Key = groups.Keys[static_cast<size_t>(groups.Current)];
  for (const quizdata::Cp1252String& line : views.Questions().Questions)
    source.QuestionTexts.push_back(quizdata::Cp1252ToUtf8(line));
  return source;
}

bool ClassGridView::Show(const GridSource& source, platform::Dialogs& dialogs) {
  reports::ClassGridBuilder builder;
  try {
    // The records the group view counts for that questionnaire, in file order.
    reports::ForEachGroupRecord(source.ResultFile, source.Positions, source.Key.QuestionnairePath,
                                quizdata::Utf8ToCp1252(source.Key.Replacement).Bytes,
                                [&](const quizdata::ResultRecord& r) { builder.Add(r, 0); });
  } catch (const quizdata::IoError& e) {
    dialogs.Error(e.what());
    return false;
  }
  // Members change only once the read has gone through, which is how a failed Show leaves the
  // former grid, source and row order together.
  grid_ = builder.Result(static_cast<int>(source.QuestionTexts.size()));
  source_ = source;
  // The index refers to rows of grid_, so it has to be rebuilt whenever grid_ or order_ changes.
  order_index_ = reports::GridRowOrder(grid_, order_);
  return true;
}

void ClassGridView::SetOrder(reports::GridOrder order) {
  // The order is kept for later calls of Show as well, which sort the new grid by it.
  order_ = order;
  order_index_ = reports::GridRowOrder(grid_, order_);
}

// The row shown is looked up in the index first: with an index of 2, 0, 1, row 0 is the third
// record of the file. A negative row becomes a huge size_t, which at() refuses by throwing.
const reports::GridRow& ClassGridView::Row(int row) const { return grid_.Rows.at(order_index_.at(static_cast<size_t>(row))); }

const reports::GridCell& ClassGridView::Cell(int row, int question) const {
  return Row(row).Cells.at(static_cast<size_t>(question - 1));
}

std::string ClassGridView::CellText(int row, int question) const { return reports::GridSymbol(Cell(row, question).Mark); }

std::string ClassGridView::ShownName(int row) const {
  const std::string& name = Row(row).Name;
  return name.empty() ? "(sans nom)" : name;
}

std::string ClassGridView::Decimal(double v, int decimals) const {
  std::string s = reports::AnalysisValue(v, decimals, separator_);
  // "0,5" rather than "0,50": a score reads best without its trailing zeros.
  if (const size_t sep = s.find(separator_); sep != std::string::npos) {
    while (s.ends_with('0')) s.pop_back();
    // When all decimals were zeros the separator is left at the end and goes too: "2,00" becomes
    // "2,", then "2".
    if (s.size() == sep + separator_.size()) s.erase(sep);
  }
  return s;
}

std::string ClassGridView::CellSpoken(int row, int question) const {
  const reports::GridCell& cell = Cell(row, question);
  std::string text = ShownName(row) + ", question " + std::to_string(question) + " : " + reports::GridMarkName(cell.Mark);
  // The score is spoken for partly right answers alone, and only if the record gave one.
  if (cell.Mark == reports::GridMark::Partly && cell.Score) text += " (score " + Decimal(*cell.Score, 2) + ")";
  if (cell.Mark == reports::GridMark::Open)
    text += " : " + (quizdata::TrimView(cell.Typed).empty() ? std::string("aucune réponse") : OneLine(cell.Typed));
  return text;
}

std::string ClassGridView::CellToolTip(int row, int question) const {
  const reports::GridCell& cell = Cell(row, question);
  // Only an open answer differs from the spoken text, which folds the typed lines into one.
  if (cell.Mark != reports::GridMark::Open) return CellSpoken(row, question);
  // The typed answer as typed, line breaks included.
  const std::string typed = quizdata::TrimView(cell.Typed).empty()
                                ? quizdata::Cp1252ToUtf8(reports::kNoAnswerBytes)
                                : Quoted(WithoutCarriageReturns(cell.Typed));
  return ShownName(row) + ", question " + std::to_string(question) + " : réponse tapée\n" + typed;
}

std::string ClassGridView::NameSpoken(int row) const { return ShownName(row) + ", note " + Row(row).Mark; }

std::string ClassGridView::MarkSpoken(int row) const { return "Note de " + ShownName(row) + " : " + Row(row).Mark; }

std::string ClassGridView::QuestionLabel(int question) const { return "Q" + std::to_string(question); }

std::string ClassGridView::FacilityLabel(int question) const {
  // Questions count from 1 and the vector from 0. A question without a facility shows the
  // undefined sign instead of a percentage.
  const auto& f = grid_.Facility.at(static_cast<size_t>(question - 1));
  // A narrow no-break space before "%": the headings stay narrow and never break there.
  return f ? reports::AnalysisValue(*f, 0, separator_) + "\u202F%" : std::string(reports::kUndefinedValue);
}

std::string ClassGridView::QuestionToolTip(int question) const {
  const auto q = static_cast<size_t>(question - 1);
  std::string text;
  // The heading falls back to "Question 3" when there is no source, no line for that number, or
  // only blanks in it.
  if (source_ && q < source_->QuestionTexts.size() && !quizdata::TrimView(source_->QuestionTexts[q]).empty())
    text = quizdata::Trim(source_->QuestionTexts[q]);
  else
    text = "Question " + std::to_string(question);
  // Unlike the question text, the facility has no fallback for a number outside the grid: at()
  // throws.
  const auto& f = grid_.Facility.at(q);
  if (f)
    text += "\nFacilité : " + reports::AnalysisValue(*f, 1, separator_) + " % sur " +
            Plural(grid_.Scored.at(q), "résultat noté", "résultats notés");
  else
    text += "\nFacilité : aucune, pas de résultat noté (question ouverte ou non atteinte)";
  return text;
}

std::string ClassGridView::Caption() const {
  const std::string title = source_ ? quizdata::Cp1252ToUtf8(quizdata::Trim(source_->Key.Title)) : std::string();
  return "Grille classe × questions - " + title;
}

std::string ClassGridView::Summary() const {
  // The names below come from source_ and the counts from grid_; Show replaces both together, so
  // they describe the same group.
  if (!source_) return {};
  return Quoted(quizdata::Cp1252ToUtf8(quizdata::Trim(source_->Key.Title))) + " (" +
         quizdata::Cp1252ToUtf8(source_->Key.QuestionnairePath) + "), fichier " +
         source_->ResultFile.filename().string() + " : " +
         Plural(RowCount(), "résultat", "résultats") + ", " + Plural(QuestionCount(), "question", "questions");
}

}  // namespace results
