// Where a hang-up's recovery copy goes: beside the catalogue, never over an
// earlier copy, and where that folder takes no new files, under the user's
// state folder, found again for that catalogue alone.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/RecoveryPairs.h"

namespace {

namespace fs = std::filesystem;

// The user's state folder, inside the test's own.
class RecoveryPairs : public CatalogueFolder {
 protected:
  // Handed to each call explicitly, so that a copy which cannot go beside the catalogue still
  // lands inside the temporary folder.
  std::string StateHome() const { return (folder.path() / "state").string(); }
};

TEST_F(RecoveryPairs, EachHangUpGetsAPairOfItsOwnBesideTheCatalogue) {
  s.MovieCount = 1;
  s.Movies[1].Name.assign("Alien");
  const std::string first = WriteRecoveryPair(s, "", StateHome());
  // Nothing changes between the two calls, so the second differs from the first only if the folder
  // name itself is made unique.
  const std::string second = WriteRecoveryPair(s, "", StateHome());
  EXPECT_NE(first, second);
  // rfind with position 0 can match at the very start alone, which makes this a test for a prefix.
  EXPECT_EQ(first.rfind("recovery/", 0), 0U) << first;
  for (const std::string& pair : {first, second}) {
    EXPECT_TRUE(Get(pair + "/vcr.dat") == StoredRecords(s));
    EXPECT_EQ(Get(pair + "/nmbvcr.dat"), CountBytes(1));
  }
  EXPECT_EQ(FindRecoveryPairs("", StateHome()).size(), 2U);
}

// The copy names the pair on disk it was made from, whatever the file
// times say; a catalogue that does not read names none.
TEST_F(RecoveryPairs, ACopyIsOlderOnceTheCatalogueOnDiskChanges) {
  s.MovieCount = 1;
  s.Movies[1].Name.assign("Alien");
  // No catalogue file exists yet, so there is nothing to take a checksum of, and the copy made
  // next names no pair.
  EXPECT_FALSE(ReadCatalogueOnDisk("").checksum);
  WriteRecoveryPair(s, "", StateHome());
  Put("vcr.dat", std::string(RecordsSize, '\0'));
  Put("nmbvcr.dat", CountBytes(0));
  const std::string made = WriteRecoveryPair(s, "", StateHome());
  const auto pairs = FindRecoveryPairs("", StateHome());
  ASSERT_EQ(pairs.size(), 2U);
  // The list runs newest first: index 1 is the copy made before the files existed, index 0 the one
  // made after.
  EXPECT_FALSE(pairs[1].madeFrom);
  const RecoveryPair& copy = pairs[0];
  ASSERT_EQ(copy.path, made);
  ASSERT_TRUE(copy.madeFrom);
  EXPECT_EQ(copy.madeFrom, ReadCatalogueOnDisk("").checksum);
  EXPECT_FALSE(OlderThanLastSave(copy, ReadCatalogueOnDisk("")));
  // Changing the count from 0 to 1 is enough: the checksum covers both files, so the copy no
  // longer matches although the records stayed the same.
  Put("nmbvcr.dat", CountBytes(1));
  EXPECT_TRUE(OlderThanLastSave(copy, ReadCatalogueOnDisk("")));
}

struct AgeCase {
  const char* name;
  std::optional<std::uint32_t> madeFrom;
  std::int64_t copyWritten;
  std::optional<std::uint32_t> catalogue;
  std::int64_t catalogueWritten;
  bool older;
};
void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }

// With a checksum on both sides the times do not matter: 7 against 8 is older even at the equal
// time 100, and 7 against 7 is not, even though 200 is later than 100. If either checksum is
// absent, the catalogue must have been written strictly later: 200 against 100 is older, 100
// against 100 is not. A missing catalogue has time 0 and so never makes a copy older.
const AgeCase AgeCases[] = {
    {"SavedSinceTheCopy", 7, 100, 8, 200, true},
    {"SavedInTheSameTick", 7, 100, 8, 100, true},
    {"UnchangedSinceTheCopy", 7, 100, 7, 200, false},
    {"CopyNamesNoPairWrittenBefore", std::nullopt, 100, 7, 200, true},
    {"CopyNamesNoPairInTheSameTick", std::nullopt, 100, 7, 100, false},
    {"CatalogueUnreadWrittenAfter", 7, 100, std::nullopt, 200, true},
    {"CatalogueMissing", 7, 100, std::nullopt, 0, false},
};

class CopyAge : public ::testing::TestWithParam<AgeCase> {};

TEST_P(CopyAge, GoesByThePairTheCopyWasMadeFromElseByFileTimes) {
  const AgeCase& c = GetParam();
  const RecoveryPair copy{"recovery/copy", c.copyWritten, c.madeFrom};
  EXPECT_EQ(OlderThanLastSave(copy, {c.catalogue, c.catalogueWritten}), c.older);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyAge, ::testing::ValuesIn(AgeCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A read-only filesystem under the catalogue (root mounts one).
class ReadOnlyCatalogueFolder : public RecoveryPairs {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs; that is why it
    // looks at the mounted flag before it unmounts.
    if (geteuid() != 0) GTEST_SKIP() << "mounting a read-only tmpfs needs root";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
  }
  void TearDown() override {
    // Has to happen before the temporary folder is removed, because a mount point cannot be
    // deleted. MNT_DETACH takes the mount out of the tree even if something in it is still open.
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
  }
  // The base class is constructed first, so the folder already exists when this path is built from
  // it.
  const fs::path disk = folder.path() / "disk";
  bool mounted = false;
};

TEST_F(ReadOnlyCatalogueFolder, SendsTheCopyToTheStateFolder) {
  s.MovieCount = 1;
  const std::string pair = WriteRecoveryPair(s, "disk", StateHome());
  EXPECT_EQ(pair.rfind((folder.path() / "state/cassadex/recovery/").string(), 0), 0U) << pair;
  EXPECT_EQ(Get(pair + "/nmbvcr.dat"), CountBytes(1));
  ASSERT_EQ(FindRecoveryPairs("disk", StateHome()).size(), 1U);
  // The path returned by the write and the one found later must agree, so that a copy kept away
  // from its catalogue can still be traced back to it.
  EXPECT_EQ(FindRecoveryPairs("disk", StateHome()).front().path, pair);
  EXPECT_TRUE(FindRecoveryPairs("", StateHome()).empty());  // another catalogue's
}

}  // namespace
