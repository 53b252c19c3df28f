// Files the tool reads beside the catalogue that are not the pair: a FIFO
// or a device is refused at once, a huge loans.csv before it is read, a
// symbolic link named loans.csv followed only to a file of the user's.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "catalogue/RecoveryPairs.h"
#include "csv/Collection.h"
#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;

class NoWaitingFiles : public Collection {
 protected:
  // The tool run to its end within a second, as a process of its own so
  // that a wait cannot hold the test up.
  // What it said, out and err, is in said.
  int Within(const std::string& args, std::string& err) const {
    const fs::path said = folder.path().string() + ".err";
    const auto began = std::chrono::steady_clock::now();
    const int status = Shell("timeout 5 " + std::string(CASSADEX_CSV) + " " + args +
                             " </dev/null >" + Quoted(said.string()) + " 2>&1");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1)) << args;
    err = ReadWhole(said);
    fs::remove(said);
    return status;
  }
};

TEST_F(NoWaitingFiles, AFifoIsRefusedAtOnceWhereverTheToolWouldReadIt) {
  const struct {
    const char* fifo;
    const char* args;
    const char* said;
  } cases[] = {
      {"loans.csv", "loans", "loans.csv: not a regular file"},
      {"loans.csv", "stats", "loans.csv: not a regular file"},
      {"loans.csv", "check", "loans.csv: not a regular file"},
      {"loans.csv", "lend 1 Ann", "loans.csv: not a regular file"},
      {"movies.fifo", "import --merge movies.fifo", "movies.fifo: not a regular file"},
      {"recovery/2026-01-01-000000/origin", "recover", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::create_directories((folder.path() / c.fifo).parent_path());
    ASSERT_EQ(mkfifo((folder.path() / c.fifo).c_str(), 0644), 0);
    std::string err;
    const int status = Within(c.args, err);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    if (*c.said == '\0') {
      EXPECT_EQ(status, 0) << err;
    }
    fs::remove(folder.path() / c.fifo);
  }
}

TEST_F(NoWaitingFiles, AHugeLoansFileIsRefusedBeforeItIsRead) {
  {
    const int fd = open((folder.path() / "loans.csv").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);  // sparse: 3 GB of nothing
    close(fd);
  }
  for (const char* args : {"loans", "stats", "check", "lend 1 Ann"}) {
    std::string err;
    EXPECT_NE(Within(args, err), 0) << args;
    EXPECT_NE(err.find("loans.csv: 3072 MB, more than a loans file holds"), std::string::npos)
        << err;
  }
}

TEST_F(NoWaitingFiles, ASymbolicLinkNamedLoansIsFollowedOnlyToAFileOfTheUsers) {
  ASSERT_EQ(Tool({"lend", "1", "Ann", "--today", "2026-02-01"}).status, 0);
  fs::rename(folder.path() / "loans.csv", folder.path() / "kept.csv");
  fs::create_symlink("kept.csv", folder.path() / "loans.csv");
  ASSERT_EQ(Tool({"return", "1", "--today", "2026-02-03"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "loans.csv"));
  EXPECT_NE(folder.Read("kept.csv").find("2026-02-03"), std::string::npos);

  // Led to a file of another user's, or to no regular file: refused, and
  // the link stays.
  folder.Write("theirs.csv", folder.Read("kept.csv"));
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder.path() / "theirs.csv").c_str(), 65534, 65534), 0);
  }
  for (const char* to : {root ? "theirs.csv" : "/dev/null", "/dev/null"}) {
    SCOPED_TRACE(to);
    fs::remove(folder.path() / "loans.csv");
    fs::create_symlink(to, folder.path() / "loans.csv");
    const ToolRun lent = Tool({"lend", "1", "Ann"});
    EXPECT_NE(lent.status, 0);
    EXPECT_NE(lent.err.find("loans.csv: a symbolic link to no file of yours"), std::string::npos)
        << lent.err;
    EXPECT_TRUE(fs::is_symlink(folder.path() / "loans.csv"));
  }
}

TEST_F(NoWaitingFiles, AnImportNamedDashReadsStandardInput) {
  const int status =
      Shell("cd " + Quoted(folder.path().string()) + R"( && printf 'Name\r\nZelig\r\n' | )" +
            CASSADEX_CSV + " import --merge - >/dev/null 2>&1");
  EXPECT_EQ(status, 0);
  EXPECT_NE(Tool({"export"}).out.find("Zelig"), std::string::npos);
}

}  // namespace
