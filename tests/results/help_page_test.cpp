// The browser's help page: every anchor the program opens is there, no link
// leads nowhere, and the questionnaire it teaches really plays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/qt/qt_help.h"
#include "quizdata/questionnaire_check.h"
#include "quizdata/text.h"
#include "support/temp_dir.h"

namespace {

// Yields an empty string when the page cannot be opened, so callers must check for emptiness
// before trusting a search that found nothing. Binary mode keeps the line endings as they are on
// disk.
std::string ReadPage() {
  std::ifstream in(QCM_HELP_PAGE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects group 1 of each match, so the pattern must contain a capture group. Repeated names
// collapse into one entry.
std::set<std::string> Captures(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
  return found;
}

std::set<std::string> Anchors(const std::string& html) { return Captures(html, std::regex(R"re(name="([^"]+)")re")); }
// The # stays outside the captured group: href="#ctx10" gives ctx10, directly comparable with the
// names from Anchors.
std::set<std::string> InternalLinks(const std::string& html) {
  return Captures(html, std::regex(R"re(href="#([^"]+)")re"));
}

std::string Unescape(std::string text) {
  // &amp; must come last. "&amp;lt;" then ends as the literal text "&lt;"; decoded first, it would
  // go on to become "<".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    // Searching resumes one character past the replacement, so a decoded & is not read again:
    // "&amp;amp;" becomes "&amp;", not "&".
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::char_traits<char>::length(entity), plain);
  }
  return text;
}

// The <pre> block of the section that teaches the format, as the teacher would
// copy it into the editor (HTML drops the line break right after <pre>).
std::string ExampleQuestionnaire(const std::string& html) {
  const size_t section = html.find(R"(name="ecrire")");
  if (section == std::string::npos) return {};
  // If <pre> is missing, open is npos and the next search also gives npos, so one test after both
  // covers either failure. The 5 used below is the length of "<pre>".
  const size_t open = html.find("<pre>", section);
  const size_t close = html.find("</pre>", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  std::string text = html.substr(open + 5, close - open - 5);
  if (text.starts_with("\n")) text.erase(0, 1);
  return Unescape(text);
}

TEST(HelpPage, HoldsEveryAnchorTheBrowserOpens) {
  const std::string html = ReadPage();
  ASSERT_FALSE(html.empty()) << QCM_HELP_PAGE;
  EXPECT_NE(html.find(R"(<meta charset="utf-8">)"), std::string::npos);
  const std::set<std::string> anchors = Anchors(html);
  for (const char* called : {"ctx10", "ctx20", "ctx30", "ctx40", "ctx60", "ctx70", "index"})
    EXPECT_TRUE(anchors.contains(called)) << called;
}

TEST(HelpPage, EveryInternalLinkHasItsAnchor) {
  const std::string html = ReadPage();
  const std::set<std::string> anchors = Anchors(html);
  const std::set<std::string> links = InternalLinks(html);
  // Without this check, a page where no link matched the pattern would pass through an empty loop.
  ASSERT_FALSE(links.empty());
  for (const std::string& link : links) EXPECT_TRUE(anchors.contains(link)) << "#" << link;
}

// The contents at the top lead to every section of the page.
TEST(HelpPage, ContentsLinkEverySection) {
  const std::string html = ReadPage();
  // The first h2 that starts with a named anchor ends the contents; links further down do not
  // count as listed.
  const size_t contents_end = html.find("<h2><a name=");
  ASSERT_NE(contents_end, std::string::npos);
  const std::set<std::string> listed = InternalLinks(html.substr(0, contents_end));
  const std::set<std::string> sections =
      Captures(html.substr(contents_end), std::regex(R"re(<h[23]><a name="([^"]+)")re"));
  ASSERT_GE(sections.size(), 10u);
  for (const std::string& section : sections) EXPECT_TRUE(listed.contains(section)) << section;
}

TEST(HelpPage, ExampleQuestionnairePlaysWithoutWarning) {
  const std::string example = ExampleQuestionnaire(ReadPage());
  ASSERT_FALSE(example.empty());
  const quizdata::Cp1252Conversion bytes = quizdata::Utf8ToCp1252(example);
  ASSERT_TRUE(bytes.Ok());
  std::string crlf;
  // Turns each line feed into CR LF, so "a\nb" is written as "a\r\nb". The page itself must use
  // bare line feeds, or the carriage return would be doubled.
  for (char c : bytes.Bytes) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  testsupport::TempDir dir;
  const auto file = dir / "exemple.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before CheckQuestionnaire reads it.
  std::ofstream(file, std::ios::binary) << crlf;

  const quizdata::QuestionnaireReport report = quizdata::CheckQuestionnaire(file);
  for (const std::string& warning : report.Warnings) ADD_FAILURE() << warning;
  // The title is compared with the first line taken before the CRs were added, so it must come
  // back without a trailing carriage return.
  EXPECT_EQ(report.Title, bytes.Bytes.substr(0, bytes.Bytes.find('\n')));
  std::set<quizdata::QuestionKind> kinds;
  for (const quizdata::Question& q : report.Questions) kinds.insert(q.Kind);
  // The example has to show at least one question of each of these kinds; extra kinds or repeats
  // do not matter.
  for (auto kind : {quizdata::QuestionKind::TrueFalseList, quizdata::QuestionKind::TwoChoice,
                    quizdata::QuestionKind::ThreeChoice, quizdata::QuestionKind::Open})
    EXPECT_TRUE(kinds.contains(kind)) << quizdata::QuestionKindName(kind);
}

// The help window itself: a context number scrolls the page to its section.
TEST(HelpPage, HelpWindowScrollsToTheContext) {
  static int argc = 1;
  static char name[] = "help_page_test";
  static char* argv[] = {name, nullptr};
  // QApplication keeps references to argc and argv, hence the statics. An existing instance is
  // reused because Qt allows only one per process.
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;

  platform::qt::QtHelp help(QString::fromUtf8(QCM_HELP_PAGE));
  QTextBrowser* browser = help.Window();
  help.Contents();
  // Pending show, layout and scroll events must run before the scroll bar is read, here and after
  // each later call.
  QApplication::processEvents();
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  EXPECT_GT(browser->document()->toPlainText().size(), 1000);

  help.Context(10);
  QApplication::processEvents();
  // Kept as the baseline for Finder below, whose target must lie further down the page than ctx10.
  const int editor = browser->verticalScrollBar()->value();
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("ctx10"));
  EXPECT_GT(editor, 0);

  help.Finder();
  QApplication::processEvents();
  EXPECT_GT(browser->verticalScrollBar()->value(), editor);
}

}  // namespace
