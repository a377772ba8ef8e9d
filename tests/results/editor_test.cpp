// The questionnaire editor as a teacher meets it: opening, changing, leaving,
// saving, closing the program, and the texts a file holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fakes.h"
#include "helpers.h"
#include "model/browser.h"
#include "model/editor_text.h"

using namespace testing_results;
using platform::Choice;
using results::Command;
using results::EditorSource;
using results::EditorState;

namespace {

// The window's title without a document. With one, a space and its path or title follow.
constexpr const char* kCaption = "Accès aux résultats de Testivo -";
constexpr const char* kQuestion = "Le fichier a été modifié. Voulez-vous l'enregistrer ?";

// A text control as the window has one: the program's changes and the
// user's typing both notify the browser, as the widget does.
class EditorView : public RecordingView {
 public:
  // Set by the fixture once the browser exists, since the browser is itself built from this view.
  // Loading and typing go through it, so it must be set before either.
  results::Browser* Model = nullptr;
  std::string Text;
  bool Wrap = false;
  bool EditorOn = true;
  bool Clipboard = false;
  bool TutorialOn = false;
  // Counts the texts set by the program, not the typing. A test can thus tell that a refused file
  // never got as far as the text control.
  int TextSets = 0;
  // The lines belong to the caller and are not copied. Null means that no report is on show.
  const std::vector<results::CheckLine>* Report = nullptr;

  // Notifies before it returns, while the browser is still loading. A test that expects Unchanged
  // after an opening therefore also checks that the browser does not take its own change for the
  // user's.
  void SetEditorText(const std::string& text) override {
    Text = text;
    ++TextSets;
    Model->Editor().TextChanged();
  }
  std::string EditorText() override { return Text; }
  // Qt's wrapping changes no text and sends no notification.
  void SetEditorWordWrap(bool on) override { Wrap = on; }
  void SetEditorEnabled(bool on) override { EditorOn = on; }
  bool ClipboardHasText() override { return Clipboard; }
  void ShowTutorial(bool shown) override { TutorialOn = shown; }
  bool TutorialShown() override { return TutorialOn; }
  void ShowCheckReport(const std::vector<results::CheckLine>* report) override { Report = report; }

  // Adds at the end of the text, as a user with the cursor there would.
  void Type(const std::string& s) {
    Text += s;
    Model->Editor().TextChanged();
  }
};

// The view and the dialogs are declared before the browser that is built from them. The one view
// serves as both of the browser's view arguments.
struct Editor : ::testing::Test {
  TempDir dir;
  EditorView view;
  fakes::FakeDialogs dialogs;
  results::Browser browser{view, view, dialogs, dir.path(), French()};
  std::string q;

  // The view gets its browser before Start, so that a notification during the start finds it. The
  // file is written in binary mode to keep its CR LF pairs exact on every platform, because tests
  // compare its bytes.
  void SetUp() override {
    view.Model = &browser;
    q = dir / "capitales.txt";
    { std::ofstream(q, std::ios::binary) << "Les capitales\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\n"; }
    browser.Start();
  }

  // Queues the file and opens the dialog that takes it. If the present text has been changed, the
  // test must queue the answer to the question about it first.
  void Open(const std::string& file) {
    dialogs.OpenAnswers.push_back(file);
    browser.Editor().OpenWithDialog();
  }
  size_t Questions() const { return dialogs.TextsOf("question").size(); }
  EditorState State() const { return browser.Editor().State(); }
};

TEST_F(Editor, ReturningToTheListAsksOnlyAboutAChangedText) {
  Open(q);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Questionnaire);
  EXPECT_EQ(view.Status[1], "Questionnaire");
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);
  // The control holds plain line feeds, and the line end that closes the file is not shown as an
  // empty last line.
  EXPECT_EQ(view.Text, "Les capitales\n1. Capitale de l'Italie ?\nRome\nMilan");
  EXPECT_EQ(State(), EditorState::Unchanged);
  EXPECT_EQ(browser.Settings().Recent(results::RecentKind::Qcm).Paths(), std::vector<std::string>{q});

  browser.ShowList(0, 0);  // nothing changed: no question
  EXPECT_EQ(Questions(), 0u);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);

  Open(q);
  view.Type("x");
  EXPECT_EQ(view.Status[0], "Modifié");
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  browser.ShowList(0, 0);
  EXPECT_EQ(dialogs.TextsOf("question"), std::vector<std::string>{kQuestion});
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Questionnaire);
  // The cancelled state has its own word in the status bar but still counts as unsaved: the next
  // attempt to leave asks again.
  EXPECT_EQ(view.Status[0], "Annuler");
  EXPECT_EQ(view.Text.back(), 'x');

  // Asked again, not left silently in the editor.
  dialogs.QuestionAnswers.push_back(Choice::Non);
  browser.ShowList(0, 0);
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);
  EXPECT_EQ(view.Text, "");
  EXPECT_EQ(view.Status[0], "");
  EXPECT_EQ(Bytes(q), "Les capitales\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\n");  // "Non" writes nothing
}

