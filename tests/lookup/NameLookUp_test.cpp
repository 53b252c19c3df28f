// The look-up by name: the search window, the chosen movie's card and
// sheet, and the ways a pass ends or starts a new search.

#include <string>

#include "lookup/LookUps.h"
#include "lookup/NameSearch.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

class NameLookUp : public FlowTest {
 protected:
  // The movies take slots 1 to 3 in this order, and those are the numbers the scripts below type.
  // "an" is found in Anna and Titan but not in Zorro.
  NameLookUp() {
    AddMovie({"Anna", "Drama", "T1", "fine", "Garbo", "", "", "PG", "95 min"});
    AddMovie({"Titan", "Action"});
    AddMovie({"Zorro"});
  }
  bool SearchWindowShown() const {
    return TextAt(Shown(), {.row = 12, .col = 10}, "What is the Movie ? ", Attr(White, Brown));
  }
};

TEST_F(NameLookUp, SearchWindow) {
  EXPECT_FALSE(Run(LookUpByName, ""));
  const Grid& g = Shown();
  EXPECT_TRUE(SearchWindowShown());
  EXPECT_EQ(g.at({.row = 10, .col = 8}), (Cell{213, Attr(LightGrey, Brown)}));
  EXPECT_EQ(g.at({.row = 14, .col = 72}), (Cell{190, Attr(LightGrey, Brown)}));
  EXPECT_EQ(g.at({.row = 15, .col = 7}), (Cell{219, Attr(Black, Black)}));  // the shadow
  // The input field is 40 columns wide, from 30 to 69. Column 70 has the window's own colours
  // again, which fixes where the field ends.
  for (int col = 30; col <= 69; ++col)
    EXPECT_EQ(g.at({.row = 12, .col = col}), (Cell{250, Attr(Black, LightGrey)})) << col;
  EXPECT_EQ(g.at({.row = 12, .col = 70}), (Cell{' ', Attr(LightGrey, Brown)}));
  EXPECT_EQ(g.cursor.col, 30);
  EXPECT_EQ(g.cursor.row, 12);
  EXPECT_EQ(g.cursorShape, CursorShape::Underline);
}

TEST_F(NameLookUp, SearchWindowStartsEmptyAndPutsTheScreenBack) {
  // Row 12 runs under the window, so the marks are covered while it is open and must come back
  // when it closes.
  p.toolkit.WriteAt(1, 12, Yellow, Blue, std::string(80, '#'));
  const Grid before = p.layer.grid;
  // The old text must be gone before typing starts, or the result would not be just "ti".
  s.SearchText.assign("old");
  ASSERT_TRUE(Run(PromptSearchText, "ti<Enter>"));
  EXPECT_EQ(s.SearchText.view(), "ti");
  // Only the cells are compared, as the cursor need not return to where it was.
  EXPECT_EQ(p.layer.grid.cells, before.cells);
  EXPECT_EQ(p.console.TextAttr(), Attr(LightCyan, Blue));
  // Esc throws away what was typed and leaves an empty text, which the look-up by name takes as
  // the end.
  ASSERT_TRUE(Run(PromptSearchText, "ti<Esc>"));
  EXPECT_TRUE(s.SearchText.empty());
}

TEST_F(NameLookUp, ChosenMovieIsShownAndItsSheetPrinted) {
  EXPECT_FALSE(Run(LookUpByName, "AN<Enter>1<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 30}, "Anna", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 23}, " P ", Attr(Red, LightGrey)));

  // After the card, p prints the sheet and n refuses the form feed. A new search then opens, and
  // Enter on its empty field ends the look-up.
  ASSERT_TRUE(Run(LookUpByName, "AN<Enter>1<Enter>pn<Enter>"));
  const std::string indent(20, ' ');
  // An empty star still prints its label, so a sheet has the same nine lines for every movie.
  EXPECT_EQ(printer.Printed(),
            "\r\n" + indent + "Name       Anna\r\n" + indent + "Type       Drama\r\n" + indent +
                "Tape       T1\r\n" + indent + "Comment    fine\r\n" + indent +
                "Star #1    Garbo\r\n" + indent + "Star #2    \r\n" + indent + "Star #3    \r\n" +
                indent + "Rating     PG\r\n" + indent + "Run Time   95 min\r\n" + "\r\n");
  EXPECT_EQ(s.CurrentIndex, 0);
  EXPECT_EQ(s.SearchText.view(), "");
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

TEST_F(NameLookUp, APassEndsOnNoChoiceAndSearchesAgainAfterOne) {
  struct Case {
    const char* keys;
    bool ended;
  };
  // An empty text, Esc, no match, an empty number and 0 each end the look-up. The number -1 does
  // not: it shows no card but starts a new search, as does a card once it is closed or printed.
  for (const Case& c :
       {Case{"<Enter>", true}, Case{"an<Esc>", true}, Case{"zz<Enter>", true},
        Case{"an<Enter><Enter>", true}, Case{"an<Enter>0<Enter>", true},
        Case{"an<Enter>-1<Enter>", false}, Case{"an<Enter>2<Enter>k", false},
        Case{"an<Enter>2<Enter>py", false}, Case{"an<Enter>3<Enter>k<Enter>", true}}) {
    const bool ended = Run(LookUpByName, c.keys);
    EXPECT_EQ(ended, c.ended) << c.keys;
    if (ended)
      EXPECT_EQ(s.CurrentIndex, 0) << c.keys;
    else
      EXPECT_TRUE(SearchWindowShown()) << c.keys;
  }
  // Only the case with "py" prints, so the whole output is Titan's sheet and a form feed. The
  // first 40 characters are 2 of line end, 20 of indent, 16 of label and name, and 2 of line end.
  EXPECT_EQ(printer.Printed().substr(0, 40),
            "\r\n" + std::string(20, ' ') + "Name       Titan\r\n");
  EXPECT_EQ(printer.Printed().substr(printer.Printed().size() - 5), "\r\n\f\r\n");
}

// An unlisted stored movie is chosen by its number like a listed one.
TEST_F(NameLookUp, AnUnlistedNumberSelectsThatMovie) {
  EXPECT_FALSE(Run(LookUpByName, "anna<Enter>3<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 30}, "Zorro", Attr(LightCyan, Blue)));
}

TEST_F(NameLookUp, HelpIsSearchedForLikeAnyText) {
  AddMovie({"Help!"});
  EXPECT_FALSE(Run(LookUpByName, "help<Enter>"));
  // The new movie is in slot 4. Its number is right-aligned in columns 5 to 7 and the name starts
  // at column 10.
  EXPECT_EQ(RowText(Shown(), 2, 5, 14), "  4  Help!");
}

}  // namespace
