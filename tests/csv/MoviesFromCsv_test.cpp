// Reading movies from CSV: what a spreadsheet may hand over, and every
// problem named by its line and field.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalogue/MovieFields.h"
#include "csv/JoinMovies.h"
#include "csv/TableBuilder.h"
#include "csv/TableMovies.h"

namespace {

// Feeds CSV text to the reader and checks either the movies that end up in the catalogue or the
// problems reported. Text goes through an in-memory stream into a table, the table into movies,
// and these are joined into the catalogue only if no problem was found. One test compares stored
// fields slot by slot, the other compares problems by line and wording. Both share one catalogue
// that is set up again for each case.
const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";

// Each row has a name and eight commas, which makes the nine fields of the header.
std::string Rows(int n) {
  std::string rows;
  for (int k = 1; k <= n; ++k) rows += "M" + std::to_string(k) + ",,,,,,,,\r\n";
  return rows;
}

class FromCsv : public ::testing::Test {
 protected:
  FromCsv() { AllocateCatalogue(s); }
  // The table's movies in place of the stored ones, as a plain import puts them.
  std::vector<ImportProblem> Import(const std::string& csv) {
    std::istringstream in(csv);
    const TableMovies found = MoviesFromTable(ReadCsv(in, CatalogueBounds(false)), {});
    // One problem anywhere keeps all the movies out, so a faulty table changes nothing in the
    // catalogue.
    if (found.problems.empty()) JoinMovies(s, found.movies, false);
    return found.problems;
  }
  // Every field of slot `slot`, comma-separated, as stored bytes.
  std::string Fields(int slot) const {
    std::string all;
    // The mark goes before each field but the first, so nine fields give eight marks, and a movie
    // with just a name reads "X||||||||".
    for (int f = 0; f < FieldCount; ++f)
      all += (f ? "|" : "") + std::string(FieldText(s.Movies[slot], f));
    return all;
  }
  Catalogue s;
};

// Expected movies stand in slot order, not in the order of the rows. Names sort by their bytes: "
// Up" comes first because a blank is below the letters, and "alien" comes after "Zorro" because
// small letters are above capitals. The two called "Alien" keep the order of their rows, 3 before
// 5.
TEST_F(FromCsv, TakesWhatASpreadsheetWrites) {
  const struct {
    const char* name;
    std::string csv;
    std::vector<std::string> movies;  // slots 1.. in order, fields split by |
  } cases[] = {
      {"every field",
       Header + "Alien,SF,12,\"dark, wet\",Sigourney,Tom,John,R,117 min\r\n",
       {"Alien|SF|12|dark, wet|Sigourney|Tom|John|R|117 min"}},
      {"quotes", Header + "\"Say \"\"when\"\"\",,,,,,,,\r\n", {"Say \"when\"||||||||"}},
      {"empty fields, LF line ends",
       Header.substr(0, Header.size() - 2) + "\nX,,,,,,,,\n",
       {"X||||||||"}},
      {"columns by name in any order, missing ones empty",
       "tape,NAME,comment\r\n7,Brazil,\"1985, Gilliam\"\r\n",
       {"Brazil||7|1985, Gilliam|||||"}},
      {"a byte order mark", "\xEF\xBB\xBFName\r\nCube\r\n", {"Cube||||||||"}},
      {"code page 437 characters",
       "Name,Comment\r\nAm\xC3\xA9lie,\xE2\x99\xAA \xE2\x96\x91\xC2\xA0\r\n",
       {"Am\x82lie|||\x0D \xB0\xFF|||||"}},
      {"fields exactly full, counted in code page 437",
       "Name,Comment\r\n" + std::string(40, 'n') + "," +
           [] {
             // Two bytes of UTF-8 for one stored byte: 18 of them are 36 bytes in the CSV but 18
             // in the field, so a limit counted on the UTF-8 text would wrongly refuse them.
             std::string e;
             for (int k = 0; k < 18; ++k) e += "\xC3\xA9";
             return e;
           }() +
           "\r\n",
       {std::string(40, 'n') + "|||" + std::string(18, '\x82') + "|||||"}},
      {"the program's name order, equal names as they came",
       "Name,Type\r\nalien,1\r\nZorro,2\r\nAlien,3\r\n Up,4\r\nAlien,5\r\nAliens,6\r\n",
       {" Up|4|||||||", "Alien|3|||||||", "Alien|5|||||||", "Aliens|6|||||||", "Zorro|2|||||||",
        "alien|1|||||||"}},
      {"a row shorter than the header, the missing fields empty",
       Header + "Brazil,Satire,7\r\nCube\r\n",
       {"Brazil|Satire|7||||||", "Cube||||||||"}},
      {"a header alone", Header, {}},
      {"a full catalogue", Header + Rows(2500), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is built once for the whole table, so its constructor does not help from the
    // second case on.
    AllocateCatalogue(s);
    EXPECT_EQ(Import(c.csv), std::vector<ImportProblem>{});
    // The 2500 movies are not written out in the table; their count stands in for them, and the
    // comparison with the empty list has to be skipped.
    if (std::string(c.name) == "a full catalogue") {
      EXPECT_EQ(s.MovieCount, 2500);
      continue;
    }
    // Has to stop the test on a mismatch, because the loop below uses the slot to index the
    // expected movies.
    ASSERT_EQ(s.MovieCount, static_cast<int>(c.movies.size()));
    for (int slot = 1; slot <= s.MovieCount; ++slot) EXPECT_EQ(Fields(slot), c.movies[slot - 1]);
    // The slot behind the last movie must have no name. For a header alone that is slot 1.
    EXPECT_TRUE(s.Movies[s.MovieCount + 1].Name.empty());
  }
}

TEST_F(FromCsv, NamesEveryProblemByLineAndField) {
  // One character more than a name can hold.
  const std::string tooLong(41, 'n');
  const struct {
    const char* name;
    std::string csv;
    std::vector<ImportProblem> problems;
  } cases[] = {
      {"nothing at all", "", {{1, "no header row"}}},
      {"an unknown column",
       "Name,Year\r\nX,1999\r\n",
       {{1,
         "no column is called \"Year\"; the columns are "
         "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime"}}},
      {"a column without a name",
       "Name,\r\nX,\r\n",
       {{1,
         "a column without a name; the columns are "
         "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime"}}},
      {"a column twice", "Name,Type,type\r\n", {{1, "the column Type twice"}}},
      {"no Name column", "Type\r\nSF\r\n", {{1, "no Name column; every movie needs a name"}}},
      {"an extra field",
       Header + "A,,,,,,,,,\r\nB,,,,,,,,\r\nC,,\r\nD,,,,,,,,,,\r\n",
       {{2, "10 fields where the header has 9"}, {5, "11 fields where the header has 9"}}},
      {"one character too many",
       "Name,Tape\r\n" + tooLong + ",12345\r\n",
       {{2, "Name: 41 characters, at most 40 fit"}, {2, "Tape: 5 characters, at most 4 fit"}}},
      {"outside the code page",
       "Name,Comment\r\nA,5 \xE2\x82\xAC\r\nB\xE2\x80\x94"
       "C,ok\r\n",
       {{2, "Comment: U+20AC \"\xE2\x82\xAC\" is not a character of code page 437"},
        {3, "Name: U+2014 \"\xE2\x80\x94\" is not a character of code page 437"}}},
      {"a line end inside a field, and the lines after it",
       "Name,Comment\r\nA,\"two\r\nlines\"\r\n,x\r\n",
       {{2, "Comment: U+000D (a line end) is not a character of code page 437"},
        {4, "Name: empty; every movie needs a name"}}},
      {"no UTF-8", "Name\r\nCaf\xE9\r\n", {{2, "Name: not UTF-8 text"}}},
      {"an empty name",
       "Name,Type\r\n,SF\r\n\"\",x\r\n",
       {{2, "Name: empty; every movie needs a name"},
        {3, "Name: empty; every movie needs a name"}}},
      {"bad CSV", Header + "A,\"b\"c,,,,,,,\r\n", {{2, "text after the closing quote of a field"}}},
      // The read stops there: nothing after that row is looked at.
      {"more than a catalogue holds",
       Header + Rows(2501) + std::string(41, 'x') + ",,,,,,,,\r\n",
       {{2502, "more than the 2500 movies a catalogue holds"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AllocateCatalogue(s);
    const std::vector<ImportProblem> problems = Import(c.csv);
    // Stops the test if the counts differ, since the loop reads both lists by the same index.
    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t k = 0; k < problems.size(); ++k) {
      EXPECT_EQ(problems[k].line, c.problems[k].line) << k;
      EXPECT_EQ(problems[k].what, c.problems[k].what) << k;
    }
  }
}

}  // namespace
