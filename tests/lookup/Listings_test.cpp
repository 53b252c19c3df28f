// The screen listing of movies: the columns of an entry, the pages of
// seven movies, and the whole catalogue with its total.

#include <string>

#include "lookup/Listings.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

class Listings : public FlowTest {};

// The text is 68 columns long; a test that compares a whole row has to add the 12 blanks up to
// column 80.
const std::string HeaderRow =
    "Movie" + std::string(38, ' ') + "Type" + std::string(7, ' ') + "Tape   Comment";

// The first movie fills its fields, so the fixed gaps between columns show; the second has only a
// name, so the padding of empty fields shows.
TEST_F(Listings, AnEntryFillsItsColumnsWithDotsAndBlanks) {
  AddMovie({"The Longest Movie Title Ever Put On Tape", "Thriller", "T123", "Seen it five times",
            "Humphrey Bogart Jr", "Ingrid Bergman Two", "Claude Rains Three", "PG-13+",
            "1h 42m 30sec"});
  AddMovie({"Short"});
  ASSERT_FALSE(Run(ListAllMovies, ""));
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 1}, "Movie", Attr(White, Green)));
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 44}, "Type", Attr(White, Green)));
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 55}, "Tape", Attr(White, Green)));
  EXPECT_TRUE(TextAt(g, {.row = 1, .col = 62}, "Comment", Attr(White, Green)));
  EXPECT_EQ(RowText(g, 1), HeaderRow + std::string(12, ' '));
  // The name has 40 letters and three dots, which puts the type at column 44. Type and tape end in
  // three dots too, and the comment takes the last 19 columns with a blank at its end.
  EXPECT_EQ(RowText(g, 2),
            "The Longest Movie Title Ever Put On Tape...Thriller...T123...Seen it five times ");
  EXPECT_EQ(RowText(g, 3),
            "Humphrey Bogart Jr  Ingrid Bergman Two  Claude Rains Three  PG-13+ 1h 42m 30sec ");
  EXPECT_EQ(g.at({.row = 2, .col = 1}).attr, Attr(LightCyan, Blue));
  EXPECT_EQ(RowText(g, 4), std::string(80, ' '));
  // Empty type and tape still give their 11 and 7 dots, while an empty comment stays blank.
  EXPECT_EQ(RowText(g, 5),
            "Short" + std::string(38, '.') + std::string(18, '.') + std::string(19, ' '));
  EXPECT_EQ(RowText(g, 6), std::string(80, ' '));
  EXPECT_TRUE(TextAt(g, {.row = 23, .col = 32}, "Total movies = 2", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 24, .col = 28}, "Press Any Key to Continue", Attr(White, Blue)));
}

TEST_F(Listings, AllMoviesPageBySevenThenTheTotal) {
  struct Case {
    int movies;
    const char* pageKeys;
    std::string lastPageTop;  // the name on row 2 of the page with the total
  };
  // A page prompt follows every seventh movie, even the last one. Seven movies therefore need one
  // key and lead to a page that holds only the total, while 15 need two keys and leave Movie 15
  // alone on the third page.
  for (const Case& c :
       {Case{0, "", ""}, Case{7, "k", ""}, Case{8, "k", "Movie 8"}, Case{15, "kk", "Movie 15"}}) {
    // Each case starts from a new catalogue with the count at zero, or the movies of the case
    // before would be counted too.
    AllocateCatalogue(s);
    s.MovieCount = 0;
    for (int n = 1; n <= c.movies; ++n) AddMovie({"Movie " + std::to_string(n)});
    EXPECT_FALSE(Run(ListAllMovies, c.pageKeys));
    const std::string total = "Total movies = " + std::to_string(c.movies);
    // The total is centred on column 40: "Total movies = 8" has 16 letters and starts at 40 - 8 =
    // 32.
    EXPECT_TRUE(TextAt(Shown(), {.row = 23, .col = 40 - static_cast<int>(total.size()) / 2}, total,
                       Attr(White, Blue)))
        << c.movies;
    EXPECT_EQ(RowText(Shown(), 2).substr(0, c.lastPageTop.size()), c.lastPageTop);
    // The character after the name must be a dot, so that a longer name with the same start does
    // not pass. With no name expected, column 1 must be blank.
    EXPECT_EQ(RowText(Shown(), 2)[c.lastPageTop.size()], c.lastPageTop.empty() ? ' ' : '.');
    // One key more answers the prompt under the total, and the listing returns with the screen
    // cleared.
    ASSERT_TRUE(Run(ListAllMovies, std::string(c.pageKeys) + "k")) << c.movies;
    EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
  }
}

TEST_F(Listings, ThePagePromptFollowsTheSeventhMovie) {
  for (int n = 1; n <= 9; ++n) AddMovie({"Movie " + std::to_string(n)});
  EXPECT_FALSE(Run(ListAllMovies, ""));
  EXPECT_EQ(RowText(Shown(), 20, 1, 8), "Movie 7.");
  // The total would stand on row 23, so a blank row shows that it waits for the last page.
  EXPECT_EQ(RowText(Shown(), 23), std::string(80, ' '));
  EXPECT_EQ(RowText(Shown(), 24, 18, 61), "Press ESC to Quit, Any Other Key to Continue");
}

TEST_F(Listings, EscEndsTheListingWithoutTheTotal) {
  for (int n = 1; n <= 9; ++n) AddMovie({"Movie " + std::to_string(n)});
  // Had the listing gone on to its total, it would wait there for a key and Run would give false.
  ASSERT_TRUE(Run(ListAllMovies, "<Esc>"));
  EXPECT_TRUE(s.Aborted);
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

}  // namespace
