// The title screen and the main menu, cell by cell where texts and colours
// matter, and the menu key reader.

#include "app/MainMenu.h"
#include "app/Title.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"
#include "ui/Menu.h"

namespace {

class AppScreens : public FlowTest {};

void TitleOnly(Program& p) {
  ShowTitle(p);
  p.toolkit.GetKeyCode();
}

TEST_F(AppScreens, TitleStacksFiveWindowsWithTheTitleInRedOnGreen) {
  Run(TitleOnly, "");
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 10, .col = 40}, "Cassadex", Attr(Red, Green)));
  // The back panel: green, with a black shadow down its left and along
  // its bottom.
  EXPECT_EQ(g.at({.row = 23, .col = 30}), (Cell{' ', Attr(LightRed, Green)}));
  EXPECT_EQ(g.at({.row = 24, .col = 29}), (Cell{219, Attr(Black, Black)}));
  EXPECT_EQ(g.at({.row = 24, .col = 48}), (Cell{219, Attr(Black, Black)}));
  EXPECT_EQ(g.at({.row = 24, .col = 49}), (Cell{' ', Attr(LightCyan, Blue)}));
  // Three grey framed windows stepping up and to the right.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(g.at({.row = 11 - k, .col = 30 + k}), (Cell{218, Attr(White, LightGrey)})) << k;
    EXPECT_EQ(g.at({.row = 23 - k, .col = 50 + k}), (Cell{217, Attr(White, LightGrey)})) << k;
  }
  // The front window: double lines top and bottom, single at the sides.
  EXPECT_EQ(g.at({.row = 7, .col = 34}), (Cell{213, Attr(LightRed, Green)}));
  EXPECT_EQ(g.at({.row = 19, .col = 44}), (Cell{205, Attr(LightRed, Green)}));
  EXPECT_EQ(g.at({.row = 12, .col = 54}), (Cell{179, Attr(LightRed, Green)}));
  EXPECT_EQ(g.at({.row = 1, .col = 1}), (Cell{' ', Attr(LightCyan, Blue)}));
}

TEST_F(AppScreens, MainMenuItemsCaptionAndHint) {
  Run(ShowMainMenu, "");
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 38}, "Version 1.0b", Attr(LightGreen, Green)));
  EXPECT_EQ(g.at({.row = 8, .col = 34}),
            (Cell{' ', Attr(LightRed, Green)}));  // caption covers the frame
  EXPECT_EQ(g.at({.row = 8, .col = 33}).ch, 218);
  const char* items[] = {"Enter Movie",  "Look up Movie", "Update Movie",
                         "Delete Movie", "Print Movies",  "EXIT Program"};
  const char keys[] = "ELUDPX";
  for (int i = 0; i < 6; ++i) {
    const int row = 9 + 2 * i;
    EXPECT_TRUE(
        TextAt(g, {.row = row, .col = 35}, std::string(" ") + keys[i] + " ", Attr(White, Blue)))
        << row;
    EXPECT_TRUE(TextAt(g, {.row = row, .col = 39}, items[i], Attr(Blue, LightGrey))) << row;
  }
  EXPECT_TRUE(TextAt(g, {.row = 25, .col = 35}, "F1 for Help", Attr(Red, LightGrey)));
}

// The hint stands outside every window, so it alone stays behind.
TEST_F(AppScreens, MainMenuPutsBackTheScreenBeneathAllButTheHint) {
  Grid expected = p.layer.grid;
  ASSERT_TRUE(Run(ShowMainMenu, "q"));
  for (int i = 0; i < 11; ++i)
    expected.at({.row = 25, .col = 35 + i}) = p.layer.grid.at({.row = 25, .col = 35 + i});
  EXPECT_TRUE(TextAt(p.layer.grid, {.row = 25, .col = 35}, "F1 for Help", Attr(Red, LightGrey)));
  EXPECT_EQ(p.layer.grid, expected);
  EXPECT_EQ(s.LastKey, 'Q');
  EXPECT_EQ(p.toolkit.OpenWindows(), 0);
}

TEST_F(AppScreens, ReadMenuKeySkipsWhatNoMenuOffers) {
  struct Case {
    const char* keys;
    int key;
  };
  const Case cases[] = {{"e", 'E'},
                        {"Z", 'Z'},
                        {"[", 91},
                        {"`", 96},
                        {"<F1>", 187},
                        {"19<Enter><Esc><Up><F2><LeftButton><MouseDown>{~@x", 'X'},
                        // A typed ╗ is not F1; a paste is no choice.
                        {"╗é<Paste>dy</Paste>l", 'L'}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(ReadMenuKey, c.keys)) << c.keys;
    EXPECT_EQ(s.LastKey, c.key) << c.keys;
    EXPECT_EQ(backend.EventsLeft(), 0U) << c.keys;
  }
}

TEST_F(AppScreens, MenuShowsAgainAfterAKeyItDoesNotOffer) {
  s.HelpPage = 3;
  EXPECT_FALSE(Run(MainMenuLoop, "q["));
  EXPECT_EQ(s.HelpPage, 0);
  EXPECT_TRUE(TextAt(Shown(), {.row = 9, .col = 39}, "Enter Movie", Attr(Blue, LightGrey)));
}

TEST_F(AppScreens, XEndsTheLoop) {
  EXPECT_TRUE(Run(MainMenuLoop, "zx"));
  EXPECT_TRUE(s.QuitRequested);
}

}  // namespace