TEST_F(Editor, OuiSavesTheTextAndLeavesForTheList) {
  Open(q);
  // The text has no line end after "Milan", so a new line has to start with one. Saving puts back
  // the CR LF after the last line.
  view.Type("\nParis");
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  browser.ShowList(0, 0);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);
  EXPECT_EQ(Bytes(q), "Les capitales\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\nParis\r\n");
}

TEST_F(Editor, ANewQuestionnaireIsSavedThroughSaveAsThenInPlace) {
  browser.Editor().New();
  EXPECT_EQ(view.Caption, std::string(kCaption) + " Nouveau questionnaire");
  EXPECT_EQ(view.Text, "");
  // A new text has nothing to lose yet, so it starts unchanged and could be left without a
  // question.
  EXPECT_EQ(State(), EditorState::Unchanged);
  view.Type("Titre\n1. Question ?\nOui\nNon");
  const std::string target = dir / "nouveau.txt";
  dialogs.SaveAnswers.push_back(target);
  // The text has no path, so Save takes it to the save dialog. The chosen path then becomes the
  // text's own, which the second Save writes to directly.
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_EQ(dialogs.TextsOf("save"), std::vector<std::string>{"Enregistrer le questionnaire sous"});
  EXPECT_EQ(Bytes(target), "Titre\r\n1. Question ?\r\nOui\r\nNon\r\n");
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + target);
  EXPECT_EQ(State(), EditorState::Unchanged);

  // The text now ends in an empty line. Saving adds one line end to whatever is there, so the file
  // ends in two and the empty line is kept.
  view.Type("\n");
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_EQ(dialogs.TextsOf("save").size(), 1u);  // no second dialog
  EXPECT_EQ(Bytes(target), "Titre\r\n1. Question ?\r\nOui\r\nNon\r\n\r\n");
}

TEST_F(Editor, TogglingWrapIsNoChangeButTheNextKeystrokeIs) {
  Open(q);
  browser.Editor().ToggleWordWrap();
  EXPECT_TRUE(browser.Editor().WrapChecked());
  EXPECT_TRUE(view.Wrap);
  EXPECT_EQ(State(), EditorState::Unchanged);
  // Qt sends no notification for wrapping: the state must not wait for one.
  view.Type("y");
  EXPECT_EQ(State(), EditorState::Modified);
  // Switching the wrap must not touch the state in either direction: it neither marks an unchanged
  // text nor clears the mark of a changed one.
  browser.Editor().ToggleWordWrap();
  EXPECT_FALSE(view.Wrap);
  EXPECT_EQ(State(), EditorState::Modified);
}

TEST_F(Editor, WrapFollowsItsCheckMarkAtEachOpening) {
  browser.Editor().ToggleWordWrap();  // checked while in the list
  Open(q);
  EXPECT_TRUE(view.Wrap);
  view.Type("z");
  // No save dialog is expected, since the text was opened from a file and has its path.
  dialogs.SaveAnswers.clear();
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_FALSE(view.Wrap);  // saving writes the text's own lines, unwrapped
  EXPECT_TRUE(browser.Editor().WrapChecked());
}

TEST_F(Editor, ClosingWithAChangedNewTextKeepsTheProgramWhenNothingIsSaved) {
  browser.Editor().New();
  view.Type("Un texte");
  // "Oui", then the save dialog cancelled: nothing saved, so the window stays.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.SaveAnswers.push_back(std::nullopt);
  EXPECT_FALSE(browser.Editor().CloseQuery());
  EXPECT_EQ(view.Text, "Un texte");
  EXPECT_EQ(State(), EditorState::Modified);

  // The failed save left the text modified, so each further attempt to close asks again until it
  // is answered with "Non" or the text is saved.
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  EXPECT_FALSE(browser.Editor().CloseQuery());

  dialogs.QuestionAnswers.push_back(Choice::Non);
  EXPECT_TRUE(browser.Editor().CloseQuery());
}

