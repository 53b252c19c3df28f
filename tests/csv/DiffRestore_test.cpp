// Catalogues compared with diff, and a kept copy made the catalogue again
// with restore, against real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/Journal.h"
#include "catalogue/KeptCopies.h"
#include "csv/ToolRun.h"

namespace {

// The tests build their history by importing into the same folder again: an import over an
// existing pair keeps the old pair as a copy, and @1 names the newest copy.
class DiffRestore : public CatalogueFolder {
 protected:
  // The assertion ends only this helper when the import fails; the test that called it goes on.
  void Import(const std::string& folderName, const std::string& csv) {
    Put("movies.csv", csv);
    const ToolRun r = Tool({"import", "--replace", "movies.csv", folderName}, settings);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Set keptCopies before the first import that should follow it, since the settings are handed
  // over with each command.
  Settings settings;
};

TEST_F(DiffRestore, DiffListsAddedRemovedAndChangedMoviesByName) {
  // The status is 0 for no difference and 1 for some, and the lines come in name order with
  // additions and removals mixed. In the case of two Aliens, tape 1 pairs with tape 1 although it
  // stands second in b, which leaves 2 to 3 as the one change; pairing by position would report
  // two.
  const struct {
    const char* name;
    const char* a;
    const char* b;
    int status;
    std::string out;
  } cases[] = {
      {"the same movies in another order", "Name,Tape\r\nAlien,1\r\nzed,2\r\n",
       "Name,Tape\r\nzed,2\r\nAlien,1\r\n", 0, ""},
      {"one added, one removed", "Name,Tape\r\nAlien,1\r\nCube,3\r\n",
       "Name,Tape\r\nBrazil,7\r\nAlien,1\r\n", 1,
       "added \"Brazil\" (tape 7)\nremoved \"Cube\" (tape 3)\n"},
      {"fields changed", "Name,Tape,Comment,Star1\r\nAlien,12,dark,Sigourney\r\n",
       "Name,Tape,Comment,Star1\r\nAlien,13,\"wet, dark\",Sigourney\r\n", 1,
       "changed \"Alien\" (tape 12): Tape \"12\" to \"13\", Comment \"dark\" to \"wet, dark\"\n"},
      {"of two with one name, the identical one pairs first", "Name,Tape\r\nAlien,1\r\nAlien,2\r\n",
       "Name,Tape\r\nAlien,3\r\nAlien,1\r\n", 1,
       "changed \"Alien\" (tape 2): Tape \"2\" to \"3\"\n"},
      {"a name changed is one removed and one added", "Name\r\nAlien\r\n", "Name\r\nAliens\r\n", 1,
       "removed \"Alien\" (no tape)\nadded \"Aliens\" (no tape)\n"},
      {"one of two alike removed", "Name\r\nCube\r\nCube\r\n", "Name\r\nCube\r\n", 1,
       "removed \"Cube\" (no tape)\n"},
  };
  // The folders a and b serve all the cases, as --replace drops what the case before left in them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import("a", c.a);
    Import("b", c.b);
    const ToolRun r = Tool({"diff", "a", "b"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
  }

  // Status 2 keeps a comparison that could not be made apart from one that found differences.
  const ToolRun missing = Tool({"diff", "a", "nowhere"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "cassadex-csv: opening nowhere/vcr.dat: no such file or folder (error 2)\n");
  // The number is looked up in the folder given with -C, here one that was never made, and not in
  // the catalogue it is compared with.
  const ToolRun noCopy = Tool({"-C", "new", "diff", "@1", "a"});
  EXPECT_EQ(noCopy.status, 2);
  EXPECT_EQ(noCopy.err, "cassadex-csv: @1: no such kept copy; there are none in new/backups\n");
}

// What the program did not make in backups/ is listed as foreign, its
// name's controls escaped, and never numbered for restore.
TEST_F(DiffRestore, BackupsListsForeignFoldersApartAndNeverNumbersThem) {
  // The first import finds no pair to keep. The second keeps Alien's pair, which is the one copy
  // listed as @1 with 1 movie.
  Import("cat", "Name\r\nAlien\r\n");
  Import("cat", "Name\r\nBrazil\r\n");
  // A name in the form of a date does not make a folder a kept copy. Its year lies ahead of real
  // copies, so if it were counted it would be the newest and take @1.
  std::filesystem::create_directories(folder.path() / "cat/backups/2099-01-01T000000Z-1");
  // Sent raw to a terminal, these bytes would clear the screen. The listing must show the escape
  // byte as the four characters \x1B.
  Put("cat/backups/bad\x1B[2Jname", "");
  const ToolRun listed = Tool({"backups", "-C", "cat"}, settings);
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(std::regex_match(
      listed.out,
      std::regex("@1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  1 movie\n"
                 "foreign  cat/backups/2099-01-01T000000Z-1  not a kept copy; left alone\n"
                 "foreign  cat/backups/bad\\\\x1B\\[2Jname  not a kept copy; left alone\n")))
      << listed.out;
  // One real copy exists, so @2 could only be a foreign entry that had been numbered.
  EXPECT_NE(Tool({"-C", "cat", "restore", "@2"}, settings).status, 0);
}

TEST_F(DiffRestore, RestoreUndoesASavedMistakeAndKeepsThePairItReplaces) {
  // Two copies are enough to hold both the mistake and the good pair, and few enough that the
  // import of Zelig below must drop one.
  settings.keptCopies = 2;
  Import("cat", "Name\r\nAlien\r\nBrazil\r\nCube\r\n");
  const std::string good = Get("cat/vcr.dat");
  Import("cat", "Name\r\nAlien\r\nCube\r\n");  // Brazil deleted by mistake, and saved
  const std::string wrong = Get("cat/vcr.dat");

  const ToolRun listed = Tool({"backups", "-C", "cat"}, settings);
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(std::regex_match(
      listed.out, std::regex("@1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  3 movies\n")))
      << listed.out;
  // The copy is the older side here, so what it has and the catalogue lacks is reported as
  // removed.
  const ToolRun before = Tool({"-C", "cat", "diff", "@1", "cat"}, settings);
  EXPECT_EQ(before.status, 1);
  EXPECT_EQ(before.out, "removed \"Brazil\" (no tape)\n");

  const ToolRun restored = Tool({"-C", "cat", "restore", "@1"}, settings);
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, "@1 (3 movies) is now cat/vcr.dat and cat/nmbvcr.dat\n");
  // The restored file must match byte for byte, not merely list the same movies.
  EXPECT_TRUE(Get("cat/vcr.dat") == good);
  EXPECT_EQ(Get("cat/nmbvcr.dat"), CountBytes(3));
  // The mistake is kept in turn, and the rotation kept two.
  std::vector<KeptCopy> copies = ListKeptCopies("cat");
  // The restore put the wrong pair in front as @1 and moved the good one to @2, which is why
  // comparing @2 with the catalogue finds nothing.
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_TRUE(Get(CatalogueFilePath(copies[0].folder, RecordsFileName)) == wrong);
  EXPECT_EQ(Tool({"-C", "cat", "diff", "@2", "cat"}, settings).status, 0);
  ExpectMarkersChained("cat");
  // This import keeps the good pair as the new @1 and pushes the wrong one to @2. The older copy
  // of the good pair falls out, as the limit is two.
  Import("cat", "Name\r\nZelig\r\n");
  EXPECT_EQ(ListKeptCopies("cat").size(), 2U);
  EXPECT_TRUE(Get(CatalogueFilePath(ListKeptCopies("cat")[1].folder, RecordsFileName)) == wrong);

  // A text that starts with @ but names no copy gives status 1, whether the number is too high,
  // zero or no number at all. An argument without the @ is a mistake in usage and gives 64.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } refused[] = {
      {{"-C", "cat", "restore", "@3"},
       1,
       "cassadex-csv: @3: no such kept copy; there are @1 to @2 in cat/backups\n"},
      {{"-C", "cat", "restore", "@0"},
       1,
       "cassadex-csv: @0: no such kept copy; there are @1 to @2 in cat/backups\n"},
      {{"-C", "cat", "restore", "@x"},
       1,
       "cassadex-csv: @x: no such kept copy; there are @1 to @2 in cat/backups\n"},
      {{"-C", "cat", "restore", "other"},
       64,
       "cassadex-csv: restore takes a kept copy, @1 the newest; cassadex-csv backups lists "
       "them\nTry 'cassadex-csv restore --help'.\n"},
  };
  // Taken after the last import, so each refused command is checked against the file as it stands
  // now.
  const std::string now = Get("cat/vcr.dat");
  for (const auto& r : refused) {
    const ToolRun run = Tool(r.args, settings);
    EXPECT_EQ(run.status, r.status) << r.args[3];
    EXPECT_EQ(run.err, r.err);
    EXPECT_TRUE(Get("cat/vcr.dat") == now);
  }
}

TEST_F(DiffRestore, WritesRefuseACatalogueInUseAndADryRunDoesNot) {
  // Two imports, so that @1 exists: otherwise the restore below could fail for want of a copy and
  // not because of the lock.
  Import("cat", "Name\r\nAlien\r\n");
  Import("cat", "Name\r\nBrazil\r\n");
  const std::string records = Get("cat/vcr.dat");
  Put("more.csv", "Name\r\nCube\r\n");
  const CatalogueLock running("cat");  // as a running cassadex holds it
  ASSERT_EQ(running.status(), CatalogueLock::Status::Held);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C", "cat", "restore", "@1"},
        std::vector<std::string>{"import", "--merge", "more.csv", "cat"},
        std::vector<std::string>{"import", "--replace", "more.csv", "cat"}}) {
    // Status 75 tells a catalogue in use from a failed command, and the records must be left as
    // they were.
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 75) << args[2];
    EXPECT_NE(r.err.find("cat"), std::string::npos) << r.err;
    EXPECT_TRUE(Get("cat/vcr.dat") == records);
  }
  // A dry run goes through while the lock is held, as it writes nothing. The one copy counted
  // afterwards is from the second import above, so neither the refusals nor the dry run added any.
  const ToolRun dry = Tool({"import", "--merge", "--dry-run", "more.csv", "cat"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(ListKeptCopies("cat").size(), 1U);
}

// A program stopped in the middle of a save leaves its journal, which the
// next start writes over the files: a write of the tool finishes it first.
TEST_F(DiffRestore, AStoppedSavesJournalIsFinishedBeforeAWrite) {
  const std::string header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";
  Import("cat", "Name\r\nAlien\r\n");
  // Movies are stored from index 1, and MovieCount says how many of them count.
  Catalogue stopped;
  AllocateCatalogue(stopped);
  stopped.Movies[1].Name.assign("Alien");
  stopped.Movies[2].Name.assign("Brazil");
  stopped.MovieCount = 2;
  const std::string journal = "cat/" + std::string(RecordsFileName) + ".journal";
  // The files still hold Alien alone while the journal holds Alien and Brazil, as if the save had
  // stopped before reaching the files.
  Put(journal, JournalBytes(StoredPair(stopped)));

  Put("more.csv", "Name\r\nCube\r\n");
  const ToolRun merged = Tool({"import", "--merge", "more.csv", "cat"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_FALSE(Has(journal));
  // Brazil comes from the journal and Cube from the CSV, so the journal was written out before the
  // merge read the catalogue. The kept copy has Alien and Brazil too, which shows that the
  // finished save was kept and not the stale file.
  EXPECT_EQ(Tool({"export", "cat"}).out,
            header + "Alien,,,,,,,,\r\nBrazil,,,,,,,,\r\nCube,,,,,,,,\r\n");
  EXPECT_EQ(Tool({"export", "cat/" + ListKeptCopies("cat").at(0).folder.substr(4)}).out,
            header + "Alien,,,,,,,,\r\nBrazil,,,,,,,,\r\n");
  ExpectMarkersChained("cat");

  // With the count at 1, Brazil in the second place no longer belongs to the catalogue, and the
  // journal holds Zelig alone.
  stopped.Movies[1].Name.assign("Zelig");
  stopped.MovieCount = 1;
  Put(journal, JournalBytes(StoredPair(stopped)));
  // Here @1 is still the copy made by the merge. The journal's pair is finished first and then
  // kept, so afterwards @1 is Zelig, as the last comparison shows.
  const ToolRun restored = Tool({"-C", "cat", "restore", "@1"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_FALSE(Has(journal));
  EXPECT_EQ(Tool({"export", "cat"}).out, header + "Alien,,,,,,,,\r\nBrazil,,,,,,,,\r\n");
  EXPECT_EQ(Tool({"-C", "cat", "diff", "@1", "cat"}).out,
            "added \"Alien\" (no tape)\nadded \"Brazil\" (no tape)\nremoved \"Zelig\" (no tape)\n");
}

}  // namespace
