// Writing the catalogue back, in-process against real files: what the new
// pair holds and what it keeps of the old one.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"
#include "catalogue/KeptCopies.h"

namespace {

namespace fs = std::filesystem;

class SaveCatalogueFiles : public CatalogueFolder {
 protected:
  void PutOldPair() const {
    Put(RecordsFileName, OldPair().records);
    Put(CountFileName, OldPair().count);
  }
  // What catalogue_driver's save changes, so that SavedPair() is the result.
  void AddSavedMovie() { s.Movies[++s.MovieCount].Name.assign("Saved"); }
  CataloguePair Now() const { return {Get(RecordsFileName), Get(CountFileName)}; }
  // The word struct is needed because the function stat hides the type of the same name. The
  // result starts zeroed, so for a missing file the mode reads 0 and fails the comparison with
  // 0640. Symbolic links are followed.
  struct stat Status(const char* name) const {
    struct stat st {};
    stat((folder.path() / name).c_str(), &st);
    return st;
  }
};

TEST_F(SaveCatalogueFiles, RoundTripsOddLengthsAndSpareBytesByteForByte) {
  std::string records = OldPair().records;
  records[0] = '\xFF';  // a name length far above its 40
  Put(RecordsFileName, records);
  Put(CountFileName, OldPair().count);
  const CatalogueLock lock("");
  LoadCatalogue(s, lock);
  // The length must come through as stored: cutting it down to 40 on loading would change the
  // first byte of the file on the next save.
  EXPECT_EQ(s.Movies[1].Name.length, 255);
  WriteCatalogue(s, lock);
  EXPECT_TRUE(Get(RecordsFileName) == records);
  EXPECT_EQ(Get(CountFileName), OldPair().count);
}

TEST_F(SaveCatalogueFiles, StoresTheCountLeastSignificantByteFirst) {
  const CatalogueLock lock("");
  LoadCatalogue(s, lock);
  // 300 is 0x012C, stored as 2C 01. Neither byte is zero, so the literal below holds the whole
  // count, and swapped bytes would show.
  s.MovieCount = 300;
  WriteCatalogue(s, lock);
  EXPECT_EQ(Get(CountFileName), "\x2C\x01");
  EXPECT_TRUE(Get(RecordsFileName) == std::string(RecordsSize, '\0'));
}

TEST_F(SaveCatalogueFiles, ReplacesBothFilesKeepingTailsModeAndOwner) {
  PutOldPair();
  const bool root = geteuid() == 0;
  for (const char* name : {RecordsFileName, CountFileName}) {
    fs::permissions(folder.path() / name, static_cast<fs::perms>(0640));
    // Giving a file to another user needs root, so the owner checks further down depend on the
    // same flag.
    if (root) {
      ASSERT_EQ(chown((folder.path() / name).c_str(), NobodyId, NobodyId), 0);
    }
  }
  const CatalogueLock lock("");
  LoadCatalogue(s, lock);
  AddSavedMovie();
  WriteCatalogue(s, lock);
  EXPECT_TRUE(Now() == SavedPair());
  for (const char* name : {RecordsFileName, CountFileName}) {
    SCOPED_TRACE(name);
    const struct stat st = Status(name);
    // The mask removes the file type bits and leaves the permissions together with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    if (root) {
      EXPECT_EQ(st.st_uid, NobodyId);
      EXPECT_EQ(st.st_gid, NobodyId);
    }
  }
  // The pair replaced is kept as it was, no more readable than it was.
  EXPECT_EQ(Names(),
            (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, PairRecordFileName}));
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{OldPair()});
  // at() throws on an empty list, so a missing copy fails the test instead of reading past the
  // end.
  const std::string kept = ListKeptCopies("").at(0).folder;
  for (const char* name : {RecordsFileName, CountFileName}) {
    SCOPED_TRACE(name);
    const struct stat st = Status(CatalogueFilePath(kept, name).c_str());
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    if (root) {
      EXPECT_EQ(st.st_uid, NobodyId);
    }
  }
}

TEST_F(SaveCatalogueFiles, ReplacesWhatSymbolicLinksPointTo) {
  fs::create_directory(folder.path() / "data");
  Put("data/records", OldPair().records);
  Put("data/count", OldPair().count);
  const fs::path countTarget = folder.path() / "data/count";
  // One link is relative and the other absolute, so both ways of resolving a target are covered.
  fs::create_symlink("data/records", folder.path() / RecordsFileName);
  fs::create_symlink(countTarget, folder.path() / CountFileName);
  const CatalogueLock lock("");
  LoadCatalogue(s, lock);
  AddSavedMovie();
  WriteCatalogue(s, lock);
  EXPECT_TRUE(Now() == SavedPair());
  // Renaming a new file over the link would replace the link itself, and the comparison of
  // contents above would still pass. Checking the link's text is what tells the two apart.
  EXPECT_EQ(fs::read_symlink(folder.path() / RecordsFileName), "data/records");
  EXPECT_EQ(fs::read_symlink(folder.path() / CountFileName), countTarget);
  EXPECT_EQ(Names(), (NameList{KeptCopiesFolderName, "data", CountFileName, RecordsFileName,
                               PairRecordFileName}));
  // An exact list, so a temporary file left beside the targets would show. The kept copies and the
  // pair record belong beside the links, not in here.
  EXPECT_EQ(Names("data"), (NameList{"count", "records"}));
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{OldPair()});
}

}  // namespace