TEST_F(Editor, AnUnchangedTextClosesWithoutAQuestion) {
  Open(q);
  EXPECT_TRUE(browser.Editor().CloseQuery());
  EXPECT_EQ(Questions(), 0u);
}

TEST_F(Editor, ACancelledQuestionStillGuardsTheText) {
  Open(q);
  view.Type("!");
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  browser.ShowList(0, 0);
  // Checks the starting point: the second question below means something only if the first one was
  // really cancelled.
  ASSERT_EQ(State(), EditorState::Cancelled);
  // Closing the program now asks too, rather than dropping the text.
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  EXPECT_FALSE(browser.Editor().CloseQuery());
  EXPECT_EQ(Questions(), 2u);
}

TEST_F(Editor, NewOpenAndRecentAskFirstAboutAChangedText) {
  const std::string other = dir / "autre.txt";
  { std::ofstream(other, std::ios::binary) << "Autre\r\n"; }
  // The last opened questionnaire comes first in the recent list, so after these two q is entry 1
  // and the other is entry 2. OpenRecent counts from 1.
  Open(other);
  Open(q);
  view.Type("1");
  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  browser.Editor().New();
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);  // stayed
  EXPECT_EQ(State(), EditorState::Cancelled);

  dialogs.QuestionAnswers.push_back(Choice::Annuler);
  browser.Editor().OpenRecent(2);  // the other questionnaire, second in the list
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);

  dialogs.QuestionAnswers.push_back(Choice::Non);
  browser.Editor().OpenRecent(2);
  // One question for New and one for each call of OpenRecent: cancelling the first did not settle
  // the matter for the next.
  EXPECT_EQ(Questions(), 3u);
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + other);
  EXPECT_EQ(view.Text, "Autre");
  // Opening an entry moves it to the front of the list.
  EXPECT_EQ(browser.Settings().Recent(results::RecentKind::Qcm).Paths().front(), other);
}

TEST_F(Editor, AMissingRecentQuestionnaireIsNamedAndNothingChanges) {
  const std::string gone = dir / "parti.txt";
  { std::ofstream(gone) << "x\n"; }
  Open(gone);
  Open(q);
  // Removed after both were opened, so that the list still holds the path when it is asked for.
  std::filesystem::remove(gone);
  browser.Editor().OpenRecent(2);
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Le Fichier " + gone + " n'a pu être trouvé !"});
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);
}

TEST_F(Editor, DiscardingThenCancellingTheOpenDialogLeavesNoTextToSave) {
  Open(q);
  view.Type("?");
  // The two answers are taken in turn, by the question first and by the file dialog after it. By
  // the time the dialog is cancelled the old text has been given up, so the editor is left empty
  // and disabled with no document in the caption.
  dialogs.QuestionAnswers.push_back(Choice::Non);
  dialogs.OpenAnswers.push_back(std::nullopt);
  browser.Editor().OpenWithDialog();
  EXPECT_EQ(view.Text, "");
  EXPECT_FALSE(view.EditorOn);
  EXPECT_EQ(view.Caption, kCaption);
  for (Command c : {Command::CloseQuestionnaire, Command::SaveQuestionnaire, Command::SaveQuestionnaireAs,
                    Command::Print})
    EXPECT_FALSE(browser.Frame().Enabled(c));
  // Opening must stay possible, or there would be no way from the emptied editor to another text.
  EXPECT_TRUE(browser.Frame().Enabled(Command::OpenQuestionnaire));

  Open(q);  // from the editor view: the text comes back, and its commands
  EXPECT_TRUE(view.EditorOn);
  EXPECT_TRUE(browser.Frame().Enabled(Command::SaveQuestionnaire));
  EXPECT_EQ(State(), EditorState::Unchanged);
}

