// The look-ups by type, tape, star and rating: which movies a key lists,
// how the screen listing pages, and the printout of the same matches.

#include <string>
#include <vector>

#include "lookup/LookUps.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

// Called with no text it gives the bare line end, which stands for an empty printed line in the
// expected bytes below.
std::string Line(const std::string& text = "") { return text + "\r\n"; }

// The dashes run to column 68, the last letter of COMMENT: that word starts at column 62 and has
// seven letters.
const std::string PrintedHeader =
    Line("MOVIE                                      TYPE       TAPE   COMMENT") +
    Line(std::string(68, '-'));

class ExactLookUps : public FlowTest {
 protected:
  // The movies differ just enough to tell a whole match from a near one. Gamma's type ends in a
  // blank, Delta's type goes on past "Drama", Gamma's tape T10 begins with T1 and Eps's tape is T1
  // with a blank after it. The empty type, tape, star and rating give an empty key something to
  // find. Changing a field here changes the expected lists of several tests.
  void SmallCatalogue() {
    // name, type, tape, comment, star 1..3, rating
    AddMovie({"Alpha", "Drama", "T1", "", "Smith", "Lee", "Wu", "PG"});
    AddMovie({"Beta", "DRAMA", "t1", "", "Jones", "SMITH", "smith", "pg"});
    AddMovie({"Gamma", "drama ", "T10", "", "Lee", "", "Wu", "PG "});
    AddMovie({"Delta", "Dramas", "", "", "Smithy", "Lee", "Wu", ""});
    AddMovie({"Eps", "", "T1 ", "", "Lee", "Lee", "Lee", "R"});
  }

  // The names at the start of each listed movie on the shown page.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    // An entry takes three rows, so the seven of a full page start at rows 2, 5, 8 and so on to
    // 20.
    for (int row = 2; row <= 20; row += 3) {
      const std::string line = RowText(Shown(), row);
      // A blank in column 1 marks the end of the list, as every listed name starts there.
      if (line[0] == ' ') break;
      // The name is padded with dots, so the first dot ends it. A test name must therefore hold no
      // dot of its own.
      names.push_back(line.substr(0, line.find('.')));
    }
    return names;
  }
};

TEST_F(ExactLookUps, KeysMatchWholeTextsInEitherCase) {
  SmallCatalogue();
  struct Case {
    void (*lookUp)(Program&);
    const char* keys;
    std::vector<std::string> listed;
  };
  // The order of the star cases matters, because the star question offers the last key again.
  // After "smith", <A-d> empties the field before Enter or a new key; without it "lee" would not
  // start from an empty field. The empty star key finds Gamma alone, whose second star is blank.
  // Eps holds Lee three times and is still listed once.
  const Case cases[] = {
      {LookUpByType, "drama<Enter>", {"Alpha", "Beta"}},
      {LookUpByType, "DRAMA <Enter>", {"Gamma"}},
      {LookUpByType, "<Enter>", {"Eps"}},
      {LookUpByType, "drama<Esc>", {"Eps"}},  // Esc leaves the key empty
      {LookUpByTape, "t1<Enter>", {"Alpha", "Beta"}},
      {LookUpByTape, "<Enter>", {"Delta"}},
      {LookUpByStar, "smith<Enter>", {"Alpha", "Beta"}},  // Beta once
      {LookUpByStar, "<A-d><Enter>", {"Gamma"}},
      {LookUpByStar, "<A-d>lee<Enter>", {"Alpha", "Gamma", "Delta", "Eps"}},
      {LookUpByRating, "Pg<Enter>", {"Alpha", "Beta"}},
      {LookUpByRating, "<Enter>", {"Delta"}},
      {LookUpByRating, "x<Enter>", {}},
  };
  for (const Case& c : cases) {
    // Run gives false when the keys are used up and the program still waits for one, and true when
    // the called function has returned.
    EXPECT_FALSE(Run(c.lookUp, c.keys));  // waits at the print question
    EXPECT_EQ(Listed(), c.listed) << c.keys;
    EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 17}, "Press ", Attr(Yellow, Blue))) << c.keys;
  }
  EXPECT_EQ(s.MovieCount, 5);
  EXPECT_FALSE(s.Modified);
  // Movies count from 1, so slot 0 is none of the five. It still holds the "x" typed for the last
  // rating case, while the count and the Modified flag show that typing a key is no edit of the
  // catalogue.
  EXPECT_EQ(s.Movies[0].Rating.view(), "x");
}

