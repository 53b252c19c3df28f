// The built program and its catalogue against other programs and the end
// of the session: a second copy and an import refuse a catalogue in use,
// a hang-up keeps the changes as a recovery copy that recover takes, and a
// print that waits on a printer ends at SIGTERM within a second.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TmuxSession.h"

namespace fs = std::filesystem;

namespace {

const std::vector<Fields> Movies = {{"Alien", "SF", "T1", "in space", "Weaver"},
                                    {"Zulu", "War", "T2", "", "Caine"}};
// Differs from Movies in Zulu's comment alone, the change ChangeComment makes.
const std::vector<Fields> Changed = {{"Alien", "SF", "T1", "in space", "Weaver"},
                                     {"Zulu", "War", "T2", "half", "Caine"}};

// status is the exit code, or -1 when the shell did not exit normally; err is what the command
// wrote to standard error.
struct Ran {
  int status;
  std::string err;
};

// A command run in the folder, without a terminal.
Ran RunIn(const fs::path& folder, const std::string& command) {
  // The error text goes beside the folder, not into it, so running a command adds no file to the
  // catalogue's folder. Each run overwrites the last one's text.
  const std::string line =
      "cd '" + folder.string() + "' && " + command + " </dev/null >/dev/null 2>../err.txt";
  const int status = std::system(line.c_str());
  // std::system returns a wait status, not the exit code: an exit with 75 arrives as 75 * 256 =
  // 19200 on Linux and has to be unpacked.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder / "../err.txt")};
}

void ExpectCatalogue(const fs::path& folder, const std::vector<Fields>& movies) {
  // Compared with == inside EXPECT_TRUE, so a failure does not print the raw records.
  EXPECT_TRUE(ReadFile(folder / "vcr.dat") == Catalogue(movies));
  EXPECT_EQ(ReadFile(folder / "nmbvcr.dat"), Count(static_cast<int>(movies.size())));
}

// From the main menu: Zulu's comment changed to "half", and the flow
// left: back at the menu.
void ChangeComment(TmuxSession& session) {
  // Zulu is the second of the two movies in name order, hence slot 2. The change stays in memory:
  // vcr.dat still holds the old comment until the program saves.
  TypeIntoComment(session, "zu", 2, "half");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");
}

// The message up to the process number, which the caller adds. The path is made canonical because
// the message names the folder with symbolic links resolved.
std::string InUse(const TmuxSession& session, const char* tool) {
  return std::string(tool) + ": the catalogue in " + fs::canonical(session.Folder()).string() +
         " is in use by process ";
}

TEST(OneCatalogue, ASecondCopyAndAnImportRefuseWhileTheFirstSaves) {
  TmuxSession session(WithFiles(Catalogue(Movies), Count(2)));
  ASSERT_TRUE(ReachMenu(session));
  // The first copy's process number, which both refusals have to name.
  const std::string holder = std::to_string(session.ProgramPid());

  const Ran second = RunIn(session.Folder(), CASSADEX_BINARY);
  EXPECT_EQ(second.status, 75);
  EXPECT_EQ(second.err, InUse(session, "cassadex") + holder + "; it is left as it is\n");
  std::ofstream(session.Folder() / "movies.csv") << "Name\r\nCube\r\n";
  // With --replace a successful import would put Cube in place of both movies, so the unchanged
  // catalogue below shows that nothing was written.
  const Ran import =
      RunIn(session.Folder(), std::string(CASSADEX_CSV) + " import --replace movies.csv");
  EXPECT_EQ(import.status, 75);
  EXPECT_EQ(import.err, InUse(session, "cassadex-csv") + holder + "; it is left as it is\n");
  ExpectCatalogue(session.Folder(), Movies);

  // The first copy must still be able to change and save after the two refusals, and leave no
  // journal behind.
  ChangeComment(session);
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectCatalogue(session.Folder(), Changed);
  EXPECT_FALSE(fs::exists(session.Folder() / "vcr.dat.journal"));
}

// The parameter is the signal's number.
class HangUp : public ::testing::TestWithParam<int> {};

TEST_P(HangUp, KeepsTheChangesAsARecoveryCopyThatRecoverTakes) {
  TmuxSession session(WithFiles(Catalogue(Movies), Count(2)));
  ASSERT_TRUE(ReachMenu(session));
  ChangeComment(session);
  // A failed ASSERT in ChangeComment returns only from there; going on would signal a program that
  // has no change to keep.
  if (HasFatalFailure()) return;
  kill(session.ProgramPid(), GetParam());
  EXPECT_EQ(session.WaitForExit(), 255);
  // The signal must not save into the catalogue itself: the change is found in the recovery copy
  // alone until recover applies it.
  ExpectCatalogue(session.Folder(), Movies);
  const fs::path recovery = session.Folder() / "recovery";
  ASSERT_TRUE(fs::is_directory(recovery));
  // The copy's folder name is not known beforehand, so the first entry is taken. Directory order
  // is unspecified, so this counts on there being a single copy.
  const fs::path pair = fs::directory_iterator(recovery)->path();
  EXPECT_TRUE(ReadFile(pair / "vcr.dat") == Catalogue(Changed));

  const Ran applied = RunIn(session.Folder(), std::string(CASSADEX_CSV) + " recover --apply 1");
  EXPECT_EQ(applied.status, 0) << applied.err;
  ExpectCatalogue(session.Folder(), Changed);
}

// sigabbrev_np gives "HUP" and "TERM", which suit test names, as those may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, HangUp, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

TEST(HangUp, AWaitingRecoveryCopyIsToldAtTheEnd) {
  SessionOptions options = WithFiles(Catalogue(Movies), Count(2));
  // Assigning a new prepare replaces the one from WithFiles, so that one is kept and called first:
  // the copies below need its files in place.
  const auto files = options.prepare;
  options.prepare = [files](const fs::path& folder) {
    files(folder);
    fs::create_directories(folder / "recovery/2026-01-01-120000");
    fs::copy_file(folder / "vcr.dat", folder / "recovery/2026-01-01-120000/vcr.dat");
    fs::copy_file(folder / "nmbvcr.dat", folder / "recovery/2026-01-01-120000/nmbvcr.dat");
  };
  TmuxSession session(options);
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  // The notice is awaited after the exit, on the terminal the program has left. Nothing was
  // changed, so X ended it without a save question.
  EXPECT_TRUE(
      session.WaitForText("cassadex: a recovery copy of unsaved changes waits in "
                          "recovery/2026-01-01-120000"));
}

TEST(FileSync, WaitingConflictCopiesAreToldAtTheEnd) {
  SessionOptions options = WithFiles(Catalogue(Movies), Count(2));
  const auto files = options.prepare;
  options.prepare = [files](const fs::path& folder) {
    files(folder);
    // A copy under another name beside the untouched vcr.dat is enough for the notice.
    fs::copy_file(folder / "vcr.dat", folder / "vcr.sync-conflict-20261225-130501-BBBBBBB.dat");
  };
  TmuxSession session(options);
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.WaitForText("cassadex: conflict copies of the catalogue from a file sync"));
}

