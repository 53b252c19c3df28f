// The printed catalogue, the single-movie sheet and their questions,
// compared byte for byte with bytes built here from the report layouts.

#include <string>

#include "base/RunTimeError.h"
#include "lookup/PrintedReports.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

std::string Line(const std::string& text = "") { return text + "\r\n"; }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Texts placed at 1-based columns, blanks between.
std::string AtColumns(std::initializer_list<std::pair<int, std::string>> texts) {
  // Each text is placed by first bringing the line to one column less than its own: for column 44
  // the line becomes 43 long. The columns must rise and the texts must not overlap, since resize
  // would cut a line that is already longer.
  std::string line;
  for (const auto& [col, text] : texts) {
    line.resize(static_cast<std::size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

// The constants below are built from one another, so their order matters: PageBreak needs Header
// to be set before it.
const std::string Header =
    Line(AtColumns({{1, "MOVIE"}, {44, "TYPE"}, {55, "TAPE"}, {62, "COMMENT"}})) +
    Line(std::string(68, '-'));
const std::string Title = Line(Blanks(13) + "Brightfold's Cassadex") + Line();
// A later page repeats the column header but not the title.
const std::string PageBreak = Line("\f") + Header;
const std::string FormFeed = "\f\r\n";

std::string Total(int movies) {
  return Line() + Line(Blanks(32) + "Total Movies = " + std::to_string(movies));
}

// The movies of the long catalogues hold a name only.
std::string NameOf(int n) { return "Movie " + std::to_string(n); }
// The dots fill 43, 11 and 7 columns and the line ends there, since an empty comment adds nothing.
// The second line keeps its full 80 columns even when stars, rating and run time are all empty.
// The name may have at most 43 characters.
std::string NameOnlyEntry(const std::string& name) {
  return Line(name + std::string(43 - name.size(), '.') + std::string(11, '.') +
              std::string(7, '.')) +
         Line(Blanks(80)) + Line();
}
std::string Entries(int from, int to) {
  std::string all;
  for (int n = from; n <= to; ++n) all += NameOnlyEntry(NameOf(n));
  return all;
}

class PrintedReports : public FlowTest {
 protected:
  void AddMovies(int count) {
    for (int n = 1; n <= count; ++n) AddMovie({NameOf(n)});
  }
};

TEST_F(PrintedReports, CatalogueBreaksThePageAfterEvery19thMovie) {
  struct Case {
    int movies;
    std::string expected;
  };
  // The break comes right after the 19th movie without a look at what follows. With 19 or 38
  // movies the last page therefore holds the header and the total alone.
  const Case cases[] = {
      {0, Title + Header + Total(0)},
      {1, Title + Header + Entries(1, 1) + Total(1)},
      {19, Title + Header + Entries(1, 19) + PageBreak + Total(19)},
      {20, Title + Header + Entries(1, 19) + PageBreak + Entries(20, 20) + Total(20)},
      {38, Title + Header + Entries(1, 19) + PageBreak + Entries(20, 38) + PageBreak + Total(38)},
  };
  for (const Case& c : cases) {
    AllocateCatalogue(s);
    s.MovieCount = 0;
    AddMovies(c.movies);
    // A report must start its own count. If it went on from 7, the first page would break too
    // early.
    s.LineCount = 7;  // left over from an earlier listing
    // The printer keeps the bytes of all the cases, so each compares only what came after this
    // point.
    const std::size_t before = printer.Printed().size();
    ASSERT_TRUE(Run(PrintAllMovies, "n"));
    EXPECT_EQ(printer.Printed().substr(before), c.expected) << c.movies << " movies";
  }
}

TEST_F(PrintedReports, EntryLinesOfAFullMovieAndOfANameOnly) {
  AddMovie({"The Longest Movie Title Ever Put On Tape", "Thriller", "T123", "Seen it five times",
            "Humphrey Bogart Jr", "Ingrid Bergman Two", "Claude Rains Three", "PG-13+",
            "1h 42m 30sec"});
  AddMovie({"Casablan"});
  ASSERT_TRUE(Run(PrintAllMovies, "n"));
  const std::string full =
      Line("The Longest Movie Title Ever Put On Tape...Thriller...T123...Seen it five times") +
      Line("Humphrey Bogart Jr  Ingrid Bergman Two  Claude Rains Three  PG-13+  1h 42m 30sec") +
      Line();
  const std::string nameOnly =
      Line("Casablan" + std::string(35, '.') + std::string(11, '.') + std::string(7, '.')) +
      Line(Blanks(80)) + Line();
  EXPECT_EQ(printer.Printed(), Title + Header + full + nameOnly + Total(2));
}

TEST_F(PrintedReports, FormFeedOnlyOnY) {
  for (const auto& [key, feed] : {std::pair{"y", true}, std::pair{"Y", true}, std::pair{"n", false},
                                  std::pair{"<Enter>", false}}) {
    const std::size_t before = printer.Printed().size();
    // This run stops at the question. The mark was taken before it, so a byte sent before the
    // answer would show up in the comparison below.
    EXPECT_FALSE(Run(AskFormFeed, ""));
    EXPECT_TRUE(
        TextAt(Shown(), {.row = 12, .col = 28}, "Do you want a Form Feed ?", Attr(White, Blue)));
    ASSERT_TRUE(Run(AskFormFeed, key));
    EXPECT_EQ(printer.Printed().substr(before), feed ? FormFeed : "") << key;
    EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
  }
}

TEST_F(PrintedReports, SheetPrintsEveryLabelEvenForAnEmptyField) {
  AddMovie({"Other"});
  AddMovie({"Casablanca", "Drama", "T12", "", "Bogart", "Bergman", "Rains", "PG", "102 min"});
  // Choosing the second movie shows that the sheet follows CurrentIndex and not the first slot.
  s.CurrentIndex = 2;
  // The sheet asks nothing, so it is called directly and needs no keys.
  PrintMovieSheet(p);
  const std::string indent = Blanks(20);
  EXPECT_EQ(printer.Printed(),
            Line() + Line(indent + "Name       Casablanca") + Line(indent + "Type       Drama") +
                Line(indent + "Tape       T12") + Line(indent + "Comment    ") +
                Line(indent + "Star #1    Bogart") + Line(indent + "Star #2    Bergman") +
                Line(indent + "Star #3    Rains") + Line(indent + "Rating     PG") +
                Line(indent + "Run Time   102 min") + Line());
}

TEST_F(PrintedReports, PrintAllAsksAndPrintsOnlyOnY) {
  AddMovies(1);
  const std::string report = Title + Header + Entries(1, 1) + Total(1);
  struct Case {
    const char* keys;
    std::string printed;
  };
  // The first key answers the question and the second the form feed, which is asked only after a
  // printout. Esc, Enter and an arrow key count as no.
  for (const Case& c : {Case{"yn", report}, Case{"Yy", report + FormFeed}, Case{"n", ""},
                        Case{"<Esc>", ""}, Case{"<Enter>", ""}, Case{"<Down>", ""}}) {
    const std::size_t before = printer.Printed().size();
    // Clearing the page each time shows that the question sets its own help page, whatever the
    // answer.
    s.HelpPage = 0;
    ASSERT_TRUE(Run(AskPrintAll, c.keys)) << c.keys;
    EXPECT_EQ(printer.Printed().substr(before), c.printed) << c.keys;
    EXPECT_EQ(s.HelpPage, 5);
  }
}

TEST_F(PrintedReports, PrintAllQuestionAndItsHelp) {
  AddMovies(1);
  EXPECT_FALSE(Run(AskPrintAll, ""));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 24}, "Do you want to Print ALL movies ?",
                     Attr(White, Blue)));
  EXPECT_FALSE(Run(AskPrintAll, "<F1>"));
  EXPECT_NE(ScreenText(Shown()).find("Answer Y to print every movie"), std::string::npos);
  // Help uses up the question: Run gives true and nothing is printed, so a user who read the help
  // has to ask for the printout again.
  ASSERT_TRUE(Run(AskPrintAll, "<F1>y"));  // the key after help only closes it
  EXPECT_EQ(printer.Printed(), "");
  EXPECT_EQ(ScreenText(p.layer.grid), std::string(24, '\n'));
}

