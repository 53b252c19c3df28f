// Kept copies of earlier saves: one for each save that replaces a pair
// holding movies, the newest CASSADEX_BACKUPS of them, and none that stops
// or weakens a save when it cannot be made. Only folders with a marker of
// ours that their pair matches count; the rest of backups/ is left alone,
// whatever it is named, and a kill while copies go leaves whole ones.

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/KeptCopyMarker.h"
#include "support/StraceLog.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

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
  ExpectMarkersChained();

  // Saves within one second are told apart by the random part of names.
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
  EXPECT_EQ(ListKeptCopies("").size(), 0U);
  PairOf(2);
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{first});
  EXPECT_EQ(Names(KeptCopiesFolderName).size(), 3U);  // the copy, the file and "mine"
  EXPECT_FALSE(Has(making));
}

class KeptCopyRefused : public OrdinaryUsersPair {};

TEST_F(KeptCopyRefused, AFolderThatCannotBeWrittenLeavesTheCopyOutAndTheSaveGoesOn) {
  const fs::path copies = folder.path() / KeptCopiesFolderName;
  fs::create_directory(copies);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(copies.c_str(), 0, 0), 0);
  }
  fs::permissions(copies, static_cast<fs::perms>(0555));
  const DriverResult r = RunDriver({{"save"}, user});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Get(RecordsFileName) == SavedPair().records);
  EXPECT_EQ(Get(CountFileName), SavedPair().count);
  EXPECT_EQ(Names(KeptCopiesFolderName), NameList{});
  EXPECT_EQ(Names(),
            (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, PairRecordFileName}));
}

