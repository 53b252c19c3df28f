// Where a hang-up's recovery copy goes: beside the catalogue, never over an
// earlier copy, and where that folder takes no new files, under the user's
// state folder, found again for that catalogue alone.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/RecoveryPairs.h"

namespace {

namespace fs = std::filesystem;

TEST_F(CatalogueFolder, EachHangUpGetsAPairOfItsOwnBesideTheCatalogue) {
  s.MovieCount = 1;
  s.Movies[1].Name.assign("Alien");
  const std::string first = WriteRecoveryPair(s, "");
  const std::string second = WriteRecoveryPair(s, "");
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("recovery/", 0), 0u) << first;
  for (const std::string& pair : {first, second}) {
    EXPECT_TRUE(Get(pair + "/vcr.dat") == StoredRecords(s));
    EXPECT_EQ(Get(pair + "/nmbvcr.dat"), CountBytes(1));
  }
  EXPECT_EQ(FindRecoveryPairs("").size(), 2u);
}

// A read-only filesystem under the catalogue (root mounts one).
class ReadOnlyCatalogueFolder : public CatalogueFolder {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a read-only tmpfs needs root";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
    setenv("XDG_STATE_HOME", (folder.path() / "state").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
  }
  const fs::path disk = folder.path() / "disk";
  bool mounted = false;
};

TEST_F(ReadOnlyCatalogueFolder, SendsTheCopyToTheStateFolder) {
  s.MovieCount = 1;
  const std::string pair = WriteRecoveryPair(s, "disk");
  EXPECT_EQ(pair.rfind((folder.path() / "state/cassadex/recovery/").string(), 0), 0u) << pair;
  EXPECT_EQ(Get(pair + "/nmbvcr.dat"), CountBytes(1));
  ASSERT_EQ(FindRecoveryPairs("disk").size(), 1u);
  EXPECT_EQ(FindRecoveryPairs("disk").front().path, pair);
  EXPECT_TRUE(FindRecoveryPairs("").empty());  // another catalogue's
}

}  // namespace
