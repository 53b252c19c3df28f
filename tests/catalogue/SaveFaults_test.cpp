// Real faults stopping the save in a child process: a file-size limit that
// cuts a write short, and an error or a kill injected by strace at each
// system call in turn, of the save and of the start-up that replays its
// journal. Whatever happened, the next start finds the old pair or the new
// pair, byte for byte, in the same files (inode, links, owner, mode), and
// no journal.

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <regex>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/DriverRun.h"
#include "catalogue/Journal.h"
#include "catalogue/KeptCopies.h"
#include "support/StraceLog.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

const std::string JournalName = std::string(RecordsFileName) + ".journal";

class SaveFaultFolder : public CatalogueFolder {
 protected:
  // The pair, each file with a second name and a mode of its own, which
  // every save keeps.
  void PutPair(const CataloguePair& pair) {
    for (const auto& name : Names()) fs::remove_all(folder.path() / name);
    Put(RecordsFileName, pair.records);
    Put(CountFileName, pair.count);
    for (const char* name : {RecordsFileName, CountFileName}) {
      const fs::path path = folder.path() / name;
      fs::create_directories(folder.path() / "links");
      fs::create_hard_link(path, folder.path() / "links" / name);
      fs::permissions(path, static_cast<fs::perms>(0640));
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      files[name] = st;
    }
  }
  void ExpectSameFiles() const {
    for (const auto& [name, was] : files) {
      SCOPED_TRACE(name);
      struct stat st;
      ASSERT_EQ(stat((folder.path() / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_ino, was.st_ino);
      EXPECT_EQ(st.st_nlink, 2U);
      EXPECT_EQ(st.st_uid, was.st_uid);
      EXPECT_EQ(st.st_mode, was.st_mode);
    }
  }
  std::map<std::string, struct stat> files;
  CataloguePair Now() const { return {Get(RecordsFileName), Get(CountFileName)}; }

  // A copy kept by an earlier save, that no later one may harm.
  void PutEarlierCopy() const { PutKeptCopy("2026-01-02T030405Z-1", EarlierPair(), 1); }
  static CataloguePair EarlierPair() { return {Scrambled(RecordsSize, 9), CountBytes(3)}; }

  // Starts again without a fault; true when that found the new pair. Every
  // kept copy is whole: the earlier one, or the old pair.
  bool NextStartFindsNewPair(const CataloguePair& old, const CataloguePair& saved) {
    const DriverResult next = RunDriver({{"load"}});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    NameList names = Names();
    std::erase(names, KeptCopiesFolderName);
    std::erase(names, PairRecordFileName);  // there or not, as far as the save came
    EXPECT_EQ(names, (NameList{"links", CountFileName, RecordsFileName}));
    ExpectSameFiles();
    for (const CataloguePair& kept : KeptPairs())
      EXPECT_TRUE(kept == EarlierPair() || kept == old) << "a kept copy that is not whole";
    const CataloguePair now = Now();
    EXPECT_TRUE(now == old || now == saved) << "neither the old pair nor the new one";
    EXPECT_EQ(next.out, now == saved ? "8\n" : "7\n");
    return now == saved;
  }
};

struct SizeLimitCase {
  const char* name;
  bool firstStart;
  std::size_t recordsTail;  // beyond what the save writes
  rlim_t limit;
};
void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.name; }

const SizeLimitCase SizeLimitCases[] = {
    {"JournalCutShort", false, 0, 100000},
    {"WithATailJournalCutShort", false, 5000, RecordsSize},
    {"CreationCutShort", true, 0, 100000},
};

class SaveFileSizeLimit : public SaveFaultFolder,
                          public ::testing::WithParamInterface<SizeLimitCase> {};

TEST_P(SaveFileSizeLimit, StopsWithError101LeavingNoHalfWrittenFile) {
  const SizeLimitCase& c = GetParam();
  CataloguePair old = OldPair();
  old.records += std::string(c.recordsTail, 't');
  if (!c.firstStart) PutPair(old);
  const DriverResult r = RunDriver({{c.firstStart ? "load" : "save"}, {}, c.limit});
  EXPECT_EQ(r.exitCode, 101) << r.err;
  EXPECT_EQ(r.Report(), "Runtime error 101 at writing vcr.dat.journal");
  if (c.firstStart) {
    EXPECT_EQ(Names(), NameList{});
    return;
  }
  EXPECT_EQ(Names(), (NameList{"links", CountFileName, RecordsFileName}));
  EXPECT_TRUE(Now() == old);
  CataloguePair saved = SavedPair();
  saved.records += std::string(c.recordsTail, 't');
  EXPECT_FALSE(NextStartFindsNewPair(old, saved));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileSizeLimit, ::testing::ValuesIn(SizeLimitCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct Injection {
  const char* name;
  const char* fault;  // strace's inject= action
  const char* proof;  // what strace logs when it fired
};
void PrintTo(const Injection& c, std::ostream* os) { *os << c.name; }

const Injection Injections[] = {
    {"Error", "error=EIO", "(INJECTED)"},
    {"Kill", "signal=SIGKILL", "+++ killed by SIGKILL +++"},
};

const std::regex ReportPattern(
    "Runtime error ([0-9]+) at (opening|creating|reading|writing|closing|locking|removing|"
    "looking for) (vcr|nmbvcr)\\.dat(\\.journal)?");

class CatalogueFaults : public SaveFaultFolder, public ::testing::WithParamInterface<Injection> {
 protected:
  void SetUp() override {
    if (const std::string why = WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  }
  // Runs the driver once for each system call it makes on the catalogue
  // files, their temporaries and their folder, with the fault injected at
  // that call, each run from what putFiles makes; then starts again without
  // a fault. Returns for each run whether that start found the new pair.
  std::vector<bool> AtEachCall(const std::function<void()>& putFiles, const char* command,
                               std::initializer_list<const char*> needed) {
    const std::map<std::string, int> calls = Calls(putFiles, command);
    for (const char* call : needed) EXPECT_TRUE(calls.count(call)) << call << " never ran";
    std::vector<bool> foundNew;
    for (const auto& [call, times] : calls) {
      for (int n = 1; n <= times; ++n) {
        SCOPED_TRACE(call + " #" + std::to_string(n));
        putFiles();
        const DriverResult r = RunDriver(
            {{command}, Strace(call + ":" + GetParam().fault + ":when=" + std::to_string(n))});
        EXPECT_NE(log.Text().find(GetParam().proof), std::string::npos) << "the fault did not fire";
        // An error in making the kept copy only leaves the copy out.
        const bool copyLeftOut = r.exitCode == 0 && GetParam().fault == std::string("error=EIO");
        if (!copyLeftOut) ExpectStopped(r);
        foundNew.push_back(NextStartFindsNewPair(OldPair(), SavedPair()));
        if (copyLeftOut) {
          EXPECT_TRUE(foundNew.back());
        }
      }
    }
    return foundNew;
  }

 private:
  void ExpectStopped(const DriverResult& r) const {
    if (GetParam().fault == std::string("signal=SIGKILL")) {
      EXPECT_EQ(r.signal, SIGKILL);
      return;
    }
    std::smatch m;
    const std::string report = r.Report();
    ASSERT_TRUE(std::regex_match(report, m, ReportPattern)) << r.err;
    EXPECT_EQ(r.exitCode, std::stoi(m[1]));
    // An existence test misled by the fault meets the exclusive create.
    EXPECT_TRUE(m[1] == "162" || (m[1] == "5" && m[2] == "creating")) << report;
  }

  std::vector<std::string> Strace(const std::string& inject) const {
    std::vector<std::string> words = {"strace", "-o", log.path().string()};
    if (!inject.empty()) words.insert(words.end(), {"-e", "inject=" + inject});
    const std::string copies = KeptCopiesFolderName;
    const std::string making = copies + "/" + KeptCopyMakingName;
    for (const std::string& file :
         {std::string(RecordsFileName), std::string(CountFileName), std::string(JournalName),
          making + "/" + RecordsFileName, making + "/" + CountFileName})
      words.insert(words.end(), {"-P", file, "-P", (folder.path() / file).string()});
    for (const std::string& place : {std::string("."), copies, making})
      words.insert(words.end(),
                   {"-P", place, "-P", (folder.path() / place).lexically_normal().string()});
    return words;
  }

  // How many times each system call runs without a fault.
  std::map<std::string, int> Calls(const std::function<void()>& putFiles, const char* command) {
    putFiles();
    const DriverResult r = RunDriver({{command}, Strace("")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return log.Calls();
  }

  StraceLog log;
};

TEST_P(CatalogueFaults, DuringASaveLeaveTheOldPairOrTheNewPair) {
  const std::vector<bool> foundNew = AtEachCall(
      [&] {
        PutPair(OldPair());
        PutEarlierCopy();
      },
      "save", {"openat", "flock", "fcntl", "write", "fsync", "close", "unlink", "mkdir", "rename"});
  EXPECT_NE(std::count(foundNew.begin(), foundNew.end(), false), 0);
  EXPECT_NE(std::count(foundNew.begin(), foundNew.end(), true), 0)
      << "no fault came after the records were committed";
}

// A save stopped once its journal was durable: the pair may be old, new
// or a mix of the two; the replay makes it new whatever stops it.
TEST_P(CatalogueFaults, DuringTheReplayOfAJournalLeaveTheNewPair) {
  const CataloguePair old = OldPair(), saved = SavedPair();
  const PairBytes journaled{saved.records.substr(0, RecordsSize), saved.count.substr(0, 2)};
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "records written" : "nothing written");
    const std::vector<bool> foundNew = AtEachCall(
        [&] {
          PutPair({mixed ? saved.records : old.records, old.count});
          Put(JournalName, JournalBytes(journaled));
          // A save writes over the pair only once it has kept it.
          if (mixed) PutKeptCopy("2026-01-02T030405Z-1", old, 1, PairChecksum(journaled));
        },
        "load", {"flock", "fcntl", "lseek", "write", "fsync", "unlink"});
    EXPECT_TRUE(std::all_of(foundNew.begin(), foundNew.end(), [](bool found) { return found; }));
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CatalogueFaults, ::testing::ValuesIn(Injections),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
