/*
 * Reads and writes a small sectioned text holding a sort key, a keep-total flag and four lists of
 * paths. Parsing splits the bytes into lines and walks them once, yielding steps in file order, so
 * a repeated section gives repeated steps for the caller to apply. Formatting writes the parts in
 * a fixed order and closes each with a blank line, the mark that ends a section on reading.
 */
#include "quizdata/ovrix_ini.h"

#include <algorithm>

#include "quizdata/text.h"

namespace quizdata {
namespace {

constexpr std::string_view kTri = "[tri]";
constexpr std::string_view kPermanent = "{permanent}";
constexpr std::string_view kTemporaire = "{temporaire}";
constexpr std::string_view kStart = "[fichiers bilans]";
constexpr std::string_view kDelete = "[fichiers bilans a effacer]";
constexpr std::string_view kRecentQcm = "[QCM m\xE9moris\xE9s]";
constexpr std::string_view kRecentBilan = "[bilan m\xE9moris\xE9s]";

struct Line {
  std::string_view Text;
  bool MoreAfter;  // the file goes on after this line's end
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    size_t next = end;
    // CR, LF and CR LF each count as one break. Counting CR LF twice would put a false blank line
    // after every path and end its section.
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r')) ++next;
    if (next == end && next < bytes.size()) ++next;  // a lone LF
    // The flag is false for the last line even if that line ends with a break, because nothing
    // follows it.
    lines.push_back({bytes.substr(i, end - i), next < bytes.size()});
    i = next;
  }
  return lines;
}

// Takes the section's lines after index i; the first blank line (or the end)
// ends it and is consumed. Returns the index of the next unread line.
size_t ReadSection(const std::vector<Line>& lines, size_t i, std::vector<std::string>& out) {
  out.clear();
  for (; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (TrimView(l.Text).empty()) return i + 1;
    // A last line with nothing after it is consumed without becoming a path. Text from
    // FormatOvrixIni ends with a blank line, so its last path is kept.
    if (!l.MoreAfter) return i + 1;
    out.emplace_back(l.Text);
  }
  return i;
}

}  // namespace

std::vector<OvrixIniStep> ParseOvrixIni(Cp1252View bytes) {
  using Kind = OvrixIniStep::Kind;
  std::vector<OvrixIniStep> steps;
  const std::vector<Line> lines = SplitLines(bytes);
  size_t i = 0;
  // Moves the shared index past the section, so the main loop resumes after its closing line.
  auto section = [&](Kind kind) {
    OvrixIniStep step{kind, {}, false, {}};
    i = ReadSection(lines, i, step.Paths);
    steps.push_back(std::move(step));
  };
  while (i < lines.size()) {
    const Line& l = lines[i++];
    // Matched as a prefix because the key follows on the same line; the other markers must fill
    // their line exactly.
    if (l.Text.starts_with(kTri)) steps.push_back({Kind::SortKey, std::string(l.Text.substr(kTri.size())), false, {}});
    if (l.MoreAfter && (l.Text == kTemporaire || l.Text == kPermanent)) {
      steps.push_back({Kind::KeepTotal, {}, l.Text == kPermanent, {}});
    } else if (l.Text == kStart) {
      section(Kind::StartFiles);
    } else if (l.Text == kDelete) {
      section(Kind::DeleteFiles);
    } else if (l.Text == kRecentQcm) {
      section(Kind::RecentQuestionnaires);
    } else if (l.Text == kRecentBilan) {
      section(Kind::RecentResultFiles);
    }
  }
  return steps;
}

Cp1252String FormatOvrixIni(const OvrixIni& ini) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out.append(s);
    out.append("\r\n");
  };
  auto list = [&line](const std::vector<std::string>& paths, size_t limit) {
    // Paths beyond the limit are left out. A blank path would end its section early when read
    // back.
    for (size_t k = 0; k < std::min(limit, paths.size()); ++k) line(paths[k]);
    // Written even for an empty list; otherwise the next header would be read as a path.
    line("");
  };
  line(std::string(kTri) + ini.SortKey);
  line("");
  line(ini.KeepTotal ? kPermanent : kTemporaire);
  line("");
  line(kStart);
  list(ini.StartFiles, kIniListLimit);
  line(kDelete);
  list(ini.DeleteFiles, kIniListLimit);
  line(kRecentQcm);
  list(ini.RecentQuestionnaires, 5);
  line(kRecentBilan);
  list(ini.RecentResultFiles, 5);
  return out;
}

}  // namespace quizdata
