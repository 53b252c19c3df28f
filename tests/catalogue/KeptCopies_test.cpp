// Kept copies of earlier saves: one for each save that replaces a pair
// holding movies, the newest CASSADEX_BACKUPS of them, and none that stops
// or weakens a save when it cannot be made.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"
#include "catalogue/KeptCopies.h"

namespace {

namespace fs = std::filesystem;

class KeptCopies : public CatalogueFolder {
 protected:
  // Saves a catalogue of `movies` movies named after the save.
  void SaveWith(int movies) {
    s.MovieCount = static_cast<std::int16_t>(movies);
    for (int slot = 1; slot <= movies; ++slot)
      s.Movies[slot].Name.assign("Save " + std::to_string(movies));
    WriteCatalogue(s, lock, MissingCount::IsMade, keptCopies);
  }
  const CatalogueLock lock{""};
  int keptCopies = DefaultKeptCopies;
  CataloguePair PairOf(int movies) {
    SaveWith(movies);
    return {Get(RecordsFileName), Get(CountFileName)};
  }
};

struct RotationCase {
  const char* name;
  int keptCopies;
  std::size_t kept;  // of the 7 pairs with movies that saves replaced
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

const RotationCase RotationCases[] = {
    {"Default", DefaultKeptCopies, 5}, {"Three", 3, 3}, {"One", 1, 1}, {"Many", 100, 7}};

class KeptCopyRotation : public KeptCopies, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(KeptCopyRotation, KeepsTheNewestPairsEachSaveReplaced) {
  keptCopies = GetParam().keptCopies;
  // The first save replaces a pair without movies: none is kept of it.
  std::vector<CataloguePair> replaced;  // newest first
  for (int save = 1; save <= 8; ++save) replaced.insert(replaced.begin(), PairOf(save));
  replaced.erase(replaced.begin());  // the pair now in place
  replaced.resize(GetParam().kept);
  EXPECT_EQ(KeptPairs(), replaced);

  // Saves within one second are told apart by their counters.
  std::set<std::string> names;
  for (const KeptCopy& copy : ListKeptCopies("")) names.insert(copy.folder);
  EXPECT_EQ(names.size(), GetParam().kept);
  EXPECT_EQ(Names(),
            (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, PairRecordFileName}));
}

INSTANTIATE_TEST_SUITE_P(Settings, KeptCopyRotation, ::testing::ValuesIn(RotationCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeptCopies, NoneMadeWithZeroAndTheKeptOnesStay) {
  const CataloguePair first = PairOf(1);
  PairOf(2);
  ASSERT_EQ(KeptPairs(), std::vector<CataloguePair>{first});
  keptCopies = 0;
  PairOf(3);
  PairOf(4);
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{first});
}

TEST_F(KeptCopies, WhatAStoppedCopyLeftIsNoneAndGoesAtTheNextSave) {
  const CataloguePair first = PairOf(1);
  const std::string making = std::string(KeptCopiesFolderName) + "/" + KeptCopyMakingName;
  fs::create_directories(folder.path() / making);
  Put(making + "/" + RecordsFileName, "half a copy");
  // A name like a copy's that is no folder, and a folder named otherwise.
  Put(std::string(KeptCopiesFolderName) + "/2026-01-01T000000Z-1", "");
  fs::create_directories(folder.path() / KeptCopiesFolderName / "mine");
  EXPECT_EQ(ListKeptCopies("").size(), 0u);
  PairOf(2);
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{first});
  EXPECT_EQ(Names(KeptCopiesFolderName).size(), 3u);  // the copy, the file and "mine"
  EXPECT_FALSE(Has(making));
}

class KeptCopyRefused : public OrdinaryUsersPair {};

TEST_F(KeptCopyRefused, AFolderThatCannotBeWrittenLeavesTheCopyOutAndTheSaveGoesOn) {
  const fs::path copies = folder.path() / KeptCopiesFolderName;
  fs::create_directory(copies);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(copies.c_str(), 0, 0), 0);
  }
  fs::permissions(copies, fs::perms(0555));
  const DriverResult r = RunDriver({{"save"}, user});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Get(RecordsFileName) == SavedPair().records);
  EXPECT_EQ(Get(CountFileName), SavedPair().count);
  EXPECT_EQ(Names(KeptCopiesFolderName), NameList{});
  EXPECT_EQ(Names(),
            (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, PairRecordFileName}));
}

}  // namespace