TEST_F(PrintedReports, APrinterFaultEndsTheReportAtOnce) {
  AddMovies(3);
  // The printer takes 150 bytes and then fails with error 160. The title takes 38 bytes and the
  // header 140, so the fault falls among the dashes, before the first movie.
  printer.FailAfter(150, 160);
  try {
    Run(PrintAllMovies, "y");
    FAIL() << "the report went on";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number(), 160);
  }
  EXPECT_EQ(printer.Printed().size(), 150U);
  // The one event left is the y that would have answered it.
  EXPECT_EQ(backend.EventsLeft(), 1U);  // the form-feed question was never asked
}

}  // namespace

namespace {

// The screen the question leaves is shown before the first byte goes out,
// and each report is ended, closing the printer, once its form feed is
// asked.
TEST_F(PrintedReports, TheClearedScreenShowsWhileThePrinterWorks) {
  AddMovies(1);
  // Failing at the first byte stops the program just as printing starts, so the screen can be read
  // as it is at that moment.
  printer.FailAfter(0, 160);
  EXPECT_THROW(Run(AskPrintAll, "y"), RunTimeError);
  EXPECT_EQ(ScreenText(Shown()), std::string(24, '\n'));
}

TEST_F(PrintedReports, EachReportIsEndedAfterItsFormFeedQuestion) {
  AddMovies(1);
  // One report refuses the form feed and the other takes it, as both answers must end the report.
  ASSERT_TRUE(Run(PrintAllMovies, "n"));
  ASSERT_TRUE(Run(PrintAllMovies, "y"));
  EXPECT_EQ(printer.ReportsEnded(), 2);
}

// A print the printer holds up ends with the Break that arrives, of the
// kind it is.
TEST_F(PrintedReports, ABreakEndsAPrintThePrinterHoldsUp) {
  AddMovies(3);
  // The printer takes 100 bytes and then no more, without an error, so only an event from outside
  // can end the wait.
  printer.StallAfter(100);
  backend.Push(InputEvent::HangUp(), 5000);
  try {
    // Called directly, since the hang-up pushed above is the only input it is to meet.
    PrintAllMovies(p);
    FAIL() << "the report went on";
  } catch (const RunTimeError& e) {
    EXPECT_TRUE(e.IsHangUp());
  }
  // The clock stands at the time of the hang-up, so the print waited until it came and ended then.
  EXPECT_EQ(backend.NowMs(), 5000);
  EXPECT_EQ(printer.Printed().size(), 100U);
}

}  // namespace
