// Lending and returning tapes through the tool, step by step on one small
// catalogue, and the loans file they keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/Collection.h"
#include "csv/Loans.h"

namespace {

// Drives the lending commands of the tool from end to end and compares exit status, printed text
// and the loans.csv left behind. A table of steps runs in order on one folder, so the outcome of a
// step depends on the loans that earlier ones made or ended. Further tests look at loans through
// the other commands, at files that do not parse, and at loans whose tape has left the catalogue.
// The last one skips the tool and sends loans to CSV text and back in memory.
struct Step {
  std::vector<std::string> args;
  int status;
  std::string said;  // the whole of stdout, or the first line of stderr
};
// GoogleTest finds this by the namespace of its argument, so it has to stay in the same one as
// Step. The trace of a failing step then shows the command line instead of raw bytes.
void PrintTo(const Step& s, std::ostream* os) {
  for (const std::string& a : s.args) *os << a << ' ';
}

using LoanSteps = Collection;

// The order of the steps matters, since each sees the loans left by those before it. Tape 1, due
// 2026-02-14, is not overdue on that day but is on 2026-02-15. It can be lent to Carl only after
// Ann's return on 2026-02-16. Giving "A2" finds the tape stored as "a2", and the listing shows the
// stored spelling.
TEST_F(LoanSteps, LendAndReturnAsATable) {
  const Step steps[] = {
      {{"loans"}, 0, "no tape is out on loan\n"},
      {{"lend", "9", "Ann"}, 1, "cassadex-csv: no movie of the catalogue is on the tape \"9\""},
      {{"lend", "", "Ann"},
       1,
       "cassadex-csv: name the tape; movies without one are on no tape to lend"},
      {{"lend", "1", "Ann", "2026-02-30", "--today", "2026-02-01"},
       1,
       "cassadex-csv: the due date \"2026-02-30\" is not a day written YYYY-MM-DD"},
      {{"lend", "1", "Ann", "2026-01-31", "--today", "2026-02-01"},
       1,
       "cassadex-csv: the due date 2026-01-31 is before today, 2026-02-01"},
      {{"lend", "1", "Ann", "--today", "1.2.2026"},
       64,
       "cassadex-csv: --today \"1.2.2026\" is not a day written YYYY-MM-DD"},
      {{"lend", "1", "", "--today", "2026-02-01"},
       1,
       "cassadex-csv: say who has the tape, in plain UTF-8 text"},
      {{"lend", "1", "Ann\x1b[2J", "--today", "2026-02-01"},
       1,
       "cassadex-csv: say who has the tape, in plain UTF-8 text"},
      {{"lend", "1", "Ann", "2026-02-14", "--today", "2026-02-01"},
       0,
       "tape \"1\" lent to Ann, due 2026-02-14\n"},
      {{"lend", "A2", "Björn", "--today", "2026-02-03"}, 0, "tape \"A2\" lent to Björn\n"},
      {{"lend", "1", "Carl", "--today", "2026-02-05"},
       1,
       "cassadex-csv: the tape \"1\" is out already: Ann has it since 2026-02-01"},
      {{"loans", "--today", "2026-02-14"},
       0,
       "TAPE  WHO    SINCE       DUE         MOVIES\n"
       "1     Ann    2026-02-01  2026-02-14  Alien; Aliens\n"
       "a2    Björn  2026-02-03  -           Heat\n"},
      {{"loans", "--overdue", "--today", "2026-02-14"}, 0, "no tape is overdue\n"},
      {{"loans", "--overdue", "--today", "2026-02-15"},
       0,
       "TAPE  WHO  SINCE       DUE                 MOVIES\n"
       "1     Ann  2026-02-01  2026-02-14 overdue  Alien; Aliens\n"},
      {{"return", "10", "--today", "2026-02-15"},
       1,
       "cassadex-csv: the tape \"10\" is not out on loan"},
      {{"return", "1", "--today", "2026-01-01"},
       1,
       "cassadex-csv: the tape \"1\" was lent on 2026-02-01, after 2026-01-01"},
      {{"return", "1", "--today", "2026-02-16"}, 0, "tape \"1\" back on 2026-02-16\n"},
      {{"return", "1", "--today", "2026-02-16"},
       1,
       "cassadex-csv: the tape \"1\" is not out on loan"},
      {{"lend", "1", "Carl", "--today", "2026-03-01"}, 0, "tape \"1\" lent to Carl\n"},
      {{"loans", "--history", "1", "--today", "2026-03-02"},
       0,
       "TAPE  WHO   SINCE       DUE         RETURNED\n"
       "1     Ann   2026-02-01  2026-02-14  2026-02-16\n"
       "1     Carl  2026-03-01  -           (out)\n"},
      {{"loans", "--history", "10"}, 0, "the tape \"10\" was never lent\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::PrintToString(step));
    const ToolRun r = Tool(step.args);
    EXPECT_EQ(r.status, step.status) << r.err;
    // A step that succeeds must match stdout to the last byte. For a refusal only the first line
    // of stderr counts, so a hint printed below it does not matter; with no line end, find gives
    // npos and substr takes the whole text.
    if (step.status == 0)
      EXPECT_EQ(r.out, step.said);
    else
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), step.said);
  }
  // A return fills in the last field of its row instead of removing it, so tape 1 has two rows,
  // one for each loan, in the order of lending. The refused steps have left no row.
  EXPECT_EQ(folder.Read("loans.csv"),
            "Tape,Who,Since,Due,Returned\r\n"
            "1,Ann,2026-02-01,2026-02-14,2026-02-16\r\n"
            "a2,Björn,2026-02-03,,\r\n"
            "1,Carl,2026-03-01,,\r\n");
}

