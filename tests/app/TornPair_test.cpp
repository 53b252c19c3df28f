// A pair whose two files come from two saves, as a sync tool leaves it half
// way: refused by the program at start-up and by every command, taken as it
// is by check --accept; a whole pair from elsewhere is opened as ever.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Cassadex.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/PairRecord.h"
#include "csv/ToolRun.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"

namespace {

const std::string TornReport =
    "Runtime error 100 at reading vcr.dat: vcr.dat and nmbvcr.dat come from two different saves "
    "(a sync may still be under way); cassadex-csv check --accept takes them as they are";

class TornPair : public ::testing::Test {
 protected:
  // Two saves of the catalogue in "a" (one movie, then two) and their pairs.
  void SetUp() override {
    for (const char* csv : {"Name\r\nAlien\r\n", "Name\r\nAlien\r\nBrazil\r\n"}) {
      folder.Write("movies.csv", csv);
      ASSERT_EQ(Tool({"import", "--replace", "movies.csv", "."}).status, 0);
      records.push_back(folder.Read(RecordsFileName));
      counts.push_back(folder.Read(CountFileName));
    }
  }
  RunResult Start() {
    HeadlessBackend b;
    HeadlessPrinter printer(b);
    b.Type("<Esc>x");
    return RunCassadex(b, printer);
  }

  TempFolder folder;
  std::vector<std::string> records, counts;
};

TEST_F(TornPair, OneFileFromAnotherSaveIsRefusedEverywhereUntilAccepted) {
  folder.Write(CountFileName, counts[0]);  // the count arrived, vcr.dat not yet
  const RunResult program = Start();
  EXPECT_EQ(program.exitCode, 100);
  EXPECT_EQ(program.report, TornReport);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export"},
                                               {"stats"},
                                               {"merge", "@1", "@1"},
                                               {"lend", "1", "Ann"}}) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 100) << args[0];
    EXPECT_EQ(r.err, "cassadex-csv: " + TornReport + "\n") << args[0];
  }
  EXPECT_TRUE(folder.Read(RecordsFileName) == records[1]);
  EXPECT_EQ(folder.Read(CountFileName), counts[0]);

  const ToolRun check = Tool({"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "vcr.dat and nmbvcr.dat come from two different saves (a sync may still be under way); "
            "cassadex stops at start-up; check --accept takes them as they are\n"
            "vcr.dat: record 2 is above the count 1 but not blank\n");
  const ToolRun accept = Tool({"check", "--accept"});
  EXPECT_EQ(accept.status, 0) << accept.err;
  EXPECT_EQ(accept.out, "vcr.dat and nmbvcr.dat are now recorded as one save\n");
  EXPECT_EQ(Tool({"export"}).status, 0);
  EXPECT_EQ(Start().exitCode, 0);
}

TEST_F(TornPair, AWholePairFromElsewhereOrNoRecordIsOpenedAsEver) {
  // Both files of the first save: a restore by hand.
  folder.Write(RecordsFileName, records[0]);
  folder.Write(CountFileName, counts[0]);
  EXPECT_EQ(Tool({"export"}).out.find("Brazil"), std::string::npos);
  EXPECT_EQ(Start().exitCode, 0);

  // No record: a catalogue from before, whatever its files hold.
  folder.Write(CountFileName, counts[1]);
  std::filesystem::remove(folder.path() / PairRecordFileName);
  EXPECT_EQ(Tool({"export"}).status, 0);
  EXPECT_EQ(Start().exitCode, 0);

  // A record that is not one of ours is no record.
  folder.Write(PairRecordFileName, "vcr.dat=zz\n");
  EXPECT_EQ(Tool({"export"}).status, 0);
}

}  // namespace
