// A catalogue out to CSV and back into a new pair with the tool's commands,
// against real files: nothing of a stored field lost, every byte value in it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/MovieColumns.h"
#include "csv/ToolRun.h"

namespace {

namespace fs = std::filesystem;

class CsvRoundTrip : public CatalogueFolder {
 protected:
  // Full fields that run through every byte value, in name order, over
  // records whose spare bytes and slots above the count are scrambled.
  void PutFullPair(const std::string& folderName) {
    const std::string scrambled = Scrambled(RecordsSize, 3);
    std::memcpy(&s.Movies[1], scrambled.data(), RecordsSize);
    s.MovieCount = 12;
    FillWithEveryByte(s, s.MovieCount);
    s.Movies[3].Comment.length = 200;  // reads as its 18 characters
    SortByName(s, s.MovieCount);
    fs::create_directory(folder.path() / folderName);
    WriteCatalogue(s, CatalogueLock(folderName), MissingCount::IsMade);
  }
};

TEST_F(CsvRoundTrip, ExportThenImportKeepsEveryStoredFieldByteForByte) {
  PutFullPair("old");
  const ToolRun exported = Tool({"export", "old"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.substr(0, 57),
            "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n");
  Put("movies.csv", exported.out);

  fs::create_directory(folder.path() / "new");
  const ToolRun imported = Tool({"import", "movies.csv", "new"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "12 movies written to new/vcr.dat and new/nmbvcr.dat\n");

  Catalogue back;
  AllocateCatalogue(back);
  ReadCatalogue(back, "new");
  ASSERT_EQ(back.MovieCount, s.MovieCount);
  for (int slot = 1; slot <= s.MovieCount; ++slot)
    for (int f = 0; f < FieldCount; ++f)
      EXPECT_TRUE(FieldText(back.Movies[slot], f) == FieldText(s.Movies[slot], f))
          << slot << " " << f;
  EXPECT_TRUE(Get("new/vcr.dat").substr(s.MovieCount * MovieRecSize) ==
              std::string(RecordsSize - s.MovieCount * MovieRecSize, '\0'));
  EXPECT_EQ(Names("new"), (NameList{CountFileName, RecordsFileName, PairRecordFileName}));
  EXPECT_EQ(Tool({"check", "new"}).status, 0);
  EXPECT_TRUE(Tool({"export", "new"}).out == exported.out);
}

TEST_F(CsvRoundTrip, ImportReplacesAPairOnlyWhenAskedAndWritesNothingOnAProblem) {
  Put("good.csv", "Name\r\nAlien\r\n");
  Put("bad.csv", "Name,Tape\r\nAlien,12345\r\n");

  const ToolRun bad = Tool({"import", "bad.csv"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "cassadex-csv: bad.csv:2: Tape: 5 characters, at most 4 fit\n");
  EXPECT_FALSE(Has(RecordsFileName));
  EXPECT_FALSE(Has(CountFileName));

  ASSERT_EQ(Tool({"import", "good.csv"}).status, 0);
  const std::string records = Get(RecordsFileName);
  Put("good.csv", "Name\r\nBrazil\r\nCube\r\n");
  const ToolRun refused = Tool({"import", "good.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "cassadex-csv: vcr.dat is there already; --replace replaces the pair, --merge adds to "
            "it\n");
  EXPECT_TRUE(Get(RecordsFileName) == records);

  // The count alone is there too, as after a first start cut short.
  fs::remove(folder.path() / RecordsFileName);
  EXPECT_EQ(Tool({"import", "good.csv"}).status, 1);
  EXPECT_EQ(Tool({"import", "--replace", "good.csv"}).status, 0);
  EXPECT_EQ(Get(CountFileName), CountBytes(2));
  EXPECT_EQ(Tool({"export"}).out,
            "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n"
            "Brazil,,,,,,,,\r\nCube,,,,,,,,\r\n");
  // The pair replaced is kept.
  EXPECT_EQ(Names(), (NameList{"backups", "bad.csv", "good.csv", CountFileName, RecordsFileName,
                               PairRecordFileName}));
}

TEST_F(CsvRoundTrip, FailuresNameTheFile) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"export", "nowhere"},
       "cassadex-csv: opening nowhere/vcr.dat: no such file or folder (error 2)\n"},
      {{"import", "missing.csv"}, "cassadex-csv: missing.csv: No such file or directory\n"},
      {{"import", "movies.csv", "movies.csv/below"},
       "cassadex-csv: making movies.csv/below: no such folder (error 3)\n"},
      {{"recover", "--apply", "1"}, "cassadex-csv: no recovery copy 1; there are 0\n"},
  };
  Put("movies.csv", "Name\r\nAlien\r\n");
  for (const auto& c : cases) {
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.err, c.err);
  }

  // A save stopped once its journal was durable: the export reads the pair
  // the next start will make of it.
  ASSERT_EQ(Tool({"import", "movies.csv"}).status, 0);
  Put(std::string(RecordsFileName) + ".journal",
      JournalBytes({std::string(RecordsSize, '\0'), CountBytes(0)}));
  const ToolRun pending = Tool({"export"});
  EXPECT_EQ(pending.status, 0) << pending.err;
  EXPECT_EQ(pending.out, "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n");
}

}  // namespace
