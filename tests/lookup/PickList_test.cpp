// The pick list of the name search: its pages as the user sees them, which
// names match, and the number typed at "Which one ? ".

#include <cstdio>
#include <string>
#include <vector>

#include "lookup/NameSearch.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

// A screen of blanks that texts are put on, read as ScreenText reads one.
class ScreenPlan {
 public:
  // The text replaces as many blanks as it is long, so the row stays 80 wide. Spots count from 1,
  // and the text must end by column 80 or the row would grow.
  void Put(OneBasedSpot start, const std::string& text) {
    rows_[start.row - 1].replace(static_cast<std::size_t>(start.col - 1), text.size(), text);
  }
  std::string Text() const {
    std::string all;
    for (int row = 0; row < ScreenRows; ++row) {
      std::string line = rows_[row];
      // For a row of blanks the search finds nothing, and npos + 1 wraps to 0, so the whole row is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
      // Line ends go between rows and not after the last one, or the text would never equal that
      // of a real screen.
      all += line + (row + 1 < ScreenRows ? "\n" : "");
    }
    return all;
  }

 private:
  std::vector<std::string> rows_ = std::vector<std::string>(ScreenRows, std::string(80, ' '));
};

std::string MatchName(int n) { return "Match " + std::to_string(n); }
std::string Right3(int n) {
  char digits[16];
  // The width of 3 is a minimum: 42 becomes " 42", while a number of four digits is printed whole.
  std::snprintf(digits, sizeof digits, "%3d", n);
  return digits;
}

class PickList : public FlowTest {
 protected:
  // Match n in slot 2n, a name that does not match before each.
  void Fill(int matches) {
    // Starting afresh lets a test call this in a loop. Afterwards MovieCount is twice the number
    // of matches, as each has a filler before it, so a slot number printed in place of a match
    // number shows up as a difference.
    AllocateCatalogue(s);
    s.MovieCount = 0;
    for (int n = 1; n <= matches; ++n) {
      AddMovie({"Filler"});
      AddMovie({MatchName(n)});
    }
    s.SearchText.assign("match");
  }

  // A pick-list page holding matches first..last; with a total, the
  // question under it, else the page prompt.
  static std::string Page(int first, int last, int total) {
    ScreenPlan plan;
    plan.Put({.row = 1, .col = 34}, "Movies Found");
    for (int n = first; n <= last; ++n) {
      // The place on the page counts from 0. On the first page match 21 has i = 20, so it goes to
      // row 2 of the right column with slot number 42. When first is greater than last no match is
      // drawn.
      const int i = n - first;
      const int col = i < 20 ? 5 : 40;
      plan.Put({.row = 2 + i % 20, .col = col}, Right3(2 * n));
      plan.Put({.row = 2 + i % 20, .col = col + 5}, MatchName(n));
    }
    if (total > 0) {
      plan.Put({.row = 22, .col = 30}, "Total found = " + std::to_string(total));
      plan.Put({.row = 23, .col = 30}, "Which one ? ");
    } else {
      plan.Put({.row = 24, .col = 18}, "Press ESC to Quit, Any Other Key to Continue");
    }
    return plan.Text();
  }
};

TEST_F(PickList, PagesFillTwoColumnsOf20ThenAsk) {
  struct Case {
    int matches;
    const char* pageKeys;
    int first, last;  // the matches on the page that asks
  };
  // A page is full at 40 matches and its prompt comes at once, whether or not more follow. With
  // exactly 40, the key opens a page without matches that holds only the question, which the range
  // 41 to 40 stands for.
  for (const Case& c : {Case{20, "", 1, 20}, Case{21, "", 1, 21}, Case{40, "k", 41, 40},
                        Case{41, "k", 41, 41}, Case{60, "k", 41, 60}}) {
    Fill(c.matches);
    EXPECT_FALSE(Run(FindByName, c.pageKeys));
    EXPECT_EQ(ScreenText(Shown()), Page(c.first, c.last, c.matches)) << c.matches;
    // The question starts at column 30 and is 12 characters long with its last blank, so typing
    // starts at 42.
    EXPECT_EQ(Shown().cursor.col, 42);
    EXPECT_EQ(Shown().cursor.row, 23);
    EXPECT_EQ(Shown().cursorShape, CursorShape::Underline);
  }
  // 60 matches: the first page ends with the page prompt.
  EXPECT_FALSE(Run(FindByName, ""));
  EXPECT_EQ(ScreenText(Shown()), Page(1, 40, 0));
}

TEST_F(PickList, ColoursOfTheListAndTheQuestion) {
  // One match more than a column holds puts a single entry at the top of the right column.
  Fill(21);
  EXPECT_FALSE(Run(FindByName, ""));
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 34}, "Movies Found", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 5}, "  2", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 10}, "Match 1", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 40}, " 42", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 45}, "Match 21", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 22, .col = 30}, "Total found = ", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 22, .col = 44}, "21", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 23, .col = 30}, "Which one ? ", Attr(White, Blue)));
  // The colours left set are those the typed number will appear in.
  EXPECT_EQ(p.console.TextAttr(), Attr(LightCyan, Blue));
}

