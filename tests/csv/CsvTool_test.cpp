// The command line: what it asks of the tool, and the status it ends with.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csv/commands/CsvTool.h"
#include "support/TempFolder.h"

namespace {

// Runs the whole command line in process, with string streams for its output. Status 0 is for help
// and for a listing with nothing wrong, 64 for a command line that cannot be understood, and 1 for
// a command that ran into trouble or, with check, found damage.
TEST(CsvTool, UsageAndStatus) {
  TempFolder folder;  // export and check run on an empty one
  // The message names the file that was tried, so the rows show how the folder is put together.
  // Each -C builds on the one before: x then y opens x/y, but x then /y opens /y. After "--" even
  // "--help" is an operand, here a folder name. An option that takes a value takes the next word,
  // so in "import --map a.csv" the file name is used up and no FILE is left. A row for check
  // expects an empty error text, since its findings go to standard output.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;  // its first line
  } cases[] = {
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"-C", "x", "--help"}, 0, ""},
      {{}, 64, "cassadex-csv: no command"},
      {{"list"}, 64, "cassadex-csv: no command is called list"},
      {{"export", "a", "b"}, 64, "cassadex-csv: export takes at most a FOLDER"},
      {{"check", "--replace"}, 64, "cassadex-csv: unknown option --replace"},
      {{"import"}, 64, "cassadex-csv: import takes a FILE and at most a FOLDER"},
      {{"import", "a.csv", "b", "c"}, 64, "cassadex-csv: import takes a FILE and at most a FOLDER"},
      {{"import", "--force", "a.csv"}, 64, "cassadex-csv: unknown option --force"},
      {{"check"}, 1, ""},
      {{"export"}, 1, "cassadex-csv: opening vcr.dat: no such file or folder (error 2)"},
      {{"-C", "x", "export"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "-C", "x"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "-Cx"}, 1, "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "--directory=x"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"--directory", "x", "export"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"-C", "x", "export", "-C", "y"},
       1,
       "cassadex-csv: opening x/y/vcr.dat: no such file or folder (error 2)"},
      {{"-C", "x", "export", "-C", "/y"},
       1,
       "cassadex-csv: opening /y/vcr.dat: no such file or folder (error 2)"},
      {{"export", "--", "-x"},
       1,
       "cassadex-csv: opening -x/vcr.dat: no such file or folder (error 2)"},
      {{"--", "export", "--", "--help"},
       1,
       "cassadex-csv: opening --help/vcr.dat: no such file or folder (error 2)"},
      {{"export", "--directory"}, 64, "cassadex-csv: --directory takes a value"},
      {{"check", "--help=x"}, 64, "cassadex-csv: --help takes no value"},
      {{"--bogus", "check"}, 64, "cassadex-csv: unknown option --bogus"},
      {{"help", "list"}, 64, "cassadex-csv: no command is called list"},
      {{"help", "check", "x"}, 64, "cassadex-csv: help takes at most one COMMAND"},
      {{"export", "-C", "x", "y"},
       64,
       "cassadex-csv: give the folder once, as -C DIR or as FOLDER"},
      {{"export", "-C"}, 64, "cassadex-csv: -C takes a value"},
      {{"import", "--replace=yes", "a.csv"}, 64, "cassadex-csv: --replace takes no value"},
      {{"-C", "x"}, 64, "cassadex-csv: no command"},
      {{"lend", "1"}, 64, "cassadex-csv: lend takes a TAPE, WHO and at most a DUE day"},
      {{"return"}, 64, "cassadex-csv: return takes a TAPE"},
      {{"loans", "1"}, 64, "cassadex-csv: loans takes no operands"},
      {{"loans", "--history"}, 64, "cassadex-csv: --history takes a value"},
      {{"stats", "--print"}, 64, "cassadex-csv: unknown option --print"},
      {{"-C", "x", "tapes"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "--format", "pdf"}, 64, "cassadex-csv: --format takes csv, xlsx or ods"},
      {{"export", "-o", "m.xlsx", "--for-spreadsheet"},
       64,
       "cassadex-csv: --for-spreadsheet is for CSV; in XLSX and ODS every cell is text"},
      {{"export", "-o", ""}, 64, "cassadex-csv: -o takes a file name"},
      {{"dupes", "x"}, 64, "cassadex-csv: dupes takes no operand; -C DIR names the folder"},
      {{"dupes"}, 1, "cassadex-csv: opening vcr.dat: no such file or folder (error 2)"},
      {{"backups", "-C", "x"}, 0, ""},
      {{"loans", "--today", "Monday"},
       64,
       "cassadex-csv: --today \"Monday\" is not a day written YYYY-MM-DD"},
      {{"restore", "cat"},
       64,
       "cassadex-csv: restore takes a kept copy, @1 the newest; cassadex-csv backups lists them"},
      {{"diff", "a"}, 64, "cassadex-csv: diff takes two catalogues, each a FOLDER or @N"},
      {{"restore"}, 64, "cassadex-csv: restore takes one kept copy, @N"},
      {{"restore", "@1", "--merge"}, 64, "cassadex-csv: unknown option --merge"},
      {{"import", "--map", "a.csv"}, 64, "cassadex-csv: import takes a FILE and at most a FOLDER"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    // The first word labels a failure and also decides which hint is expected below. It need not
    // be the command: for "-C x export" it is "-C".
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(RunCsvTool(c.args, out, err), c.status) << what;
    // With no line end in the text, find gives npos and substr takes all of it, so an empty error
    // text compares equal to "".
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.err) << what;
    // Apart from backups, which succeeds even for a folder that does not exist, the rows with
    // status 0 all ask for the general help. Searching backwards from position 0 can match only at
    // the start.
    if (c.status == 0 && what != "backups") {
      EXPECT_EQ(out.str().rfind("Usage: cassadex-csv [-C DIR] COMMAND", 0), 0U) << what;
    }
    // The hint names a command only when the line began with a known one: "export -C" points to
    // 'cassadex-csv export --help', while "-C x" and the unknown "list" point to the general help.
    // A new row that starts with another unknown word must be added to this condition.
    if (c.status == 64) {
      // One line of why, one of where to look, and nothing else.
      const std::string command =
          what == "help" || what == "list" || what == "(none)" || what.starts_with('-')
              ? ""
              : what + " ";
      // If the first line had no end, npos + 1 would wrap to 0 and the whole text would be
      // compared, which fails as it should.
      EXPECT_EQ(err.str().substr(err.str().find('\n') + 1),
                "Try 'cassadex-csv " + command + "--help'.\n")
          << what;
      EXPECT_EQ(out.str(), "") << what;
    }
  }
}

