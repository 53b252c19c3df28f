// Entering movies: the passes, when a movie counts as stored, the ways out,
// help, the full catalogue and the sort at the end.

#include <algorithm>
#include <string>
#include <vector>

#include "app/Cassadex.h"
#include "catalogue/MovieFields.h"
#include "edit/EnterMovies.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

// Byte 250 fills the unused cells of an input field on the screen.
constexpr char Dot = static_cast<char>(250);

class EnterMoviesTest : public FlowTest {
 protected:
  // Frames are recorded from the start, because "Sorting..." and the prompts are gone from the
  // screen by the time a run returns. Showed searches these frames.
  EnterMoviesTest() { backend.RecordFrames(true); }

  // The keys for one movie: the nine fields in card order, each ended by
  // Enter (missing ones left empty), then the key for "Press Any Key".
  static std::string MovieKeys(std::initializer_list<std::string_view> fields,
                               std::string_view anyKey = "k") {
    std::string keys;
    std::size_t given = 0;
    for (std::string_view f : fields) {
      keys += f;
      keys += "<Enter>";
      ++given;
    }
    // Each "<Enter>" is seven characters long. Tests cut this string at multiples of 7 to stop
    // after a given field, so the spelling of the key matters to them.
    for (; given < 9; ++given) keys += "<Enter>";
    return keys + std::string(anyKey);
  }
  bool Showed(OneBasedSpot start, const std::string& text) const {
    return std::ranges::any_of(
        backend.Frames(), [&](const Grid& g) { return TextAt(g, start, text, Attr(White, Blue)); });
  }
  bool SortingShown() const { return Showed({.row = 12, .col = 35}, "Sorting..."); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int slot = 1; slot <= s.MovieCount; ++slot) names.emplace_back(s.Movies[slot].Name.view());
    return names;
  }
  // The name field is 40 cells wide. The text must not be longer, or the unsigned subtraction
  // wraps round to a huge count.
  static std::string NameField(const std::string& text) {
    return text + std::string(40 - text.size(), Dot);
  }
};

TEST_F(EnterMoviesTest, TwoMoviesInOneRunEndInNameOrder) {
  AddMovie({"Casablanca", "Drama"});
  AddMovie({"Metropolis", "SciFi"});
  // Cleared so that the 1 checked below can only come from the flow.
  s.HelpPage = 0;
  // The Enter after the second movie is an empty name, which ends the passes and starts the sort.
  ASSERT_TRUE(Run(EnterMovies, MovieKeys({"Zulu", "War", "T7", "epic", "Caine", "Baker", "Booth",
                                          "PG", "138 min"}) +
                                   MovieKeys({"Alien", "SciFi", "T8"}) + "<Enter>"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alien", "Casablanca", "Metropolis", "Zulu"}));
  const char* zulu[] = {"Zulu", "War", "T7", "epic", "Caine", "Baker", "Booth", "PG", "138 min"};
  // Zulu was stored in slot 3 and Alien in slot 4; the sort moves Zulu to 4. Checking all nine
  // fields there shows that the whole record moved, not just its name.
  for (int field = 0; field < FieldCount; ++field)
    EXPECT_EQ(FieldText(s.Movies[4], field), zulu[field]) << field;
  EXPECT_EQ(s.Movies[1].Tape.view(), "T8");
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.HelpPage, 1);
  EXPECT_TRUE(SortingShown());
  // ScreenText drops trailing blanks and joins the 25 rows with line breaks, so an empty screen is
  // 24 of them.
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

// Waits at each step of one pass: where the movie is built, and when it
// starts to count.
TEST_F(EnterMoviesTest, AMovieCountsOnlyAfterItsLastField) {
  AddMovie({"Casablanca"});
  struct Step {
    std::string keys;
    bool modified;
    int count;
    OneBasedSpot at;
    std::string text;
  };
  // Nine Enters without the closing key. Its first 7 * 8 characters are eight Enters, which answer
  // Name to Rating and leave the flow waiting at Run Time.
  const std::string enters = MovieKeys({}, "");
  const Step steps[] = {
      {"", false, 1, {.row = 14, .col = 15}, "What is the Name ? "},
      {"Heat<Enter>", true, 1, {.row = 14, .col = 15}, "What is the Type ? "},
      {"Heat" + enters.substr(0, 7 * 8), true, 1, {.row = 14, .col = 15}, "What is the Run Time ?"},
      {"Heat" + enters, true, 2, {.row = 24, .col = 28}, "Press Any Key to Continue"},
  };
  for (const Step& step : steps) {
    // Each step starts from the same state: one stored movie, so the new one is built in slot 2,
    // and no change mark left by the step before.
    s.MovieCount = 1;
    s.Modified = false;
    EXPECT_FALSE(Run(EnterMovies, step.keys)) << step.text;
    // The movie is built in the slot after the last stored one, while MovieCount still leaves it
    // out.
    EXPECT_EQ(s.CurrentIndex, 2) << step.text;
    EXPECT_EQ(s.Modified, step.modified) << step.text;
    EXPECT_EQ(s.MovieCount, step.count) << step.text;
    EXPECT_TRUE(TextAt(Shown(), step.at, step.text, Attr(White, Blue))) << step.text;
  }
}

TEST_F(EnterMoviesTest, AnEmptyNameAddsNothingYetSorts) {
  AddMovie({"Zulu"});
  AddMovie({"Alien"});  // renamed in the update menu, out of order
  ASSERT_TRUE(Run(EnterMovies, "<Enter>"));
  EXPECT_EQ(s.MovieCount, 2);
  // The sort swaps the two movies, yet it does not mark the catalogue as changed.
  EXPECT_FALSE(s.Modified);
  EXPECT_TRUE(SortingShown());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alien", "Zulu"}));
}

TEST_F(EnterMoviesTest, TheHelpWordShowsPageOneAndAsksForTheSameSlotAgain) {
  AddMovie({"Casablanca"});
  EXPECT_FALSE(Run(EnterMovies, "hElP<Enter>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 35}, "Help Screen", Attr(Yellow, Cyan)));
  EXPECT_EQ(s.HelpPage, 1);

  EXPECT_FALSE(Run(EnterMovies, "hElP<Enter>x"));
  EXPECT_EQ(s.CurrentIndex, 2);
  // The card was drawn while the slot still held the typed word. The prompt then empties the name,
  // so the field below it and the stored name are already blank.
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 30}, "hElP", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 14, .col = 34}, NameField(""), Attr(Black, LightGrey)));
  EXPECT_EQ(s.Movies[2].Name.view(), "");

  // The x closes the help page, and the empty name after it ends the flow without storing a movie.
  ASSERT_TRUE(Run(EnterMovies, "help<Enter>x<Enter>"));
  EXPECT_EQ(s.MovieCount, 1);
  EXPECT_FALSE(s.Modified);
}

