// Joining catalogues with import --merge, against real files: identical
// movies skipped, near duplicates named, the name order kept, and a result
// too big for a catalogue refused with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/KeptCopies.h"
#include "csv/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";

// Numbers start at 1, so Rows(2, "M") gives the lines M1 and M2. The header is left to the caller.
std::string Rows(int n, const char* prefix) {
  std::string rows;
  for (int k = 1; k <= n; ++k) rows += prefix + std::to_string(k) + "\r\n";
  return rows;
}

class ImportMerge : public CatalogueFolder {};

TEST_F(ImportMerge, AddsWhatIsNewInNameOrderAndNamesNearDuplicates) {
  // The numbers in the messages are places in the merged catalogue: with Alien first, the two
  // Brazils are 2 and 3. Names sort by their bytes, capitals before small letters, so ALIEN is 1
  // and alien is 4. A near duplicate on the same tape duplicates the other, and one on another
  // tape is a copy of it. Incoming movies are also compared with those just added: of x, y, x, y
  // against a stored x, only the first y is new.
  const struct {
    const char* name;
    const char* stored;  // nullptr: no pair yet
    const char* incoming;
    std::string out;
    std::string exported;  // after the header row
  } cases[] = {
      {"identical skipped, the rest added in name order", "Name,Tape\r\nBrazil,7\r\nZelig,1\r\n",
       "Name,Tape\r\nBrazil,7\r\nAlien,2\r\nBrazil,8\r\n",
       "near duplicate: 3 \"Brazil\" (tape 8) is a copy of 2 \"Brazil\" (tape 7)\n"
       "2 movies added, 1 skipped as identical: 4 movies written to cat/vcr.dat and "
       "cat/nmbvcr.dat\n",
       "Alien,,2,,,,,,\r\nBrazil,,7,,,,,,\r\nBrazil,,8,,,,,,\r\nZelig,,1,,,,,,\r\n"},
      {"identical only in every field", "Name,Tape,Comment\r\nAlien,2,x\r\n",
       "Name,Tape,Comment\r\nAlien,2,x\r\nAlien,2,y\r\nAlien,2,x\r\nAlien,2,y\r\n",
       "near duplicate: 2 \"Alien\" (tape 2) duplicates 1 \"Alien\" (tape 2)\n"
       "1 movie added, 3 skipped as identical: 2 movies written to cat/vcr.dat and "
       "cat/nmbvcr.dat\n",
       "Alien,,2,x,,,,,\r\nAlien,,2,y,,,,,\r\n"},
      {"a near duplicate of a stored movie", "Name,Tape\r\nThe Thing,1\r\nalien,3\r\n",
       "Name,Tape\r\n\"Thing, The\",1\r\nALIEN,4\r\n",
       "near duplicate: 4 \"alien\" (tape 3) is a copy of 1 \"ALIEN\" (tape 4)\n"
       "near duplicate: 3 \"Thing, The\" (tape 1) duplicates 2 \"The Thing\" (tape 1)\n"
       "2 movies added, 0 skipped as identical: 4 movies written to cat/vcr.dat and "
       "cat/nmbvcr.dat\n",
       "ALIEN,,4,,,,,,\r\nThe Thing,,1,,,,,,\r\n\"Thing, The\",,1,,,,,,\r\nalien,,3,,,,,,\r\n"},
      {"near duplicates among the stored ones alone are not the import's",
       "Name\r\nCube\r\ncube\r\n", "Name\r\nZelig\r\n",
       "1 movie added, 0 skipped as identical: 3 movies written to cat/vcr.dat and "
       "cat/nmbvcr.dat\n",
       "Cube,,,,,,,,\r\nZelig,,,,,,,,\r\ncube,,,,,,,,\r\n"},
      {"no pair yet: one is made", nullptr, "Name\r\nAlien\r\n",
       "1 movie added, 0 skipped as identical: 1 movie written to cat/vcr.dat and "
       "cat/nmbvcr.dat\n",
       "Alien,,,,,,,,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a catalogue, which the case with no stored rows depends on.
    fs::remove_all(folder.path() / "cat");
    if (c.stored) {
      Put("stored.csv", c.stored);
      ASSERT_EQ(Tool({"import", "stored.csv", "cat"}).status, 0);
    }
    Put("incoming.csv", c.incoming);
    // The CSV lies beside cat and not in it, so -C chooses the catalogue's folder without changing
    // where the CSV is looked for.
    const ToolRun merged = Tool({"import", "--merge", "incoming.csv", "-C", "cat"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, c.out);
    EXPECT_EQ(Tool({"export", "cat"}).out, Header + c.exported);
    // The merged pair must also pass the tool's own check, not just export the right rows.
    EXPECT_EQ(Tool({"check", "cat"}).status, 0);
  }
}

TEST_F(ImportMerge, RefusesAResultAboveTheCapacityWritingNothing) {
  // Fills the catalogue to the brim, with movies M1 to M2500.
  Put("full.csv", "Name\r\n" + Rows(2500, "M"));
  ASSERT_EQ(Tool({"import", "full.csv"}).status, 0);
  const std::string records = Get(RecordsFileName), count = Get(CountFileName);

  // M2500 is there already and needs no room, so New alone goes over the limit: 2500 + 1 = 2501,
  // not 2502.
  Put("one.csv", "Name\r\nM2500\r\nNew\r\n");
  const ToolRun refused = Tool({"import", "--merge", "one.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "cassadex-csv: one.csv: the catalogue would hold 2501 movies, more than the 2500 it "
            "can; nothing written\n");
  EXPECT_EQ(refused.out, "");
  // Both files must be unchanged, and no folder for kept copies may appear: the refusal has to
  // come before the old pair is set aside.
  EXPECT_TRUE(Get(RecordsFileName) == records);
  EXPECT_EQ(Get(CountFileName), count);
  EXPECT_FALSE(Has(KeptCopiesFolderName));

  // What is there already takes no room.
  Put("same.csv", "Name\r\nM1\r\nM2500\r\n");
  // Both movies are skipped, so a full catalogue accepts the merge and stays at 2500.
  const ToolRun same = Tool({"import", "--merge", "same.csv"});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out,
            "0 movies added, 2 skipped as identical: 2500 movies written to vcr.dat and "
            "nmbvcr.dat\n");
}

}  // namespace
