// The look-up menu: its screen, the key of each look-up, the keys that
// leave it, and the main menu's L and P.

#include <string>

#include "app/MainMenu.h"
#include "lookup/LookUpMenu.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

class LookUpMenuTest : public FlowTest {
 protected:
  // The title in its own colours stands for the whole menu, so the other tests can ask which
  // screen is up without comparing all of it.
  bool MenuShown() const {
    return TextAt(Shown(), {.row = 4, .col = 34}, "Look up by :", Attr(Yellow, Red));
  }
};

TEST_F(LookUpMenuTest, MenuScreen) {
  EXPECT_FALSE(Run(LookUpMenu, ""));
  EXPECT_TRUE(MenuShown());
  const char* labels[] = {"Name", "Type", "Tape", "Star", "Rating", "All", "EXIT"};
  const char keys[] = "ABCDEFX";
  for (int i = 0; i < 7; ++i) {
    // The choices stand on every second row, from 6 for A to 18 for X.
    const int row = 6 + 2 * i;
    EXPECT_TRUE(TextAt(Shown(), {.row = row, .col = 35}, std::string(" ") + keys[i] + " ",
                       Attr(White, Green)));
    EXPECT_TRUE(TextAt(Shown(), {.row = row, .col = 39}, labels[i], Attr(LightCyan, Blue)));
  }
  EXPECT_EQ(s.HelpPage, 2);
}

TEST_F(LookUpMenuTest, EachKeyStartsItsLookUp) {
  struct Case {
    const char* key;
    // The column comes before the row here, the other way round from the spots given to TextAt.
    int col, row;
    const char* shown;
  };
  // The catalogue is empty, so the list of all movies goes straight to its total and waits there,
  // with no page prompt before it.
  for (const Case& c :
       {Case{"a", 10, 12, "What is the Movie ? "}, Case{"B", 15, 14, "What is the Type ? "},
        Case{"c", 15, 14, "What is the Tape ? "}, Case{"d", 15, 14, "Who is the Star ?"},
        Case{"e", 15, 14, "What is the Rating ?"}, Case{"f", 32, 23, "Total movies = 0"}}) {
    EXPECT_FALSE(Run(LookUpMenu, c.key));
    EXPECT_EQ(
        RowText(Shown(), c.row, c.col, c.col + static_cast<int>(std::string(c.shown).size()) - 1),
        c.shown)
        << c.key;
  }
  EXPECT_FALSE(Run(LookUpMenu, "<F1>"));
  EXPECT_NE(ScreenText(Shown()).find("every movie of exactly that type"), std::string::npos);
}

TEST_F(LookUpMenuTest, AfterALookUpTheMenuComesBack) {
  for (int n = 1; n <= 8; ++n) AddMovie({"Movie " + std::to_string(n), "Drama"});
  // The first letter picks from the menu and the rest belongs to the look-up. With eight movies
  // "fkk" answers the page prompt and then the total, and "bdrama<Enter>kn" the page prompt and
  // then the print question. The last script picks movie 0, which is no choice.
  for (const char* keys : {"<F1>k", "fkk", "bdrama<Enter><Esc>", "bdrama<Enter>kn", "a<Enter>",
                           "amovie<Enter>0<Enter>"}) {
    EXPECT_FALSE(Run(LookUpMenu, keys)) << keys;
    EXPECT_TRUE(MenuShown()) << keys;
    // Help and the look-ups may set another help page, so the menu must have its own page back
    // when it waits again.
    EXPECT_EQ(s.HelpPage, 2) << keys;
  }
  EXPECT_EQ(printer.Printed(), "");
}

TEST_F(LookUpMenuTest, EveryOtherMenuKeyLeaves) {
  // In ASCII the characters [ and ` are the first and last of the six between Z and a, just
  // outside the letters on either side.
  for (const char* keys : {"x", "X", "q", "Z", "[", "`", "1<Enter><Esc><Down>x"}) {
    EXPECT_TRUE(Run(LookUpMenu, keys)) << keys;
    EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n')) << keys;
  }
}

TEST_F(LookUpMenuTest, MainMenuLOpensTheLookUpMenu) {
  EXPECT_FALSE(Run(MainMenuLoop, "l"));
  EXPECT_TRUE(MenuShown());
}

TEST_F(LookUpMenuTest, XInTheLookUpMenuGoesBackToTheMainMenu) {
  EXPECT_FALSE(Run(MainMenuLoop, "lx"));
  // The X that leaves this menu must not count as the main menu's own exit, so the loop goes on
  // and waits with the look-up line highlighted.
  EXPECT_FALSE(s.QuitRequested);
  EXPECT_TRUE(TextAt(Shown(), {.row = 11, .col = 39}, "Look up Movie", Attr(Blue, LightGrey)));
  EXPECT_EQ(s.HelpPage, 0);
}

TEST_F(LookUpMenuTest, MainMenuPAsksAndPrints) {
  EXPECT_FALSE(Run(MainMenuLoop, "p"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 24}, "Do you want to Print ALL movies ?",
                     Attr(White, Blue)));
  // The y starts the printing and the n refuses the form feed; the main menu then waits again,
  // which is why Run gives false.
  EXPECT_FALSE(Run(MainMenuLoop, "pyn"));
  EXPECT_NE(printer.Printed().find("Total Movies = 0"), std::string::npos);
  EXPECT_TRUE(TextAt(Shown(), {.row = 17, .col = 39}, "Print Movies", Attr(Blue, LightGrey)));
}

}  // namespace