TEST_F(EnterMoviesTest, TheHelpWordWithABlankIsAName) {
  // The word is compared whole, so the trailing blank makes it an ordinary name, and the blank is
  // stored with it.
  ASSERT_TRUE(Run(EnterMovies, MovieKeys({"help "}) + "<Enter>"));
  EXPECT_EQ(Names(), std::vector<std::string>{"help "});
}

TEST_F(EnterMoviesTest, EscInAFieldLeavesItEmptyAndTheMovieIsStored) {
  AddMovie({"Casablanca"});
  // Slot 2 is free, so the new movie is built on top of these values. A field left with Esc must
  // not bring them back.
  MovieRec& slot = s.Movies[2];  // what a deleted movie left behind
  slot.Type.assign("Old");
  slot.Comment.assign("Old");
  ASSERT_TRUE(
      Run(EnterMovies, "Heat<Enter><Esc>T1<Enter><Esc>" + MovieKeys({}).substr(7 * 4) + "<Enter>"));
  ASSERT_EQ(s.MovieCount, 2);
  EXPECT_EQ(s.Movies[2].Name.view(), "Heat");
  EXPECT_EQ(s.Movies[2].Type.view(), "");
  EXPECT_EQ(s.Movies[2].Tape.view(), "T1");
  EXPECT_EQ(s.Movies[2].Comment.view(), "");
}

TEST_F(EnterMoviesTest, TheLastFreeSlotEndsThePasses) {
  // Only the count is raised; the slots between keep empty names. They sort before Alien and Zulu,
  // which is why Zulu ends up in the last slot.
  s.MovieCount = MaxMovies - 1;
  s.Movies[1].Name.assign("Zulu");
  // No Enter for an empty name follows: once the table is full the passes end by themselves.
  ASSERT_TRUE(Run(EnterMovies, MovieKeys({"Alien"})));
  EXPECT_EQ(backend.EventsLeft(), 0U);
  EXPECT_EQ(s.MovieCount, MaxMovies);
  EXPECT_TRUE(SortingShown());
  EXPECT_EQ(s.Movies[MaxMovies].Name.view(), "Zulu");
}

TEST_F(EnterMoviesTest, AFullCatalogueIsRefusedUnchangedAndUnsorted) {
  s.MovieCount = MaxMovies;
  // These two are out of order on purpose, so a sort would show. The help page set below must also
  // survive, as the refusal comes before the flow sets its own.
  s.Movies[1].Name.assign("Zulu");
  s.Movies[2].Name.assign("Alien");
  s.HelpPage = 3;
  EXPECT_FALSE(Run(EnterMovies, ""));
  EXPECT_EQ(ScreenText(Shown()), std::string(11, '\n') + std::string(28, ' ') +
                                     "The Data Base is full !" + std::string(12, '\n') +
                                     std::string(27, ' ') + "Press Any Key to Continue\n");
  ASSERT_TRUE(Run(EnterMovies, "k"));
  EXPECT_EQ(s.Movies[1].Name.view(), "Zulu");
  EXPECT_EQ(s.HelpPage, 3);
  EXPECT_FALSE(s.Modified);
  EXPECT_FALSE(SortingShown());
}

// The arrow at "Press Any Key" reads as byte 0 there; its scan code is
// the first key of the next name.
TEST_F(EnterMoviesTest, AnExtendedKeyAfterAMovieTypesIntoTheNextName) {
  // The scan code of the right arrow is 77, the letter M; that of F1 is 59, a semicolon.
  for (const auto& [key, typed] : {std::pair{"<Right>", "M"}, std::pair{"<F1>", ";"}}) {
    EXPECT_FALSE(Run(EnterMovies, MovieKeys({"Heat"}, key))) << key;
    EXPECT_TRUE(TextAt(Shown(), {.row = 14, .col = 34}, NameField(typed), Attr(Black, LightGrey)))
        << key;
  }
}

TEST_F(EnterMoviesTest, EAtTheMainMenuEntersMovies) {
  backend.Type("<Esc>e" + MovieKeys({"Zulu"}) + "<Enter>");
  EXPECT_EQ(RunCassadex(backend, printer).exitCode, 255);  // the keys ran out at the menu
  EXPECT_TRUE(Showed({.row = 14, .col = 15}, "What is the Name ? "));
  EXPECT_TRUE(SortingShown());
  // The screen left at the end is the main menu again, so the flow returned there after its sort.
  EXPECT_TRUE(TextAt(Shown(), {.row = 9, .col = 39}, "Enter Movie", Attr(Blue, LightGrey)));
}

}  // namespace
