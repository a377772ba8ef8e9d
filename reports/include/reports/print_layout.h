#pragma once
// The three kinds of printed pages (the list, one student's result, a
// group's statistics) drawn on any canvas with the same proportions: the
// preview's page panels and the printer's pages take the same routines.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/text.h"
#include "reports/individual_view.h"
#include "reports/print_document.h"
#include "reports/result_rows.h"

namespace reports {

// The printer's page in units of 1/114.3 of its height and width: every
// margin is one unit, so the proportions hold on any surface.
struct PageMetrics {
  double UnitH = 1;  // printer pixels per vertical unit
  double UnitW = 1;  // printer pixels per horizontal unit

  double Ratio() const { return UnitH / UnitW; }  // page height over width
  double MarginLeft() const { return 1 / UnitW; }
  double MarginRight() const { return 1 / UnitW; }
  double MarginTop() const { return 1 / UnitH; }
  double MarginBottom() const { return 1 / UnitH; }
  double LineGap() const { return 0.1 / UnitH; }
  double TextIndent() const { return 0.1 / UnitW; }
  double MarkWidth() const { return 0.8 / UnitW; }
  double PageGap() const { return 1 / UnitH; }
  // The font's pixel height on a page W pixels wide.
  int FontHeight(int width) const;
};

// From the printer's page size in device pixels.
PageMetrics MetricsForPage(int page_width, int page_height);

// One target surface: its page width, and the line height and lines per
// page that whoever draws (the preview or the printer) has set.
struct PrintSurface {
  int Width = 0;
  double LineHeight = 1;  // a preview page is the printed page scaled down, fractions kept
  int LinesPerPage = 1;
};

// The printer's page: the unrounded font height gives its line height.
PrintSurface PaperSurface(const PageMetrics& m, int page_width, int page_height);

// The printed page drawn `width` pixels wide: the paper's lines per page,
// its line height scaled, so that a preview cuts pages where the print does.
PrintSurface ScaledSurface(const PrintSurface& paper, int width);

inline constexpr const char* kPrintFont = "Times new roman";

// What the list print shows: the list's title row, the selected rows, and
// the screen widths of its columns, whose proportions the print keeps.
struct ListPrint {
  std::array<quizdata::Cp1252String, kColumnCount> Titles;
  std::vector<std::array<quizdata::Cp1252String, kColumnCount>> Rows;
  std::array<int, kColumnCount> ColumnWidths{};
  int ListWidth = 1;
};

// Lines first..last of the list, line 0 being the title row and line j the
// j-th selected row.
void ListLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const ListPrint& list,
                int last, int first);

// Called between two printed pages; empty while previewing one page.
using NewPage = std::function<void()>;

// Every page of the list, as the preview cuts them: page 1 holds the title
// row and rows 1..L, page k rows (k - 1) x L + 1 .. k x L; no row twice.
void ListPages(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const ListPrint& list,
               const NewPage& new_page);

// Document lines first..last (stopping at "fin") under the student's header
// (the rows of "Eleve", UTF-8). With new_page, the whole document from
// first on, breaking pages every LinesPerPage lines under a shorter header.
void IndividualLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s,
                      const PrintDocument& doc, const std::vector<HeaderRow>& header, int last, int first,
                      const NewPage& new_page = {});

// The same for a group: bars for the counts, the group's header on every page.
void GroupLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const PrintDocument& doc,
                 const std::vector<HeaderRow>& header, int32_t records, int last, int first,
                 const NewPage& new_page = {});

// The first characters of UTF-8 text (a character is never cut in two).
std::string Utf8Prefix(const std::string& utf8, size_t characters);
// Up to `count` characters from character `from` (0-based).
std::string Utf8Mid(const std::string& utf8, size_t from, size_t count);

}  // namespace reports
