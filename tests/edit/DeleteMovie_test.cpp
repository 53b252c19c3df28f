// Deleting: two yeses remove a movie and close the gap to the end of the
// table; anything else removes nothing; the turns end where they should.

#include <algorithm>
#include <cstring>

#include "edit/DeleteMovie.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

class Delete : public FlowTest {
 protected:
  // Joins the names in slots 1 to MovieCount, each ended by a semicolon, so one string checks both
  // order and count. Slots past the count do not appear in it; Blank checks those.
  std::string Names() const {
    std::string all;
    for (int i = 1; i <= s.MovieCount; ++i) all += std::string(s.Movies[i].Name.view()) + ";";
    return all;
  }
  static bool Blank(const MovieRec& m) {
    // The offsets are the length bytes of the nine fields: Name takes 1 + 40 bytes, so Type starts
    // at 41, and 1 + 8 more put Tape at 50. Only lengths are read, so text left behind them does
    // not matter.
    for (int f = 0; f < 9; ++f)
      if (reinterpret_cast<const std::uint8_t*>(
              &m)[std::array{0, 41, 50, 55, 74, 93, 112, 131, 138}[f]] != 0)
        return false;
    return true;
  }
};

TEST_F(Delete, TheQuestionsStandOverTheCard) {
  AddMovie({"Alien"});
  EXPECT_FALSE(Run(DeleteMovie, "ali<Enter>1<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 30}, "Alien", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 30}, "Delete this Movie ?", Attr(White, Blue)));
  // Row 14 is still empty here, because the second question appears only after a yes to the first.
  EXPECT_EQ(Shown().at({.row = 14, .col = 30}).ch, ' ');
  EXPECT_FALSE(Run(DeleteMovie, "ali<Enter>1<Enter>y"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 30}, "Delete this Movie ?", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 14, .col = 30}, "Are you SURE ?", Attr(White, Blue)));
  EXPECT_EQ(s.HelpPage, 4);
}

TEST_F(Delete, TheOnlyMovie) {
  AddMovie({"Alien", "SF"});
  // Either case of y is a yes. The last Enter is an empty name at the next search, which ends the
  // flow.
  EXPECT_TRUE(Run(DeleteMovie, "ali<Enter>1<Enter>yY<Enter>"));
  EXPECT_EQ(s.MovieCount, 0);
  EXPECT_TRUE(Blank(s.Movies[1]));
  EXPECT_TRUE(s.Modified);
}

TEST_F(Delete, ANoAtEitherQuestionRemovesNothing) {
  AddMovie({"Alien"});
  // Enter and Esc remove nothing, just like n. In "y<Enter>" the Enter answers the second
  // question; the one added below ends the flow at the next name.
  for (const char* answers : {"n", "y<Enter>", "<Esc>", "yn"}) {
    EXPECT_TRUE(Run(DeleteMovie, std::string("ali<Enter>1<Enter>") + answers + "<Enter>"))
        << answers;
    EXPECT_EQ(s.MovieCount, 1) << answers;
  }
  EXPECT_FALSE(s.Modified);
}

TEST_F(Delete, LaterMoviesMoveUpWithTheirSpareBytes) {
  AddMovie({"Alien"});
  MovieRec& b = AddMovie({"Brazil, a very long name indeed"});
  b.Name.assign("Brazil");  // leaves the rest of the long name behind
  AddMovie({"Cube"});
  std::array<char, 151> brazil;
  // Copied before the run, because Cube takes over slot 2. Comparing all 151 bytes later also
  // catches a move that carries only the visible text.
  std::memcpy(brazil.data(), &s.Movies[2], 151);

  EXPECT_TRUE(Run(DeleteMovie, "alien<Enter>1<Enter>yy<Enter>"));
  EXPECT_EQ(Names(), "Brazil;Cube;");
  EXPECT_EQ(std::memcmp(&s.Movies[1], brazil.data(), 151), 0);
  EXPECT_TRUE(Blank(s.Movies[3]));
}

