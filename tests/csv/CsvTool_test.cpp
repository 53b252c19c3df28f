// The command line: what it asks of the tool, and the status it ends with.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csv/commands/CsvTool.h"
#include "support/TempFolder.h"

namespace {

TEST(CsvTool, UsageAndStatus) {
  TempFolder folder;  // export and check run on an empty one
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;  // its first line
  } cases[] = {
      {{"--help"}, 0, ""},
      {{"import", "-h"}, 0, ""},
      {{}, 2, "cassadex-csv: no command"},
      {{"list"}, 2, "cassadex-csv: no command is called list"},
      {{"export", "a", "b"}, 2, "cassadex-csv: export takes at most a FOLDER"},
      {{"check", "--replace"}, 2, "cassadex-csv: unknown option --replace"},
      {{"import"}, 2, "cassadex-csv: import takes a FILE and at most a FOLDER"},
      {{"import", "a.csv", "b", "c"}, 2, "cassadex-csv: import takes a FILE and at most a FOLDER"},
      {{"import", "--force", "a.csv"}, 2, "cassadex-csv: unknown option --force"},
      {{"check"}, 1, ""},
      {{"export"}, 1, "cassadex-csv: opening vcr.dat: no such file or folder (error 2)"},
      {{"-C", "x", "export"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "-C", "x"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "-C=x"}, 1, "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "-C", "x", "y"},
       2,
       "cassadex-csv: give the folder once, as -C FOLDER or as FOLDER"},
      {{"export", "-C"}, 2, "cassadex-csv: -C takes a value"},
      {{"import", "--replace=yes", "a.csv"}, 2, "cassadex-csv: --replace takes no value"},
      {{"-C", "x"}, 2, "cassadex-csv: no command"},
      {{"lend", "1"}, 2, "cassadex-csv: lend takes a TAPE, WHO and at most a DUE day"},
      {{"return"}, 2, "cassadex-csv: return takes a TAPE"},
      {{"loans", "1"}, 2, "cassadex-csv: loans takes no operands"},
      {{"loans", "--history"}, 2, "cassadex-csv: --history takes a value"},
      {{"stats", "--print"}, 2, "cassadex-csv: unknown option --print"},
      {{"-C", "x", "tapes"},
       1,
       "cassadex-csv: opening x/vcr.dat: no such file or folder (error 2)"},
      {{"export", "--format", "pdf"}, 2, "cassadex-csv: --format takes csv, xlsx or ods"},
      {{"export", "-o", "m.xlsx", "--for-spreadsheet"},
       2,
       "cassadex-csv: --for-spreadsheet is for CSV; in XLSX and ODS every cell is text"},
      {{"export", "-o="}, 2, "cassadex-csv: -o takes a file name"},
      {{"dupes", "x"}, 2, "cassadex-csv: dupes takes no operand; -C FOLDER names the folder"},
      {{"dupes"}, 1, "cassadex-csv: opening vcr.dat: no such file or folder (error 2)"},
      {{"backups", "-C", "x"}, 0, ""},
      {{"diff", "a"}, 2, "cassadex-csv: diff takes two catalogues, each a FOLDER or @N"},
      {{"restore"}, 2, "cassadex-csv: restore takes one kept copy, @N"},
      {{"restore", "@1", "--merge"}, 2, "cassadex-csv: unknown option --merge"},
      {{"import", "--map", "a.csv"}, 2, "cassadex-csv: import takes a FILE and at most a FOLDER"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(RunCsvTool(c.args, out, err), c.status) << what;
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.err) << what;
    if (c.status == 0 && what != "backups") {
      EXPECT_EQ(out.str().rfind("Usage: cassadex-csv export [--format csv|xlsx|ods]", 0), 0u)
          << what;
    }
    if (c.status == 2) {
      EXPECT_NE(err.str().find("\nUsage: cassadex-csv export"), std::string::npos) << what;
      EXPECT_EQ(out.str(), "") << what;
    }
  }
}

}  // namespace