TEST_F(Editor, TheRowsQuestionnaireOpensOrIsReportedMissing) {
  const std::string missing = dir / "absent.txt";
  // Two results of which the second names a questionnaire that was not written to the folder.
  Write(dir / "bilan.qcm", {Answered("ARNAUD", q, {{1}}), Answered("BLANC", missing, {{1}})});
  dialogs.OpensAnswers.push_back(std::vector<std::string>{dir / "bilan.qcm"});
  browser.Files().OpenWithDialog();
  ASSERT_EQ(browser.List().RowCount(), 2);
  ASSERT_TRUE(browser.Frame().Enabled(Command::QuestionnaireView));

  // The column comes first and the row second, with data rows counted from 1: row 2 is BLANC, row
  // 1 is ARNAUD.
  browser.Pane().SelectCell(0, 2);
  browser.ShowQuestionnaire();
  EXPECT_EQ(dialogs.TextsOf("information"), std::vector<std::string>{"Le Fichier " + missing + " n'a pu être trouvé !"});
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);

  browser.Pane().SelectCell(0, 1);
  // Set before the view changes, because the Paste command has to reflect the clipboard on
  // entering the editor.
  view.Clipboard = true;
  browser.ShowQuestionnaire();
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Questionnaire);
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);
  EXPECT_TRUE(browser.Frame().Enabled(Command::Paste));
  EXPECT_TRUE(view.TutorialOn);  // checked at start
  EXPECT_FALSE(browser.Frame().Enabled(Command::ManageQuestionnaires));

  // Leaving the editor hides the tutorial but keeps its check mark, so it comes back at the next
  // opening. The caption returns to the result file.
  browser.ShowList(1, 1);
  EXPECT_FALSE(view.TutorialOn);
  EXPECT_TRUE(browser.Editor().TutorialChecked());
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + (dir / "bilan.qcm").string());
}

TEST_F(Editor, TheTutorialEntryTogglesItsCheckMark) {
  // The mark is already set at the start while the tutorial is hidden in the list. The entry goes
  // by what is on show, so the first call shows it; flipping the mark instead would have cleared
  // it.
  browser.Editor().ToggleTutorial();  // hidden at start: shown and checked
  EXPECT_TRUE(view.TutorialOn);
  browser.Editor().ToggleTutorial();
  EXPECT_FALSE(view.TutorialOn);
  EXPECT_FALSE(browser.Editor().TutorialChecked());
  Open(q);
  EXPECT_FALSE(view.TutorialOn);
}

TEST_F(Editor, CutWaitsForTheNextSelectionAndFeedsPaste) {
  Open(q);
  // Stands for a selection made in the control, which is what enables Cut and Copy.
  browser.Editor().SelectionChanged();
  EXPECT_TRUE(browser.Frame().Enabled(Command::Cut));
  // The view here does not cut anything, so the clipboard is filled by hand, as the real control
  // would have done.
  view.Clipboard = true;
  browser.Editor().Cut();
  EXPECT_FALSE(browser.Frame().Enabled(Command::Cut));
  EXPECT_FALSE(browser.Frame().Enabled(Command::Copy));
  EXPECT_TRUE(browser.Frame().Enabled(Command::Paste));
}

TEST_F(Editor, ATextWindows1252CannotHoldIsNotSavedAndItsCharactersAreNamed) {
  Open(q);
  view.Type("\n2. Flèche → ou œuvre 😀 ?");
  EXPECT_FALSE(browser.Editor().Save());
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  const std::string message = dialogs.TextsOf("error")[0];
  EXPECT_NE(message.find("« → » (U+2192, ligne 5)"), std::string::npos) << message;
  EXPECT_NE(message.find("U+1F600"), std::string::npos) << message;
  EXPECT_EQ(message.find("œ"), std::string::npos) << message;  // œ is in Windows-1252
  EXPECT_EQ(Bytes(q), "Les capitales\r\n1. Capitale de l'Italie ?\r\nRome\r\nMilan\r\n");
  EXPECT_EQ(State(), EditorState::Modified);
}

