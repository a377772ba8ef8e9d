#include "reports/print_document.h"

#include "quizdata/errors.h"
#include "quizdata/questionnaire.h"
#include "reports/group_stats.h"

using quizdata::Cp1252String;
using quizdata::Cp1252View;

namespace reports {
namespace {

constexpr size_t kFitLength = 80;
constexpr int kMaxTypedLines = 99;

int32_t QuestionNumber(Cp1252View line) {
  try {
    return quizdata::QuestionNumberOf(line);
  } catch (const quizdata::ConversionError&) {
    return 0;  // digits beyond 32 bits: not a question line
  }
}

// Walks the text lines once, in order, as the document takes them.
class LineFeed {
 public:
  LineFeed(std::span<const Cp1252String> lines, PrintDocument& doc) : lines_(lines), doc_(doc) {}
  bool Remain() const { return next_ < lines_.size(); }
  const Cp1252String& Peek() const { return lines_[next_]; }
  PrintLine& Copy() {
    doc_.push_back({.Text = lines_[next_++]});
    return doc_.back();
  }
  // Every line up to and including question q's line, unmarked.
  void CopyThroughQuestion(int32_t q) {
    while (Remain()) {
      const bool found = QuestionNumber(Peek()) == q;
      Copy();
      if (found) return;
    }
  }

 private:
  std::span<const Cp1252String> lines_;
  PrintDocument& doc_;
  size_t next_ = 0;
};

Cp1252String Lead(Cp1252View line, bool upper) {
  Cp1252String lead(quizdata::TrimView(line).substr(0, 2));
  return upper ? quizdata::UpperAscii(lead) : lead;
}

}  // namespace

std::vector<Cp1252String> TextLines(Cp1252View bytes) {
  std::vector<Cp1252String> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == Cp1252View::npos) end = bytes.size();
    Cp1252View line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

namespace {

// Line 0 is the questionnaire's first line; for each question, the lines up
// to its own are copied, then the question adds what it marks or counts.
template <class EachQuestion>
PrintDocument BuildDocument(std::span<const Cp1252String> lines, EachQuestion each_question) {
  PrintDocument doc;
  if (!lines.empty()) {
    doc.push_back({.Text = lines[0]});
    LineFeed feed(lines.subspan(1), doc);
    for (int32_t q = 1; feed.Remain(); ++q) {
      feed.CopyThroughQuestion(q);
      each_question(q, feed, doc);
    }
  }
  doc.push_back({.Text = kDocumentEnd});
  return doc;
}

}  // namespace

PrintDocument BuildIndividualDocument(std::span<const Cp1252String> lines, const quizdata::ResultRecord& record) {
  namespace st = quizdata::status;
  return BuildDocument(lines, [&record](int32_t q, LineFeed& feed, PrintDocument& doc) {
    if (q > quizdata::kEntryCount) return;  // a record holds 100 questions
    const quizdata::QuestionEntry e = record.Entry(q);
    const uint8_t s = e.Status();
    if (s == st::NoAnswer || s == st::Skipped || s == st::TimedOut) {
      if (feed.Remain()) feed.Copy();
    } else if (s >= st::RightChoice && s <= st::WrongChoice3) {
      for (int k = 1; k <= s && feed.Remain(); ++k) {
        PrintLine& line = feed.Copy();
        (k == 1 ? line.Green : line.Red) = true;
        line.Black = k == s;
      }
      for (int k = s; k < e.ChoiceCount() && feed.Remain(); ++k) feed.Copy().Red = true;
    } else if (s == st::OpenAnswer) {
      const bool blank = quizdata::TrimView(e.AnswerText).empty();
      doc.push_back({.Text = blank ? Cp1252String("*** aucune r\xE9ponse ***") : e.AnswerText});
    } else if (s >= st::FalseUnticked && s <= st::ListTimedOut) {
      // A statement list; a question stopped at (98) or never reached (99) carries no mark.
      for (int k = 0; k < quizdata::kStatementSlots && feed.Remain(); ++k) {
        const uint8_t c = e.Codes[static_cast<size_t>(k)];
        const bool chosen = c == st::TrueTicked || c == st::FalseTicked;
        const bool shown = c == st::TrueUnticked || c == st::FalseUnticked || c == st::ListSkipped ||
                           c == st::ListTimedOut;
        if (!chosen && !shown) continue;
        PrintLine& line = feed.Copy();
        const Cp1252String lead = Lead(line.Text, true);
        line.Green = lead == "V-";
        line.Red = lead == "F-";
        line.Black = chosen;
      }
    }
  });
}

PrintDocument BuildGroupDocument(std::span<const Cp1252String> lines, const GroupStats& stats) {
  return BuildDocument(lines, [&stats](int32_t q, LineFeed& feed, PrintDocument& doc) {
    static const QuestionStats kNone;
    const QuestionStats& question = q <= quizdata::kEntryCount ? stats.Questions[static_cast<size_t>(q - 1)] : kNone;
    // The answer lines end at a blank line or, when none separates them, at
    // the next question's line, which must stay that question's.
    const auto answer_line_next = [&] {
      return feed.Remain() && !quizdata::TrimView(feed.Peek()).empty() && QuestionNumber(feed.Peek()) != q + 1;
    };
    if (answer_line_next()) {
      for (size_t j = 0; j < 10 && answer_line_next(); ++j) {
        PrintLine& line = feed.Copy();
        line.Count = j < question.Entries.size() ? question.Entries[j].Count : 0;
        // Unlike the individual print, a lower-case "v-" counts as neither.
        const Cp1252String lead = Lead(line.Text, false);
        line.Red = lead == "F-" || (lead != "V-" && j > 0);
        line.Green = !line.Red;
      }
    } else {
      for (size_t j = 0; j < question.Entries.size() && j < kMaxTypedLines; ++j) {
        const StatEntry& entry = question.Entries[j];
        if (!entry.Typed || quizdata::TrimView(*entry.Typed).empty()) break;
        doc.push_back({.Black = true, .Count = entry.Count, .Text = *entry.Typed});
      }
    }
  });
}

Cp1252String FitLine(Cp1252View text) {
  if (text.size() <= kFitLength) return Cp1252String(text);
  return Cp1252String(text.substr(0, kFitLength)) + " ...";
}

}  // namespace reports
