// Direct writes: where the centring rules put a text, what WritePlain keeps,
// and that writes stay inside the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "screen/Colours.h"
#include "screen/ScreenLayer.h"
#include "support/HeadlessBackend.h"
#include "support/Screens.h"

namespace {

// GoogleTest builds a new fixture for each test, so every one starts on a screen cleared to light
// cyan on blue. The colours are set before ClearScreen because the clearing uses them.
class Writes : public ::testing::Test {
 protected:
  Writes() {
    layer.console.SetTextBackground(Blue);
    layer.console.SetTextColor(LightCyan);
    layer.console.ClearScreen();
  }
  // Scans from the left and returns 0, which is no screen column, when the row lacks the
  // character.
  int FirstColumnOf(int row, char c) {
    for (int col = 1; col <= 80; ++col)
      if (layer.grid.at({.row = row, .col = col}).ch == static_cast<unsigned char>(c)) return col;
    return 0;
  }
  HeadlessBackend backend;
  ScreenLayer layer{backend};
};

TEST_F(Writes, CentredStartColumns) {
  struct Case {
    std::string text;
    int col;
  };
  // The start is 40 less half the length, rounded down: 25 characters give 40 - 12 = 28, and a
  // single one stays at 40.
  const Case cases[] = {{"Press Any Key to Continue", 28},
                        {"F1 for Help", 35},
                        {"Movies Found", 34},
                        {"Sorting...", 35},
                        {"X", 40}};
  for (const Case& c : cases) {
    layer.console.ClearScreen();
    layer.toolkit.WriteCentered(5, White, Blue, c.text);
    EXPECT_EQ(FirstColumnOf(5, c.text[0]), c.col) << c.text;
    EXPECT_TRUE(TextAt(layer.grid, {.row = 5, .col = c.col}, c.text, Attr(White, Blue))) << c.text;
  }
  const Grid before = layer.grid;
  // The red background would show up if an empty text still painted a cell.
  layer.toolkit.WriteCentered(5, White, Red, "");
  EXPECT_EQ(layer.grid, before);
}

TEST_F(Writes, CentredBetweenColumns) {
  struct Case {
    std::string text;
    int col;
  };
  // The span 34 to 54 is 21 wide, so 12 characters leave 9 over and start 4 in, at 38. A text of
  // 25 is wider than the span and starts at its left edge, ending in column 58.
  const Case cases[] = {
      {"Version 1.0b", 38}, {std::string(21, 'w'), 34}, {std::string(25, 'z'), 34}};
  for (const Case& c : cases) {
    layer.console.ClearScreen();
    layer.toolkit.WriteCenteredBetween(34, 54, 1, LightGreen, Green, c.text);
    EXPECT_TRUE(TextAt(layer.grid, {.row = 1, .col = c.col}, c.text, Attr(LightGreen, Green)))
        << c.text;
  }
  EXPECT_EQ(layer.grid.at({.row = 1, .col = 58}).ch, 'z');  // not cut to the span
}

TEST_F(Writes, PlainKeepsTheColoursAndShowsControlBytesAsGlyphs) {
  layer.toolkit.OpenWindow(10, 10, 30, 15, Yellow, Magenta, 1);
  layer.toolkit.WritePlain(12, 12, std::string("a\a\n\rb", 5));
  EXPECT_TRUE(TextAt(layer.grid, {.row = 12, .col = 12}, std::string("a\a\n\rb", 5),
                     Attr(Yellow, Magenta)));
  // Outside the window the same call takes up the screen's own colours, as WritePlain is given
  // none.
  layer.toolkit.WritePlain(40, 3, "plain");
  EXPECT_TRUE(TextAt(layer.grid, {.row = 3, .col = 40}, "plain", Attr(LightCyan, Blue)));
  // Byte 7 in the text above was drawn as a cell and did not sound.
  EXPECT_EQ(backend.Beeps(), 0);
}

TEST_F(Writes, RunOnIntoTheNextRowAndStopAtTheLastCell) {
  layer.toolkit.WriteAt(78, 3, White, Red, "abcde");
  EXPECT_EQ(RowText(layer.grid, 3, 78, 80), "abc");
  EXPECT_EQ(RowText(layer.grid, 4, 1, 2), "de");
  layer.toolkit.WriteAt(79, 25, White, Red, "xyz");
  EXPECT_EQ(RowText(layer.grid, 25, 79, 80), "xy");
  // Without the cut, 100 characters would fill row 7 and go on to column 20 of row 8.
  layer.toolkit.WriteAt(1, 7, White, Red, std::string(100, 'q'));
  EXPECT_EQ(RowText(layer.grid, 8, 1, 1), " ");  // cut to 80 characters
}

TEST(TextHelpers, PadToWidth) {
  EXPECT_EQ(PadToWidth("Alien", 8, '.'), "Alien...");
  EXPECT_EQ(PadToWidth("Casablanca", 8, '.'), "Casablan");
  EXPECT_EQ(PadToWidth("", 3, ' '), "   ");
}

TEST(TextHelpers, WrapToWidthBreaksAtBlanksElseWithinAWord) {
  using Lines = std::vector<std::string>;
  // "the printer" fills the 11 columns exactly, and the blank at the break is dropped; "took
  // nothing" would need 12.
  EXPECT_EQ(WrapToWidth("the printer took nothing", 11), (Lines{"the printer", "took", "nothing"}));
  // With no blank to break at, the text is cut after every 8 characters.
  EXPECT_EQ(WrapToWidth("|/a/very/long/command", 8), (Lines{"|/a/very", "/long/co", "mmand"}));
  EXPECT_EQ(WrapToWidth("fits", 4), (Lines{"fits"}));
  // An empty text still gives one line, not an empty list.
  EXPECT_EQ(WrapToWidth("", 4), (Lines{""}));
}

TEST(TextHelpers, UpperTextChangesOnlyAToZ) {
  // The characters [ ` { are direct neighbours of the letter ranges, so they catch a bound that is
  // off by one.
  EXPECT_EQ(UpperText("abc xyz 09 [`{~ \x82\xA4"), "ABC XYZ 09 [`{~ \x82\xA4");
}

}  // namespace
