// Every writer of result files the browser, qcm and the player own, on every
// kind of name a careless user or an attacker may give it: each cell is
// either refused, with a French message and the folder byte for byte as it
// was, or written where the name leads, nothing else in the folder changed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "fakes/fakes.h"
#include "list_parts.h"
#include "quizdata/atomic_file.h"
#include "quizdata/result_file.h"
#include "support/write_targets.h"

using namespace testing_results;
using platform::Choice;
using testsupport::TargetKind;
using testsupport::WriteTarget;

namespace {

struct Outcome {
  bool Ok = false;
  std::string Said;  // every message shown or returned, one a line
};

std::string Shown(const fakes::FakeDialogs& dialogs) {
  std::string said;
  for (const auto& call : dialogs.Calls)
    if (call.Kind == "information" || call.Kind == "error" || call.Kind == "question") said += call.Text + "\n";
  return said;
}

enum class Writer { BrowserSave, BrowserSaveAs, QcmDelete, Merge, PlayerAppend };

const char* WriterName(Writer w) {
  switch (w) {
    case Writer::BrowserSave: return "sauvegarde du navigateur";
    case Writer::BrowserSaveAs: return "enregistrer sous";
    case Writer::QcmDelete: return "qcm delete";
    case Writer::Merge: return "fusion (qcm merge)";
    case Writer::PlayerAppend: return "ajout du joueur";
  }
  return "";
}

// Runs a writer on the target; the browser keeps its settings in a folder of its own.
Outcome RunWriter(Writer w, const WriteTarget& t, const std::filesystem::path& dir) {
  TempDir program_folder;
  RecordingView view;
  fakes::FakeDialogs dialogs;
  ListParts parts{view, dialogs, program_folder.path(), French()};
  Outcome out;
  switch (w) {
    case Writer::BrowserSave:
      dialogs.OpensAnswers.push_back(std::vector<std::string>{t.Path.string()});
      parts.Files().OpenWithDialog();
      if (parts.List().RowCount() > 0) {
        parts.Pane().DeleteRows(1, 1);
        // "enregistrer ?" Oui; another name, when offered, Non.
        dialogs.QuestionAnswers = {Choice::Oui, Choice::Non};
        out.Ok = parts.Files().SaveListChanges();
      }
      out.Said = Shown(dialogs);
      break;
    case Writer::BrowserSaveAs:
      dialogs.OpensAnswers.push_back(std::vector<std::string>{(dir / "source.qcm").string()});
      parts.Files().OpenWithDialog();
      dialogs.SaveAnswers.push_back(t.Path.string());
      parts.Files().SaveAsWithDialog();
      out.Ok = parts.Files().CurrentResultFile() == t.Path.string();
      out.Said = Shown(dialogs);
      break;
    case Writer::QcmDelete: {
      const quizdata::DeleteOutcome o = quizdata::DeleteRecords(t.Path, {"1"});
      out = {o.Ok, o.Message};
      break;
    }
    case Writer::Merge: {
      const quizdata::AppendFileOutcome o = quizdata::AppendResultFile(dir / "source.qcm", t.Path);
      out = {o.Status == quizdata::AppendFileStatus::Appended, o.Detail};
      break;
    }
    case Writer::PlayerAppend: {
      const quizdata::ResultRecord r = testsupport::NamedRecord("P");
      const quizdata::AppendOutcome o = quizdata::AppendRecords(t.Path, std::span(&r, 1));
      out = {o.Ok, o.Message};
      break;
    }
  }
  return out;
}

// What a writer does with a target: nothing (the words its message holds),
// or the records the file it leads to then holds.
struct Expected {
  std::optional<std::vector<std::string>> Written;
  std::string Said;
};

Expected Expect(Writer w, const WriteTarget& t) {
  const bool in_place = w == Writer::BrowserSave || w == Writer::QcmDelete;
  const bool appends = w == Writer::Merge || w == Writer::PlayerAppend;
  auto written = [&]() -> Expected {
    std::vector<std::string> names = t.Names;
    switch (w) {
      case Writer::BrowserSave:
      case Writer::QcmDelete: names.erase(names.begin()); break;
      case Writer::BrowserSaveAs: names = {"S1", "S2"}; break;
      case Writer::Merge: names.insert(names.end(), {"S1", "S2"}); break;
      case Writer::PlayerAppend: names.push_back("P"); break;
    }
    return {names, ""};
  };
  switch (t.Kind) {
    case TargetKind::Prose:
    case TargetKind::Questionnaire: return {std::nullopt, "n'est pas un fichier de résultats"};
    case TargetKind::Pipe:
    case TargetKind::Device:
      // The browser does not list it: it says it cannot read it.
      return {std::nullopt, w == Writer::BrowserSave ? "Impossible de lire ce fichier" : "fichier ordinaire"};
    case TargetKind::SymbolicLink: return written();
    case TargetKind::HardLink:
      // An append writes the file in place: both its names see the records.
      return appends ? written() : Expected{std::nullopt, "liens physiques"};
    case TargetKind::PlantedHardLink:
      return in_place ? Expected{std::nullopt, "$Bilan.qcm a plusieurs noms"} : written();
    case TargetKind::PlantedSymbolicLink:
      return in_place ? Expected{std::nullopt, "$Bilan.qcm est un lien symbolique"} : written();
    case TargetKind::PlantedPipe:
      return in_place ? Expected{std::nullopt, "$Bilan.qcm n'est pas un fichier ordinaire"} : written();
  }
  return {};
}

}  // namespace

