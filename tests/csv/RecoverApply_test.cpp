// recover --apply beside the complete journal of a stopped save: the
// journal is settled first and "older" judged against the pair it made,
// and a kill anywhere leaves the settled pair or the applied one, never a
// pile of journals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/DriverRun.h"
#include "catalogue/Journal.h"
#include "catalogue/RecoveryPairs.h"
#include "csv/ToolRun.h"
#include "support/Shell.h"
#include "support/StraceLog.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// Starts from three different pairs, each of one movie, so that a single export line tells which
// one won: Alien on disk, Cube in the pending journal, Brazil in the recovery pair. The first test
// applies the recovery pair without and then with --force. The second counts the system calls of
// one full run under strace, then repeats the run from the same starting folder with a kill at
// each counted call.
const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";
const std::string JournalName = std::string(RecordsFileName) + ".journal";

Catalogue Named(const char* name) {
  Catalogue s;
  AllocateCatalogue(s);
  s.Movies[1].Name.assign(name);
  s.MovieCount = 1;
  return s;
}

class RecoverApply : public ::testing::Test {
 protected:
  // Alien on disk, a recovery pair of Brazil made from it, then a stopped
  // save of Cube.
  void SetUp() override {
    const PairBytes alien = StoredPair(Named("Alien"));
    folder.Write(RecordsFileName, alien.records);
    folder.Write(CountFileName, alien.count);
    pair = WriteRecoveryPair(Named("Brazil"), "", (folder.path() / "state").string());
    PutJournal();
  }
  // Apart from SetUp, the first test calls this again, since its refused run has already used up
  // the journal.
  void PutJournal() const { folder.Write(JournalName, JournalBytes(StoredPair(Named("Cube")))); }
  std::string Exported() const { return Tool({"export"}).out; }
  // Matches by prefix, so a second journal named with .2 at the end counts too.
  int Journals() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      n += entry.path().filename().string().starts_with(JournalName);
    return n;
  }
  TempFolder folder;
  std::string pair;
};

TEST_F(RecoverApply, SettlesTheJournalFirstAndJudgesAgainstItsPair) {
  // Brazil was made from Alien, and settling the journal makes Cube the last save, so the recovery
  // pair is now older. The refusal still leaves the journal settled and Cube on disk.
  const ToolRun refused = Tool({"recover", "--apply", "1"});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("is older than the catalogue's last save"), std::string::npos)
      << refused.err;
  EXPECT_EQ(Journals(), 0);
  EXPECT_EQ(Exported(), Header + "Cube,,,,,,,,\r\n");

  PutJournal();
  const ToolRun applied = Tool({"recover", "--apply", "1", "--force"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_EQ(Journals(), 0);
  EXPECT_EQ(Exported(), Header + "Brazil,,,,,,,,\r\n");
  // A journal of Cube left behind would be replayed by this start and undo the applied Brazil.
  const DriverResult start = RunDriver({{"load"}});
  EXPECT_EQ(start.exitCode, 0) << start.err;
  EXPECT_EQ(Exported(), Header + "Brazil,,,,,,,,\r\n");
}

TEST_F(RecoverApply, AKillAtEachCallLeavesTheSettledPairOrTheAppliedOne) {
  if (const std::string why = WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  StraceLog log;
  const TempFolder start(TempFolder::Place::Stay);
  // The copy takes in the state folder with the recovery pair, so each round can begin with the
  // whole starting point.
  fs::copy(folder.path(), start.path(), fs::copy_options::recursive);
  // The -P options limit strace to calls on the catalogue's files, its journals and the folder.
  // Each is given by full path and by bare name, as either may be passed to a call.
  const auto run = [&](const std::string& inject) {
    std::string command = log.ShellPrefix(inject);
    for (const std::string& name : {std::string(RecordsFileName), std::string(CountFileName),
                                    JournalName, JournalName + ".2", std::string(".")})
      command += " -P " + (folder.path() / name).lexically_normal().string() + " -P " + name;
    command += std::string(" ") + CASSADEX_CSV + " recover --apply 1 --force >/dev/null 2>&1";
    return Shell(command);
  };
  // With nothing injected the run must succeed; its log supplies the number of times each call is
  // made.
  ASSERT_EQ(run(""), 0);
  const std::map<std::string, int> calls = log.Calls();
  int settled = 0, applied = 0;
  // A call seen 3 times gives three rounds, killed at its first, second and third use.
  for (const auto& [call, times] : calls)
    for (int n = 1; n <= times; ++n) {
      SCOPED_TRACE(call + " #" + std::to_string(n));
      for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry);
      fs::copy(start.path(), folder.path(), fs::copy_options::recursive);
      // The status is ignored, because this run is meant to die.
      run(call + ":signal=SIGKILL:when=" + std::to_string(n));
      EXPECT_LE(Journals(), 1);
      // Read before the load, while a journal may still be pending; the export after the load must
      // give the same movies.
      const std::string now = Exported();
      EXPECT_TRUE(now == Header + "Cube,,,,,,,,\r\n" || now == Header + "Brazil,,,,,,,,\r\n")
          << now;
      (now.find("Brazil") != std::string::npos ? applied : settled) += 1;
      EXPECT_EQ(RunDriver({{"load"}}).exitCode, 0);
      EXPECT_EQ(Journals(), 0);
      EXPECT_EQ(Exported(), now);
    }
  // Both outcomes must turn up, or the kills never reached one side of the moment when the applied
  // pair takes over.
  EXPECT_GT(settled, 0);
  EXPECT_GT(applied, 0);
}

}  // namespace
