// The console: the writer's control bytes, wrapping and scrolling, the
// line reader's keys, and Ctrl-Break at a read or a write.

#include <gtest/gtest.h>

#include "base/RunTimeError.h"
#include "screen/Colours.h"
#include "screen/ScreenLayer.h"
#include "support/HeadlessBackend.h"
#include "support/Screens.h"

namespace {

// Runs the Console of a ScreenLayer on a HeadlessBackend, with keys queued by Type and results
// read from the grid, the cursor and the backend's record. The constructor clears the screen in
// light cyan on blue, so a test starts from blank cells with the cursor at column 1, row 1. Output
// goes straight into the grid, while a key read first shows a changed screen through the backend.
// Ctrl-Break, or input that has run out, surfaces as a RunTimeError.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    con.SetTextBackground(Blue);
    con.SetTextColor(LightCyan);
    con.ClearScreen();
  }
  // Must be declared before layer, which is built on it, and con and grid must follow layer
  // because they refer to its members.
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  Console& con = layer.console;
  Grid& grid = layer.grid;
};

TEST_F(ConsoleTest, ClearScreenPaintsTheConsoleColoursAndHomesTheCursor) {
  con.GotoXY(10, 10);
  con.SetTextBackground(Brown | 8);  // only the low three bits count
  con.ClearScreen();
  EXPECT_EQ(grid.at({.row = 25, .col = 80}), (Cell{' ', Attr(LightCyan, Brown)}));
  EXPECT_EQ(grid.cursor.col, 1);
  EXPECT_EQ(grid.cursor.row, 1);
}

TEST_F(ConsoleTest, GotoOutsideTheScreenIsIgnored) {
  con.GotoXY(5, 6);
  // Column 81 and row 0 are each one step outside. The whole call is dropped rather than clamped,
  // so the valid coordinate beside the bad one is not applied either.
  con.GotoXY(81, 1);
  con.GotoXY(1, 0);
  EXPECT_EQ(grid.cursor.col, 5);
  EXPECT_EQ(grid.cursor.row, 6);
}

TEST_F(ConsoleTest, WriterObeysControlBytes) {
  con.GotoXY(1, 2);
  // After abc the backspace steps onto c and X replaces it; the carriage return goes to column 1,
  // where Y replaces a. The line feed keeps column 2, so Z lands under b, and the last byte only
  // beeps.
  con.WriteConsole("abc\bX\rY\nZ\a");
  EXPECT_EQ(RowText(grid, 2, 1, 3), "YbX");
  EXPECT_EQ(RowText(grid, 3, 1, 3), " Z ");
  EXPECT_EQ(backend.Beeps(), 1);
  con.GotoXY(1, 5);
  con.WriteConsole("\b\b");
  EXPECT_EQ(grid.cursor.col, 1);
}

TEST_F(ConsoleTest, NumbersRightAlignedInTheirWidth) {
  // The width is a minimum: 7 is padded to three cells, 1234 keeps its four digits, and -5 without
  // a width takes two, nine cells in all.
  con.WriteConsole(7, 3);
  con.WriteConsole(1234, 3);
  con.WriteConsole(-5);
  EXPECT_EQ(RowText(grid, 1, 1, 9), "  71234-5");
}

