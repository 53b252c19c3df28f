// A printer that keeps the built program waiting: the screen stands as it
// should during the wait, and after the fault only a key pressed at the
// save question answers it, with the fault's words shown below it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TmuxSession.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const std::string Records =
    Catalogue({{"Alien", "SF", "T1", "in space", "Weaver"}, {"Zulu", "War", "T2", "", "Caine"}});

// Nothing of a print to a printer that takes nothing can end before its
// bound of 10 s.
constexpr auto PrinterBound = seconds(10);

SessionOptions PrintingTo(const std::string& printer, bool fifo) {
  SessionOptions options = WithFiles(Records, Count(2));
  const auto files = options.prepare;
  options.prepare = [files, fifo](const fs::path& folder) {
    files(folder);
    if (fifo) {
      ASSERT_EQ(mkfifo((folder / "printer").c_str(), 0600), 0);
    }
  };
  options.environment = {"CASSADEX_PRINTER=" + printer};
  return options;
}

TEST(PrinterFault, KeysTypedDuringTheWaitDoNotAnswerTheSaveQuestion) {
  TmuxSession session(PrintingTo("printer", true));
  ASSERT_TRUE(ReachMenu(session));
  TypeIntoComment(session, "zu", 2, "half");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");
  StartPrintingAll(session);
  session.Keys({"n"});  // typed while nobody reads the FIFO
  std::this_thread::sleep_for(PrinterBound - seconds(1));
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  EXPECT_TRUE(session.WaitForText("nobody is reading from the"));
  std::this_thread::sleep_for(seconds(1));
  EXPECT_NE(session.Screen().find("Do you want to save the file ?"), std::string::npos)
      << session.Screen();
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 160);
  EXPECT_TRUE(session.HandedBack());
  EXPECT_EQ(FieldsOf(ReadFile(session.Folder() / "vcr.dat").substr(RecordBytes, RecordBytes))[3],
            "half");
  EXPECT_TRUE(session.WaitForText("FIFO: printer (No such device or address)"));
}

// The report fits in the pipe; the command is then waited for, and the
// cleared screen must stand meanwhile, not the question just answered.
TEST(PrinterFault, TheFormFeedAnswerClearsTheScreenBeforeASlowCommandIsWaitedFor) {
  TmuxSession session(PrintingTo("|sleep 30", false));
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want to Print ALL movies ?"));
  session.Keys({"y"});
  ASSERT_TRUE(session.WaitForText("Do you want a Form Feed ?"));
  const auto answered = std::chrono::steady_clock::now();
  session.Keys({"n"});
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.Screen().find("Form Feed") == std::string::npos; },
                        "the cleared screen"));
  EXPECT_LT(std::chrono::steady_clock::now() - answered, PrinterBound / 2);
  kill(session.ProgramPid(), SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 255);
}

}  // namespace