struct MarkerCase {
  const char* name;
  const char* bytes;
  bool ours;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

const MarkerCase MarkerCases[] = {
    {"Ours", "cassadex kept copy 1\nmade=1\npair=0000abcd\nsequence=3\n", true},
    {"FieldsOfALaterProgram", "cassadex kept copy 1\nnext-field=x=y\npair=0000abcd\n", true},
    {"NoFields", "cassadex kept copy 1\n", true},
    {"AnotherFormat", "cassadex kept copy 2\npair=0000abcd\n", false},
    {"NoFormatLine", "pair=0000abcd\n", false},
    {"Empty", "", false},
    {"CutShort", "cassadex kept copy 1\npair=0000", false},
    {"LineWithoutEquals", "cassadex kept copy 1\npair\n", false},
    {"EmptyKey", "cassadex kept copy 1\n=1\n", false},
    {"KeyTwice", "cassadex kept copy 1\npair=0000abcd\npair=0000abcd\n", false},
    {"ControlByte", "cassadex kept copy 1\nnote=a\tb\n", false},
    {"CarriageReturn", "cassadex kept copy 1\r\npair=0000abcd\r\n", false},
};

class MarkerParse : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerParse, TakesOnlyOurFormatAndKeepsEveryField) {
  const std::optional<KeptCopyMarker> marker = ParseMarker(GetParam().bytes);
  ASSERT_EQ(marker.has_value(), GetParam().ours);
  if (marker) {
    EXPECT_EQ(MarkerBytes(*marker), GetParam().bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerParse, ::testing::ValuesIn(MarkerCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MarkerFields, ChecksumsAreEightHexDigitsAndNumbersPlainDecimal) {
  KeptCopyMarker m;
  m.SetChecksum(MarkerPair, 0xabcd);
  m.SetNumber(MarkerSequence, 18446744073709551615U);
  EXPECT_EQ(MarkerBytes(m), "cassadex kept copy 1\npair=0000abcd\nsequence=18446744073709551615\n");
  EXPECT_EQ(m.Checksum(MarkerPair), 0xabcdU);
  EXPECT_EQ(m.Number(MarkerSequence), 18446744073709551615U);
  for (const char* bad : {"", "abcd", "+000abcd", "0000abcdx", "-0000abc"}) {
    m.fields[MarkerPair] = bad;
    EXPECT_EQ(m.Checksum(MarkerPair), std::nullopt) << bad;
  }
  for (const char* bad : {"", "-1", "+1", "1x", "18446744073709551616"}) {
    m.fields[MarkerSequence] = bad;
    EXPECT_EQ(m.Number(MarkerSequence), std::nullopt) << bad;
  }
  EXPECT_EQ(m.Number(MarkerMade), std::nullopt);
}

TEST_F(KeptCopies, FoldersNotMadeHereAreForeignAndAFutureNamePushesNoCopyOut) {
  keptCopies = 2;
  const fs::path copies = folder.path() / KeptCopiesFolderName;
  PairOf(1);
  // Empty folders named from 2099, a marker the pair beside it does not
  // match, a marker of another format, one of another user's, a file and
  // a link to a real copy.
  NameList foreign;
  for (int day = 1; day <= 5; ++day) {
    foreign.push_back("2099-01-0" + std::to_string(day) + "T000000Z-1");
    fs::create_directories(copies / foreign.back());
  }
  const auto plant = [&](const std::string& name, const std::string& marker) {
    foreign.push_back(name);
    fs::create_directories(copies / name);
    Put(std::string(KeptCopiesFolderName) + "/" + name + "/" + RecordsFileName,
        Get(RecordsFileName));
    Put(std::string(KeptCopiesFolderName) + "/" + name + "/" + CountFileName, Get(CountFileName));
    Put(std::string(KeptCopiesFolderName) + "/" + name + "/" + KeptCopyMarkerName, marker);
  };
  plant("2098-01-01T000000Z-1", "cassadex kept copy 1\nmade=1\npair=00000000\nsequence=99\n");
  plant("2098-01-02T000000Z-1", "another kept copy 1\nmade=1\npair=00000000\nsequence=99\n");
  // A copy marked as a save marks it, but by a neighbour.
  if (geteuid() == 0) {
    foreign.push_back("2098-01-03T000000Z-1");
    PutKeptCopy(foreign.back(), {Get(RecordsFileName), Get(CountFileName)}, 99);
    ASSERT_EQ(chown((copies / foreign.back() / KeptCopyMarkerName).c_str(), NobodyId, NobodyId), 0);
  }
  foreign.push_back("notes.txt");
  Put(std::string(KeptCopiesFolderName) + "/notes.txt", "mine");
  const CataloguePair second = PairOf(2);
  const CataloguePair third = PairOf(3);
  foreign.push_back("2099-12-31T235959Z-9");
  fs::create_directory_symlink(ListKeptCopies("").at(0).folder.substr(8), copies / foreign.back());
  std::sort(foreign.begin(), foreign.end());

  EXPECT_EQ(ListBackups("").foreign, foreign);
  ASSERT_EQ(KeptPairs().size(), 2U);
  // A real copy under a name from a clock that ran ahead goes in its turn.
  const std::string newest = ListKeptCopies("").at(0).folder;
  fs::rename(newest, copies / "2100-01-01T000000Z-1");
  const CataloguePair fourth = PairOf(4);
  EXPECT_EQ(KeptPairs(), (std::vector<CataloguePair>{third, second}));
  PairOf(5);
  EXPECT_EQ(KeptPairs(), (std::vector<CataloguePair>{fourth, third}));
  PairOf(6);
  EXPECT_FALSE(fs::exists(copies / "2100-01-01T000000Z-1"));
  EXPECT_EQ(ListBackups("").foreign, foreign);
  for (const std::string& name : foreign)
    EXPECT_TRUE(fs::exists(fs::symlink_status(copies / name))) << name;
}

// SIGKILL at each rename and removal of a save that rotates: every folder
// left in backups/ is a whole copy or a leftover the next save clears.
class KeptCopyKills : public CatalogueFolder {};

TEST_F(KeptCopyKills, AKillAtEachRenameOrRemovalLeavesWholeCopiesOnly) {
  if (const std::string why = WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  for (int save = 1; save <= 7; ++save) ASSERT_EQ(RunDriver({{"save"}}).exitCode, 0);
  ASSERT_EQ(ListKeptCopies("").size(), std::size_t{DefaultKeptCopies});
  const TempFolder start(TempFolder::Place::Stay);
  fs::copy(folder.path(), start.path(), fs::copy_options::recursive);
  StraceLog log;
  const auto reset = [&] {
    for (const std::string& name : Names()) fs::remove_all(folder.path() / name);
    fs::copy(start.path(), folder.path(), fs::copy_options::recursive);
  };
  int kills = 0;
  for (const char* call : {"rename", "unlinkat", "unlink", "rmdir"}) {
    for (int n = 1; n <= 60; ++n) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
      reset();
      const DriverResult r = RunDriver(
          {{"save"},
           {"strace", "-o", log.path().string(), "-e",
            "inject=" + std::string(call) + ":signal=SIGKILL:when=" + std::to_string(n)}});
      if (!log.Killed()) break;
      ++kills;
      EXPECT_EQ(r.signal, SIGKILL);
      const BackupsListing left = ListBackups("");
      EXPECT_EQ(left.foreign, NameList{});
      EXPECT_LE(left.copies.size(), std::size_t{DefaultKeptCopies} + 1);
      const DriverResult next = RunDriver({{"save"}});
      ASSERT_EQ(next.exitCode, 0) << next.err;
      EXPECT_EQ(ListBackups("").foreign, NameList{});
      EXPECT_EQ(ListKeptCopies("").size(), std::size_t{DefaultKeptCopies});
      EXPECT_EQ(Names(KeptCopiesFolderName).size(), std::size_t{DefaultKeptCopies});
    }
  }
  EXPECT_GT(kills, 3);
}

}  // namespace
