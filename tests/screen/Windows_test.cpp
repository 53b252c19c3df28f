// Windows: every box style's border, the shadow and its geometry, and the
// screen, cursor and shape put back by CloseWindow.

#include <gtest/gtest.h>

#include "screen/Colours.h"
#include "screen/ScreenLayer.h"
#include "support/HeadlessBackend.h"
#include "support/Screens.h"

namespace {

// One parameter set: a style and the bytes expected at the four corners, along the top and bottom
// (h) and down the sides (v). Styles 5, 6 and 9 repeat the bytes of 0, 1 and 4, so those pairs
// differ only in the shadow.
struct Box {
  int style;
  std::uint8_t tl, tr, bl, br, h, v;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in Box's namespace; a
// failure then names the style instead of dumping raw bytes.
void PrintTo(const Box& box, std::ostream* out) { *out << "style " << box.style; }

class Windows : public ::testing::TestWithParam<Box> {
 protected:
  // Members are built in declaration order, so the backend has to stand before the layer that is
  // constructed from it.
  HeadlessBackend backend;
  ScreenLayer layer{backend};
};

TEST_P(Windows, DrawsBorderAndClearsInside) {
  const Box b = GetParam();
  // The arguments are left, top, right and bottom, then the colours and the style. Both ends
  // belong to the window, so the border lies in columns 10 and 20 and rows 5 and 9.
  layer.toolkit.OpenWindow(10, 5, 20, 9, Yellow, Magenta, b.style);
  const Grid& g = layer.grid;
  const std::uint8_t attr = Attr(Yellow, Magenta);
  EXPECT_EQ(g.at({.row = 5, .col = 10}), (Cell{b.tl, attr}));
  EXPECT_EQ(g.at({.row = 5, .col = 20}), (Cell{b.tr, attr}));
  EXPECT_EQ(g.at({.row = 9, .col = 10}), (Cell{b.bl, attr}));
  EXPECT_EQ(g.at({.row = 9, .col = 20}), (Cell{b.br, attr}));
  for (int col = 11; col <= 19; ++col) {
    EXPECT_EQ(g.at({.row = 5, .col = col}), (Cell{b.h, attr}));
    EXPECT_EQ(g.at({.row = 9, .col = col}), (Cell{b.h, attr}));
  }
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(g.at({.row = row, .col = 10}), (Cell{b.v, attr}));
    EXPECT_EQ(g.at({.row = row, .col = 20}), (Cell{b.v, attr}));
    for (int col = 11; col <= 19; ++col)
      EXPECT_EQ(g.at({.row = row, .col = col}), (Cell{' ', attr}));
  }
  // Styles 5 to 9 cast a shadow; 176 is drawn as a border but lies outside that range. Column 9 is
  // one left of the window and row 6 one below its top, the first shadow cell.
  const bool shadowed = b.style >= 5 && b.style <= 9;
  EXPECT_EQ(g.at({.row = 6, .col = 9}).ch, shadowed ? 219 : ' ');
}

// The suffix built from the style number has to be unique in the suite, so a style can be listed
// just once.
INSTANTIATE_TEST_SUITE_P(
    BoxStyles, Windows,
    ::testing::Values(Box{0, 32, 32, 32, 32, 32, 32}, Box{1, 218, 191, 192, 217, 196, 179},
                      Box{2, 201, 187, 200, 188, 205, 186}, Box{3, 214, 183, 211, 189, 196, 186},
                      Box{4, 213, 184, 212, 190, 205, 179}, Box{5, 32, 32, 32, 32, 32, 32},
                      Box{6, 218, 191, 192, 217, 196, 179}, Box{9, 213, 184, 212, 190, 205, 179},
                      Box{176, 176, 176, 176, 176, 176, 176}),
    [](const auto& param) { return "Style" + std::to_string(param.param.style); });

TEST(Shadow, CoversTheColumnLeftAndTheRowBelow) {
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  layer.console.SetTextBackground(Blue);
  layer.console.ClearScreen();
  const Grid before = layer.grid;
  layer.toolkit.OpenWindow(30, 11, 50, 23, LightRed, Green, 5);

  const Cell shadow{219, Attr(Black, Black)};
  // The window spans rows 11 to 23, and its shadow in column 30 - 1 = 29 is shifted down by one:
  // rows 12 to 24.
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(layer.grid.at({.row = row, .col = 29}) == shadow, row >= 12 && row <= 24)
        << "row " << row;
  // Below the window the shadow runs from column 29 to 48, two short of the right edge at 50.
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(layer.grid.at({.row = 24, .col = col}) == shadow, col >= 29 && col <= 48)
        << "col " << col;
  EXPECT_EQ(layer.grid.at({.row = 24, .col = 49}), before.at({.row = 24, .col = 49}));

  layer.toolkit.CloseWindow();
  EXPECT_EQ(layer.grid, before);
}

TEST(Shadow, NoneAtTheLeftEdge) {
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  const Grid before = layer.grid;
  // With the left edge in column 1 there is no column for the shadow, and the row below the window
  // is left alone too.
  layer.toolkit.OpenWindow(1, 1, 10, 5, White, Blue, 5);
  EXPECT_EQ(layer.grid.at({.row = 6, .col = 1}), before.at({.row = 6, .col = 1}));
  EXPECT_EQ(layer.grid.at({.row = 6, .col = 5}), before.at({.row = 6, .col = 5}));
  layer.toolkit.CloseWindow();
  EXPECT_EQ(layer.grid, before);
}

TEST(CloseWindow, RestoresCellsCursorAndShapeInStackOrder) {
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  layer.console.SetTextBackground(Blue);
  layer.console.ClearScreen();
  layer.toolkit.WriteAt(1, 1, White, Red, "under everything");
  layer.console.GotoXY(7, 8);
  layer.toolkit.CursorOff();
  const Grid first = layer.grid;

  layer.toolkit.OpenWindow(1, 1, 80, 25, White, Cyan, 176);
  layer.console.GotoXY(3, 3);
  layer.toolkit.CursorBlock();
  // Taken after the cursor moved and changed shape inside the first window, since this later state
  // is what closing the second window has to bring back.
  const Grid second = layer.grid;
  layer.toolkit.OpenWindow(20, 2, 60, 4, Yellow, Magenta, 9);
  layer.toolkit.CursorOn();

  layer.toolkit.CloseWindow();
  EXPECT_EQ(layer.grid, second);
  layer.toolkit.CloseWindow();
  EXPECT_EQ(layer.grid, first);
  layer.toolkit.CloseWindow();  // none open: nothing changes
  EXPECT_EQ(layer.grid, first);
}

TEST(OpenWindow, AnEleventhWindowIsIgnored) {
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  for (int i = 0; i < 10; ++i) layer.toolkit.OpenWindow(1 + i, 1, 20 + i, 10, White, Blue, 1);
  const Grid full = layer.grid;
  // This area overlaps none of the ten windows, which end at column 29 and row 10, so a stray
  // drawing would show in the comparison.
  layer.toolkit.OpenWindow(40, 12, 60, 20, White, Red, 1);
  EXPECT_EQ(layer.grid, full);
  EXPECT_EQ(layer.toolkit.OpenWindows(), 10);
}

}  // namespace
