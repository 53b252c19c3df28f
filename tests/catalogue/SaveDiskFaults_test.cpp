// The disk and the folder in the way of the save, in a child process: a
// disk too full for the journal (a small tmpfs, mounted when the tests run
// as root) and a folder made read-only after start-up still save, in
// place; a disk too small even for that, or a file replaced by a folder
// after start-up, stop with the error and leave the rest whole beside no
// journal, for the next start to find.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"
#include "catalogue/KeptCopies.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Page = 4096;
constexpr std::size_t PagesOf(std::size_t bytes) { return (bytes + Page - 1) / Page; }
// The old pair on the disk, and a journal as big as both.
const std::size_t RecordsPages = PagesOf(OldPair().records.size());
const std::size_t CountPages = PagesOf(OldPair().count.size());
const std::size_t PairPages = RecordsPages + CountPages;

struct DiskCase {
  const char* name;
  bool firstStart;    // else the old pair is there and a save runs
  std::size_t pages;  // the size of the disk
  int status;
  const char* report;
  bool kept = false;  // the old pair is kept in backups/
};
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

const DiskCase DiskCases[] = {
    {"JournalDoesNotFit", false, PairPages + RecordsPages / 2, 0, ""},
    {"JournalHasNoRoomAtAll", false, PairPages, 0, ""},
    {"EverythingJustFits", false, 2 * PairPages + 1, 0, ""},
    {"FirstStartDoesNotFit", true, RecordsPages / 2, 101, "Runtime error 101 at writing vcr.dat"},
    // A kept copy is made only with room to spare, and its lack stops nothing.
    {"NoRoomForAKeptCopy", false, 3 * PairPages, 0, ""},
    {"RoomForAKeptCopy", false, 3 * PairPages + (1 << 20) / Page + 16, 0, "", true},
};

// A tmpfs of its own, the current folder while the test runs.
class FullDisk : public CatalogueFolder, public ::testing::WithParamInterface<DiskCase> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill up needs root";
    fs::create_directory(disk);
    const std::string size = "size=" + std::to_string(GetParam().pages * Page);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
    fs::current_path(disk);
  }
  void TearDown() override {
    if (!mounted) return;
    fs::current_path(folder.path());
    umount2(disk.c_str(), MNT_DETACH);
  }

  void PutOnDisk(const std::string& name, const std::string& bytes) const {
    std::ofstream(disk / name, std::ios::binary) << bytes;
  }
  std::string OnDisk(const std::string& name) const {
    std::ifstream in(disk / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  NameList NamesOnDisk() const { return Names("disk"); }

  const fs::path disk = folder.path() / "disk";
  bool mounted = false;
};

TEST_P(FullDisk, SavesInPlaceOrStopsWithError101LeavingNothingHalfMade) {
  const DiskCase& c = GetParam();
  if (!c.firstStart) {
    PutOnDisk(RecordsFileName, OldPair().records);
    PutOnDisk(CountFileName, OldPair().count);
  }
  const DriverResult r = RunDriver({{c.firstStart ? "load" : "save"}});
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  EXPECT_EQ(r.Report(), c.report);
  if (c.firstStart) {
    EXPECT_EQ(NamesOnDisk(), NameList{});
    return;
  }
  const CataloguePair kept = c.status == 0 ? SavedPair() : OldPair();
  // Where it had room, the record names the pair on the disk.
  NameList names = NamesOnDisk();
  if (std::erase(names, PairRecordFileName) > 0) {
    EXPECT_EQ(ReadPairRecord(disk.string()), SumsOf({OnDisk(RecordsFileName).substr(0, RecordsSize),
                                                     OnDisk(CountFileName).substr(0, 2)}));
  }
  if (c.kept) {
    EXPECT_EQ(names, (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName}));
    EXPECT_EQ(KeptPairs("disk"), std::vector<CataloguePair>{OldPair()});
  } else {
    EXPECT_EQ(names, (NameList{CountFileName, RecordsFileName}));
  }
  EXPECT_TRUE(OnDisk(RecordsFileName) == kept.records);
  EXPECT_EQ(OnDisk(CountFileName), kept.count);
  const DriverResult next = RunDriver({{"load"}});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.out, c.status == 0 ? "8\n" : "7\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk, ::testing::ValuesIn(DiskCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct ChangeCase {
  const char* name;
  std::vector<std::string> change;  // catalogue_driver's words after "save"
  int status;
  const char* report;
  const char* gone;  // the file that is a folder now, or none
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ChangeCase ChangeCases[] = {
    {"FolderMadeReadOnly", {"readonly", "."}, 0, "", nullptr},
    {"RecordsFileNowAFolder", {"directory", RecordsFileName}, 5,
     "Runtime error 5 at opening vcr.dat: not a regular file", RecordsFileName},
    {"CountFileNowAFolder", {"directory", CountFileName}, 5, "Runtime error 5 at opening nmbvcr.dat",
     CountFileName},
};
// clang-format on

// Run as a user that file modes bind, in a folder of that user's.
class ChangedAfterStartUp : public OrdinaryUsersPair,
                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedAfterStartUp, SavesInPlaceOrStopsWithError5KeepingTheRestWhole) {
  const ChangeCase& c = GetParam();
  std::vector<std::string> args = {"save"};
  args.insert(args.end(), c.change.begin(), c.change.end());
  const DriverResult r = RunDriver({args, user});
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  EXPECT_EQ(r.Report(), c.report);
  EXPECT_EQ(Names(), (NameList{CountFileName, RecordsFileName}));  // and no journal
  const CataloguePair kept = c.status == 0 ? SavedPair() : OldPair();
  for (const auto& [name, old] :
       {std::pair{RecordsFileName, kept.records}, std::pair{CountFileName, kept.count}}) {
    SCOPED_TRACE(name);
    if (c.gone != nullptr && std::string(c.gone) == name) {
      EXPECT_TRUE(fs::is_directory(folder.path() / name));
      EXPECT_TRUE(fs::is_empty(folder.path() / name));
    } else {
      EXPECT_TRUE(Get(name) == old);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAfterStartUp, ::testing::ValuesIn(ChangeCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