// What Windows-1252 lacks but has a kin for (French narrow spaces, the minus
// sign) is saved as that kin; only a character with none stops the save.
TEST_F(Editor, TypographyIsSavedAsItsWindows1252KinAndOnlyWhatHasNoneIsRefused) {
  Open(q);
  const std::string before = Bytes(q);
  const std::string added = "\n\n2. Combien font 3 \u2212 1\u202F?\nDeux\nQuatre";
  view.Type(added + " → non");
  EXPECT_FALSE(browser.Editor().Save());
  EXPECT_EQ(dialogs.TextsOf("error"),
            std::vector<std::string>{"Le questionnaire n'a pas été enregistré : ces caractères ne peuvent pas "
                                     "s'écrire dans un fichier de questionnaire (Windows-1252) : « → » (U+2192, "
                                     "ligne 8). Remplacez-les, puis enregistrez de nouveau."});
  // One character without a kin stops the whole save: nothing is written, not even with the others
  // replaced.
  EXPECT_EQ(Bytes(q), before);
  EXPECT_EQ(State(), EditorState::Modified);

  // The text is replaced without the arrow, as if the user had deleted it, and the notification is
  // sent by hand.
  view.Text = "Les capitales\n1. Capitale de l'Italie ?\nRome\nMilan" + added;
  browser.Editor().TextChanged();
  EXPECT_TRUE(browser.Editor().Save());
  EXPECT_EQ(dialogs.TextsOf("error").size(), 1u);
  // The old bytes already end with the CR LF after "Milan", so the added part starts with the one
  // of the empty line. The minus sign has become a hyphen and the narrow space the byte A0, the
  // no-break space of Windows-1252.
  EXPECT_EQ(Bytes(q), before + "\r\n2. Combien font 3 - 1\xA0?\r\nDeux\r\nQuatre\r\n");
  EXPECT_EQ(State(), EditorState::Unchanged);
  // The user is told of the replacements in the status bar and not by a dialog. The invisible
  // space is named by its code alone.
  EXPECT_EQ(view.Status[3],
            "Caractères remplacés à l'enregistrement : « − » (U+2212, ligne 6) par « - », (U+202F, ligne 6) par "
            "une espace insécable.");
}

TEST_F(Editor, AFileThatCannotBeWrittenKeepsTheTextModified) {
  Open(q);
  view.Type(".");
  // A folder under the same name makes the writing fail even for an account that file permissions
  // do not hold back.
  std::filesystem::remove(q);
  std::filesystem::create_directory(q);  // the name is now a folder
  EXPECT_FALSE(browser.Editor().Save());
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(dialogs.TextsOf("error")[0].find("n'a pas été enregistré"), std::string::npos);
  EXPECT_EQ(State(), EditorState::Modified);
}

TEST_F(Editor, FilesThatAreNoQuestionnaireAreRefusedBeforeTheViewChanges) {
  const std::string result_file = dir / "bilan.qcm";
  Write(result_file, Names({"ARNAUD"}));
  const std::string huge = dir / "enorme.txt";
  { std::ofstream(huge) << "x"; }
  // One byte over the limit, so the smallest size that must be refused.
  std::filesystem::resize_file(huge, results::kMaxQuestionnaireBytes + 1);  // sparse: quick
  // A result file, a file that is too large and one that does not exist: each is turned down
  // before the mode or the text changes.
  for (const std::string& f : {result_file, huge, (dir / "absent.txt").string()}) {
    SCOPED_TRACE(f);
    // Empties the record for each file, so that exactly one error is counted for each.
    dialogs.Calls.clear();
    Open(f);
    EXPECT_EQ(dialogs.TextsOf("error").size(), 1u);
    EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);
    EXPECT_EQ(view.TextSets, 0);
  }
}

// Lines go back to their file whole, whatever their length and their bytes.
TEST(EditorText, EveryLineAndEveryByteComesBack) {
  std::string all;
  // Every byte from 1 to 255 except the two that end lines. This includes the five that
  // Windows-1252 assigns no character to, such as 0x81: they too must survive the way to the
  // editor and back.
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  const std::string long_line(100000, 'a');
  // The empty line near the end and the line of 100000 characters check that no line is dropped,
  // cut or split.
  const std::string file = "Titre\r\n" + all + "\r\n" + long_line + "\r\n\r\nfin\r\n";
  const std::string text = results::EditorTextFromFile(file);
  const results::EditorFileBytes back = results::FileBytesFromEditor(text);
  EXPECT_TRUE(back.Unmappable.empty());
  EXPECT_EQ(back.Bytes, file);
}