TEST_F(Delete, TheLastStoredMovieMovesNoOther) {
  AddMovie({"Alien"});
  AddMovie({"Brazil"});
  // The 2 is Brazil's slot number, not its place among the hits, where it is the first.
  EXPECT_TRUE(Run(DeleteMovie, "bra<Enter>2<Enter>yy<Enter>"));
  EXPECT_EQ(Names(), "Alien;");
  EXPECT_TRUE(Blank(s.Movies[2]));
}

TEST_F(Delete, FromAFullCatalogue) {
  for (int i = 1; i <= MaxMovies; ++i) AddMovie({"M" + std::to_string(i)});
  // Only slot 2500 lies above the gap, so M2500 moves to 2499 and its old slot must end up blank.
  EXPECT_TRUE(Run(DeleteMovie, "m2499<Enter>2499<Enter>yy<Enter>"));
  EXPECT_EQ(s.MovieCount, MaxMovies - 1);
  EXPECT_EQ(s.Movies[2499].Name, "M2500");
  EXPECT_TRUE(Blank(s.Movies[2500]));

  // This movie refills slot 2500, so the next removal happens at the very end of the table, with
  // no later slot to move from.
  AddMovie({"Last"});
  EXPECT_TRUE(Run(DeleteMovie, "last<Enter>2500<Enter>yy<Enter>"));
  EXPECT_EQ(s.MovieCount, MaxMovies - 1);
  EXPECT_EQ(s.Movies[2499].Name, "M2500");
  EXPECT_TRUE(Blank(s.Movies[2500]));
}

TEST_F(Delete, ThreeRemovalsInOneVisitAndTheNextListNumbersLower) {
  for (const char* name : {"Alien", "Aliens", "Alien 3", "Brazil", "Cube"}) AddMovie({name});
  EXPECT_TRUE(Run(DeleteMovie,
                  "alien<Enter>1<Enter>yy"  // Alien
                  "alien<Enter>1<Enter>yy"  // Aliens, now slot 1
                  "cube<Enter>3<Enter>yy"   // Cube, once slot 5
                  "<Enter>"));
  EXPECT_EQ(Names(), "Alien 3;Brazil;");
  for (int i = 3; i <= 5; ++i) EXPECT_TRUE(Blank(s.Movies[i])) << i;

  // Only Brazil contains an r. It was stored in slot 4 and is listed as 2 after two removals below
  // it.
  EXPECT_FALSE(Run(DeleteMovie, "r<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 5}, "  2", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 10}, "Brazil", Attr(LightCyan, Blue)));
}

TEST_F(Delete, TheHelpWordShowsPage4AndEndsTheFlow) {
  AddMovie({"Help"});
  // The help word wins over the search even though a movie of that name is stored.
  EXPECT_FALSE(Run(DeleteMovie, "hElP<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 35}, "Help Screen", Attr(Yellow, Cyan)));
  EXPECT_TRUE(
      TextAt(Shown(), {.row = 3, .col = 3}, "Type a piece of the movie's name", Attr(White, Cyan)));
  EXPECT_TRUE(Run(DeleteMovie, "hElP<Enter>k"));
  EXPECT_EQ(backend.EventsLeft(), 0U);
  EXPECT_EQ(s.MovieCount, 1);
}

TEST_F(Delete, ANegativeNumberAsksForTheNextNameAndNothingEndsIt) {
  AddMovie({"Alien"});
  EXPECT_FALSE(Run(DeleteMovie, "ali<Enter>-4<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 10}, "What is the Movie ? ", Attr(White, Brown)));
  // No name, no hit, the number 0 and an empty number each end the flow, unlike the negative
  // number above.
  for (const char* ending : {"<Enter>", "zzz<Enter>", "ali<Enter>0<Enter>", "ali<Enter><Enter>"})
    EXPECT_TRUE(Run(DeleteMovie, ending)) << ending;
  EXPECT_EQ(s.MovieCount, 1);
}

}  // namespace
