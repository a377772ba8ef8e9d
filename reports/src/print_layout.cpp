/*
 * Draws result lists, one person's marked questionnaire and a group's counted one on a canvas,
 * with positions taken as fractions of the page so that surfaces of different widths share one
 * layout. MetricsForPage and PaperSurface turn a page size into a line height and a number of
 * lines per page, and ScaledSurface resizes that surface without moving the page breaks. A Frame
 * then maps band numbers to pixels for ListLayout and for DocumentPages, the loop behind both
 * questionnaire layouts. The canvas keeps its font, pen and brush between calls, so what one step
 * sets stays in force for the next.
 */
#include "reports/print_layout.h"

#include <climits>
#include <cmath>

#include "reports/graph_data.h"

using quizdata::Cp1252String;
using quizdata::Cp1252View;

namespace reports {
namespace {

constexpr double kUnitsPerPage = 114.3;
constexpr platform::Color kGrey{0x80, 0x80, 0x80};
constexpr platform::Color kWhite{0xFF, 0xFF, 0xFF};

// Where things stand on one surface: bands of LineHeight under the top margin.
struct Frame {
  const PageMetrics& M;
  const PrintSurface& S;
  double W() const { return S.Width; }
  // The height follows from the width, so a scaled surface keeps the page's proportions.
  double H() const { return S.Width * M.Ratio(); }
  int Font() const { return M.FontHeight(S.Width); }
  int X(double fraction) const { return RoundEven(W() * fraction); }
  // Band 0 starts at the top margin; band -1, just above it, takes the header or the column
  // titles. Rounding comes after the multiplication, so errors do not add up down the page.
  int BandTop(int k) const { return RoundEven(H() * M.MarginTop() + static_cast<double>(k) * S.LineHeight); }
  int TextTop(int k) const {
    return RoundEven(H() * (M.MarginTop() + M.LineGap()) + static_cast<double>(k) * S.LineHeight);
  }
  int PrintableLeft() const { return X(M.MarginLeft()); }
  int PrintableRight() const { return X(1 - M.MarginRight()); }
};

std::string Utf8Text(Cp1252View s) { return quizdata::Cp1252ToUtf8(s); }

// A list cell as the print cuts it: dates to the day, durations to minutes
// and seconds, marks right-aligned.
Cp1252String CellText(ListColumn column, Cp1252View text, bool title) {
  // Cp1252 has one byte per character, so this cuts whole characters; the conversion to UTF-8 has
  // to come afterwards.
  auto first = [&](size_t n) { return Cp1252String(text.substr(0, n)); };
  switch (column) {
    case ListColumn::Date: return first(title ? 4 : 8);
    case ListColumn::Duration:
      // Skips the first three characters, the hours and their colon: 00:12:34 prints as 12:34. The
      // size test keeps substr from throwing on a text shorter than its start position.
      return title ? first(5) : Cp1252String(text.size() > 3 ? text.substr(3, 8) : Cp1252View());
    case ListColumn::Title: return first(25);
    case ListColumn::Group: return first(title ? 2 : 4);
    case ListColumn::Name: return first(9);
    case ListColumn::Status: return first(4);
    case ListColumn::Mark: {
      if (title) return " /20";
      const Cp1252String t = first(2);
      // A missing digit is made up with two spaces, here and in the percent column: there 75 gets
      // two and 7 gets four. An empty text stays empty.
      return t.size() == 1 ? "  " + t : t;
    }
    case ListColumn::Percent: {
      if (title) return " /100";
      const Cp1252String t = first(3);
      return t.size() == 1 ? "    " + t : t.size() == 2 ? "  " + t : t;
    }
  }
  // The column is cast from a title's index, so an index that no case names ends here as an empty
  // cell.
  return {};
}

// Rows count from 1. A row the header lacks gives a static empty string, so the header texts can
// be joined without range checks.
const std::string& Row(const std::vector<HeaderRow>& header, size_t row) {
  static const std::string kNone;
  return row >= 1 && row <= header.size() ? header[row - 1].Value : kNone;
}

// Three points inside the box at x, y: for a width of 112 and a height of 104 they are (14,52),
// (28,80) and (80,13) from its corner.
void Tick(platform::Canvas& canvas, int x, int y, int w, int h) {
  canvas.Polyline({{x + RoundEven(w / 8.0), y + RoundEven(h / 2.0)},
                   {x + RoundEven(w / 4.0), y + RoundEven(h / 1.3)},
                   {x + RoundEven(w / 1.4), y + RoundEven(h / 8.0)}});
}

void Cross(platform::Canvas& canvas, int x, int y, int w, int h) {
  canvas.Line(x + RoundEven(w / 6.0), y + RoundEven(h / 6.0), x + RoundEven(5.0 * w / 6), y + RoundEven(5.0 * h / 6));
  canvas.Line(x + RoundEven(5.0 * w / 6), y + RoundEven(h / 5.0), x + RoundEven(w / 6.0), y + RoundEven(5.2 * h / 6));
}

// Lines first..last of a document, one page at a time; with new_page the
// whole document, the header drawn again on each new page.
void DocumentPages(platform::Canvas& canvas, const Frame& f, const PrintDocument& doc, int last, int first,
                   const NewPage& new_page, const std::function<void(bool continued)>& header,
                   const std::function<void(const PrintLine&, int band)>& line) {
  const int per_page = std::max(f.S.LinesPerPage, 1);
  // The header leaves its own colour and bold font on the canvas, so both are set again after it,
  // here and on later pages.
  header(false);
  canvas.SetFontColor(kBlack);
  canvas.SetFont(kPrintFont, f.Font(), false);
  int page_first = first / per_page * per_page;
  // With new_page, last is ignored and the end marker or the end of doc stops the loop. Without it
  // the page never changes, so first..last must lie on one page for the bands to stay on it.
  const int end = new_page ? INT_MAX : last;
  for (int i = std::max(first, 0); i <= end && static_cast<size_t>(i) < doc.size(); ++i) {
    if (doc[static_cast<size_t>(i)].Text == kDocumentEnd) break;
    line(doc[static_cast<size_t>(i)], i - page_first);
    const bool more = static_cast<size_t>(i) + 1 < doc.size() && doc[static_cast<size_t>(i) + 1].Text != kDocumentEnd;
    // No page is started for the "fin" line alone.
    if (new_page && more && i + 1 == page_first + per_page) {
      new_page();
      page_first += per_page;
      header(true);
      canvas.SetFontColor(kBlack);
      canvas.SetFont(kPrintFont, f.Font(), false);
    }
  }
}

}  // namespace

// UnitH is fixed by the page while width is the surface's, so half the width gives type half as
// high.
int PageMetrics::FontHeight(int width) const { return RoundEven(width * Ratio() / 2 / UnitH); }

// A size of zero or less leaves the default units in place; UnitH is a divisor in FontHeight and
// PaperSurface.
PageMetrics MetricsForPage(int page_width, int page_height) {
  PageMetrics m;
  if (page_width > 0 && page_height > 0) {
    m.UnitH = page_height / kUnitsPerPage;
    m.UnitW = page_width / kUnitsPerPage;
  }
  return m;
}

PrintSurface PaperSurface(const PageMetrics& m, int page_width, int page_height) {
  PrintSurface s;
  s.Width = page_width;
  const double h = page_height;
  // A band is the font height, by the same formula as FontHeight, plus one LineGap above and one
  // below. It is at least 1 because the next line divides by it.
  s.LineHeight = std::max(RoundEven(h * m.LineGap() * 2 + h / 2 / m.UnitH), 1);
  s.LinesPerPage = std::max(RoundEven(h * (1 - m.MarginTop() - m.MarginBottom()) / s.LineHeight), 1);
  return s;
}

// LinesPerPage is kept, so the same lines share a page at any width. A line height of 60 at a
// paper width of 2400 becomes 15 at 600.
PrintSurface ScaledSurface(const PrintSurface& paper, int width) {
  PrintSurface s = paper;
  s.Width = width;
  if (paper.Width > 0) s.LineHeight = paper.LineHeight * width / paper.Width;
  return s;
}

// Draws one page of the table, where row 0 is the titles and row j is list.Rows[j - 1]. Columns
// form the outer loop so that x can move on by one column width at a time.
void ListLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const ListPrint& list,
                int last, int first) {
  const Frame f{m, s};
  const int per_page = std::max(s.LinesPerPage, 1);
  canvas.SetFont(kPrintFont, f.Font(), false);
  canvas.SetPen(kBlack, 1);
  canvas.SetFontColor(kBlack);
  // Titles go to band -1 and row 1 to band 0. On a second page of 40 rows first is 41, so 41 is
  // subtracted and row 41 is in band 0 again.
  const auto band = [&](int j) { return first == 0 ? j - 1 : j - (first / per_page * per_page + 1); };
  const int left = f.PrintableLeft(), right = f.PrintableRight();
  const double printable = f.W() - f.W() * (m.MarginLeft() + m.MarginRight());
  last = std::min(last, static_cast<int>(list.Rows.size()));
  const int top = f.BandTop(-1), bottom = f.BandTop(band(last) + 1);
  double x = f.W() * m.MarginLeft();
  for (size_t i = 0; i < list.Titles.size(); ++i) {
    const auto column = static_cast<ListColumn>(i);
    const int column_x = RoundEven(x);
    const int text_x = RoundEven(x + f.W() * m.TextIndent());
    for (int j = std::max(first, 0); j <= last; ++j) {
      const int b = band(j);
      if (j == 0) {
        canvas.SetFont(kPrintFont, f.Font(), true);
        canvas.TextOut(text_x, f.TextTop(b), Utf8Text(CellText(column, list.Titles[i], true)));
        canvas.SetFont(kPrintFont, f.Font(), false);
        if (i == 0) canvas.Line(left, f.BandTop(b), right, f.BandTop(b));
      } else {
        canvas.TextOut(text_x, f.TextTop(b), Utf8Text(CellText(column, list.Rows[static_cast<size_t>(j - 1)][i], false)));
      }
      // A rule spans the whole table, so it is drawn during one column's pass. It lies on the
      // row's top edge; the last line of the function closes the bottom row.
      if (i + 1 == list.Titles.size()) canvas.Line(left, f.BandTop(b), right, f.BandTop(b));
    }
    canvas.Line(column_x, top, column_x, bottom);
    // Widths are shares of ListWidth: 50 of 500 takes 400 of a printable 4000.
    if (list.ListWidth > 0) x += RoundEven(list.ColumnWidths[i] * printable / list.ListWidth);
  }
  canvas.Line(right, top, right, bottom);
  canvas.Line(left, bottom, right, bottom);
}

