// The page prompts, the yes/no key and the movie card as the user sees
// them, and what they leave for the flows.

#include "ui/Prompts.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"
#include "ui/MovieCard.h"

namespace {

// Each prompt is run twice over: without keys, to look at what it shows while it waits, and with a
// key, to look at what it leaves in s.
class Prompts : public FlowTest {};

TEST_F(Prompts, PressAnyKeyShowsItsLineReadsAKeyAndClears) {
  EXPECT_FALSE(Run(PressAnyKey, ""));
  EXPECT_TRUE(
      TextAt(Shown(), {.row = 24, .col = 28}, "Press Any Key to Continue", Attr(White, Blue)));
  ASSERT_TRUE(Run(PressAnyKey, "k"));
  EXPECT_EQ(s.LastKey, 'k');
  EXPECT_EQ(RowText(p.layer.grid, 24), std::string(80, ' '));
}

TEST_F(Prompts, AskPrintFillsRow25AndOnlyPPrints) {
  EXPECT_FALSE(Run(AskPrint, ""));
  EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 17}, "Press ", Attr(Yellow, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 23}, " P ", Attr(Red, LightGrey)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 26}, " to Print, Any Other Key to Continue",
                     Attr(Yellow, Blue)));
  // The last text starts at column 26 and is 36 characters long, so it ends at column 61 and this
  // is the first cell after it.
  EXPECT_EQ(Shown().at({.row = 25, .col = 62}).ch, ' ');

  struct Case {
    const char* key;
    bool print;
    int lastKey;
  };
  // LastKey is kept in upper case, so p and P both leave 'P', and callers need to compare with one
  // letter only.
  for (const Case& c : {Case{"p", true, 'P'}, Case{"P", true, 'P'}, Case{"q", false, 'Q'},
                        Case{"<Enter>", false, 13}, Case{"<Esc>", false, 27}}) {
    // Starts from the opposite of the expected answer, so a prompt that leaves the flag alone
    // fails.
    s.PrintRequested = !c.print;
    ASSERT_TRUE(Run(AskPrint, c.key));
    EXPECT_EQ(s.PrintRequested, c.print) << c.key;
    EXPECT_EQ(s.LastKey, c.lastKey) << c.key;
  }
}

TEST_F(Prompts, AskQuitPageFillsRow24AndOnlyEscAborts) {
  EXPECT_FALSE(Run(AskQuitPage, ""));
  EXPECT_TRUE(TextAt(Shown(), {.row = 24, .col = 18}, "Press ", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 24, .col = 24}, "ESC", Attr(White, Green)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 24, .col = 27}, " to Quit, Any Other Key to Continue",
                     Attr(White, Blue)));
  for (const auto& [key, aborted] :
       {std::pair{"<Esc>", true}, std::pair{"q", false}, std::pair{"<Enter>", false}}) {
    s.Aborted = !aborted;
    ASSERT_TRUE(Run(AskQuitPage, key));
    EXPECT_EQ(s.Aborted, aborted) << key;
  }
}

TEST_F(Prompts, AskYesNoTakesOnlyYAsYes) {
  for (const auto& [key, yes] :
       {std::pair{"Y", true}, std::pair{"y", true}, std::pair{"N", false},
        std::pair{"<Enter>", false}, std::pair{"<Esc>", false}, std::pair{"j", false}}) {
    s.Answer = !yes;
    ASSERT_TRUE(Run(AskYesNo, key));
    EXPECT_EQ(s.Answer, yes) << key;
  }
  EXPECT_EQ(s.LastKey, 0);  // not kept
}

TEST_F(Prompts, APasteAnswersNothing) {
  // If the pasted y counted, the answer would be yes; the typed n after it is the one that must be
  // read.
  ASSERT_TRUE(Run(AskYesNo, "<Paste>y</Paste>n"));
  EXPECT_FALSE(s.Answer);
  // The hexadecimal escape ends at '<', which is no hex digit, so exactly one Esc byte is pasted.
  ASSERT_TRUE(Run(AskQuitPage, "<Paste>\x1b</Paste>x"));
  EXPECT_FALSE(s.Aborted);
  EXPECT_EQ(s.LastKey, 'x');
}

// An arrow reads as byte 0 at a prompt; its scan code is the next key.
TEST_F(Prompts, AnExtendedKeyLeavesItsScanCodeForTheNextRead) {
  ASSERT_TRUE(Run(AskPrint, "<Down>"));
  EXPECT_FALSE(s.PrintRequested);
  EXPECT_EQ(s.LastKey, 0);
  // No key is supplied here: the Down arrow's scan code, 80, is still waiting, and as a character
  // it is 'P', so the prompt prints.
  ASSERT_TRUE(Run(AskPrint, ""));
  EXPECT_TRUE(s.PrintRequested);

  ASSERT_TRUE(Run(AskYesNo, "<F1>"));
  EXPECT_FALSE(s.Answer);
  // Takes the leftover of F1, whose scan code 59 is the character ';'.
  EXPECT_EQ(p.toolkit.GetKeyCode().code, ';');
}

TEST_F(Prompts, MovieCardShowsLabelsAndValuesInTheConsoleColours) {
  AddMovie({"Casablanca", "Drama", "T12", "classic", "Bogart", "Bergman", "", "PG", "102 min"});
  s.CurrentIndex = 1;
  // Moves the cursor off the corner, so that finding it at column 1, row 1 below is the card's
  // doing.
  p.console.GotoXY(40, 20);
  ShowMovieCard(p);
  const Grid& g = p.layer.grid;
  const char* labels[] = {"Name",    "Type",    "Tape",   "Comment", "Star #1",
                          "Star #2", "Star #3", "Rating", "Run Time"};
  const char* values[] = {"Casablanca", "Drama", "T12", "classic", "Bogart",
                          "Bergman",    "",      "PG",  "102 min"};
  // Entry i stands in row 2 + i, so the nine fill rows 2 to 10 and row 11 must be blank.
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(TextAt(g, {.row = 2 + i, .col = 15}, labels[i], Attr(White, Blue))) << labels[i];
    EXPECT_TRUE(TextAt(g, {.row = 2 + i, .col = 30}, values[i], Attr(LightCyan, Blue)))
        << labels[i];
  }
  // Star #3 is empty, which gives TextAt nothing to compare; its row is therefore checked for
  // blanks from column 30 to the edge.
  EXPECT_EQ(RowText(g, 8, 30, 80), std::string(51, ' '));
  EXPECT_EQ(RowText(g, 11), std::string(80, ' '));
  EXPECT_EQ(g.cursor.col, 1);
  EXPECT_EQ(g.cursor.row, 1);
}

}  // namespace
