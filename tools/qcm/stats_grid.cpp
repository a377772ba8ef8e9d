// qcm stats --grid: the class-by-question grid of each questionnaire's
// records, grouped as the other statistics group them, in text or JSON.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common.h"
#include "groups.h"
#include "quizdata/errors.h"
#include "quizdata/result_file.h"
#include "reports/class_grid.h"
#include "reports/item_analysis.h"
#include "reports/question_list.h"

using namespace quizdata;

namespace qcm {
namespace {

// What one questionnaire gathers while the result file is read. Nothing in this tool sets Title or
// Path: they are left to GroupByQuestionnaire, while the callback below feeds only Builder.
struct GridGroup {
  Cp1252String Title;  // of the group's first record
  Cp1252String Path;   // as stored
  reports::ClassGridBuilder Builder;
};

// Runs the reader through the shared grouping, which calls back once to make a group and again to
// add a record to it. Groups are held by unique_ptr, so their addresses stay put when the vector
// grows or moves; BuiltGrid relies on that.
std::vector<std::unique_ptr<GridGroup>> CollectGridGroups(ResultFileReader& reader) {
  return GroupByQuestionnaire<GridGroup>(
      reader, [] { return std::make_unique<GridGroup>(); },
      [](GridGroup& g, const ResultRecord& rec, int32_t position) { g.Builder.Add(rec, position); });
}

// A finished grid with what the writers need around it. Field order matters, because BuildGrids
// fills it by position.
struct BuiltGrid {
  // Borrowed, not owned: the vector from CollectGridGroups must outlive the grids.
  const GridGroup* Group;
  bool QuestionnaireFound = false;
  reports::ClassGrid Grid;  // rows in file order
};

// Turns each group into a grid, in the order of the groups. A questionnaire that can't be had
// doesn't drop its group; the grid is still built and marked as not found.
std::vector<BuiltGrid> BuildGrids(const std::vector<std::unique_ptr<GridGroup>>& groups,
                                  const std::filesystem::path& folder) {
  std::vector<BuiltGrid> grids;
  for (const auto& g : groups) {
    // A question no record reached still gets its column.
    const auto questionnaire = GroupQuestionnaire(g->Path, folder);
    // Without a questionnaire the builder is told 0 questions, so only the records it was given
    // can supply columns.
    const int questions = questionnaire ? static_cast<int>(questionnaire->Questions.size()) : 0;
    grids.push_back({g.get(), questionnaire.has_value(), g->Builder.Result(questions)});
  }
  return grids;
}

// Writes the JSON by hand, so each loop puts the separator before every element but the first.
// Title and Path are converted from Windows-1252 here, whereas row names and marks are written as
// they come and must already be UTF-8.
void WriteGridJson(FastOut& out, const std::string& file, const std::vector<BuiltGrid>& grids, bool names,
                   const std::vector<std::string>& warnings) {
  // A missing value becomes null, which keeps it distinct from a real score of 0.
  const auto score = [&out](const std::optional<double>& v) {
    if (v) out.Double(*v);
    else out << "null";
  };
  out << "{\n    \"file\": " << JsonString(file) << ",\n    \"groups\": [";
  for (size_t gi = 0; gi < grids.size(); ++gi) {
    const BuiltGrid& b = grids[gi];
    const reports::ClassGrid& grid = b.Grid;
    out << (gi ? ",\n" : "\n") << "        {\n            \"title\": " << JsonString(Cp1252ToUtf8(b.Group->Title))
        << ",\n            \"questionnaire_path\": " << JsonString(Cp1252ToUtf8(b.Group->Path))
        << ",\n            \"questionnaire_found\": " << (b.QuestionnaireFound ? "true" : "false")
        << ",\n            \"records\": " << grid.Rows.size() << ",\n            \"questions\": " << grid.Questions
        << ",\n            \"facility\": [";
    for (size_t q = 0; q < grid.Facility.size(); ++q) {
      out << (q ? ", " : "");
      score(grid.Facility[q]);
    }
    out << "],\n            \"rows\": [";
    for (size_t r = 0; r < grid.Rows.size(); ++r) {
      const reports::GridRow& row = grid.Rows[r];
      out << (r ? ",\n" : "\n") << "                {\"position\": " << row.Position;
      // Without names the key is left out altogether, not written as null.
      if (names) out << ", \"name\": " << JsonString(row.Name);
      out << ", \"mark\": " << JsonString(row.Mark) << ",\n                 \"cells\": [";
      // The cells, scores and texts arrays run in parallel, one entry per cell of the row, so
      // index q means the same question in all three.
      for (size_t q = 0; q < row.Cells.size(); ++q)
        out << (q ? ", " : "") << '"' << reports::GridMarkKey(row.Cells[q].Mark) << '"';
      out << "],\n                 \"scores\": [";
      for (size_t q = 0; q < row.Cells.size(); ++q) {
        out << (q ? ", " : "");
        score(row.Cells[q].Score);
      }
      out << "],\n                 \"texts\": [";
      for (size_t q = 0; q < row.Cells.size(); ++q) {
        const reports::GridCell& cell = row.Cells[q];
        // Only open questions carry typed text; the others hold null to keep the index aligned.
        out << (q ? ", " : "") << (cell.Mark == reports::GridMark::Open ? JsonString(cell.Typed) : "null");
      }
      out << "]}";
    }
    // An empty list closes at once as [], otherwise the bracket goes on its own line.
    out << (grid.Rows.empty() ? "]" : "\n            ]") << "\n        }";
  }
  out << (grids.empty() ? "]" : "\n    ]") << ",\n    \"warnings\": [";
  for (size_t i = 0; i < warnings.size(); ++i)
    out << (i ? ",\n        " : "\n        ") << JsonString(warnings[i]);
  out << (warnings.empty() ? "]\n}\n" : "\n    ]\n}\n");
}

// Text right-aligned in width characters.
std::string GridRightAligned(const std::string& text, size_t width) {
  // Counted in characters, not bytes, so accented letters don't shift the columns. Text that is
  // too wide is returned whole, which also keeps the unsigned subtraction from wrapping round. For
  // example, "7" in width 2 gives " 7".
  const size_t length = Utf8Length(text);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string GridLeftAligned(const std::string& text, size_t width) {
  const size_t length = Utf8Length(text);
  return length >= width ? text : text + std::string(width - length, ' ');
}

void WriteGridText(FastOut& out, const std::vector<BuiltGrid>& grids, bool names) {
  for (const BuiltGrid& b : grids) {
    const reports::ClassGrid& grid = b.Grid;
    out << Cp1252ToUtf8(b.Group->Title) << "\n  Questionnaire : " << Cp1252ToUtf8(b.Group->Path)
        << (b.QuestionnaireFound ? "" : " (introuvable)") << "\n  " << grid.Rows.size() << " enregistrement(s), "
        << grid.Questions << " question(s)\n  Légende :";
    for (const reports::GridMark mark : reports::kGridMarks) {
      const std::string symbol = reports::GridSymbol(mark);
      // The first mark is recognised by its value, so the separators come out right only while the
      // marks in kGridMarks are distinct.
      out << (mark == reports::kGridMarks[0] ? " " : ", ") << (symbol.empty() ? std::string("(case vide)") : symbol)
          << ' ' << reports::GridMarkName(mark);
    }
    out << "\n";
    // Each question a column as wide as its number.
    const size_t column = std::to_string(std::max(grid.Questions, 1)).size();
    // The starting widths are those of the headings "N°" and "Nom", so a heading is never wider
    // than its column.
    size_t position_width = 2, name_width = 3;
    for (const reports::GridRow& row : grid.Rows) {
      position_width = std::max(position_width, std::to_string(row.Position).size());
      name_width = std::max(name_width, Utf8Length(row.Name));
    }
    out << "  " << GridRightAligned("N°", position_width);
    if (names) out << "  " << GridLeftAligned("Nom", name_width);
    // Takes the same room as the mark in the rows below: two spaces, four characters, one space. A
    // change to one needs the same change to the other.
    out << "  Note ";
    for (int q = 1; q <= grid.Questions; ++q) out << ' ' << GridRightAligned(std::to_string(q), column);
    out << "\n";
    for (const reports::GridRow& row : grid.Rows) {
      out << "  " << GridRightAligned(std::to_string(row.Position), position_width);
      if (names) out << "  " << GridLeftAligned(row.Name, name_width);
      out << "  " << GridRightAligned(row.Mark, 4) << ' ';
      for (const reports::GridCell& cell : row.Cells) {
        const std::string symbol = reports::GridSymbol(cell.Mark);
        out << ' ' << GridRightAligned(symbol.empty() ? std::string(" ") : symbol, column);
      }
      out << "\n";
    }
    out << "  Facilité (%) :";
    // Counts by Questions rather than by the size of Facility, so it needs Facility to hold at
    // least one entry per question.
    for (int q = 1; q <= grid.Questions; ++q)
      out << (q > 1 ? " ;" : "") << " Q" << q << ' '
          << reports::AnalysisValue(grid.Facility[static_cast<size_t>(q - 1)], 1, ",");
    out << "\n\n";
  }
}

}  // namespace

// Returns 0 once the grid is written, even with warnings, and otherwise whatever Fail returns.
int StatsGrid(const std::string& file, bool json, bool names) {
  // Made absolute first, because a bare file name has an empty parent path; this way it yields the
  // current directory, where questionnaires are then looked up.
  const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
  if (const auto refused = NotResultRecords(file)) return Fail(*refused);
  std::vector<std::string> warnings;
  try {
    ResultFileReader reader(file, ResultFileReader::Hash::Skipped);
    const auto groups = CollectGridGroups(reader);
    // Asked only after the records have been collected. A partial tail is a warning, so the grids
    // are still written.
    if (reader.TailBytes() != 0) warnings.push_back(PartialTailMessage(file));
    const std::vector<BuiltGrid> grids = BuildGrids(groups, folder);
    if (json)
      WriteGridJson(Out(), file, grids, names, warnings);
    else
      WriteGridText(Out(), grids, names);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Reported after the output, with the result of Fail ignored so the exit code stays 0. In JSON
  // the same messages also stand in the warnings array; in text mode this is their only way out.
  for (const std::string& w : warnings) Fail(w);
  return 0;
}

}  // namespace qcm
