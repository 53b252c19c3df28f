// The built program in a terminal from start to end: the title in its
// colours, the main menu, X, and the terminal handed back as it was; and
// the refusals before anything is touched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "journeys/TmuxSession.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* MenuTexts[] = {"Version 1.0b", "Enter Movie",  "Look up Movie",
                                     "Update Movie", "Delete Movie", "Print Movies",
                                     "EXIT Program", "F1 for Help"};

TEST(StartAndEnd, TitleThenMenuThenXHandsTheTerminalBack) {
  TmuxSession session;
  ASSERT_TRUE(session.WaitForText("Cassadex"));
  const CellLook title = LookAt(session.ColouredScreen(), {.row = 10, .col = 40});
  EXPECT_EQ(title.fg, "31");  // red
  EXPECT_EQ(title.bg, "42");  // on green

  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  const std::string menu = session.Screen();
  // Every text is sought in the one snapshot, so they must all stand on the screen together.
  for (const char* text : MenuTexts) EXPECT_NE(menu.find(text), std::string::npos) << text;
  const std::string colours = session.ColouredScreen();
  EXPECT_EQ(LookAt(colours, {.row = 9, .col = 36}).fg, "97");  // the white key cap
  EXPECT_EQ(LookAt(colours, {.row = 9, .col = 36}).bg, "44");  // on blue
  EXPECT_EQ(LookAt(colours, {.row = 9, .col = 39}).fg, "34");  // the blue label
  EXPECT_EQ(LookAt(colours, {.row = 9, .col = 39}).bg, "47");  // on light grey
  // The alternate screen is in use and the cursor is hidden.
  EXPECT_EQ(session.Query("#{alternate_on} #{cursor_flag}"), "1 0");

  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
  // Leaving the alternate screen brings back what the shell showed before, so nothing of the menu
  // may remain.
  EXPECT_EQ(session.Screen().find("Version 1.0b"), std::string::npos);
}

// At the menu X ends the program, so a title key passed on would show as an early exit. The
// lower-case x afterwards proves that the menu still takes keys, in either case.
TEST(StartAndEnd, AKeyDuringTheTitleDoesNotReachTheMenu) {
  TmuxSession session;
  ASSERT_TRUE(session.WaitForText("Cassadex"));
  session.Keys({"X"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_TRUE(MenuStillUp(session));
  session.Keys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// With the terminal's usual settings these keys would interrupt, suspend or quit the program, or
// stop and restart its output. The menu must outlast all five, and X must still work.
TEST(StartAndEnd, ControlKeysAreKeysNotSignals) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"C-c", "C-z", "C-\\", "C-s", "C-q"});
  EXPECT_TRUE(MenuStillUp(session));
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(StartAndEnd, ARunTimeErrorHandsTheTerminalBackThenReports) {
  TmuxSession session;  // without a help file
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"F1"});
  // The exit status is the same number as in the reported message.
  EXPECT_EQ(session.WaitForExit(), 2);
  EXPECT_TRUE(session.HandedBack());
  EXPECT_TRUE(session.WaitForText("Runtime error 2 at "));
}

TEST(StartAndEnd, AnUnknownTerminalTypeIsRefusedBeforeAnyFileIsTouched) {
  TmuxSession session({.environment = {"TERM=no-such-terminal"}});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_TRUE(session.WaitForText("\"no-such-terminal\""));
  // The catalogue file would be in the session's folder had the program got as far as creating it.
  EXPECT_FALSE(std::filesystem::exists(session.Folder() / "vcr.dat"));
}

// Runs the program without a terminal, in a child whose input and output are /dev/null and whose
// error output is a pipe. The parent reads the message to its end, then collects the exit status
// and looks at the folder.
TEST(StartAndEnd, StandardInputThatIsNotATerminalIsRefusedBeforeAnyFileIsTouched) {
  const TempFolder folder(TempFolder::Place::Stay);
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // The codes 126 and 127 mark a failed set-up, so neither can pass for the refusal's 1.
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    execl(CASSADEX_BINARY, CASSADEX_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held its own write end, the read loop would never see the end of the pipe.
  close(err[1]);
  std::string message;
  char buffer[256];
  // Reading comes before waitpid: a child blocked on a full pipe would never end.
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(message.find("standard input is not a terminal"), std::string::npos) << message;
  // The folder started without files, so anything in it now would be the program's doing.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
