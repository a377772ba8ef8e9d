/*
 * Turns the option lines at the head of a questionnaire into run settings. Each line before
 * question 1 is normalized to a keyword form, then run past a table that pairs a test with an
 * action on the shared settings. Only the result file action also needs a probe, which either
 * really opens the file or just judges whether that would work. PrepareRunSettings has to run
 * before the header is read, because it resets labels and the search path that the lines may set.
 */
#include "quizdata/options.h"

#include <algorithm>
#include <filesystem>

#include "quizdata/questionnaire.h"
#include "quizdata/text.h"
#include "posix_file.h"

namespace quizdata {
namespace {

// An absolute name ignores the base. With an empty base a relative name stays relative, so it then
// depends on the process's current folder.
std::string Resolve(const std::string& base, const std::string& name) {
  std::filesystem::path p(name);
  if (p.is_relative() && !base.empty()) p = std::filesystem::path(base) / p;
  return p.string();
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The present values go in as defaults, so a unit written without digits keeps its value. The
// chronometer follows the result: a length of zero turns it off.
void SetCountdown(std::string_view form, RunSettings& s) {
  const Countdown c = ParseCountdown(form, {s.CountdownMinutes, s.CountdownSeconds});
  s.CountdownMinutes = c.Minutes;
  s.CountdownSeconds = c.Seconds;
  s.Chrono = s.CountdownLength() != 0;
}

// Plain function pointers, so the table's lambdas cannot capture anything: whatever an action
// needs must come through its parameters.
struct KeywordTest {
  bool (*Matches)(std::string_view form);
  void (*Apply)(std::string_view form, RunSettings& s, ResultFileProbe& probe);
};

bool IsStudentsKeyword(std::string_view form, int students) {
  const auto k = FindStudentsKeyword(form);
  return k && k->Students == students;
}

// The table's order matters: a line may satisfy several tests and the later ones win.
const KeywordTest kKeywordTests[] = {
    {[](std::string_view f) { return f == "DESORDRE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.InOrder = false; }},
    {[](std::string_view f) { return f == "ORDRE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.InOrder = true; }},
    {[](std::string_view f) { return StartsWith(f, "FENETRE"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) {
       // FENETRE has 7 characters, so position 8 is just past the separator, as in
       // FENETRE:NORMALE. The size test matters because substr throws when its start lies beyond
       // the end, as it would for a bare FENETRE. The value is not upper-cased by normalizing, so
       // it must be written in capitals.
       if (f.size() >= 8 && f.substr(8, 7) == "NORMALE") s.Window = WindowState::Normal;
       if (f.size() >= 8 && f.substr(8, 4) == "MAXI") s.Window = WindowState::Maxi;
     }},
    {[](std::string_view f) { return f == "TRESGRANDEPOLICE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Font = FontSize::TresGrande; }},
    {[](std::string_view f) { return f == "GRANDEPOLICE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Font = FontSize::Grande; }},
    {[](std::string_view f) { return f == "MOYENNEPOLICE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Font = FontSize::Moyenne; }},
    {[](std::string_view f) { return f == "PETITEPOLICE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Font = FontSize::Petite; }},
    {[](std::string_view f) { return f == "NOTE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Mark = Evaluation::Note; }},
    {[](std::string_view f) { return f == "POURCENTAGE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Mark = Evaluation::Pourcentage; }},
    {[](std::string_view f) { return f == "SANSNOTE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Mark = Evaluation::Aucune; }},
    {[](std::string_view f) { return f == "CORRECTION"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) {
       // The two correction flags exclude each other here and in the next entry, so the later of
       // two such lines decides.
       s.Correction = true;
       s.CorrectionWithComment = false;
     }},
    {[](std::string_view f) { return f == "CORRECTIONAVECCOMMENTAIRE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) {
       s.CorrectionWithComment = true;
       s.Correction = false;
     }},
    {[](std::string_view f) { return f == "SANSCORRECTION"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Correction = false; }},
    {[](std::string_view f) { return IsStudentsKeyword(f, 2); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) {
       s.Students = 2;
       // The lookup result is used unchecked because Matches has just found the same form; Apply
       // must not be called without it. The caption's accented letters are Windows-1252 bytes.
       s.TwoStudentsCaption = FindStudentsKeyword(f)->Pupils ? "Nom des \xE9l\xE8ves" : "Nom des stagiaires";
     }},
    {[](std::string_view f) { return IsStudentsKeyword(f, 1); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) {
       s.Students = 1;
       s.OneStudentCaption = FindStudentsKeyword(f)->Pupils ? "Nom de l'\xE9l\xE8ve" : "Nom du stagiaire";
     }},
    {[](std::string_view f) { return StartsWith(f, "MINUTAGE"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) { SetCountdown(f, s); }},
    {[](std::string_view f) { return StartsWith(f, "BILAN"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe& probe) {
       // The header's text is Windows-1252; the file is named as the system spells names.
       s.ResultFileName = Cp1252ToUtf8(OptionValue(f));
       // A name the probe refuses gives way to the default, which is not probed here. "BILAN:" has
       // an empty value and ends up there, while a bare BILAN has no colon and asks for a file
       // called BILAN.
       if (!probe.OpenOrCreate(s.ResultFileName)) s.ResultFileName = kDefaultResultFileName;
     }},
    {[](std::string_view f) { return StartsWith(f, "NOM"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) { s.NameLabel = OptionValue(f); }},
    {[](std::string_view f) { return StartsWith(f, "PRENOM"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) {
       // Giving the label is also what makes its rows visible; PrepareRunSettings hides them. The
       // group entry works the same way.
       s.FirstNameLabel = OptionValue(f);
       s.FirstNameRowsShown = true;
     }},
    {[](std::string_view f) { return StartsWith(f, "GROUPE"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) {
       s.GroupLabel = OptionValue(f);
       s.GroupRowsShown = true;
     }},
    {[](std::string_view f) { return StartsWith(f, "CHEMINDERECHERCHE"); },
     [](std::string_view f, RunSettings& s, ResultFileProbe&) { s.SearchPath = OptionValue(f); }},
    {[](std::string_view f) { return StartsWith(f, "OPTION"); },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.OptionsMenuEnabled = true; }},
    {[](std::string_view f) { return f == "AIDE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) {
       s.HelpMenuEnabled = true;
       s.HelpMode = true;
     }},
    {[](std::string_view f) { return f == "SANSMINUTAGE"; },
     [](std::string_view, RunSettings& s, ResultFileProbe&) { s.Chrono = false; }},
};

}  // namespace

// Forms are stored as NormalizeOptionLine produces them, in capitals without spaces or accents.
// The number is the count of students and the flag chooses the pupil wording of the caption over
// the trainee one.
const std::array<StudentsKeyword, 8>& StudentsKeywords() {
  static const std::array<StudentsKeyword, 8> keywords = {{
      {"UNELEVE", 1, true},       {"1ELEVE", 1, true},       {"UNSTAGIAIRE", 1, false}, {"1STAGIAIRE", 1, false},
      {"DEUXELEVES", 2, true},    {"2ELEVES", 2, true},      {"DEUXSTAGIAIRES", 2, false},
      {"2STAGIAIRES", 2, false},
  }};
  return keywords;
}

// Compares the whole form, so a keyword followed by a colon is not found.
std::optional<StudentsKeyword> FindStudentsKeyword(Cp1252View form) {
  for (const StudentsKeyword& k : StudentsKeywords())
    if (k.Form == form) return k;
  return std::nullopt;
}

void PrepareRunSettings(RunSettings& s, Cp1252View questionnaire_path) {
  s.NameLabel = "NOM";
  s.FirstNameLabel = "PRENOM";
  s.GroupLabel = "GROUPE";
  s.FirstNameRowsShown = false;
  s.GroupRowsShown = false;
  // The questionnaire's own path serves until a CHEMINDERECHERCHE line replaces it.
  s.SearchPath = questionnaire_path;
}

// A missing file is really created and stays behind empty; an existing one keeps its content,
// since this access mode does not truncate.
bool DiskResultFileProbe::OpenOrCreate(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = Resolve(base_, name);
  posix::Fd fd;
  // Not a pipe or a device, and not the shorter name before a NUL byte.
  return posix::OpenRegular(path, posix::Access::ReadWriteCreate, fd) == 0;
}

// Answers the same question without creating anything. An existing path must be a regular file
// open to reading and writing; for a missing one, its folder must exist and accept new entries.
bool DryRunResultFileProbe::OpenOrCreate(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  const std::filesystem::path path = Resolve(base_, name);
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    return std::filesystem::is_regular_file(path, ec) && posix::CanReadWrite(path);
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent path, which stands for the current folder.
  if (folder.empty()) folder = ".";
  return std::filesystem::is_directory(folder, ec) && posix::CanCreateIn(folder);
}

Cp1252String FoldAccents(Cp1252View s) {
  Cp1252String out(s);
  for (char& c : out)
    if (c == '\xE9' || c == '\xE8' || c == '\xEA') c = 'e';
  return out;
}

// Only the part before the first colon is folded: "Prénom : Votre prénom" becomes "PRENOM: Votre
// prénom". The colon stays with the value so that OptionValue can find it again.
Cp1252String NormalizeOptionLine(Cp1252View line) {
  const std::string_view t = TrimView(line);
  const size_t colon = t.find(':');
  const std::string_view keyword = t.substr(0, colon);
  const std::string_view value = colon == std::string_view::npos ? std::string_view() : t.substr(colon);
  // Accents are folded before upper-casing because folding yields a small e, which must still
  // become E to match the table.
  return UpperAscii(FoldAccents(RemoveSpaces(keyword))) + std::string(value);
}

// Without a colon the whole form is returned, not an empty string. Only the first colon separates,
// so a value may contain others.
Cp1252String OptionValue(Cp1252View form) {
  const size_t colon = form.find(':');
  if (colon == std::string_view::npos) return Cp1252String(form);
  return Trim(form.substr(colon + 1));
}

// "MINUTAGE:10MN30S" gives 10 and 30. "MINUTAGE:5MN" gives 5 and 0, since a missing unit counts as
// zero, whereas "MINUTAGE:MN30S" keeps the current minutes.
Countdown ParseCountdown(std::string_view text, Countdown current) {
  const std::string t = RemoveSpaces(UpperAscii(TrimView(text)));
  // Digits right before the unit, read backwards; kept modulo 256 as in a byte.
  auto read = [&t](std::string_view unit, uint8_t keep) -> uint8_t {
    const size_t at = t.find(unit);
    if (at == std::string::npos) return 0;
    size_t start = at;
    while (start > 0 && t[start - 1] >= '0' && t[start - 1] <= '9') --start;
    if (start == at) return keep;
    unsigned value = 0;
    // Reducing at each step gives the same remainder as reducing once at the end, and no run of
    // digits can overflow: 300 goes 3, 30, 44.
    for (size_t i = start; i < at; ++i) value = (value * 10 + static_cast<unsigned>(t[i] - '0')) % 256;
    return static_cast<uint8_t>(value);
  };
  return {read("MN", current.Minutes), read("S", current.Seconds)};
}

// Uses the same tests as ApplyOptionLine but changes nothing. The form must already be normalized.
bool TakenAsOption(std::string_view form) {
  return std::any_of(std::begin(kKeywordTests), std::end(kKeywordTests),
                     [form](const KeywordTest& t) { return t.Matches(form); });
}

// A form that matches no test leaves the settings alone, so ordinary header text passes through
// without effect.
void ApplyOptionLine(std::string_view form, RunSettings& settings, ResultFileProbe& probe) {
  for (const KeywordTest& test : kKeywordTests)
    if (test.Matches(form)) test.Apply(form, settings, probe);
}

void ReadHeaderOptions(QuestionnaireReader& reader, RunSettings& settings, ResultFileProbe& probe) {
  // The table can only switch these two on, so they must start off for each header.
  settings.OptionsMenuEnabled = false;
  settings.HelpMenuEnabled = false;
  for (;;) {
    // Stops with question 1 still the current line, ready for the caller to read on from there.
    if (QuestionNumberOf(reader.CurrentLine()) == 1) return;
    if (reader.Eof()) return;
    ApplyOptionLine(NormalizeOptionLine(reader.CurrentLine()), settings, probe);
    // Reading comes last because the loop starts with the line that is already current on entry.
    reader.ReadLine();
  }
}

}  // namespace quizdata
