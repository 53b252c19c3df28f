// merge against real files: a catalogue edited on two machines, brought
// together from the kept copy both came from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/KeptCopies.h"
#include "csv/ToolRun.h"

namespace {

// Runs the merge command on two catalogue folders that start out equal and are then edited apart
// by imports. The base of a merge is mostly a kept copy, named @1 for the newest, so the number of
// saves made to "cat" before a merge decides which copy holds the common start. The tests compare
// the tool's text and exit status, the exported movies, and the raw bytes of the pair where
// nothing may change.
const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";

class MergeCommand : public CatalogueFolder {
 protected:
  // "cat" and "other" start as one catalogue; "cat" is then edited, so
  // its kept copy @1 is the pair both came from.
  void SetUp() override {
    Catalogue("cat", "Name,Tape\r\nAlien,1\r\nBrazil,2\r\nCube,3\r\n");
    // Copied as files before any edit, so both folders hold the same bytes. The copy has to come
    // before a test imports into "cat" again.
    std::filesystem::create_directory("other");
    for (const char* name : {RecordsFileName, CountFileName})
      std::filesystem::copy_file(CatalogueFilePath("cat", name), CatalogueFilePath("other", name));
  }
  // Each call writes over movies.csv and replaces all movies at `where`. A failed ASSERT leaves
  // just this helper, not the test that called it.
  void Catalogue(const std::string& where, const std::string& csv) {
    Put("movies.csv", csv);
    const ToolRun r = Tool({"import", "--replace", "movies.csv", where});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string Movies(const std::string& where) { return Tool({"export", where}).out; }
};

TEST_F(MergeCommand, EditsOnBothSidesComeTogetherAndRestoreUndoesIt) {
  Catalogue("cat", "Name,Tape,Comment\r\nAlien,1,dark\r\nBrazil,2,\r\nCube,3,\r\nDune,4,\r\n");
  Catalogue("other", "Name,Tape\r\nAlien,1\r\nCube,7\r\nEve,5\r\n");
  // Taken after the edit of "cat", since this is the state that the dry run must leave alone and
  // restore must bring back.
  const std::string before = Get("cat/vcr.dat");

  // The list holds what the merge would bring into "cat", not what differs between the two. Dune
  // and the comment on Alien are missing from it because "cat" has them already.
  const ToolRun dry = Tool({"-C", "cat", "merge", "--dry-run", "@1", "other"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "removed \"Brazil\" (tape 2)\n"
            "changed \"Cube\" (tape 3): Tape \"3\" to \"7\"\n"
            "added \"Eve\" (tape 5)\n"
            "--dry-run: would merge 1 movie added, 1 changed, 1 removed; nothing written\n");
  EXPECT_TRUE(Get("cat/vcr.dat") == before);

  const ToolRun merged = Tool({"-C", "cat", "merge", "@1", "other"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_TRUE(merged.out.ends_with("merged: 1 movie added, 1 changed, 1 removed\n")) << merged.out;
  EXPECT_EQ(Movies("cat"), Header +
                               "Alien,,1,dark,,,,,\r\nCube,,7,,,,,,\r\nDune,,4,,,,,,\r\n"
                               "Eve,,5,,,,,,\r\n");
  // The merge saved "cat" and so kept a copy of its own. @1 now means the state just before the
  // merge, no longer the common start it meant above.
  EXPECT_EQ(Tool({"-C", "cat", "restore", "@1"}).status, 0);
  EXPECT_TRUE(Get("cat/vcr.dat") == before);
}

TEST_F(MergeCommand, ConflictsAreListedAndWriteNothingUnlessSettled) {
  Catalogue("cat", "Name,Tape,Comment\r\nAlien,1,dark\r\nBrazil,2,mine\r\nCube,3,\r\n");
  Catalogue("other", "Name,Tape,Comment\r\nAlien,1,wet\r\nCube,3,\r\n");
  const std::string records = Get("cat/vcr.dat"), count = Get("cat/nmbvcr.dat");
  // A refused merge must not add a kept copy either, for that would shift what @1 means in the
  // next try.
  const std::size_t kept = ListKeptCopies("cat").size();

  const ToolRun refused = Tool({"-C", "cat", "merge", "@1", "other"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out,
            "conflict: \"Alien\" (tape 1): Comment \"dark\" here, \"wet\" in the other\n"
            "conflict: \"Brazil\" (tape 2): changed here, removed in the other\n");
  EXPECT_EQ(refused.err,
            "cassadex-csv: 2 conflicts; nothing written (--prefer ours or --prefer theirs "
            "settles them)\n");
  EXPECT_TRUE(Get("cat/vcr.dat") == records);
  EXPECT_EQ(Get("cat/nmbvcr.dat"), count);
  EXPECT_EQ(ListKeptCopies("cat").size(), kept);

  // @1 is still the common start, as the refusal saved nothing. Theirs wins both conflicts: Alien
  // gets "wet", and Brazil goes although it was changed here.
  const ToolRun theirs = Tool({"-C", "cat", "merge", "--prefer", "theirs", "@1", "other"});
  EXPECT_EQ(theirs.status, 0) << theirs.err;
  EXPECT_TRUE(theirs.out.starts_with("settled for theirs: \"Alien\" (tape 1)")) << theirs.out;
  EXPECT_EQ(Movies("cat"), Header + "Alien,,1,wet,,,,,\r\nCube,,3,,,,,,\r\n");

  // With the merge saved, the common start has moved from @1 to @2. The wrong word is a usage
  // error, hence 64 and not the 1 of a conflict.
  const ToolRun wrong = Tool({"-C", "cat", "merge", "--prefer", "mine", "@2", "other"});
  EXPECT_EQ(wrong.status, 64);
  EXPECT_EQ(wrong.err,
            "cassadex-csv: --prefer takes ours or theirs\n"
            "Try 'cassadex-csv merge --help'.\n");
}

TEST_F(MergeCommand, NothingChangedLeavesThePairByteForByte) {
  const std::string records = Get("cat/vcr.dat"), count = Get("cat/nmbvcr.dat");
  // Nothing changed on either side: no save at all.
  const ToolRun same = Tool({"-C", "cat", "merge", "other", "other"});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "nothing to merge: cat/vcr.dat has every change already\n");
  EXPECT_TRUE(Get("cat/vcr.dat") == records);
  EXPECT_EQ(Get("cat/nmbvcr.dat"), count);
  EXPECT_TRUE(ListKeptCopies("cat").empty());

  // Only theirs changed: the result is theirs, byte for byte.
  Catalogue("other", "Name,Tape\r\nAlien,1\r\nBrazil,2\r\nCube,3\r\nDune,4\r\n");
  // With "cat" as its own base, this side has no changes, so the other side's records are taken
  // whole.
  ASSERT_EQ(Tool({"-C", "cat", "merge", "cat", "other"}).status, 0);
  EXPECT_TRUE(Get("cat/vcr.dat") == Get("other/vcr.dat"));
  EXPECT_EQ(Get("cat/nmbvcr.dat"), Get("other/nmbvcr.dat"));
}

TEST_F(MergeCommand, ACatalogueInUseIsRefused) {
  Catalogue("other", "Name,Tape\r\nDune,4\r\n");
  const std::string records = Get("cat/vcr.dat");
  // Held until the end of the test, so both merges below meet a catalogue in use.
  const CatalogueLock running("cat");
  ASSERT_EQ(running.status(), CatalogueLock::Status::Held);
  const ToolRun r = Tool({"-C", "cat", "merge", "cat", "other"});
  EXPECT_EQ(r.status, 75);
  EXPECT_TRUE(Get("cat/vcr.dat") == records);
  // The lock is still held here: a dry run writes nothing and goes through, where the real merge
  // gave 75.
  EXPECT_EQ(Tool({"-C", "cat", "merge", "--dry-run", "cat", "other"}).status, 0);
}

}  // namespace