TEST_F(LoanSteps, ShowInTheShelfListAndTheStatistics) {
  ASSERT_EQ(Tool({"lend", "a2", "Ann", "--today", "2026-02-01"}).status, 0);
  EXPECT_NE(
      Tool({"tapes"}).out.find("a2: 1 movie, 170 minutes (2:50); lent to Ann since 2026-02-01\n"),
      std::string::npos);
  // The line ends on both sides make this match a whole row, so a count such as 10 would not pass
  // for 1.
  EXPECT_NE(Tool({"stats", "--csv"}).out.find("\r\nLoans,tapes out,1\r\n"), std::string::npos);
  ASSERT_EQ(Tool({"return", "A2"}).status, 0);
  // The line end straight after the minutes shows that the note about the loan is gone; without it
  // the text for a lent tape would match too.
  EXPECT_NE(Tool({"tapes"}).out.find("a2: 1 movie, 170 minutes (2:50)\n"), std::string::npos);
}

// A file changed by hand that no longer reads as loans is refused, never
// written over.
TEST_F(LoanSteps, ABrokenLoansFileIsNamedAndKept) {
  const struct {
    const char* name;
    std::string file, problem;
  } cases[] = {
      {"Header", "Tape,Who\r\n", "loans.csv:1: the header row is not Tape,Who,Since,Due,Returned"},
      {"Fields", "Tape,Who,Since,Due,Returned\r\n1,Ann\r\n",
       "loans.csv:2: 2 fields where a loan has 5"},
      {"Since", "Tape,Who,Since,Due,Returned\r\n1,Ann,today,,\r\n",
       "loans.csv:2: Since: not a day written YYYY-MM-DD"},
      {"TwiceOut",
       "Tape,Who,Since,Due,Returned\r\n1,Ann,2026-01-01,,\r\nA2,Bo,2026-01-01,,\r\na2,Cy,2026-01-"
       "02,,\r\n",
       "loans.csv:4: the tape \"a2\" is out twice"},
      {"Tape", "Tape,Who,Since,Due,Returned\r\n\xe2\x82\xac,Ann,2026-01-01,,\r\n",
       "loans.csv:2: Tape: U+20AC \"\xe2\x82\xac\" is not a character of code page 437"},
      {"Quote", "Tape,Who,Since,Due,Returned\r\n\"1,Ann\r\n",
       "loans.csv:2: a quoted field that begins here never ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("loans.csv", c.file);
    // Commands that change loans and commands that merely show them must fail alike, with the same
    // single line on stderr.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"lend", "10", "Ann"},
                                                 {"return", "1"},
                                                 {"loans"},
                                                 {"tapes"},
                                                 {"stats"}}) {
      const ToolRun r = Tool(args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.err, "cassadex-csv: " + c.problem + "\n") << args[0];
    }
    // For check the problem is a finding and not a failure to run, so it comes on stdout without
    // the name of the tool in front.
    EXPECT_EQ(Tool({"check"}).out, c.problem + "\n");
    // Compared after all the commands have run, so a lend or return that rewrote the file would
    // show here.
    EXPECT_EQ(folder.Read("loans.csv"), c.file);
  }
}

TEST_F(LoanSteps, CheckNamesTapesOutThatTheCatalogueNoLongerHolds) {
  ASSERT_EQ(Tool({"lend", "1", "Ann", "--today", "2026-02-01"}).status, 0);
  ASSERT_EQ(Tool({"lend", "2", "Bo", "--today", "2026-02-01"}).status, 0);
  ASSERT_EQ(Tool({"return", "2", "--today", "2026-02-02"}).status, 0);
  // Tape 1 is still out at this point, which is no problem as long as the catalogue holds a movie
  // on it.
  EXPECT_EQ(Tool({"check"}).status, 0);
  // Tape 1 and tape 2 gone: only the tape still out is named.
  Put("Name,Tape\nCasablanca,10\n");
  const ToolRun r = Tool({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "loans.csv: the tape \"1\", lent to Ann since 2026-02-01, holds no movie of the "
            "catalogue any more\n");
  // Lending needs a movie on the tape, but a return must work without one, or this loan could
  // never be closed and check would go on naming it.
  EXPECT_EQ(Tool({"return", "1"}).status, 0);
  EXPECT_EQ(Tool({"check"}).status, 0);
}

}  // namespace

// Stands outside the unnamed namespace because Loan does: GoogleTest looks for it in the namespace
// of the type, and would not find it in the unnamed one.
void PrintTo(const Loan& l, std::ostream* os) {
  *os << l.tape << '|' << l.who << '|' << l.since << '|' << l.due << '|' << l.returned;
}

namespace {

// The tape is four stored bytes, among them a control character, one above ASCII, a blank and a
// quote; the borrower has a comma and quotes. These need converting or quoting on the way out and
// undoing on the way in. The second loan does the same for empty dates.
TEST(LoansCsv, EveryFieldComesBackAsItWas) {
  const std::vector<Loan> loans = {
      {"\x01\xe9 \"", "Ann, \"the neighbour\"", "2026-01-01", "2026-01-31", "2026-01-20"},
      {"A2", "Björn", "2026-02-01", "", ""},
  };
  const LoansRead read = LoansFromCsv(LoansCsv(loans));
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.loans, loans);
}

}  // namespace
