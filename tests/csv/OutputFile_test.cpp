// Where -o writes: a regular file replaced whole or left as it was, a link
// kept, a FIFO written directly, a binary format never to a terminal.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "csv/OutputFile.h"
#include "csv/ToolStatus.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Joins both streams, out before err, so one comparison shows the exact message and that nothing
// else was printed.
int Write(const OutputTarget& target, const std::string& bytes, std::string* said = nullptr) {
  std::ostringstream out, err;
  const int status = WriteOutput(target, bytes, out, err);
  if (said) *said = out.str() + err.str();
  return status;
}

// Counts the current directory, which the tests take to be the TempFolder: they write by bare name
// and read back through folder.
std::size_t Entries() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("."), {}));
}

TEST(OutputFile, ARegularFileIsReplacedWholeAndALinkKept) {
  TempFolder folder;
  EXPECT_EQ(Write({"new.csv"}, "a\r\n"), StatusDone);
  EXPECT_EQ(folder.Read("new.csv"), "a\r\n");
  // The mask can only be read by setting it, so it is put straight back. With a mask of 022 a new
  // file should get 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status("new.csv").permissions(), static_cast<fs::perms>(0666 & ~mask));

  folder.Write("old.csv", "old, and longer than the new\n");
  fs::permissions("old.csv", static_cast<fs::perms>(0640));
  fs::create_symlink("old.csv", "link.csv");
  EXPECT_EQ(Write({"link.csv"}, "new\n"), StatusDone);
  EXPECT_TRUE(fs::is_symlink("link.csv"));
  EXPECT_EQ(folder.Read("old.csv"), "new\n");
  EXPECT_EQ(fs::status("old.csv").permissions(), static_cast<fs::perms>(0640));
  // The three are new.csv, old.csv and link.csv.
  EXPECT_EQ(Entries(), 3U);  // no temporary left

  std::string said;
  EXPECT_EQ(Write({"no/such/folder.csv"}, "x", &said), StatusProblem);
  EXPECT_EQ(said, "cassadex-csv: no/such/folder.csv: No such file or directory\n");
}

// A write cut short by the file-size limit leaves the old file as it was.
TEST(OutputFile, AFailedWriteLeavesTheOldFile) {
  TempFolder folder;
  folder.Write("out.csv", "the old export\n");
  // A child process takes the limit and the ignored signal, so neither reaches the tests that
  // follow.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal kills the process; ignored, the write past 64 bytes fails with an
    // error that WriteOutput can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{64, 64};
    setrlimit(RLIMIT_FSIZE, &small);
    // Leaves without running destructors or exit handlers copied from the parent, which still
    // needs the folder.
    _exit(Write({"out.csv"}, std::string(4096, 'x')));
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), StatusProblem);
  EXPECT_EQ(folder.Read("out.csv"), "the old export\n");
  EXPECT_EQ(Entries(), 1U);
}

TEST(OutputFile, AFifoIsWrittenDirectly) {
  TempFolder folder;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::string read;
  // Opening a FIFO to write blocks until a reader opens it, hence the thread; read may be looked
  // at only after the join.
  std::thread reader([&] { read = folder.Read("pipe"); });
  EXPECT_EQ(Write({"pipe"}, "through\n"), StatusDone);
  reader.join();
  EXPECT_EQ(read, "through\n");
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_EQ(Entries(), 1U);
}

TEST(OutputFile, ABinaryFormatIsNeverWrittenToATerminal) {
  std::string said;
  // Only both flags together, binary and terminal, are refused; each alone passes below.
  EXPECT_EQ(Write({"", true, true}, "PK\x03\x04", &said), StatusUsage);
  EXPECT_EQ(said,
            "cassadex-csv: this format is binary and the output is a terminal; write it to a "
            "file with -o FILE\n");
  EXPECT_EQ(Write({"", false, true}, "text\n", &said), StatusDone);
  EXPECT_EQ(said, "text\n");
  EXPECT_EQ(Write({"", true, false}, "PK", &said), StatusDone);
}

}  // namespace