TEST(EditorText, LineEndsAsAPlainTextFileHasThem) {
  struct Case {
    std::string File, Text, Saved;
  };
  // Any mix of line ends comes out as CR LF, and a non-empty text gets one after its last line. An
  // empty text is saved as an empty file, so a file holding a single empty line comes back with no
  // bytes.
  const Case cases[] = {
      {"", "", ""},
      {"a", "a", "a\r\n"},
      {"a\nb\n", "a\nb", "a\r\nb\r\n"},
      {"a\r\nb", "a\nb", "a\r\nb\r\n"},
      {"a\r\n\r\n", "a\n", "a\r\n\r\n"},
      {"\r\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(results::EditorTextFromFile(c.File), c.Text);
    EXPECT_EQ(results::FileBytesFromEditor(c.Text).Bytes, c.Saved);
  }
}

TEST(EditorText, TheCheckerPointsAtTheLinesOfItsWarnings) {
  TempDir dir;
  const std::string text =
      "Les couleurs\n"
      "1. Le ciel est ?\n"
      "bleu\n"
      "vert\n"
      "2. L'herbe est ?\n"  // no blank line: swallowed as a third answer
      "verte\n"
      "\n"
      "3. Ciel → ?\n"
      "oui\n"
      "non\n"
      "\n"
      "4. Il fait \u22125\u2009°C ?\n"
      "oui\n"
      "non\n";
  const std::vector<results::CheckLine> report = results::CheckEditorText(text, dir / "couleurs.txt");
  // Stops the test before the first entry is read if the report is too short.
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0].Text.rfind("« Les couleurs » : ", 0), 0u) << report[0].Text;
  // Gives the line number of the first entry containing the part, or -1 if there is none, so an
  // absent warning shows up as a wrong number.
  const auto at = [&](const std::string& part) {
    const auto it = std::find_if(report.begin(), report.end(),
                                 [&](const results::CheckLine& l) { return l.Text.find(part) != std::string::npos; });
    return it == report.end() ? -1 : it->Line;
  };
  EXPECT_EQ(at("U+2192"), 8);
  EXPECT_EQ(at("Caractères remplacés à l'enregistrement : « − » (U+2212, ligne 12) par « - », (U+2009, ligne 12) par "
               "une espace insécable."),
            12);
  for (const results::CheckLine& l : report) {  // replaced, not impossible
    if (l.Text.starts_with("Caractères impossibles")) {
      EXPECT_EQ(l.Text.find("U+2212"), std::string::npos) << l.Text;
    }
  }
  EXPECT_EQ(at("devient une troisième réponse"), 2);

  const std::vector<results::CheckLine> clean =
      results::CheckEditorText("Titre\n1. Oui ou non ?\noui\nnon\n", dir / "propre.txt");
  // A text without faults still gets two entries, the summary and the sentence saying that there
  // is no warning.
  ASSERT_EQ(clean.size(), 2u);
  EXPECT_EQ(clean[1].Text, "Aucun avertissement.");
}

TEST(EditorText, AnImportSaysWhichQuestionsLostAPartBeforeThoseLeftOut) {
  // Three questions: the first has a general comment that the format of the editor has no place
  // for, the second has two right answers, the third is plain. The first and the third are
  // imported, and the numbers and lines in the report are those of the bank, not of the new text.
  const results::BankImport imported =
      results::ImportBankForEditor("Côtés ?{=3 ~4 ####Trois.}\n\nDeux ?{=a =b ~c}\n\nOui ?{=Oui ~Non}", "essai.gift");
  EXPECT_EQ(imported.Status, "2 questions importées (GIFT)");
  EXPECT_EQ(imported.Report,
            "2 questions importées de essai.gift (format GIFT).\n"
            "Question 1 (ligne 1) « Côtés ? » : importée sans son commentaire général (après « #### »)\n"
            "Ne l'ont pas été :\n"
            "Question 2 (ligne 3) « Deux ? » : plusieurs bonnes réponses\n");
  // Without a shortened question, the report reads as it always has.
  EXPECT_EQ(results::ImportBankForEditor("Deux ?{=a =b ~c}\n\nOui ?{=Oui ~Non}", "essai.gift").Report,
            "1 question importée de essai.gift (format GIFT). Ne l'ont pas été :\n"
            "Question 1 (ligne 1) « Deux ? » : plusieurs bonnes réponses\n");
}

TEST_F(Editor, TheCheckCommandReportsOnTheTextAsItStands) {
  Open(q);
  // Check hands the view its lines. The report covers the text in the control, saved or not.
  browser.Editor().Check();
  ASSERT_NE(view.Report, nullptr);
  EXPECT_EQ((*view.Report)[0].Text.rfind("« Les capitales » : 1 question, dont 1 pour la note.", 0), 0u)
      << (*view.Report)[0].Text;
  EXPECT_EQ(State(), EditorState::Unchanged);  // checking changes nothing
  Open(q);
  EXPECT_EQ(view.Report, nullptr);  // a new text hides the old report
}

