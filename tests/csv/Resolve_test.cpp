// Conflict copies of a file sync tool folded back in with resolve: two
// folders stand for two machines, and the sync tool's part (the loser's
// files under conflict names, backups/ shared) is done by hand here; the
// real Syncthing does it in SyncthingResolve_test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/CatalogueLock.h"
#include "catalogue/ConflictCopies.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/PairFiles.h"
#include "csv/CommonAncestor.h"
#include "csv/ToolRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds folders a and b as two machines, copies b's differing files into a under conflict names,
// and runs resolve in a. Import writes a catalogue from CSV text, EditApart gives both sides a
// shared starting pair and then an edit each, and Share does the sync tool's work, so they are
// called in that order. The tests look at a merge that succeeds, one that needs a preferred side
// and one with no shared origin. The last two call the search for conflict copies and for the
// common ancestor directly.
const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";
const std::string Base = "Name,Comment\r\nAlien,\r\nBrazil,\r\nCube,\r\n";

class Resolve : public ::testing::Test {
 protected:
  // Every call overwrites movies.csv, so only the catalogue folder carries anything from one
  // import to the next.
  void Import(const std::string& where, const std::string& csv, const char* how) const {
    folder.Write("movies.csv", csv);
    const ToolRun r = Tool({"import", how, "movies.csv", where});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Machine b as a copy of a, then an edit on each.
  void EditApart(const std::string& inA, const std::string& inB) const {
    // The order matters: b must be copied while a holds only the base. Each later import then
    // replaces that same base pair and keeps a copy of it, which is the point where the two sides
    // part.
    Import("a", Base, "--replace");
    fs::copy("a", "b", fs::copy_options::recursive);
    Import("a", inA, "--replace");
    Import("b", inB, "--replace");
  }
  // What a sync tool leaves in a once b lost: b's changed files under
  // conflict names, and b's kept copies beside a's.
  std::vector<std::string> Share(const std::string& form) const {
    std::vector<std::string> names;
    for (const char* name : {RecordsFileName, CountFileName}) {
      // A file that is the same on both sides raises no conflict, so the result has one name or
      // two, with the records file first when it differs.
      if (folder.Read(std::string("a/") + name) == folder.Read(std::string("b/") + name)) continue;
      // The form goes between stem and extension: vcr.dat with the form
      // .sync-conflict-20261225-130501-BBBBBBB becomes
      // vcr.sync-conflict-20261225-130501-BBBBBBB.dat.
      const std::string stem = fs::path(name).stem(), ext = fs::path(name).extension();
      names.push_back(stem + form + ext);
      fs::copy_file(fs::path("b") / name, fs::path("a") / names.back());
    }
    // A folder saved only once may have no backups yet. skip_existing leaves a's own files as they
    // are where both sides hold a copy of the same name.
    if (fs::exists("b/backups"))
      for (const auto& copy : fs::directory_iterator("b/backups"))
        fs::copy(copy.path(), fs::path("a/backups") / copy.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    return names;
  }
  static std::string Movies(const std::string& where) { return Tool({"export", where}).out; }

  TempFolder folder;
};

struct FoldCase {
  const char* name;
  const char* form;  // what the sync tool puts between a name and its extension
  const char* inA;
  const char* inB;
  // The rows expected from export, without the heading line, which the test puts in front.
  const char* merged;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

// In the first row a has 4 movies and b has 3, so the count files differ as well and two files
// conflict. Dune comes from a and the comment on Alien from b. In the second row each side
// comments on another movie and both keep 3, so the merge takes both comments and one file
// conflicts.
const FoldCase FoldCases[] = {
    {"SyncthingBothFiles", ".sync-conflict-20261225-130501-BBBBBBB",
     "Name,Comment\r\nAlien,\r\nBrazil,\r\nCube,\r\nDune,new\r\n",
     "Name,Comment\r\nAlien,dark\r\nBrazil,\r\nCube,\r\n",
     "Alien,,,dark,,,,,\r\nBrazil,,,,,,,,\r\nCube,,,,,,,,\r\nDune,,,new,,,,,\r\n"},
    // The count the same on both: only vcr.dat conflicts.
    {"BracketedRecordsOnly", " (Bob's conflicted copy 2026-12-25)",
     "Name,Comment\r\nAlien,\r\nBrazil,funny\r\nCube,\r\n",
     "Name,Comment\r\nAlien,dark\r\nBrazil,\r\nCube,\r\n",
     "Alien,,,dark,,,,,\r\nBrazil,,,funny,,,,,\r\nCube,,,,,,,,\r\n"},
};

// Resolve is a plain fixture, so the parameter comes in through WithParamInterface. That lets the
// TEST_F cases below use Resolve without one.
class ResolveFolds : public Resolve, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(ResolveFolds, EditsOnBothSidesComeTogetherAndTheCopiesGoIntoBackups) {
  const FoldCase& c = GetParam();
  EditApart(c.inA, c.inB);
  const std::vector<std::string> copies = Share(c.form);
  // With no copies the loop over their names further down would pass without checking anything.
  ASSERT_FALSE(copies.empty());
  // One or two conflicting files from the same machine must count as one pair.
  ASSERT_EQ(FindConflictCopies("a").size(), 1U);

  // Taken before the merge, to compare with what restore brings back at the end.
  const std::string ours = Movies("a");
  const ToolRun r = Tool({"-C", "a", "resolve"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Movies("a"), Header + c.merged);
  for (const std::string& name : copies) {
    EXPECT_FALSE(fs::exists(fs::path("a") / name)) << name;
    EXPECT_TRUE(fs::exists(fs::path("a/backups") / name)) << name;
  }
  EXPECT_TRUE(FindConflictCopies("a").empty());
  // A second run must find nothing to do and succeed, which shows that copies moved into backups
  // are not taken for new conflicts.
  const ToolRun again = Tool({"-C", "a", "resolve"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "no conflict copies of a/vcr.dat\n");
  // The pair the merge replaced is kept like any save's, so restore undoes it.
  ASSERT_EQ(Tool({"-C", "a", "restore", "@1"}).status, 0);
  EXPECT_EQ(Movies("a"), ours);
}

INSTANTIATE_TEST_SUITE_P(Forms, ResolveFolds, ::testing::ValuesIn(FoldCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Resolve, AConflictIsListedAndWritesNothingUntilPreferSettlesIt) {
  // Both sides change the same field of the same movie from empty, one to light and the other to
  // dark, so neither value can win by itself. The count stays 3 on both sides, which makes the
  // records file the only copy.
  EditApart("Name,Comment\r\nAlien,light\r\nBrazil,\r\nCube,\r\n",
            "Name,Comment\r\nAlien,dark\r\nBrazil,\r\nCube,\r\n");
  const std::vector<std::string> copies = Share(".sync-conflict-20261225-130501-BBBBBBB");
  const std::string records = folder.Read("a/vcr.dat");
  {
    // While the lock is held resolve must give up with 75. The block ends before the next run, so
    // that the lock is free again.
    const CatalogueLock running("a");
    EXPECT_EQ(Tool({"-C", "a", "resolve"}).status, 75);
  }
  const ToolRun conflict = Tool({"-C", "a", "resolve"});
  EXPECT_EQ(conflict.status, 1);
  EXPECT_NE(conflict.out.find("conflict: "), std::string::npos) << conflict.out;
  EXPECT_NE(conflict.out.find("light"), std::string::npos) << conflict.out;
  EXPECT_NE(conflict.out.find("dark"), std::string::npos) << conflict.out;
  // Compared as a bool so that a failure does not print the whole binary file.
  EXPECT_TRUE(folder.Read("a/vcr.dat") == records);
  EXPECT_TRUE(fs::exists(fs::path("a") / copies.at(0)));
  EXPECT_EQ(ListBackups("a").foreign, std::vector<std::string>{});

  // "theirs" is the side of the conflict copy, so b's dark replaces a's light.
  const ToolRun settled = Tool({"-C", "a", "resolve", "--prefer", "theirs"});
  ASSERT_EQ(settled.status, 0) << settled.err;
  EXPECT_EQ(Movies("a"), Header + "Alien,,,dark,,,,,\r\nBrazil,,,,,,,,\r\nCube,,,,,,,,\r\n");
  EXPECT_FALSE(fs::exists(fs::path("a") / copies.at(0)));
}

TEST_F(Resolve, WithoutAKeptCopyBothCameFromNothingIsWrittenOrMoved) {
  Import("a", Base, "--replace");
  // This second import leaves the base as a kept copy in a, but b is made on its own below and
  // never came from it. A kept copy being there is thus not enough: both sides must descend from
  // it.
  Import("a", "Name\r\nAlien\r\n", "--replace");
  Import("b", "Name\r\nZelig\r\n", "--replace");
  const std::vector<std::string> copies = Share(".sync-conflict-20261225-130501-BBBBBBB");
  const std::string records = folder.Read("a/vcr.dat");
  const ToolRun r = Tool({"-C", "a", "resolve"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no kept copy in a/backups that both pairs came from"), std::string::npos)
      << r.err;
  EXPECT_TRUE(folder.Read("a/vcr.dat") == records);
  for (const std::string& name : copies) EXPECT_TRUE(fs::exists(fs::path("a") / name)) << name;
  // The failed search must not leave its working entry behind in backups either.
  EXPECT_FALSE(fs::exists(fs::path("a/backups") / KeptCopyReadingName));
}

// All the files are empty, so the matching can rest only on their names. The names left out are
// the plain vcr.dat, one with a malformed date, a bracketed one ending in .txt, and those of files
// that are not the pair's.
TEST(ConflictCopies, PairsTheFilesOfOneSourceAndLeavesOtherNamesAlone) {
  TempFolder folder;
  for (const char* name :
       {"vcr.sync-conflict-20261225-130501-AAAAAAA.dat",
        "nmbvcr.sync-conflict-20261225-130502-AAAAAAA.dat",
        "vcr.sync-conflict-20261225-130501-AAAAAAA.pair",
        "nmbvcr.sync-conflict-20261225-140000-CCCCCCC.dat", "vcr (conflicted copy 2026-12-25).dat",
        "vcr (Bob's conflicted copy 2026-12-25).txt",
        "loans.sync-conflict-20261225-130501-AAAAAAA.csv", "vcr.sync-conflict-2026-AAAAAAA.dat",
        "vcr.dat", "notes (conflicted copy).txt"})
    folder.Write(name, "");
  const std::vector<ConflictPair> found = FindConflictCopies("");
  ASSERT_EQ(found.size(), 3U);
  // The two files are stamped a second apart, 130501 and 130502, and still make one pair, because
  // they share the source. The .pair file goes along under others.
  EXPECT_EQ(found[0].source, "AAAAAAA");
  EXPECT_EQ(found[0].records, "vcr.sync-conflict-20261225-130501-AAAAAAA.dat");
  EXPECT_EQ(found[0].count, "nmbvcr.sync-conflict-20261225-130502-AAAAAAA.dat");
  EXPECT_EQ(found[0].others,
            std::vector<std::string>{"vcr.sync-conflict-20261225-130501-AAAAAAA.pair"});
  // This source has only a count file, so the records name stays empty instead of being filled
  // from another source.
  EXPECT_EQ(found[1].records, "");
  EXPECT_EQ(found[1].count, "nmbvcr.sync-conflict-20261225-140000-CCCCCCC.dat");
  // The bracketed name says nothing about whose copy it is, so a general wording stands in for the
  // source.
  EXPECT_EQ(found[2].source, "a sync tool");
  EXPECT_EQ(found[2].records, "vcr (conflicted copy 2026-12-25).dat");
  EXPECT_EQ(found[2].count, "");
}

TEST(CommonAncestor, FollowsEachSidesSavesBackToTheNearestCopyBothReach) {
  // Newest first: saves 1 -> 2 -> 3 on one machine, 2 -> 4 -> 5 on the other.
  const auto copy = [](std::uint32_t pair, std::uint32_t by, std::uint64_t sequence) {
    return KeptCopy{"c" + std::to_string(pair), 0, sequence, pair, by};
  };
  const std::vector<KeptCopy> copies = {copy(4, 5, 4), copy(2, 4, 3), copy(2, 3, 2), copy(1, 2, 1)};
  // From 3 the way back is 2, then 1; from 5 it is 4, then 2. Both reach 1 as well, but 2 is
  // nearer. Swapping the sides must not change the answer.
  EXPECT_EQ(CommonAncestor(copies, 3, 5)->folder, "c2");
  EXPECT_EQ(CommonAncestor(copies, 5, 3)->folder, "c2");
  EXPECT_EQ(CommonAncestor(copies, 3, 4)->folder, "c2");
  // A side may itself be the ancestor: 3 was saved over 2, so the copy of 2 is the answer.
  EXPECT_EQ(CommonAncestor(copies, 3, 2)->folder, "c2");
  // No copy was replaced by 9, so there is no way back from it and no ancestor.
  EXPECT_EQ(CommonAncestor(copies, 3, 9), std::nullopt);
}

}  // namespace
