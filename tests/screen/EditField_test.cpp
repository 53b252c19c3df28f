// The field editor: every key of its table in both modes, what the field
// shows while it waits, what the text variable holds afterwards, and the
// cursor it gives back.

#include <gtest/gtest.h>

#include <string>

#include "base/RunTimeError.h"
#include "screen/Colours.h"
#include "screen/ScreenLayer.h"
#include "support/HeadlessBackend.h"
#include "support/Screens.h"

namespace {

constexpr int Col = 34, Row = 14;
constexpr char Dot = static_cast<char>(250);

class EditFieldTest : public ::testing::Test {
 protected:
  EditFieldTest() {
    layer.console.GotoXY(5, 20);
    layer.toolkit.CursorOff();
  }
  // The field as drawn: the text, then dots, black on light grey.
  static bool FieldShows(const Grid& g, const std::string& text, int width) {
    std::string cells = text;
    cells.resize(static_cast<std::size_t>(width), Dot);
    return TextAt(g, {.row = Row, .col = Col}, cells, Attr(Black, LightGrey));
  }
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  Toolkit& tk = layer.toolkit;
};

struct EditCase {
  const char* start;
  int width;
  const char* keys;     // typed before the key that ends the edit
  const char* working;  // the field as shown while the last key waits
  int cursor;           // 1-based cell of the cursor then
  bool insert;
  int beeps;
  const char* end;     // the key that ends the edit
  const char* stored;  // the variable afterwards
};

const EditCase EditCases[] = {
    // The cursor starts after the text, or on the last cell of a full field.
    {"AB", 4, "", "AB", 3, false, 0, "<Enter>", "AB"},
    {"ABCD", 4, "", "ABCD", 4, false, 0, "<Enter>", "ABCD"},
    {"", 4, "", "", 1, false, 0, "<Enter>", ""},
    // Overwrite: replace under the cursor, append after the text, stay on
    // the last cell.
    {"ABCD", 4, "X", "ABCX", 4, false, 0, "<Enter>", "ABCX"},
    {"ABCD", 4, "XY", "ABCY", 4, false, 0, "<Enter>", "ABCY"},
    {"ABC", 4, "<Home>x", "xBC", 2, false, 0, "<Enter>", "xBC"},
    {"ABC", 4, "DE", "ABCE", 4, false, 0, "<Enter>", "ABCE"},
    {"", 4, "WXYZQ", "WXYQ", 4, false, 0, "<Enter>", "WXYQ"},
    {"AB", 8, " ~", "AB ~", 5, false, 0, "<Enter>", "AB ~"},
    // Cursor keys and the mouse's moves.
    {"AB", 4, "<End>", "AB", 3, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Right>", "AB", 3, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Left>", "AB", 2, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Left><Home>", "AB", 1, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Home><Left>", "AB", 1, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Home><Right><End>", "AB", 3, false, 0, "<Enter>", "AB"},
    {"ABCD", 4, "<Home><End>", "ABCD", 4, false, 0, "<Enter>", "ABCD"},
    {"ABCD", 4, "<Home><Right><Right><Right><Right>", "ABCD", 4, false, 0, "<Enter>", "ABCD"},
    {"AB", 4, "<MouseLeft><MouseLeft>", "AB", 1, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<Home><MouseRight>", "AB", 2, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<MouseUp><MouseDown>", "AB", 3, false, 0, "<Enter>", "AB"},
    // Insert mode: shift right, drop silently when full.
    {"ABC", 4, "<Left><Left><Ins>X", "AXBC", 3, true, 0, "<Enter>", "AXBC"},
    {"ABC", 4, "<Left><Left><Ins>XY", "AXBC", 3, true, 0, "<Enter>", "AXBC"},
    {"AB", 4, "<Ins>CDE", "ABCD", 4, true, 0, "<Enter>", "ABCD"},
    {"ABCD", 4, "<Ins><Home>Z", "ABCD", 1, true, 0, "<Enter>", "ABCD"},
    {"AB", 4, "<Ins><Ins>C", "ABC", 4, false, 0, "<Enter>", "ABC"},
    // Deleting.
    {"ABC", 4, "<BS>", "AB", 3, false, 0, "<Enter>", "AB"},
    {"ABC", 4, "<Left><Left><BS>", "BC", 1, false, 0, "<Enter>", "BC"},
    {"ABC", 4, "<Home><BS>", "ABC", 1, false, 0, "<Enter>", "ABC"},
    {"ABCD", 4, "<BS>", "ABD", 3, false, 0, "<Enter>", "ABD"},
    {"ABC", 4, "<Del>", "ABC", 4, false, 0, "<Enter>", "ABC"},
    {"ABC", 4, "<Home><Del>", "BC", 1, false, 0, "<Enter>", "BC"},
    {"ABCD", 4, "<Del>", "ABC", 4, false, 0, "<Enter>", "ABC"},
    {"ABC", 4, "<A-d>", "", 1, false, 0, "<Enter>", ""},
    {"ABC", 4, "<Ins><A-d>XY", "XY", 3, true, 0, "<Enter>", "XY"},
    // What ends the edit, and what is kept.
    {"ABC", 4, "<A-d>", "", 1, false, 0, "<Esc>", "ABC"},
    {"ABC", 4, "D", "ABCD", 4, false, 0, "<Esc>", "ABC"},
    {"ABC", 4, "D", "ABCD", 4, false, 0, "<LeftButton>", "ABCD"},
    {"ABC", 4, "D", "ABCD", 4, false, 0, "<RightButton>", "ABC"},
    // Refused keys beep and change nothing.
    {"AB", 4, "<F1><Tab><Up><Down><PgUp><PgDn><C-a><#127>", "AB", 3, false, 8, "<Enter>", "AB"},
    {"AB", 4, "<Home><S-Tab><F10><A-q>", "AB", 1, false, 3, "<Enter>", "AB"},
    // Bytes above 126 read as key codes, or are refused.
    {"AB", 4, "<#130>", "AB", 2, false, 0, "<Enter>", "AB"},
    {"AB", 4, "<#160>", "", 1, false, 0, "<Enter>", ""},
    {"AB", 4, "<#200><#250><#255>", "AB", 3, false, 3, "<Enter>", "AB"},
    {"AB", 4, "C", "ABC", 4, false, 0, "<#133>", "ABC"},
    {"AB", 4, "C", "ABC", 4, false, 0, "<#132>", "AB"},
    // Characters typed as such are stored as their bytes, whatever key
    // code the same byte is (é 130, à 133, á 160, ä 132, ╗ 187); those the
    // code page lacks, or has only as control glyphs, beep.
    {"Am", 8, "élie", "Am\x82lie", 7, false, 0, "<Enter>", "Am\x82lie"},
    {"", 12, "Voilà Paris", "Voil\x85 Paris", 12, false, 0, "<Enter>", "Voil\x85 Paris"},
    {"", 8, "áäñß╗", "\xa0\x84\xa4\xe1\xbb", 6, false, 0, "<Enter>", "\xa0\x84\xa4\xe1\xbb"},
    {"AB", 4, "€中☺⌂", "AB", 3, false, 4, "<Enter>", "AB"},
    {"AB", 4, "<Home><Ins>é",
     "\x82"
     "AB",
     2, true, 0, "<Enter>",
     "\x82"
     "AB"},
    // A paste types its characters up to the field's width, the last cell
    // once; a key after it types as ever.
    {"", 4, "<Paste>abcdef</Paste>", "abcd", 4, false, 0, "<Enter>", "abcd"},
    {"ABCD", 4, "<Paste>xy</Paste>", "ABCx", 4, false, 0, "<Enter>", "ABCx"},
    {"", 4, "<Paste>abcdef</Paste>z", "abcz", 4, false, 0, "<Enter>", "abcz"},
    {"AB", 4, "<Home><Ins><Paste>xyz</Paste>", "xyAB", 3, true, 0, "<Enter>", "xyAB"},
    {"", 4, "<Paste>a€</Paste>", "a", 2, false, 1, "<Enter>", "a"},
    // A longer text opens cut to the width; only a store cuts the variable.
    {"ABCDEFG", 4, "", "ABCD", 4, false, 0, "<Esc>", "ABCDEFG"},
    {"ABCDEFG", 4, "", "ABCD", 4, false, 0, "<Enter>", "ABCD"},
};

TEST_F(EditFieldTest, KeyTable) {
  for (const EditCase& c : EditCases) {
    const std::string what = std::string(c.start) + " | " + c.keys + c.end;
    Text<40> var;
    var.assign(c.start);
    const int beepsBefore = backend.Beeps();
    backend.Type(c.keys).Type(c.end);
    tk.EditField(Col, Row, c.width, var);

    const Grid& waiting = backend.Screen();
    EXPECT_TRUE(FieldShows(waiting, c.working, c.width)) << what;
    EXPECT_EQ(waiting.cursor.col, Col + c.cursor - 1) << what;
    EXPECT_EQ(waiting.cursor.row, Row) << what;
    EXPECT_EQ(waiting.cursorShape, c.insert ? CursorShape::Block : CursorShape::Underline) << what;
    EXPECT_EQ(backend.Beeps() - beepsBefore, c.beeps) << what;
    EXPECT_EQ(var.view(), c.stored) << what;

    // Drawn once more from the variable; the cursor given back.
    const Grid& g = layer.grid;
    EXPECT_TRUE(FieldShows(g, std::string(c.stored).substr(0, c.width), c.width)) << what;
    EXPECT_EQ(g.cursor.col, 5) << what;
    EXPECT_EQ(g.cursor.row, 20) << what;
    EXPECT_EQ(g.cursorShape, CursorShape::Hidden) << what;
    ASSERT_EQ(backend.EventsLeft(), 0U) << what;
  }
}

TEST_F(EditFieldTest, OpensInOverwriteModeWhateverTheLastEditEndedIn) {
  Text<8> var;
  backend.Type("<Ins>A<Enter>");
  tk.EditField(Col, Row, 8, var);
  backend.Type("<Home>B<Enter>");
  tk.EditField(Col, Row, 8, var);
  EXPECT_EQ(var.view(), "B");
}

TEST_F(EditFieldTest, OnlyTheFieldCellsChange) {
  layer.console.SetTextBackground(Blue);
  layer.console.ClearScreen();
  layer.toolkit.WriteAt(1, Row, White, Red, std::string(80, '#'));
  const Grid before = layer.grid;
  Text<18> var;
  var.assign("Smith");
  backend.Type("<Esc>");
  tk.EditField(37, Row, 18, var);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col)
      if (row != Row || col < 37 || col > 54) {
        ASSERT_EQ(layer.grid.at({.row = row, .col = col}), before.at({.row = row, .col = col}))
            << col << "," << row;
      }
  EXPECT_TRUE(TextAt(layer.grid, {.row = Row, .col = 37}, "Smith" + std::string(13, Dot),
                     Attr(Black, LightGrey)));
}

// A length byte above the maximum reads as the maximum; it stays as it is
// unless the edit stores.
TEST_F(EditFieldTest, AnOversizedLengthByteIsLeftUnlessStored) {
  Text<4> var;
  var.assign("WXYZ");
  var.length = 200;
  backend.Type("<Esc>");
  tk.EditField(Col, Row, 4, var);
  EXPECT_EQ(var.length, 200);
  EXPECT_TRUE(FieldShows(layer.grid, "WXYZ", 4));
  backend.Type("<Enter>");
  tk.EditField(Col, Row, 4, var);
  EXPECT_EQ(var.length, 4);
  EXPECT_EQ(var.view(), "WXYZ");
}

TEST_F(EditFieldTest, CtrlBreakEndsTheProgramWithoutStoring) {
  Text<8> var;
  var.assign("old");
  backend.Type("new<Break>");
  EXPECT_THROW(tk.EditField(Col, Row, 8, var), RunTimeError);
  EXPECT_EQ(var.view(), "old");
}

}  // namespace