void ListPages(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const ListPrint& list,
               const NewPage& new_page) {
  const int rows = static_cast<int>(list.Rows.size()), per_page = std::max(s.LinesPerPage, 1);
  // With 40 per page, 100 rows print as 1..40 under the titles, then 41..80 and 81..100. An empty
  // list still prints its titles. The caller must have the first page open, as new_page is called
  // just between pages.
  ListLayout(canvas, m, s, list, std::min(per_page, rows), 0);
  for (int page = 2; (page - 1) * per_page + 1 <= rows; ++page) {
    new_page();
    ListLayout(canvas, m, s, list, std::min(page * per_page, rows), (page - 1) * per_page + 1);
  }
}

void IndividualLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s,
                      const PrintDocument& doc, const std::vector<HeaderRow>& header, int last, int first,
                      const NewPage& new_page) {
  const Frame f{m, s};
  const int pen = RoundEven(f.Font() / 4.0);
  const auto draw_header = [&](bool continued) {
    canvas.SetFontColor(kGrey);
    canvas.SetFont(kPrintFont, f.Font(), true);
    const std::string text =
        continued ? "Nom : " + Row(header, 2) + ", le " + Row(header, 3) + ", à " + Row(header, 4) +
                        ",  Temps : " + Row(header, 5) + ", Note : " + Row(header, 10)
                  : "Gr. : " + Utf8Prefix(Row(header, 1), 8) + ", Nom : " + Utf8Prefix(Row(header, 2), 10) +
                        ", le " + Row(header, 3) + ",  Temps : " + Utf8Mid(Row(header, 5), 3, 8) +
                        ", Note : " + Row(header, 10) + ", /100 : " + Row(header, 11);
    canvas.TextOut(f.PrintableLeft(), f.BandTop(-1), text);
  };
  const int text_x = f.X(m.MarginLeft() + 2 * m.MarkWidth() + m.TextIndent());
  const int w = f.X(m.MarkWidth()), h = RoundEven(s.LineHeight);
  // Two mark columns stand left of the text: the black tick at the margin, the green tick or red
  // cross one MarkWidth further in. This lets a line carry both kinds.
  const int expected_x = f.X(m.MarginLeft() + m.MarkWidth()), ticked_x = f.PrintableLeft();
  DocumentPages(canvas, f, doc, last, first, new_page, draw_header, [&](const PrintLine& line, int band) {
    const int y = f.TextTop(band);
    canvas.TextOut(text_x, y, Utf8Text(FitLine(line.Text)));
    if (line.Red) {
      canvas.SetPen(kRed, pen);
      Cross(canvas, expected_x, y, w, h);
    }
    if (line.Green) {
      canvas.SetPen(kGreen, pen);
      Tick(canvas, expected_x, y, w, h);
    }
    if (line.Black) {
      canvas.SetPen(kBlack, pen);
      Tick(canvas, ticked_x, y, w, h);
    }
  });
}

