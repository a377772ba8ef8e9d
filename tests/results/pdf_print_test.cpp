// The browser's print to a PDF file, however the file is chosen: named by
// the user at the print, set once as the printer's output, or given by
// qcm pdf. The PDF replaces the file only once whole, through a scratch file
// nobody else can name; a pipe or a device is refused before anything is
// opened; a failed write says so and keeps the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QPrinter>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fakes/fakes.h"
#include "support/small_tmpfs.h"
#include "support/temp_dir.h"
#include "support/write_targets.h"
#include "ui/browser_printer.h"

namespace {

namespace fs = std::filesystem;

std::string PrintedFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ways a print reaches a PDF file.
enum class PdfRoute {
  AskedAtThePrint,   // a PDF chosen in the printer options: the file is asked for at each print
  PrinterOutput,     // the printer's output set to the file
  OneDocument,       // BeginPdf, as qcm pdf and the printing without a printer
};

// One page with a line of text printed to file by route; false when the print did not start.
bool PrintOnePage(results::ui::BrowserPrinter& printer, fakes::FakeDialogs& dialogs, PdfRoute route,
                  const fs::path& file) {
  bool started = false;
  switch (route) {
    case PdfRoute::AskedAtThePrint:
      printer.Device().setOutputFormat(QPrinter::PdfFormat);
      printer.Device().setOutputFileName(QStringLiteral("reglage.pdf"));
      printer.SetupChosen();
      dialogs.SaveAnswers.push_back(file.string());
      started = printer.BeginDoc("bilan.qcm");
      break;
    case PdfRoute::PrinterOutput:
      printer.PrintToFile(QString::fromStdString(file.string()));
      started = printer.BeginDoc("bilan.qcm");
      break;
    case PdfRoute::OneDocument:
      started = printer.BeginPdf(file.string(), "bilan.qcm");
      break;
  }
  if (!started) return false;
  printer.PageCanvas().SetFont("Arial", 80, false);
  printer.PageCanvas().TextOut(0, 0, "Copie de MARTIN");
  printer.EndDoc();
  return true;
}

const PdfRoute kPdfRoutes[] = {PdfRoute::AskedAtThePrint, PdfRoute::PrinterOutput, PdfRoute::OneDocument};

TEST(PdfPrintTargets, EachFileIsRefusedUntouchedOrWrittenWhole) {
  enum class Want { Written, WrittenThroughLink, Refused };
  struct Target {
    const char* What;
    Want Expect;
  };
  const Target targets[] = {
      {"a text in prose", Want::Written},
      {"a named pipe", Want::Refused},
      {"a character device", Want::Refused},
      {"a link planted at the name the scratch file used to get", Want::Written},
      {"a link to a text in another folder", Want::WrittenThroughLink},
      {"a link to a named pipe", Want::Refused},
  };
  const std::string prose = "Compte rendu du conseil de classe.\n";
  for (const PdfRoute route : kPdfRoutes) {
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(t.What) + " by route " + std::to_string(static_cast<int>(route)));
      testsupport::TempDir dir, elsewhere;
      const fs::path out = dir / "bilan.pdf", victim = elsewhere / "autre.txt";
      std::ofstream(victim, std::ios::binary) << prose;
      const std::string what = t.What;
      if (const std::optional<bool> planted = testsupport::PlantNonOutput(out, what, prose)) {
        // Only a device node may be beyond this machine's rights: that row is skipped.
        if (!*planted && what == "a character device") continue;
        ASSERT_TRUE(*planted) << what;
      } else if (what == "a link planted at the name the scratch file used to get") {
        fs::create_symlink(victim, dir / (".bilan.pdf." + std::to_string(::getpid()) + ".tmp"));
      } else if (what == "a link to a text in another folder") {
        fs::create_symlink(victim, out);
      } else {
        ASSERT_EQ(::mkfifo((elsewhere / "tube").c_str(), 0600), 0);
        fs::create_symlink(elsewhere / "tube", out);
      }
      const fs::file_type kind_before = fs::symlink_status(out).type();

      fakes::FakeDialogs dialogs;
      results::ui::BrowserPrinter printer(dialogs, dir.path());
      const bool printed = PrintOnePage(printer, dialogs, route, out);
      const std::vector<std::string> errors = dialogs.TextsOf("error");
      if (t.Expect == Want::Refused) {
        EXPECT_FALSE(printed);
        EXPECT_EQ(errors, std::vector<std::string>{"Le fichier " + out.string() +
                                                   " n'est pas un fichier ordinaire : l'impression n'y sera pas "
                                                   "enregistrée."});
        EXPECT_EQ(fs::symlink_status(out).type(), kind_before);
      } else {
        EXPECT_TRUE(printed);
        EXPECT_TRUE(errors.empty()) << errors.front();
      }
      if (t.Expect == Want::Written) {
        EXPECT_EQ(fs::symlink_status(out).type(), fs::file_type::regular);
        EXPECT_TRUE(PrintedFileBytes(out).starts_with("%PDF"));
      }
      if (t.Expect == Want::WrittenThroughLink) {
        // The link still names the file it named, which now holds the print.
        EXPECT_EQ(fs::symlink_status(out).type(), fs::file_type::symlink);
        EXPECT_TRUE(PrintedFileBytes(victim).starts_with("%PDF"));
      } else {
        EXPECT_EQ(PrintedFileBytes(victim), prose);
      }
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".tmp")) {
          EXPECT_EQ(entry.path(), out) << "left behind: " << name;
        }
      }
    }
  }
}

// A print to a full disk: the old file stays, no scratch file is left, and the
// browser says why the file was not written.
TEST(PdfPrintTargets, AFullDiskKeepsTheOldFileAndSaysSo) {
  testsupport::TempDir dir;
  const testsupport::SmallTmpfs disk(8 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path out = disk.path() / "bilan.pdf";
  const std::string old = "%PDF-1.4 l'impression d'hier\n";
  for (const PdfRoute route : kPdfRoutes) {
    SCOPED_TRACE(static_cast<int>(route));
    std::ofstream(out, std::ios::binary) << old;
    fakes::FakeDialogs dialogs;
    results::ui::BrowserPrinter printer(dialogs, disk.path());
    EXPECT_TRUE(PrintOnePage(printer, dialogs, route, out));
    EXPECT_EQ(dialogs.TextsOf("error"),
              std::vector<std::string>{"Disque plein : " + out.string() + "\nLe fichier " + out.string() +
                                       " n'a pas été écrit."});
    EXPECT_EQ(PrintedFileBytes(out), old);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk.path())) ++files;
    EXPECT_EQ(files, 1u);
  }
}

}  // namespace
