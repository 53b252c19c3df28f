// Signals from outside: the three that stand for Ctrl-Break end the
// program with 255 (only INT, the key's own, says "^C"), a fatal one takes its course, and a stop
// hands the terminal back until the program continues; each time the
// terminal is the shell's again.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "journeys/TmuxSession.h"

namespace {

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

std::string SignalName(const ::testing::TestParamInfo<int>& param) {
  return sigabbrev_np(param.param);
}

class CtrlBreakSignal : public ::testing::TestWithParam<int> {};

TEST_P(CtrlBreakSignal, EndsWith255AndHandsTheTerminalBack) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  kill(session.ProgramPid(), GetParam());
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_TRUE(session.HandedBack());
  EXPECT_EQ(session.Screen().find("^C") != std::string::npos, GetParam() == SIGINT)
      << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, CtrlBreakSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         SignalName);

class FatalSignal : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignal, HandsTheTerminalBackAndTakesItsCourse) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  kill(session.ProgramPid(), GetParam());
  EXPECT_EQ(session.WaitForExit(), 128 + GetParam());
  EXPECT_TRUE(session.HandedBack());
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal, ::testing::Values(SIGSEGV, SIGABRT, SIGQUIT),
                         SignalName);

TEST(StopSignal, HandsTheTerminalBackAndContinueTakesItAgain) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  const pid_t pid = session.ProgramPid();
  kill(pid, SIGTSTP);
  EXPECT_TRUE(session.WaitUntil([&] { return ProcessState(pid) == 'T'; }, "the stop"));
  EXPECT_TRUE(session.HandedBack());

  kill(pid, SIGCONT);
  EXPECT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_EQ(session.Query("#{alternate_on} #{mouse_any_flag}"), "1 1");
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
}

// A continue sent right behind the stop, before the program acts on the
// stop, again and again: it never stays stopped.
TEST(StopSignal, AStopAndAnImmediateContinueNeverLeaveItStopped) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  const pid_t pid = session.ProgramPid();
  for (int round = 0; round < 20; ++round) {
    kill(pid, SIGTSTP);
    kill(pid, SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(ProcessState(pid), 'T');
  kill(pid, SIGCONT);  // should the test be wrong, the session still ends
  EXPECT_TRUE(session.WaitForText("Version 1.0b"));
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