TEST_F(Editor, PrintingTheEditorPrintsItsTextUnderItsName) {
  fakes::FakePrinter printer;
  browser.Printing().SetPrinter(&printer);
  Open(q);
  std::string many;
  // With the file's four lines this makes 84, more than one page takes and less than three, hence
  // the single page break below.
  for (int i = 1; i <= 80; ++i) many += "\nLigne " + std::to_string(i);
  view.Type(many);
  browser.Print(0, 0);
  EXPECT_EQ(printer.Titles, std::vector<std::string>{q});
  EXPECT_TRUE(dialogs.TextsOf("information").empty());  // no "Envoi de" box for the editor
  const auto& ops = printer.Canvas.Ops;
  // A point is 1/72 of an inch, so 11 × 600 / 72 = 91.7, rounded to 92.
  EXPECT_EQ(ops[1], "font Times New Roman 92");  // 11 points at 600 dpi
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "newpage"), 1);
  EXPECT_NE(std::find(ops.begin(), ops.end(), "text 354 354 Les capitales"), ops.end());
  EXPECT_EQ(ops.back(), "end");
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Questionnaire);
}

}  // namespace

namespace {

// "I&mporter ...": a bank becomes a new questionnaire to save, with the
// questions left out listed.
TEST_F(Editor, AnImportedBankIsANewTextStillToSave) {
  dialogs.OpenAnswers.push_back(std::string(QCM_FIXTURES "/import/banque.gift"));
  browser.Editor().ImportBank();
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::Questionnaire);
  EXPECT_EQ(view.Caption, std::string(kCaption) + " Nouveau questionnaire");
  // The questionnaire's title is the bank's file name without its extension.
  EXPECT_EQ(view.Text.substr(0, view.Text.find('\n')), "banque");
  EXPECT_NE(view.Text.find("\n1. "), std::string::npos);
  // Unlike an empty new text, an imported one is worth keeping, so it starts as modified and
  // leaving it asks.
  EXPECT_EQ(State(), EditorState::Modified);
  ASSERT_EQ(dialogs.TextsOf("information").size(), 1u);
  EXPECT_NE(dialogs.TextsOf("information")[0].find("Ne l'ont pas été :\nQuestion "), std::string::npos)
      << dialogs.TextsOf("information")[0];
  EXPECT_NE(view.Status[3].find("importées (GIFT)"), std::string::npos) << view.Status[3];
  // The text checks clean as it stands, and leaving asks for a name.
  browser.Editor().Check();
  ASSERT_NE(view.Report, nullptr);
  EXPECT_EQ(view.Report->back().Text, "Aucun avertissement.");
  // The text has no path yet, so "Oui" leads on to the save dialog and two answers are needed.
  dialogs.QuestionAnswers.push_back(Choice::Oui);
  dialogs.SaveAnswers.push_back((dir / "banque.txt").string());
  browser.ShowList(0, 0);
  EXPECT_EQ(browser.Frame().Mode(), results::ViewMode::List);
  // Six letters and the CR LF make the 8 bytes of the first line.
  EXPECT_EQ(Bytes(dir / "banque.txt").substr(0, 8), "banque\r\n");
}

TEST_F(Editor, ABankWithNothingToImportChangesNothing) {
  Open(q);
  // The bank holds a comment and a numeric question, which has no answers to choose from, so
  // nothing can be imported. The error names the reason.
  const std::string empty = dir / "vide.gift";
  { std::ofstream(empty) << "// rien\n::T:: Combien ? {#4}\n"; }
  dialogs.OpenAnswers.push_back(empty);
  browser.Editor().ImportBank();
  ASSERT_EQ(dialogs.TextsOf("error").size(), 1u);
  EXPECT_NE(dialogs.TextsOf("error")[0].find("question numérique"), std::string::npos) << dialogs.TextsOf("error")[0];
  // The open questionnaire is given up only once the import has produced something, so here it
  // stays with its name and state.
  EXPECT_EQ(view.Caption, std::string(kCaption) + " " + q);
  EXPECT_EQ(State(), EditorState::Unchanged);
}

}  // namespace
