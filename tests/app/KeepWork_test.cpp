// Nothing a user did is lost: a fault after start-up asks to save first, a
// hang-up keeps the changes as a recovery copy beside the catalogue, and a
// Ctrl-Break still ends without saving.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Cassadex.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/RecoveryPairs.h"
#include "csv/ToolRun.h"
#include "screen/Colours.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/Screens.h"
#include "support/TempFolder.h"
#include "ui/Program.h"

namespace {

namespace fs = std::filesystem;

// Enters "Alien" with empty fields, then presses the key to leave.
constexpr const char* EnterAlien =
    "<Esc>eAlien<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
    "<Enter><Enter> <Enter>";

int SavedCount(const TempFolder& folder) {
  const std::string count = folder.Read(CountFileName);
  return CountFromBytes(static_cast<unsigned char>(count[0]), static_cast<unsigned char>(count[1]));
}

bool SaveQuestionShown(const Grid& g) {
  return TextAt(g, {.row = 3, .col = 25}, "Do you want to save the file ?", Attr(Yellow, Magenta));
}

// The report in the window below the question, its lines joined.
std::string FaultShown(const Grid& g) {
  std::string shown;
  // The rows between the side lines of the frame, white on red.
  for (int row = 7; g.at({.row = row, .col = 3}).ch == 179 &&
                    g.at({.row = row, .col = 5}).attr == Attr(White, Red);
       ++row) {
    std::string line = RowText(g, row, 5, 76);
    line.erase(line.find_last_not_of(' ') + 1);
    shown += (shown.empty() ? "" : " ") + line;
  }
  return shown;
}

// A key pressed long after the fault, once the question is up: one typed
// before it would be dropped.
void AnswerLater(HeadlessBackend& b, char key) { b.Push(InputEvent::Char(key), 1000000); }

struct FaultCase {
  const char* name;
  const char* keys;  // after the movie is entered
  bool printerFails;
  int status;
  const char* report;
  bool helpFileAFifo = false;  // which nobody writes: opening it would wait for ever
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase FaultCases[] = {
    {"HelpFileMissing", "<F1>", false, 2, "Runtime error 2 at opening vcr.hlp"},
    {"HelpFileAFifo", "<F1>", false, 5, "Runtime error 5 at opening vcr.hlp: not a regular file",
     true},
    {"PrinterFault", "py", true, 160,
     "Runtime error 160 at writing to the printer: the printer failed: LPT1 (Input/output error)"},
};

class FaultAfterStartUp : public ::testing::TestWithParam<FaultCase> {
 protected:
  TempFolder folder;
};

// The key typed ahead of the fault is the other answer: only the one
// pressed at the question counts. The report stands below the question.
TEST_P(FaultAfterStartUp, AsksToSaveFirstWithTheFaultShownAndSavesOnY) {
  const FaultCase& c = GetParam();
  if (c.helpFileAFifo) {
    ASSERT_EQ(mkfifo((folder.path() / "vcr.hlp").c_str(), 0644), 0);
  }
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Y" : "N");
    HeadlessBackend b;
    HeadlessPrinter printer(b);
    if (c.printerFails) printer.FailAfter(10, 160);
    b.Type(EnterAlien).Type(c.keys).Type(yes ? "n" : "y");
    std::optional<Grid> asked;
    b.OnEvent([&](const InputEvent&) {
      if (!asked && SaveQuestionShown(b.Screen())) asked = b.Screen();
    });
    AnswerLater(b, yes ? 'y' : 'n');
    const RunResult o = RunCassadex(b, printer);
    ASSERT_TRUE(asked);
    EXPECT_EQ(FaultShown(*asked), c.report) << ScreenText(*asked);
    EXPECT_EQ(o.exitCode, c.status);
    EXPECT_EQ(o.report, c.report);
    EXPECT_EQ(SavedCount(folder), yes ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultAfterStartUp, ::testing::ValuesIn(FaultCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The save failed: what changed is kept as a hang-up keeps it.
TEST(FaultAfterStartUp, WhoseSaveFailsTooReportsBothWithTheSavesStatusAndKeepsTheChange) {
  TempFolder folder;
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  backend.Type(EnterAlien).Type("<F1>");
  backend.OnEvent([&](const InputEvent&) {
    if (SaveQuestionShown(backend.Screen())) fs::remove(folder.path() / CountFileName);
  });
  AnswerLater(backend, 'y');
  const RunResult o = RunCassadex(backend, printer);
  EXPECT_EQ(o.exitCode, 2);
  const std::string kept = "cassadex: the unsaved changes are kept in ";
  const std::string reports =
      "Runtime error 2 at opening vcr.hlp\nRuntime error 2 at opening nmbvcr.dat\n" + kept;
  ASSERT_EQ(o.report.substr(0, reports.size()), reports);
  EXPECT_EQ(folder.Read(o.report.substr(reports.size()) + "/" + CountFileName),
            std::string("\1\0", 2));
}

TEST(FaultAfterStartUp, CtrlBreakStillEndsWithoutAQuestion) {
  TempFolder folder;
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  backend.Type(EnterAlien).Type("<Break>");
  const RunResult o = RunCassadex(backend, printer);
  EXPECT_EQ(o.exitCode, 255);
  EXPECT_EQ(o.report, "^C");
  EXPECT_EQ(SavedCount(folder), 0);
  EXPECT_FALSE(fs::exists(folder.path() / "recovery"));
}

std::string Csv(const std::vector<std::string>& args) {
  const ToolRun run = Tool(args);
  return std::to_string(run.status) + ": " + run.out + run.err;
}

// A hang-up in the middle of a second movie keeps both, the second as far
// as it was entered; two hang-ups leave two copies; recover takes one, and
// refuses one older than a later save.
TEST(HangUp, KeepsTheChangesAsARecoveryCopyThatRecoverTakes) {
  TempFolder folder;
  for (const char* second : {"Brazil<Enter>Drama<Enter>", "Cube<Enter>"}) {
    HeadlessBackend backend;
    HeadlessPrinter printer(backend);
    backend.Type(EnterAlien).Type("e").Type(second).Push(InputEvent::HangUp());
    const RunResult o = RunCassadex(backend, printer);
    EXPECT_EQ(o.exitCode, 255);
    EXPECT_NE(o.report.find("the unsaved changes are kept in recovery/"), std::string::npos)
        << o.report;
  }
  EXPECT_EQ(SavedCount(folder), 0);
  const auto pairs = FindRecoveryPairs("", Settings{}.stateHome);  // as the runs had it
  ASSERT_EQ(pairs.size(), 2U);
  const std::string listed = Csv({"recover"});
  EXPECT_NE(listed.find("adds Alien"), std::string::npos) << listed;
  EXPECT_NE(listed.find("adds Cube"), std::string::npos) << listed;
  EXPECT_NE(listed.find("adds Brazil"), std::string::npos) << listed;

  EXPECT_EQ(Csv({"recover", "--apply", "2"}).substr(0, 3), "0: ");
  EXPECT_EQ(SavedCount(folder), 2);  // Alien and Brazil
  const std::string refused = Csv({"recover", "--apply", "1"});
  EXPECT_EQ(refused.substr(0, 3), "1: ") << refused;
  EXPECT_NE(refused.find("older than the catalogue's last save"), std::string::npos);
  EXPECT_EQ(Csv({"recover", "--apply", "1", "--force"}).substr(0, 3), "0: ");
  EXPECT_EQ(SavedCount(folder), 2);  // Alien and Cube
}

TEST(HangUp, WithoutChangesKeepsNothing) {
  TempFolder folder;
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  backend.Type("<Esc>").Push(InputEvent::HangUp());
  EXPECT_EQ(RunCassadex(backend, printer).report, "");
  EXPECT_FALSE(fs::exists(folder.path() / "recovery"));
}

}  // namespace
