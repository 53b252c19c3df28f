// The whole program headless: the title's wait, the key that ends it, and
// the screen and exit status it leaves.

#include <gtest/gtest.h>

#include "app/Cassadex.h"
#include "screen/Colours.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/Screens.h"
#include "support/TempFolder.h"

namespace {

bool MenuShown(const Grid& g) {
  return TextAt(g, {.row = 9, .col = 39}, "Enter Movie", Attr(Blue, LightGrey));
}
bool TitleShown(const Grid& g) {
  return TextAt(g, {.row = 10, .col = 40}, "Cassadex", Attr(Red, Green));
}

// The backend is declared before the printer, which is constructed from it.
class Run : public ::testing::Test {
 protected:
  TempFolder folder;
  HeadlessBackend backend;
  HeadlessPrinter printer{backend};
};

// The limit is 3.4 seconds: with no key pushed, the backend's clock stands at 3400 ms when the run
// ends.
TEST_F(Run, TheTitleStaysUpTo34SecondsThenTheMenu) {
  backend.RecordFrames(true);
  const RunResult outcome = RunCassadex(backend, printer);
  EXPECT_EQ(outcome.exitCode, 255);  // the script ran out at the menu
  ASSERT_GE(backend.Frames().size(), 2U);
  EXPECT_TRUE(TitleShown(backend.Frames().front()));
  EXPECT_TRUE(MenuShown(backend.Screen()));
  EXPECT_EQ(backend.NowMs(), 3400);
}

// The x comes at 1000 ms and the clock stops there, so the title ended at once. Had the x reached
// the menu as well, it would have quit with status 0 instead of 255.
TEST_F(Run, AKeyEndsTheTitleAndDoesNotReachTheMenu) {
  backend.Push(InputEvent::Char('x'), 1000);
  const RunResult outcome = RunCassadex(backend, printer);
  EXPECT_EQ(outcome.exitCode, 255);
  EXPECT_EQ(backend.NowMs(), 1000);
  EXPECT_TRUE(MenuShown(backend.Screen()));
}

// Status 0 shows that the x typed after the arrow reached the menu and quit the program, with
// nothing of the arrow left over to be read first.
TEST_F(Run, AnArrowDuringTheTitleIsConsumedWhole) {
  backend.Push(InputEvent::Extended(Scan::Down), 500).Type("x");
  EXPECT_EQ(RunCassadex(backend, printer).exitCode, 0);
}

// Esc ends the title and x leaves the menu. A question about saving would find no key left in the
// script, and the run would end with 255.
TEST_F(Run, XWithoutChangesEndsWithTheScreenBlankAsFoundAndStatus0) {
  backend.Type("<Esc>x");
  const RunResult outcome = RunCassadex(backend, printer);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.report, "");
  for (const Cell& c : backend.Screen().cells) ASSERT_EQ(c, (Cell{' ', Attr(LightGrey, Black)}));
  EXPECT_EQ(backend.Screen().cursorShape, CursorShape::Underline);
}

// A script that runs out gives 255 as well, so the report is checked too.
TEST_F(Run, CtrlBreakEndsWith255AndCaretC) {
  backend.Type("<Esc><Break>");
  const RunResult outcome = RunCassadex(backend, printer);
  EXPECT_EQ(outcome.exitCode, 255);
  EXPECT_EQ(outcome.report, "^C");
}

}  // namespace