TEST(WriteTargets, EachWriterRefusesOrWritesWhereTheNameLeads) {
  for (const TargetKind kind : testsupport::AllTargetKinds()) {
    for (const Writer w : {Writer::BrowserSave, Writer::BrowserSaveAs, Writer::QcmDelete, Writer::Merge,
                           Writer::PlayerAppend}) {
      SCOPED_TRACE(std::string(WriterName(w)) + " × " + testsupport::KindName(kind));
      TempDir dir;
      const WriteTarget t = testsupport::MakeTarget(dir.path(), kind);
      if (!t.Made) {
        std::printf("%s × %s : impossible à créer ici, case sautée\n", WriterName(w), testsupport::KindName(kind));
        continue;
      }
      if (kind == TargetKind::Prose || kind == TargetKind::Questionnaire) {
        ASSERT_EQ(quizdata::InspectAppendTarget(t.Path), quizdata::AppendTarget::NotResultFile);
      }
      const testsupport::FolderState before = testsupport::StateOf(dir.path());
      const Outcome got = RunWriter(w, t, dir.path());
      const Expected want = Expect(w, t);
      const testsupport::FolderState after = testsupport::StateOf(dir.path());
      // Every message in French, never the system's English.
      EXPECT_EQ(got.Said.find("symbolic"), std::string::npos) << got.Said;
      EXPECT_EQ(got.Said.find("Too many"), std::string::npos) << got.Said;
      if (!want.Written) {
        EXPECT_FALSE(got.Ok);
        EXPECT_NE(got.Said.find(want.Said), std::string::npos) << got.Said;
        EXPECT_EQ(testsupport::Changed(before, after), std::vector<std::string>{});
        continue;
      }
      EXPECT_TRUE(got.Ok) << got.Said;
      EXPECT_EQ(FileNames(t.Resolved.string()), *want.Written);
      // Only the file written changed: under its name, and under another name of the same file.
      const std::string resolved = t.Resolved.lexically_relative(dir.path()).string();
      std::set<std::string> may_change = {resolved};
      for (const auto& [name, entry] : before)
        if (entry.Inode == before.at(resolved).Inode) may_change.insert(name);
      for (const std::string& name : testsupport::Changed(before, after))
        EXPECT_TRUE(may_change.count(name)) << name << " changed";
      if (kind == TargetKind::SymbolicLink) {
        EXPECT_TRUE(std::filesystem::is_symlink(t.Path));
        EXPECT_EQ(std::filesystem::read_symlink(t.Path), "ailleurs/vrai.qcm");
      }
    }
  }
}