TEST(Printer, SigtermEndsAPrintThatWaitsWithinASecond) {
  SessionOptions options = WithFiles(Catalogue(Movies), Count(2));
  const auto files = options.prepare;
  options.prepare = [files](const fs::path& folder) {
    files(folder);
    // Opening a FIFO for writing blocks until something opens it for reading. Nothing here does,
    // so the print stays waiting until the signal comes.
    ASSERT_EQ(mkfifo((folder / "printer").c_str(), 0600), 0);
  };
  options.environment = {"CASSADEX_PRINTER=printer"};
  TmuxSession session(options);
  ASSERT_TRUE(ReachMenu(session));
  StartPrintingAll(session);
  // Taken before the signal, so the second also covers the time WaitForExit needs to notice the
  // end. The steady clock does not jump when the system time is set.
  const auto sent = std::chrono::steady_clock::now();
  kill(session.ProgramPid(), SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
}

// Printing through a command to a printer that reads UTF-8, as CUPS's lp
// does: the report's code page 437 letters arrive as UTF-8.
TEST(Printer, ACharsetSetsTheLettersOfEachReportForThePrinter) {
  // Byte 0x82 is é in code page 437. The space after it also ends the hex escape, which would
  // otherwise take in a following hex digit.
  SessionOptions options =
      WithFiles(Catalogue({{"Caf\x82 Society", "Drama", "T3", "", ""}}), Count(1));
  options.environment = {"CASSADEX_PRINTER=|cat >printed.txt", "CASSADEX_PRINTER_CHARSET=UTF-8"};
  TmuxSession session(options);
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want to Print ALL movies ?"));
  session.Keys({"y"});
  const fs::path printed = session.Folder() / "printed.txt";
  // The command writes the file in a process of its own, so the test keeps reading until the title
  // appears with é as C3 A9.
  EXPECT_TRUE(session.WaitUntil(
      [&] { return ReadFile(printed).find("Caf\xC3\xA9 Society") != std::string::npos; },
      "the report in UTF-8"))
      << ReadFile(printed);
  // The unconverted byte must not turn up anywhere in the report, not even beside a converted
  // title.
  EXPECT_EQ(ReadFile(printed).find("Caf\x82"), std::string::npos);
}

}  // namespace
