// Files the user may not write, or that went away after start-up, run as a
// user that file modes bind: the program stops at the open and leaves the
// files as they were.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"

namespace {

namespace fs = std::filesystem;

// One fault and the way the program must end: the change made to the file, when it is made, then
// the exit status and the report line on stderr. The status is the number the report gives.
struct AccessCase {
  const char* name;
  const char* file;
  const char* change;  // "readonly" or "remove"
  bool afterLoad;      // else before start-up, and only a load runs
  int status;
  const char* report;
};
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

// A file that may not be written ends the run with 5, one that is gone with 2, whichever of the
// two files it is. The removals come only after a load.
const AccessCase AccessCases[] = {
    {"RecordsReadOnlyAtStart", "vcr.dat", "readonly", false, 5,
     "Runtime error 5 at opening vcr.dat"},
    {"CountReadOnlyAtStart", "nmbvcr.dat", "readonly", false, 5,
     "Runtime error 5 at opening nmbvcr.dat"},
    {"RecordsMadeReadOnly", "vcr.dat", "readonly", true, 5, "Runtime error 5 at opening vcr.dat"},
    {"CountMadeReadOnly", "nmbvcr.dat", "readonly", true, 5,
     "Runtime error 5 at opening nmbvcr.dat"},
    {"RecordsRemoved", "vcr.dat", "remove", true, 2, "Runtime error 2 at opening vcr.dat"},
    {"CountRemoved", "nmbvcr.dat", "remove", true, 2, "Runtime error 2 at opening nmbvcr.dat"},
};

class CatalogueAccess : public OrdinaryUsersPair,
                        public ::testing::WithParamInterface<AccessCase> {};

// Runs the driver as the ordinary user, with the change made either here or by the driver itself,
// then checks the status, the report and each file still there.
TEST_P(CatalogueAccess, StopsAtTheOpenWithTheFilesAsTheyWere) {
  const AccessCase& c = GetParam();
  const bool removes = std::string(c.change) == "remove";
  // Mode 0444 still lets the file be read, so status 5 from a mere load shows that start-up
  // already asks for write access.
  if (!c.afterLoad) fs::permissions(folder.path() / c.file, static_cast<fs::perms>(0444));
  const DriverResult r = RunDriver({c.afterLoad ? std::vector<std::string>{"save", c.change, c.file}
                                                : std::vector<std::string>{"load"},
                                    user});
  EXPECT_EQ(r.exitCode, c.status) << r.err;
  EXPECT_EQ(r.Report(), c.report);
  // In sorted order, as Names() gives them. The exact match also shows that the stopped run left
  // no file of its own behind.
  NameList left{CountFileName, RecordsFileName};
  if (removes) std::erase(left, c.file);
  EXPECT_EQ(Names(), left);
  if (Has(RecordsFileName)) {
    // Compared inside EXPECT_TRUE so that a failure does not print the whole records file.
    EXPECT_TRUE(Get(RecordsFileName) == OldPair().records);
  }
  if (Has(CountFileName)) {
    EXPECT_EQ(Get(CountFileName), OldPair().count);
  }
  if (!removes) return;
  // A removed file must not block the next start: the load succeeds, and both files are there
  // again beside the pair record.
  const DriverResult next = RunDriver({{"load"}, user});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(Names(), (NameList{CountFileName, RecordsFileName, PairRecordFileName}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueAccess, ::testing::ValuesIn(AccessCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A file shared through its group, saved by a member who does not own it:
// the save goes through and the group still grants the file.
TEST(CatalogueSharedFile, KeepsItsGroupAndModeWhenTheOwnerCannotBeKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  constexpr unsigned SharedGroup = 4242;
  const std::string id = std::to_string(NobodyId);
  // The member runs under nobody's ids with the shared group as the one supplementary group, so it
  // reaches the files through that group and not as their owner.
  const std::vector<std::string> member = {"setpriv", "--reuid=" + id, "--regid=" + id,
                                           "--groups=" + std::to_string(SharedGroup)};
  TempFolder folder;
  // The folder itself goes to the member, who could not otherwise create or rename files in it.
  ASSERT_EQ(chown(folder.path().c_str(), NobodyId, NobodyId), 0);
  for (const auto& [name, bytes] :
       {std::pair{RecordsFileName, OldPair().records}, std::pair{CountFileName, OldPair().count}}) {
    folder.Write(name, bytes);
    // Owner root, group 4242 and mode 0660 below: others get nothing, so a save that lost the
    // group would shut the other members out.
    ASSERT_EQ(chown((folder.path() / name).c_str(), 0, SharedGroup), 0);
    fs::permissions(folder.path() / name, static_cast<fs::perms>(0660));
  }
  const DriverResult r = RunDriver({{"save"}, member});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(folder.Read(RecordsFileName) == SavedPair().records);
  EXPECT_EQ(folder.Read(CountFileName), SavedPair().count);
  for (const char* name : {RecordsFileName, CountFileName}) {
    SCOPED_TRACE(name);
    struct stat st {};
    ASSERT_EQ(stat((folder.path() / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, SharedGroup);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits. The
    // owner is not compared, since the member cannot give a file back to root.
    EXPECT_EQ(st.st_mode & 07777, 0660U);
  }
}

}  // namespace
