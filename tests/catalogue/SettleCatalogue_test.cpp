// Start-up settling what a stopped save left: temporaries beside the files,
// the files themselves plain or symbolic links.

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"

namespace {

namespace fs = std::filesystem;

struct Leftover {
  const char* name;
  bool recordsTemporary, countTemporary;
  bool recordsCommitted;  // the save got past renaming the records
};
void PrintTo(const Leftover& c, std::ostream* os) { *os << c.name; }

// The flags follow one order of renames, the records first and the count second. A count temporary
// alone is therefore the state between the two renames, and the one row where the records in place
// are already the new ones.
const Leftover Leftovers[] = {
    {"BothTemporaries", true, true, false},
    {"RecordsTemporary", true, false, false},
    {"CountTemporary", false, true, true},
    {"NoTemporary", false, false, false},
};

class SettleCatalogueFiles : public CatalogueFolder,
                             public ::testing::WithParamInterface<std::tuple<Leftover, bool>> {
 protected:
  // The file itself, or what the name links to.
  std::string Target(const char* name, bool linked) const {
    if (!linked) return name;
    // Runs once for each of the two files; create_directories accepts a folder that is already
    // there.
    fs::create_directories(folder.path() / "data");
    const std::string target = std::string("data/") + name + ".bin";
    // The records get a relative link and the count an absolute one, so both forms are resolved.
    // The link dangles until the test puts the target.
    fs::create_symlink(
        name == std::string(RecordsFileName) ? target : (folder.path() / target).string(),
        folder.path() / name);
    return target;
  }
};

TEST_P(SettleCatalogueFiles, FindsTheOldPairOrTheNewPairAndNoTemporary) {
  const auto& [left, linked] = GetParam();
  const std::string records = Target(RecordsFileName, linked);
  const std::string count = Target(CountFileName, linked);
  const CataloguePair old = OldPair(), saved = SavedPair();
  Put(records, left.recordsCommitted ? saved.records : old.records);
  Put(count, old.count);
  if (left.recordsTemporary) Put(records + ".new", saved.records);
  if (left.countTemporary) Put(count + ".new", saved.count);

  LoadCatalogue(s);

  // With the records already renamed, the only whole pair within reach is the new one, so loading
  // has to finish the count's rename and find 8 movies. In the other rows the old pair is still in
  // place, and any temporary must go, leaving 7.
  const bool committed = left.countTemporary && !left.recordsTemporary;
  const CataloguePair now{Get(RecordsFileName), Get(CountFileName)};
  EXPECT_TRUE(now == (committed ? saved : old));
  EXPECT_EQ(s.MovieCount, committed ? 8 : 7);
  EXPECT_TRUE(StoredRecords(s) == now.records.substr(0, RecordsSize));
  EXPECT_EQ(fs::is_symlink(folder.path() / RecordsFileName), linked);
  EXPECT_EQ(fs::is_symlink(folder.path() / CountFileName), linked);
  if (linked) {
    // The exact listings show that no ".new" file is left, neither beside the links nor beside
    // their targets in "data".
    EXPECT_EQ(Names(), (NameList{"data", CountFileName, RecordsFileName}));
    EXPECT_EQ(Names("data"), (NameList{"nmbvcr.dat.bin", "vcr.dat.bin"}));
  } else {
    EXPECT_EQ(Names(), (NameList{CountFileName, RecordsFileName}));
  }
}

INSTANTIATE_TEST_SUITE_P(States, SettleCatalogueFiles,
                         ::testing::Combine(::testing::ValuesIn(Leftovers), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "Linked" : "Plain");
                         });

}  // namespace
