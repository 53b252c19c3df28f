// sync over the real git: a bare remote and two folders standing for two
// machines, edits on both in either order, a conflict and its settling,
// the history as text, and a plain git pull stopped by the merge driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CatalogueLock.h"
#include "csv/ToolRun.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";

// Each test gets its own temporary folder with a bare remote, and the folders a and b in it act as
// the two machines.
class GitSync : public ::testing::Test {
 protected:
  // No set-up of git at all: no identity, no global or system settings.
  void SetUp() override {
    // git looks for the user's settings under HOME, so pointing it at the temporary folder hides
    // those of whoever runs the tests.
    setenv("HOME", folder.path().c_str(), 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    ASSERT_EQ(Shell("git init -q --bare remote.git"), 0);
    remote = (folder.path() / "remote.git").string();
  }
  void TearDown() override {
    setenv("HOME", home.c_str(), 1);
    unsetenv("GIT_CONFIG_NOSYSTEM");
  }

  // The tool runs inside the test's own process with its output caught in streams; toolPath names
  // the built program on disk, as given by the build.
  ToolRun Tool(const std::vector<std::string>& args) const {
    Settings settings;
    settings.toolPath = CASSADEX_CSV;
    std::ostringstream out, err;
    const int status = RunCsvTool(args, out, err, settings);
    return {status, out.str(), err.str()};
  }
  // Extra options go between the command and the remote: -C b sync --prefer theirs, then the
  // remote.
  ToolRun Sync(const std::string& where, const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args = {"-C", where, "sync"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(remote);
    return Tool(args);
  }
  void Put(const std::string& where, const std::string& csv, const char* how = "--replace") {
    folder.Write("movies.csv", csv);
    const ToolRun r = Tool({"import", how, "movies.csv", where});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string Movies(const std::string& where) const { return Tool({"export", where}).out; }
  // git's output in a folder, as a user's shell runs it there.
  std::string Git(const std::string& where, const std::string& args) const {
    // The output lands one level above the folder, so where must lie directly in the temporary
    // folder. Errors are caught with it, but git's exit status is dropped, so a failure shows only
    // in the text.
    Shell("cd " + where + " && git " + args + " > ../git.out 2>&1");
    return folder.Read("git.out");
  }

  // Read while the fixture is being built, before SetUp changes HOME, so that TearDown can put the
  // old value back.
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
  TempFolder folder;
  std::string remote;
};

TEST_F(GitSync, EditsOnTwoMachinesComeTogetherInEitherOrder) {
  // Inside another repository, as catalogue/ of a clone of a project is.
  ASSERT_EQ(Shell("git init -q ."), 0);
  Put("a", "Name,Tape\r\nAlien,1\r\nBrazil,2\r\nCube,3\r\n");
  const ToolRun first = Sync("a");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a" / ".git"));
  // rev-parse fails as long as a repository has no commit, so a success here would mean that sync
  // had committed to the outer one.
  EXPECT_NE(Shell("git rev-parse -q --verify HEAD"), 0) << "the outer repository got a commit";
  // The folder b does not exist yet, so this sync clones the remote.
  const ToolRun clone = Sync("b");
  ASSERT_EQ(clone.status, 0) << clone.err;
  EXPECT_EQ(clone.out, "cloned " + remote + " into b\n");
  EXPECT_EQ(Movies("b"), Movies("a"));

  // Each machine changes the catalogue without knowing of the other's edit: a gains Dune, and b
  // gains a comment on Alien.
  Put("a", "Name,Tape\r\nDune,4\r\n", "--merge");
  Put("b", "Name,Tape,Comment\r\nAlien,1,dark\r\nBrazil,2,\r\nCube,3,\r\n");
  // The second round for a is needed: its first pushes Dune, b then merges and pushes both edits,
  // and only after that can a fetch the comment.
  for (const char* where : {"a", "b", "a"}) {
    const ToolRun r = Sync(where);
    ASSERT_EQ(r.status, 0) << where << ": " << r.err;
  }
  const std::string both =
      Header + "Alien,,1,dark,,,,,\r\nBrazil,,2,,,,,,\r\nCube,,3,,,,,,\r\nDune,,4,,,,,,\r\n";
  EXPECT_EQ(Movies("a"), both);
  EXPECT_EQ(Movies("b"), both);
  // The two files must agree byte for byte, not only in what export shows.
  EXPECT_EQ(folder.Read("a/vcr.dat"), folder.Read("b/vcr.dat"));

  // The history says what changed, and shows movies as lines.
  const std::string log = Git("a", "log --format=%s");
  // The subjects tell the edits apart: three movies from the first sync, Dune as one added, and
  // Alien's comment as one changed.
  EXPECT_NE(log.find("3 movies added"), std::string::npos) << log;
  EXPECT_NE(log.find("1 movie added\n"), std::string::npos) << log;
  EXPECT_NE(log.find("1 movie changed"), std::string::npos) << log;
  const std::string patch = Git("a", "log -p -- vcr.dat");
  EXPECT_NE(patch.find("+Dune  Tape=4\n"), std::string::npos) << patch;
  EXPECT_NE(patch.find("+Alien  Tape=1  Comment=dark\n"), std::string::npos) << patch;
  // Kept copies stay on each machine.
  EXPECT_EQ(Git("a", "ls-files"), ".gitattributes\n.gitignore\nnmbvcr.dat\nvcr.dat\nvcr.pair\n");
}

TEST_F(GitSync, AConflictPushesNothingUntilSettled) {
  Put("a", "Name,Tape\r\nAlien,1\r\n");
  ASSERT_EQ(Sync("a").status, 0);
  ASSERT_EQ(Sync("b").status, 0);
  Put("a", "Name,Tape,Comment\r\nAlien,1,x\r\n");
  Put("b", "Name,Tape,Comment\r\nAlien,1,y\r\n");
  ASSERT_EQ(Sync("a").status, 0);
  // The records of b and the pushed commit are noted before the conflict, to show later that
  // neither the folder nor the remote moved.
  const std::string records = folder.Read("b/vcr.dat");
  const std::string pushed = Git("a", "rev-parse HEAD");

  const ToolRun conflict = Sync("b");
  EXPECT_EQ(conflict.status, 1);
  EXPECT_EQ(conflict.out, "conflict: \"Alien\" (tape 1): Comment \"y\" here, \"x\" in the other\n");
  EXPECT_TRUE(folder.Read("b/vcr.dat") == records);
  EXPECT_EQ(Git("remote.git", "rev-parse main"), pushed);

  // Seen from b, theirs is the value already pushed by a, so x wins on both machines.
  EXPECT_EQ(Sync("b", {"--prefer", "theirs"}).status, 0);
  EXPECT_EQ(Sync("a").status, 0);
  EXPECT_EQ(Movies("a"), Header + "Alien,,1,x,,,,,\r\n");
  EXPECT_EQ(Movies("b"), Movies("a"));

  // The program on the folder: refused, nothing done.
  const CatalogueLock running("b");
  EXPECT_EQ(Sync("b").status, 75);
}

TEST_F(GitSync, APlainPullStopsAtTheCatalogueAndSyncMergesIt) {
  Put("a", "Name,Tape\r\nAlien,1\r\nBrazil,2\r\n");
  ASSERT_EQ(Sync("a").status, 0);
  ASSERT_EQ(Sync("b").status, 0);
  // The two edits touch different movies, so they do not conflict as catalogues, though both
  // change the same binary file.
  Put("a", "Name,Tape\r\nAlien,7\r\nBrazil,2\r\n");
  ASSERT_EQ(Sync("a").status, 0);
  Put("b", "Name,Tape\r\nAlien,1\r\nBrazil,8\r\n");
  // Committed first, because git refuses to merge over uncommitted changes and would stop before
  // reaching the merge driver.
  Git("b", "commit -qam 'Brazil moved'");
  const std::string mine = folder.Read("b/vcr.dat");

  // Both sides have a commit the other lacks, so git has to be told to merge rather than rebase.
  const std::string pull = Git("b", "pull -q --no-rebase origin main");
  EXPECT_NE(pull.find("run cassadex-csv sync"), std::string::npos) << pull;
  EXPECT_TRUE(folder.Read("b/vcr.dat") == mine);

  // sync starts from the state the stopped pull left behind and brings both tapes together, 7 from
  // a and 8 from b.
  const ToolRun r = Sync("b");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Movies("b"), Header + "Alien,,7,,,,,,\r\nBrazil,,8,,,,,,\r\n");
}

}  // namespace
