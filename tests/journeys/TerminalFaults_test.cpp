// The terminal failing the program from outside: the signals that stand
// for Ctrl-Break while a change waits to be saved, the terminal closed
// under it, a resize too small for the screen in the middle of an edit.
// The program ends with 255 within a second or goes on, never spins while
// it waits, hands the terminal back, and leaves the catalogue files exactly
// as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/ProcessWatch.h"
#include "journeys/TmuxSession.h"
#include "support/PtySession.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr auto EndLimit = std::chrono::seconds(1);

const std::string Records =
    Catalogue({{"Alien", "SF", "T1", "in space", "Weaver"}, {"Zulu", "War", "T2", "", "Caine"}});
const std::string Stored = Count(2);

void ExpectFilesAsTheyWere(const fs::path& folder) {
  EXPECT_TRUE(ReadFile(folder / "vcr.dat") == Records);
  EXPECT_EQ(ReadFile(folder / "nmbvcr.dat"), Stored);
}

// The update menu's comment field of Zulu, with "half" typed and not yet
// entered: a change waits to be saved.
void EditComment(TmuxSession& session) {
  ASSERT_TRUE(ReachMenu(session));
  TypeIntoComment(session, "zu", 2, "half");
  ASSERT_TRUE(session.WaitForText("half"));
}

// The comment entered and the flow left: the save question asks.
void AskToSave(TmuxSession& session) {
  EditComment(session);
  if (::testing::Test::HasFatalFailure()) return;
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
}

struct Place {
  const char* name;
  void (*reach)(TmuxSession&);
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

const Place Places[] = {{"InAnEdit", EditComment}, {"AtTheSaveQuestion", AskToSave}};

class BreakSignal : public ::testing::TestWithParam<std::tuple<int, Place>> {};

TEST_P(BreakSignal, EndsWith255WithinASecondSavingNothing) {
  const auto& [signal, place] = GetParam();
  TmuxSession session(WithFiles(Records, Stored));
  place.reach(session);
  if (HasFatalFailure()) return;
  const pid_t pid = session.ProgramPid();
  EXPECT_TRUE(Idles(pid));
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, signal);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, EndLimit);
  EXPECT_TRUE(session.HandedBack());
  EXPECT_EQ(session.Screen().find("^C"), std::string::npos);  // no key was pressed
  ExpectFilesAsTheyWere(session.Folder());
}

INSTANTIATE_TEST_SUITE_P(Faults, BreakSignal,
                         ::testing::Combine(::testing::Values(SIGHUP, SIGTERM),
                                            ::testing::ValuesIn(Places)),
                         [](const auto& p) {
                           return std::string(sigabbrev_np(std::get<0>(p.param))) +
                                  std::get<1>(p.param).name;
                         });

// Another process's read lock on the count file, as any reader of the
// catalogue may take one, while the program saves.
class ReadersLock : public ::testing::Test {
 protected:
  void Hold(const fs::path& folder) {
    held = open((folder / "nmbvcr.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &range), 0);
  }
  void TearDown() override {
    if (held >= 0) close(held);
  }
  int held = -1;
};

TEST_F(ReadersLock, HoldsTheSaveOnlyUntilSIGTERMWhichKeepsTheChange) {
  TmuxSession session(WithFiles(Records, Stored));
  AskToSave(session);
  if (HasFatalFailure()) return;
  Hold(session.Folder());
  const pid_t pid = session.ProgramPid();
  session.Keys({"y"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(kill(pid, 0), 0) << "the save did not wait";
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, EndLimit);
  EXPECT_TRUE(session.HandedBack());
  ExpectFilesAsTheyWere(session.Folder());
  ASSERT_TRUE(session.WaitForText("the unsaved changes are kept in recovery/"));
  int kept = 0;
  for (const auto& pair : fs::directory_iterator(session.Folder() / "recovery"))
    kept += ReadFile(pair.path() / "vcr.dat").find("half") != std::string::npos;
  EXPECT_EQ(kept, 1);
}

TEST_F(ReadersLock, HoldsTheSaveUpToItsBoundThenTheSaveGoesOnAndSaysSo) {
  TmuxSession session(WithFiles(Records, Stored));
  AskToSave(session);
  if (HasFatalFailure()) return;
  Hold(session.Folder());
  session.Keys({"y"});
  std::optional<int> status;
  for (int wait = 0; wait < 4 && !status; ++wait) status = session.WaitForExit();
  EXPECT_EQ(status, 0);
  EXPECT_NE(ReadFile(session.Folder() / "vcr.dat").find("half"), std::string::npos);
  EXPECT_TRUE(session.WaitForText(
      "cassadex: another process has held a lock on nmbvcr.dat for 10 s; the save goes"));
}

TEST(TerminalResize, TooSmallInTheMiddleOfAnEditWaitsAndTheEditGoesOn) {
  TmuxSession session(WithFiles(Records, Stored));
  EditComment(session);
  if (HasFatalFailure()) return;
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("This one is 60 x 20."));
  EXPECT_TRUE(Idles(session.ProgramPid()));
  session.Keys({"x", "Enter"});  // nobody sees the screen: no key acts
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("What is the Comment ?"));
  EXPECT_EQ(TextAt(session.Screen(), {.row = 14, .col = 37}, 5), "half\u00b7");

  session.Keys({"-l", "way"});
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  EXPECT_EQ(TextAt(session.Screen(), {.row = 5, .col = 30}, 8), "halfway ");
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({"n"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
  ExpectFilesAsTheyWere(session.Folder());
}

// With SIGHUP ignored, only the end of input tells the program.
class TerminalClosed : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalClosed, InAnEditEndsWith255WithinASecondSavingNothing) {
  const TempFolder folder(TempFolder::Place::Stay);
  WithFiles(Records, Stored).prepare(folder.path());
  PtySession program({.program = CASSADEX_BINARY,
                      .folder = folder.path(),
                      .hangUpIgnored = GetParam(),
                      .quiet = std::chrono::milliseconds(300)});
  // The title's key, then Zulu's comment field with "half" typed.
  program.Send(" u");
  ASSERT_TRUE(program.WaitQuiet());
  program.Send("zu\r");
  ASSERT_TRUE(program.WaitQuiet());
  program.Send("2\rdhalf");
  ASSERT_TRUE(program.WaitQuiet());
  ASSERT_NE(program.Transcript().find("What is the Comment ?"), std::string::npos);
  EXPECT_TRUE(Idles(program.Pid()));
  program.CloseTerminal();
  const std::optional<Ended> ended = program.ExitWithin(EndLimit);
  ASSERT_TRUE(ended) << "the program did not end";
  EXPECT_EQ(ended->code, 255);
  ExpectFilesAsTheyWere(folder.path());
}

INSTANTIATE_TEST_SUITE_P(Faults, TerminalClosed, ::testing::Bool(), [](const auto& p) {
  return std::string(p.param ? "HangUpIgnored" : "WithHangUp");
});

}  // namespace