void GroupLayout(platform::Canvas& canvas, const PageMetrics& m, const PrintSurface& s, const PrintDocument& doc,
                 const std::vector<HeaderRow>& header, int32_t records, int last, int first,
                 const NewPage& new_page) {
  const Frame f{m, s};
  const auto draw_header = [&](bool) {
    canvas.SetFontColor(kGrey);
    canvas.SetFont(kPrintFont, f.Font(), true);
    canvas.TextOut(f.PrintableLeft(), f.BandTop(-1),
                   "Nombre de questionnaire : " + Row(header, 1) + ", Moyenne : " + Row(header, 2) +
                       ",  Bon : " + Row(header, 3));
  };
  const int text_x = f.X(m.MarginLeft() + 2 * m.MarkWidth() + m.TextIndent());
  const int bar_height = RoundEven(s.LineHeight - 2 * m.LineGap() * f.H());
  DocumentPages(canvas, f, doc, last, first, new_page, draw_header, [&](const PrintLine& line, int band) {
    const int y = f.TextTop(band);
    canvas.TextOut(text_x, y, Utf8Text(FitLine(line.Text)));
    if (!line.Green && !line.Red && !line.Black) return;
    const platform::Color colour = line.Green ? kGreen : line.Red ? kRed : kBlack;
    // The bar fills both mark columns when Count equals records: if they span 200 pixels, 5 of 20
    // gives 50. Zero records gives no width instead of a division by zero.
    const int width = records > 0 ? RoundEven(f.W() * 2 * m.MarkWidth() * line.Count / records) : 0;
    canvas.SetPen(colour, 1);
    canvas.SetBrush(colour);
    canvas.Rectangle(f.PrintableLeft(), y, f.PrintableLeft() + width, y + bar_height);
    // The brush outlives this line, so it goes back to white before the next text is drawn.
    canvas.SetBrush(kWhite);
  });
}

std::string Utf8Prefix(const std::string& utf8, size_t characters) { return Utf8Mid(utf8, 0, characters); }

// Counts characters by their first bytes, skipping UTF-8 continuation bytes (10xxxxxx), so no
// character is split. The end of the string counts as a boundary too: a range running past it
// gives what is left, and a start beyond it gives an empty string.
std::string Utf8Mid(const std::string& utf8, size_t from, size_t count) {
  size_t start = utf8.size(), end = utf8.size(), n = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    const bool boundary = i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (!boundary) continue;
    if (n == from) start = i;
    if (n == from + count) {
      end = i;
      break;
    }
    ++n;
  }
  return start >= end ? std::string() : utf8.substr(start, end - start);
}

}  // namespace reports