TEST_F(PickList, EscAtTheFirstPageStillAsksOnAFreshPage) {
  Fill(60);
  EXPECT_FALSE(Run(FindByName, "<Esc>"));
  EXPECT_TRUE(s.Aborted);
  // The search stops at the prompt, so the total is the 40 matches found so far and not all 60.
  // The old list is gone, yet the question still comes.
  EXPECT_EQ(ScreenText(Shown()), Page(1, 0, 40));
}

TEST_F(PickList, NoMatchAsksNothingAndKeepsTheIndex) {
  Fill(3);
  s.SearchText.assign("zz");
  // Any number other than 0 would do here: it shows that the index is left alone and not cleared.
  s.CurrentIndex = 5;
  ASSERT_TRUE(Run(FindByName, ""));
  EXPECT_EQ(s.CurrentIndex, 5);
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

TEST_F(PickList, MatchesAPieceAnywhereWithLettersInEitherCase) {
  AddMovie({"Anna"});
  AddMovie({"Titan"});
  AddMovie({"Tarzan Returns"});
  AddMovie({"The A-Team"});
  AddMovie({"K\x84se"});  // code page 437: a with diaeresis
  AddMovie(
      {"K\x8e"
       "SE"});  // its capital
  AddMovie({"A Title Of Thirty-Five Characters!!"});
  struct Case {
    const char* search;
    std::vector<int> slots;
  };
  // The accented letters keep their case: a search with the small one finds slot 5 and not 6, and
  // the capital finds only slot 6. "rs!" stands at places 32 to 34 of the long name, past the part
  // that is shown, so the whole name is searched.
  for (const Case& c : {Case{"an", {1, 2, 3}}, Case{"AN", {1, 2, 3}}, Case{"a-t", {4}},
                        Case{"k\x84", {5}}, Case{"\x8e", {6}}, Case{"rs!", {7}}}) {
    s.SearchText.assign(c.search);
    EXPECT_FALSE(Run(FindByName, ""));
    std::vector<int> listed;
    // Reading the left column is enough, as no case finds more than three movies.
    for (int row = 2; row <= 21; ++row)
      if (RowText(Shown(), row, 5, 7) != "   ")
        listed.push_back(std::stoi(RowText(Shown(), row, 5, 7)));
    EXPECT_EQ(listed, c.slots) << c.search;
  }
  // The long name is cut to its first 30 characters.
  EXPECT_EQ(RowText(Shown(), 2, 10, 80), "A Title Of Thirty-Five Charact" + std::string(41, ' '));
}

TEST_F(PickList, FourDigitSlotsPushTheirNamesNoFurther) {
  for (int n = 1; n < 1234; ++n) AddMovie({"Filler"});
  AddMovie({"Match"});
  s.SearchText.assign("match");
  EXPECT_FALSE(Run(FindByName, ""));
  // The fourth digit takes one of the two blanks after the number, so the name still starts at
  // column 10.
  EXPECT_EQ(RowText(Shown(), 2, 5, 14), "1234 Match");
}

TEST_F(PickList, WhichOneReadsAgainWhatDoesNotConvertOrAddressNoMovie) {
  Fill(20);  // MovieCount 40; the matches stand in the even slots
  struct Case {
    const char* typed;
    bool readAgain;
    int chosen;
  };
  // Blanks may stand before a number but not after it, a sign may come first, and $ starts a
  // hexadecimal number, so $1F is 31 and -$A is -10. Nothing typed counts as 0. A number above
  // MovieCount, here 41, is read again, but a negative one is taken as it is, down to -32768, the
  // lowest 16-bit value.
  const Case cases[] = {
      {"12x", true, 0},    {"12 ", true, 0},    {"+", true, 0},
      {"   ", true, 0},    {"$", true, 0},      {"-", true, 0},
      {"1 2", true, 0},    {"41", true, 0},     {"99999", true, 0},
      {"-99999", true, 0}, {"$10000", true, 0}, {" 12", false, 12},
      {"+7", false, 7},    {"$1F", false, 31},  {"$1f", false, 31},
      {"-3", false, -3},   {"-$A", false, -10}, {"0", false, 0},
      {"", false, 0},      {"40", false, 40},   {"-32768", false, -32768},
      {"0040", false, 40},
  };
  for (const Case& c : cases) {
    // No case expects 99, so an index that was never set cannot pass for a chosen one.
    s.CurrentIndex = 99;
    const bool ended = Run(FindByName, std::string(c.typed) + "<Enter>");
    EXPECT_EQ(ended, !c.readAgain) << '"' << c.typed << '"';
    if (c.readAgain) {
      const int len = static_cast<int>(std::string(c.typed).size());
      // A refused text stays on the screen while the cursor goes back to its first column.
      EXPECT_EQ(RowText(Shown(), 23, 42, 41 + len), c.typed);
      EXPECT_EQ(Shown().cursor.col, 42);
      EXPECT_EQ(Shown().cursor.row, 23);
    } else {
      EXPECT_EQ(s.CurrentIndex, c.chosen) << '"' << c.typed << '"';
      EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
    }
  }
}

TEST_F(PickList, ANewTryOverwritesTheOldTextFromTheLeft) {
  Fill(20);
  EXPECT_FALSE(Run(FindByName, "12x<Enter>7"));
  // The 7 replaces only the first character, so the rest of the refused text is still seen behind
  // it.
  EXPECT_EQ(RowText(Shown(), 23, 42, 44), "72x");
  EXPECT_EQ(RowText(Shown(), 24, 1, 80), std::string(80, ' '));
}

}  // namespace
