// The terminal's size: the 80 x 25 screen at the top left of a larger
// terminal, and a notice on a smaller one, where keys do nothing.

#include <gtest/gtest.h>

#include <string>

#include "journeys/TmuxSession.h"

namespace {

TEST(Size, ALargerTerminalHasTheScreenAtTheTopLeftAndBlackBeyond) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Resize(100, 30);
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Query("#{pane_width}") == "100"; }, "the resize"));
  ASSERT_TRUE(
      session.WaitUntil([&] { return RowOf(session.Screen(), 1).find("Version 1.0b") == 37; },
                        "the menu at the top left"));
  const std::string colours = session.ColouredScreen();
  EXPECT_EQ(LookAt(colours, {.row = 25, .col = 80}).bg, "44");  // the last cell of the screen, blue
  EXPECT_EQ(LookAt(colours, {.row = 1, .col = 81}).bg, "40");
  EXPECT_EQ(LookAt(colours, {.row = 25, .col = 100}).bg, "40");
}

TEST(Size, ASmallerTerminalShowsANoticeAndKeysDoNothing) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("This one is 60 x 20."));
  session.Keys({"X"});
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_TRUE(MenuStillUp(session));
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