TEST_F(ConsoleTest, WrapsAtColumn80AndScrollsFromRow25) {
  con.WriteConsoleLine("top");
  con.GotoXY(79, 24);
  con.WriteConsole("abcd");
  EXPECT_EQ(RowText(grid, 24, 79, 80), "ab");
  EXPECT_EQ(RowText(grid, 25, 1, 2), "cd");
  // Writing the last cell scrolls at once, without waiting for another character: row 25 with cd
  // and the new e becomes row 24, and ab moves from row 24 to 23.
  con.GotoXY(80, 25);
  con.WriteConsole("e");  // the last cell: the screen moves up one row
  EXPECT_EQ(RowText(grid, 24, 1, 2), "cd");
  EXPECT_EQ(RowText(grid, 24, 80, 80), "e");
  EXPECT_EQ(RowText(grid, 23, 79, 80), "ab");
  EXPECT_EQ(RowText(grid, 25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(grid.at({.row = 25, .col = 1}).attr, Attr(LightCyan, Blue));
  EXPECT_EQ(RowText(grid, 1, 1, 3), "   ");  // "top" scrolled away
  EXPECT_EQ(grid.cursor.col, 1);
  EXPECT_EQ(grid.cursor.row, 25);
}

struct LineCase {
  const char* name;
  std::string keys;
  std::string line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ReadLine : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLine, Keys) {
  backend.Type(GetParam().keys);
  EXPECT_EQ(con.ReadConsoleLine(), GetParam().line);
}

// Ctrl-S deletes one character like Backspace, while Esc and Ctrl-A empty the line and reading
// goes on. Typed é and ╗ arrive as bytes 82 and BB, and € has no byte, so it is dropped. Of 130
// letters the last four are lost, but Enter still ends the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLine,
    ::testing::Values(LineCase{"Plain", "12<Enter>", "12"},
                      LineCase{"Backspace", "123<BS><Enter>", "12"},
                      LineCase{"CtrlS", "123<C-s><C-s><Enter>", "1"},
                      LineCase{"EscEmptiesButDoesNotEnd", "abc<Esc>9<Enter>", "9"},
                      LineCase{"CtrlA", "abc<C-a>7<Enter>", "7"},
                      LineCase{"ExtendedKeysDoNothing", "1<Left><Up><F1>2<Del><Enter>", "12"},
                      LineCase{"OtherControlsIgnored", "1<Tab><C-z><C-b>2<Enter>", "12"},
                      LineCase{"HighBytesAppended", "<#130><#255><Enter>", "\x82\xFF"},
                      LineCase{"TypedLettersAppendedOthersIgnored", "é╗€<Enter>", "\x82\xBB"},
                      LineCase{"APasteIsTyped", "1<Paste>23</Paste>4<Enter>", "1234"},
                      LineCase{"At126CharactersTheRestIsIgnored", std::string(130, 'x') + "<Enter>",
                               std::string(126, 'x')}),
    [](const auto& param) { return param.param.name; });

TEST_F(ConsoleTest, ReadLineEchoesAndEndsOnTheNextRow) {
  con.GotoXY(42, 23);
  backend.Type("12x<BS><Enter>");
  con.ReadConsoleLine();
  EXPECT_EQ(RowText(grid, 23, 42, 44), "12 ");
  EXPECT_EQ(grid.cursor.col, 1);
  EXPECT_EQ(grid.cursor.row, 24);
}

TEST_F(ConsoleTest, ReadLineRepeatsTheLineTypedBefore) {
  backend.Type("hello<Enter>");
  con.ReadConsoleLine();
  // Ctrl-D brings back one character of hello at a time, giving he. Y then stands in for the third
  // character, so Ctrl-F continues from the fourth and adds lo.
  backend.Type("<C-d><C-d>Y<C-f><Enter>");
  EXPECT_EQ(con.ReadConsoleLine(), "heYlo");
}

TEST_F(ConsoleTest, RawKeyLeavesTheScanCodeOfAnExtendedKeyPending) {
  backend.Type("<Down>a");
  EXPECT_EQ(con.ReadRawKey(), 0);
  EXPECT_EQ(con.ReadRawKey(), 80);
  EXPECT_EQ(con.ReadRawKey(), 'a');
}

TEST_F(ConsoleTest, ReadLineThrowsAPendingScanCodeAway) {
  // The pending scan code of Right is 77, the letter M, which would otherwise begin the line.
  backend.Type("<Right>5<Enter>");
  EXPECT_EQ(con.ReadRawKey(), 0);
  EXPECT_EQ(con.ReadConsoleLine(), "5");
}

TEST_F(ConsoleTest, CtrlBreakEndsTheProgramAtTheNextWriteWithCaretC) {
  backend.Type("<Break>");
  con.GotoXY(1, 5);
  try {
    con.WriteConsole("never");
    FAIL() << "no break";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number(), 255);
    EXPECT_EQ(e.report(), "^C");
  }
  EXPECT_EQ(RowText(grid, 5, 1, 5), "^C   ");
}

TEST_F(ConsoleTest, InputThatEndsIsCtrlBreakAtTheKeyRead) {
  EXPECT_THROW(con.ReadRawKey(), RunTimeError);
}

TEST_F(ConsoleTest, TheScreenIsShownBeforeEveryWaitOnlyWhenItChanged) {
  backend.RecordFrames(true);
  backend.Type("abc");
  con.ReadRawKey();
  con.ReadRawKey();
  con.WriteConsole("x");
  // Three reads give two frames: the first shows the cleared screen, the second finds nothing new,
  // and this one shows the x.
  con.ReadRawKey();
  ASSERT_EQ(backend.Frames().size(), 2U);
  EXPECT_EQ(backend.Screen().at({.row = 1, .col = 1}).ch, 'x');
}

}  // namespace
