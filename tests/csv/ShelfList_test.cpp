// The shelf list by tape and the statistics of a small catalogue, as the
// tool shows them, and the printed shelf list's pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/Collection.h"

namespace {

using ShelfAndFigures = Collection;

TEST_F(ShelfAndFigures, TapesInLabelOrderWithTheirRunTimes) {
  const ToolRun r = Tool({"tapes"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Labels that are numbers sort by value, so 2 comes before 10, and the movie on no tape comes
  // last. Tape 1 adds 117 and 2h17, which is 137, to 254. A text that doesn't read as minutes is
  // quoted in its tape's heading, and each movie's line still shows the run time as it was
  // entered.
  EXPECT_EQ(r.out,
            "1: 2 movies, 254 minutes (4:14)\n"
            "  Alien       117\n"
            "  Aliens      2h17\n"
            "2: 1 movie, no run time in minutes; not read as minutes: \"about 2h\"\n"
            "  Brazil      about 2h\n"
            "10: 1 movie, 102 minutes (1:42)\n"
            "  Casablanca  1:42\n"
            "a2: 1 movie, 170 minutes (2:50)\n"
            "  Heat        170 min\n"
            "(no tape): 1 movie, no run time in minutes\n"
            "  Metropolis\n");
}

TEST_F(ShelfAndFigures, MoviesOfATapeInNameOrderTapesWithoutCase) {
  // T1 and t1 are one tape under one heading. Its total is 90 + 60 = 150, and "for 2 of them"
  // appears because Alpha has no run time there. An empty run time isn't reported as unreadable,
  // but the "?" on t2 is.
  Put("Name,Tape,RunTime\nzulu,T1,90\nBeta,t1,1:00\nAlpha,T1,\nAlpha,t2,?\n");
  EXPECT_EQ(Tool({"tapes"}).out,
            "T1: 3 movies, 150 minutes (2:30) for 2 of them\n"
            "  Alpha\n"
            "  Beta   1:00\n"
            "  zulu   90\n"
            "t2: 1 movie, no run time in minutes; not read as minutes: \"?\"\n"
            "  Alpha  ?\n");
}

TEST_F(ShelfAndFigures, StatisticsForAPersonAndAsCsv) {
  const ToolRun person = Tool({"stats"});
  EXPECT_EQ(person.status, 0) << person.err;
  // Movies per tape leaves out the one on no tape: 5 / 4 = 1.25, shown as 1.3. The average divides
  // by the four run times that could be read: 526 / 4 = 131.5, shown as 132. Types, ratings and
  // stars go by count, with ties in name order, while the empty fields keep the order of the
  // record.
  EXPECT_EQ(person.out,
            "Catalogue\n"
            "  movies                  6\n"
            "  tapes                   4\n"
            "  movies on no tape       1\n"
            "  movies per tape       1.3\n"
            "\n"
            "Run time\n"
            "  read as minutes         4\n"
            "  total minutes         526\n"
            "  total (h:mm)         8:46\n"
            "  average minutes       132\n"
            "  not read as minutes     1\n"
            "\n"
            "Type\n"
            "  Drama                   2\n"
            "  Horror                  2\n"
            "  Comedy                  1\n"
            "  Crime                   1\n"
            "\n"
            "Rating\n"
            "  R                       4\n"
            "  PG                      1\n"
            "\n"
            "Star\n"
            "  Sigourney Weaver        2\n"
            "  Al Pacino               1\n"
            "  Humphrey Bogart         1\n"
            "  Ingrid Bergman          1\n"
            "  Jonathan Pryce          1\n"
            "  Michael Biehn           1\n"
            "  Robert De Niro          1\n"
            "  Tom Skerritt            1\n"
            "\n"
            "Empty fields\n"
            "  Name                    0\n"
            "  Type                    0\n"
            "  Tape                    1\n"
            "  Comment                 4\n"
            "  Star #1                 1\n"
            "  Star #2                 2\n"
            "  Star #3                 5\n"
            "  Rating                  1\n"
            "  Run Time                1\n"
            "\n"
            "Loans\n"
            "  tapes out               0\n");
  const std::string csv = Tool({"stats", "--csv"}).out;
  // The cut at the first "Type," leaves the header and the two sections before the types.
  EXPECT_EQ(csv.substr(0, csv.find("Type,")),
            "section,key,value\r\n"
            "Catalogue,movies,6\r\n"
            "Catalogue,tapes,4\r\n"
            "Catalogue,movies on no tape,1\r\n"
            "Catalogue,movies per tape,1.3\r\n"
            "Run time,read as minutes,4\r\n"
            "Run time,total minutes,526\r\n"
            "Run time,total (h:mm),8:46\r\n"
            "Run time,average minutes,132\r\n"
            "Run time,not read as minutes,1\r\n");
  EXPECT_NE(csv.find("\r\nStar,Sigourney Weaver,2\r\nStar,Al Pacino,1\r\n"), std::string::npos);
}

TEST_F(ShelfAndFigures, AnEmptyCatalogue) {
  Put("Name\n");
  EXPECT_EQ(Tool({"tapes"}).out, "");
  const std::string figures = Tool({"stats"}).out;
  // Only the first section is compared, up to its blank line. It has no line for movies per tape,
  // since there is no tape to divide by.
  EXPECT_EQ(figures.substr(0, figures.find("\n\n")),
            "Catalogue\n"
            "  movies                  0\n"
            "  tapes                   0\n"
            "  movies on no tape       0");
}

// Text that ends with the separator gives an empty last part, which the counts below allow for.
// The separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(by, at);
    // Without a further match next is npos, and substr stops at the end of the text.
    parts.push_back(text.substr(at, next - at));
    if (next == std::string::npos) return parts;
    at = next + by.size();
  }
}

// 70 movies on three tapes: 76 lines of tapes, so a page of 57 lines, a
// form feed, the header again and the other 19.
TEST_F(ShelfAndFigures, PrintedPagesAsThePrintedCatalogue) {
  std::string csv = "Name,Tape,RunTime\n";
  // Numbers from 101 to 170 have the same width, so name order is number order. The remainder of k
  // by 3 deals the movies out in turn: k = 3 goes to tape 1, k = 1 to tape 2. The first name ends
  // in an e acute, two bytes in UTF-8.
  for (int k = 1; k <= 70; ++k)
    csv += "Movie " + std::to_string(100 + k) + (k == 1 ? "\xc3\xa9" : "") + "," +
           std::to_string(k % 3 + 1) + ",90\n";
  Put(csv);
  const ToolRun r = Tool({"tapes", "--print"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string printed = folder.Read("LPT1");
  // The two counts agree only if a CR stands before every LF.
  EXPECT_EQ(Split(printed, "\n").size(), Split(printed, "\r\n").size()) << "a line end without CR";
  // The accented letter comes out as the single byte 0x82, its code in DOS code pages 437 and 850.
  EXPECT_NE(printed.find("Movie 101\x82..."), std::string::npos) << "the catalogue's bytes";

  const std::string header =
      "TAPE   MOVIE                                      RUN TIME\r\n"
      "----------------------------------------------------------\r\n";
  // Each form feed is followed by a line end, so both belong to the separator. The one that closes
  // the list leaves the empty third part.
  const std::vector<std::string> pages = Split(printed, "\f\r\n");
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(pages[2], "") << "the list ends with a form feed";
  const std::string title = "             Brightfold's Cassadex\r\n\r\n";
  // Found at 0 means the page starts with this text. The title stands on the first page only, the
  // column header on both.
  ASSERT_EQ(pages[0].rfind(title + header, 0), 0U);
  // The extra part is the empty one behind the last line end.
  EXPECT_EQ(Split(pages[0].substr(title.size() + header.size()), "\r\n").size(), 57U + 1);
  ASSERT_EQ(pages[1].rfind(header, 0), 0U);
  const std::vector<std::string> last = Split(pages[1].substr(header.size()), "\r\n");
  // Behind the 19 lines come a blank line, the total and the empty part after its line end.
  ASSERT_EQ(last.size(), 19U + 3);
  EXPECT_EQ(last[19], "");
  EXPECT_EQ(last[20], "                                Total Tapes = 3");
  // Title, blank line and two header lines take indexes 0 to 3. The tape's label is printed with
  // its first movie only.
  EXPECT_EQ(Split(pages[0], "\r\n")[4], "1......Movie 103..................................90");
  EXPECT_EQ(Split(pages[0], "\r\n")[5], "       Movie 106..................................90");
  // Tape 1 holds k = 3, 6 and so on to 69, which is 23 movies: 23 * 90 = 2070 minutes, or 34:30.
  EXPECT_NE(pages[0].find("\r\n       23 movies, 2070 minutes (34:30)\r\n\r\n2......"),
            std::string::npos);
}

// The program's printer setting: a command gets the very bytes the file
// would, and a printer that fails is named with the reason.
TEST_F(ShelfAndFigures, ThePrinterAsTheProgramSetsIt) {
  // This run, without settings, writes the LPT1 file that the piped output is compared with.
  ASSERT_EQ(Tool({"tapes", "--print"}).status, 0);
  Settings settings;
  // The leading bar makes the rest a command, which gets the list on its standard input.
  settings.printer = "|cat > piped";
  const ToolRun piped = Tool({"tapes", "--print"}, settings);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(folder.Read("piped"), folder.Read("LPT1"));

  settings.printer = "no/such/folder/printer";
  const ToolRun r = Tool({"tapes", "--print"}, settings);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "cassadex-csv: Runtime error 160 at writing to the printer: there is no such printer: "
            "no/such/folder/printer (No such file or directory)\n");
}

}  // namespace