// Each command's help comes from its own rows: its usage, its own options
// and the common ones, and none of another command's.
TEST(CsvTool, EachCommandsHelpNamesItsOwnOptionsOnly) {
  // Every way of asking in a row must give the same help. Asking for help also wins over the rest
  // of the line, so "import a.csv --help" succeeds although no a.csv was made. The pieces in
  // "lacks" belong to other commands or to the general help, and would show up if a row of the
  // option table were given to the wrong command.
  const struct {
    std::vector<std::vector<std::string>> asked;
    const char* usage;
    std::vector<const char*> has, lacks;
  } cases[] = {
      {{{"help", "export"}, {"export", "--help"}, {"export", "-h"}, {"-C", "x", "export", "-h"}},
       "Usage: cassadex-csv export [OPTION]... [FOLDER]\n",
       {"--format=csv|xlsx|ods", "-o FILE", "--for-spreadsheet", "-C DIR, --directory=DIR",
        "-h, --help"},
       {"--replace", "--encoding", "import", "Exit status"}},
      {{{"help", "import"}, {"import", "a.csv", "--help"}},
       "Usage: cassadex-csv import [OPTION]... FILE [FOLDER]\n",
       {"--delimiter=CHAR", "--encoding=NAME", "--map=H=COL,...", "--merge"},
       {"--format", "-o FILE"}},
      {{{"help", "html"}},
       "Usage: cassadex-csv html [OPTION]...\n",
       {"-o FILE", "--today=DAY"},
       {"--format"}},
      {{{"help", "diff"}}, "Usage: cassadex-csv diff [OPTION]... A B\n", {"2 on trouble"}, {"-o"}},
  };
  for (const auto& c : cases) {
    for (const auto& args : c.asked) {
      // New streams for each way of asking, so that the text of one cannot satisfy the checks of
      // the next.
      std::ostringstream out, err;
      EXPECT_EQ(RunCsvTool(args, out, err), 0) << args[0];
      EXPECT_EQ(err.str(), "");
      const std::string help = out.str();
      // The usage line must open the help, not just occur in it.
      EXPECT_EQ(help.rfind(c.usage, 0), 0U) << help;
      for (const char* piece : c.has) EXPECT_NE(help.find(piece), std::string::npos) << piece;
      for (const char* piece : c.lacks) EXPECT_EQ(help.find(piece), std::string::npos) << piece;
      std::istringstream lines(help);
      // At most 79 characters, so that no line wraps on a terminal 80 columns wide.
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
    }
  }
}

}  // namespace
