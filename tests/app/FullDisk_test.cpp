// A disk with room for little more than the pair, mounted for the test:
// a hang-up keeps what changed in the state folder when the catalogue's
// has no room, and an import that fails leaves the folder as it was.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Cassadex.h"
#include "base/Settings.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/RecoveryPairs.h"
#include "csv/ToolRun.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Mounts a 400 KiB tmpfs inside the temporary folder, so that writes under disk run out of room
// while the folder around it still takes files. Without root, or where the mount fails, the tests
// are skipped.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=400k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
  }
  // Runs after a skipped SetUp too, hence the check of mounted. The working folder moves out
  // first, since a test may have made the mount its own; MNT_DETACH unhooks the mount even if
  // something still uses it.
  void TearDown() override {
    fs::current_path(folder.path());
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
  }
  TempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  const fs::path disk = folder.path() / "disk";
  bool mounted = false;
};

TEST_F(FullDisk, AHangUpKeepsTheChangeInTheStateFolder) {
  Settings settings;
  settings.stateHome = (folder.path() / "state").string();
  // Both files are zero-filled at full size: a catalogue of no movies that already takes up most
  // of the disk.
  folder.Write("disk/" + std::string(RecordsFileName), std::string(RecordsFileSize, '\0'));
  folder.Write("disk/" + std::string(CountFileName), std::string(CountFileSize, '\0'));
  fs::current_path(disk);
  HeadlessBackend backend;
  // Alien is entered with its other fields empty, and the hang-up comes before any save.
  backend.Type("<Esc>eAlien<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter> <Enter>")
      .Push(InputEvent::HangUp());
  HeadlessPrinter printer(backend);
  const RunResult o = RunCassadex(backend, printer, settings);
  EXPECT_EQ(o.exitCode, 255);
  const std::string kept = "cassadex: the unsaved changes are kept in " + settings.stateHome;
  EXPECT_EQ(o.report.substr(0, kept.size()), kept) << o.report;
  // An empty recovery folder may stay behind on the full disk, but nothing inside it.
  EXPECT_FALSE(fs::exists(disk / "recovery") && !fs::is_empty(disk / "recovery"));
  const auto pairs = FindRecoveryPairs("", settings.stateHome);
  ASSERT_EQ(pairs.size(), 1U);
  const ToolRun listed = Tool({"recover"}, settings);
  EXPECT_NE(listed.out.find("adds Alien"), std::string::npos) << listed.out << listed.err;
}

// The disk starts empty here, so the import has to remove whatever it wrote before the room ran
// out.
TEST_F(FullDisk, AFailedFirstImportLeavesNothingBehind) {
  folder.Write("movies.csv", "Name\r\nAlien\r\nBrazil\r\n");
  const ToolRun imported = Tool({"import", "movies.csv", "disk"});
  EXPECT_NE(imported.status, 0);
  EXPECT_NE(imported.err.find("the disk is full (error 101)"), std::string::npos) << imported.err;
  EXPECT_TRUE(fs::is_empty(disk));
}

}  // namespace