TEST_F(ExactLookUps, TheStarKeyIsOfferedAgainAndTheOtherKeysStartEmpty) {
  SmallCatalogue();
  EXPECT_FALSE(Run(LookUpByStar, "smith<Enter>"));
  // With no keys the run stops at the question, so the screen shows what the field holds before
  // anything is typed.
  EXPECT_FALSE(Run(LookUpByStar, ""));
  // The byte \xfa fills the unused places of a field. Finding it right after "smith" shows that
  // the old key is there and nothing follows it.
  EXPECT_EQ(RowText(Shown(), 14, 37, 42), "smith\xfa");
  // Enter alone takes the offered key as it stands and finds the same two movies.
  EXPECT_FALSE(Run(LookUpByStar, "<Enter>"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha", "Beta"}));

  EXPECT_FALSE(Run(LookUpByType, "drama<Enter>"));
  EXPECT_FALSE(Run(LookUpByType, ""));
  EXPECT_EQ(RowText(Shown(), 14, 34, 41), std::string(8, '\xfa'));
}

// Movie 7's type is switched between the two halves, so the same catalogue gives first six matches
// and then seven. The Comedy movie matches in neither.
TEST_F(ExactLookUps, SevenMatchesFillAPageSixDoNot) {
  for (int n = 1; n <= 7; ++n) AddMovie({"Movie " + std::to_string(n), "Drama"});
  AddMovie({"Other", "Comedy"});
  // Six: the print question follows the sixth at once.
  s.Movies[7].Type.assign("Horror");
  EXPECT_FALSE(Run(LookUpByType, "drama<Enter>"));
  EXPECT_EQ(Listed().size(), 6U);
  // Row 17 is where the sixth entry starts, 2 + 3 * 5. Its parts fill the row: 43 columns of name,
  // 11 of type, 7 of tape and 19 of comment make 80.
  EXPECT_EQ(RowText(Shown(), 17), "Movie 6" + std::string(36, '.') + "Drama" + std::string(6, '.') +
                                      std::string(7, '.') + std::string(19, ' '));
  // Row 20 is where a seventh entry would start.
  EXPECT_EQ(RowText(Shown(), 20), std::string(80, ' '));
  EXPECT_TRUE(TextAt(Shown(), {.row = 25, .col = 17}, "Press ", Attr(Yellow, Blue)));

  // Seven: the seventh ends on row 22 and the page prompt follows; any key
  // gives a fresh page with the header only, and the print question.
  s.Movies[7].Type.assign("Drama");
  EXPECT_FALSE(Run(LookUpByType, "drama<Enter>"));
  EXPECT_EQ(Listed().size(), 7U);
  EXPECT_EQ(RowText(Shown(), 20, 1, 7), "Movie 7");
  // The page prompt stands on row 24 and the print question on row 25, so the row alone tells
  // which of the two is waiting.
  EXPECT_TRUE(TextAt(Shown(), {.row = 24, .col = 18}, "Press ", Attr(White, Blue)));
  EXPECT_FALSE(Run(LookUpByType, "drama<Enter>k"));
  // The text of a screen drops the blanks at the end of each row and puts a line end between rows,
  // so 24 of them lead from row 1 to row 25.
  EXPECT_EQ(ScreenText(Shown()), "Movie" + std::string(38, ' ') + "Type" + std::string(7, ' ') +
                                     "Tape   Comment" + std::string(24, '\n') +
                                     std::string(16, ' ') +
                                     "Press  P  to Print, Any Other Key to Continue");
}

// Eight matches leave one for a second page. Run gives true, so after Esc neither that page nor a
// question waits for a key.
TEST_F(ExactLookUps, EscAtAPagePromptEndsWithoutThePrintQuestion) {
  for (int n = 1; n <= 8; ++n) AddMovie({"Movie " + std::to_string(n), "Drama"});
  ASSERT_TRUE(Run(LookUpByType, "drama<Enter><Esc>"));
  EXPECT_EQ(printer.Printed(), "");
}

TEST_F(ExactLookUps, ThePrintoutHoldsTheSameMatchesThenAnEmptyLine) {
  SmallCatalogue();
  // After the key, p answers the print question and y the form-feed question that follows the
  // printout.
  ASSERT_TRUE(Run(LookUpByTape, "t1<Enter>py"));
  const std::string blankStars = std::string(18, ' ') + "  ";
  // The second line of an entry is padded to 80 columns: three stars of 18, the rating of 6 and
  // the run time of 12, with two blanks between neighbours. Each entry ends with an empty line,
  // one more closes the list, and the form feed comes last.
  EXPECT_EQ(printer.Printed(),
            PrintedHeader +
                Line("Alpha" + std::string(38, '.') + "Drama" + std::string(6, '.') + "T1" +
                     std::string(5, '.')) +
                Line("Smith" + std::string(13, ' ') + "  Lee" + std::string(15, ' ') + "  Wu" +
                     std::string(16, ' ') + "  PG      " + std::string(12, ' ')) +
                Line() +
                Line("Beta" + std::string(39, '.') + "DRAMA" + std::string(6, '.') + "t1" +
                     std::string(5, '.')) +
                Line("Jones" + std::string(13, ' ') + "  SMITH" + std::string(13, ' ') + "  smith" +
                     std::string(13, ' ') + "  pg      " + std::string(12, ' ')) +
                Line() + Line() + "\f\r\n");
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

// The closing n refuses the form feed, so the bytes stop at the empty line.
TEST_F(ExactLookUps, NoMatchStillPrintsTheHeaderAndTheEmptyLine) {
  SmallCatalogue();
  ASSERT_TRUE(Run(LookUpByRating, "nc-17<Enter>pn"));
  EXPECT_EQ(printer.Printed(), PrintedHeader + Line());
}

TEST_F(ExactLookUps, AnyKeyButPAtThePrintQuestionPrintsNothing) {
  SmallCatalogue();
  ASSERT_TRUE(Run(LookUpByTape, "t1<Enter><Enter>"));
  EXPECT_EQ(printer.Printed(), "");
}

}  // namespace
