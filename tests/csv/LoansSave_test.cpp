// loans.csv against real faults: the tool killed at each system call of a
// change finds the old file or the new one after, and the change waits for
// another one that holds the lock instead of losing it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "csv/Collection.h"
#include "support/StraceLog.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

class LoansSave : public Collection {
 protected:
  void SetUp() override {
    Collection::SetUp();
    if (const std::string why = WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  }

  // The tool run as its own process, under strace with the fault given.
  int Run(const std::string& inject, const std::string& args) const {
    std::string command = log.ShellPrefix(inject);
    for (const std::string name : {"loans.csv", "loans.csv.new"})
      command += " -P " + name + " -P " + (folder.path() / name).string();
    command += " -P . -P " + folder.path().string();
    command += std::string(" ") + CASSADEX_CSV + " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  std::map<std::string, int> Calls(const std::string& args) const {
    EXPECT_EQ(Run("", args), 0);
    return log.Calls();
  }

  StraceLog log;
};

TEST_F(LoansSave, AKillAtEachCallLeavesTheOldFileOrTheNew) {
  const std::string change = "return 1 --today 2026-02-10";
  ASSERT_EQ(Tool({"lend", "1", "Ann", "--today", "2026-02-01"}).status, 0);
  const std::string old = folder.Read("loans.csv");
  const std::map<std::string, int> calls = Calls(change);
  const std::string changed = folder.Read("loans.csv");
  ASSERT_NE(changed, old);
  for (const char* needed : {"openat", "write", "fsync", "rename"})
    EXPECT_TRUE(calls.count(needed)) << needed << " never ran";
  int foundNew = 0, foundOld = 0;
  for (const auto& [call, times] : calls)
    for (int n = 1; n <= times; ++n) {
      SCOPED_TRACE(call + " #" + std::to_string(n));
      folder.Write("loans.csv", old);
      Run(call + ":signal=SIGKILL:when=" + std::to_string(n), change);
      EXPECT_TRUE(log.Killed()) << "the kill did not come";
      const std::string now = folder.Read("loans.csv");
      EXPECT_TRUE(now == old || now == changed) << now;
      (now == changed ? foundNew : foundOld) += 1;
      ASSERT_EQ(Tool({"loans"}).status, 0);
    }
  EXPECT_GT(foundOld, 0);
  EXPECT_GT(foundNew, 0) << "no kill came after the rename";
  // A temporary a kill left in the way is cleared by the next change.
  folder.Write("loans.csv", old);
  folder.Write("loans.csv.new", "half");
  EXPECT_EQ(Tool({"return", "1", "--today", "2026-02-10"}).status, 0);
  EXPECT_EQ(folder.Read("loans.csv"), changed);
}

TEST_F(LoansSave, AChangeWaitsForTheLockAndLosesNothing) {
  const int held = open("loans.lock", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ToolRun lent{};
  std::thread other([&] { lent = Tool({"lend", "1", "Ann", "--today", "2026-02-01"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists("loans.csv")) << "changed under another's lock";
  close(held);
  other.join();
  EXPECT_EQ(lent.status, 0) << lent.err;
  EXPECT_EQ(folder.Read("loans.csv"), "Tape,Who,Since,Due,Returned\r\n1,Ann,2026-02-01,,\r\n");
}

}  // namespace
