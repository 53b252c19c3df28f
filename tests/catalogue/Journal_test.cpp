// The journal of a save: which files under its names are ours and
// complete, and what start-up makes of each. A stray is never applied and
// never removed; the save then takes another name.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/Journal.h"
#include "catalogue/KeptCopies.h"

namespace {

namespace fs = std::filesystem;

const PairBytes NewPair{SavedPair().records.substr(0, RecordsSize), SavedPair().count.substr(0, 2)};
const std::string Whole = JournalBytes(NewPair);

// Changes one bit and keeps the size, so the damage shows only in the contents.
std::string Flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 1);
  return bytes;
}

// The contents of a file under the journal's name, and the kind they must be taken for.
struct JournalState {
  const char* name;
  std::string bytes;
  JournalKind kind;
};
void PrintTo(const JournalState& c, std::ostream* os) { *os << c.name; }

// A journal cut short anywhere, even to 7 bytes or to none, counts as ours but incomplete, and so
// does one of full size with a flipped bit. A file that begins differently is a stray, even at
// exactly a journal's size. The two-byte stray is given its length because its second byte is
// zero.
const JournalState JournalStates[] = {
    {"OursComplete", Whole, JournalKind::Complete},
    {"OursCutInTheHeader", Whole.substr(0, 20), JournalKind::Incomplete},
    {"OursCutInTheRecords", Whole.substr(0, 100000), JournalKind::Incomplete},
    {"OursWithoutTheCount", Whole.substr(0, Whole.size() - 1), JournalKind::Incomplete},
    {"OursDamagedContents", Flipped(Whole, 5000), JournalKind::Incomplete},
    {"OursDamagedHeader", Flipped(Whole, 17), JournalKind::Incomplete},
    {"StrayCount", std::string("\x07\0", 2), JournalKind::Stray},
    {"StrayOneByte", "\x07", JournalKind::Stray},
    {"OursEmpty", "", JournalKind::Incomplete},
    {"OursCutInTheMagic", Whole.substr(0, 7), JournalKind::Incomplete},
    {"StrayOfJournalSize", Scrambled(Whole.size(), 3), JournalKind::Stray},
    {"StrayRecords", SavedPair().records, JournalKind::Stray},
};

class JournalAtStartUp : public CatalogueFolder,
                         public ::testing::WithParamInterface<JournalState> {};

// Checks the classification alone first, then puts the same bytes beside the old pair and loads.
// Each kind has its own ending: complete and incomplete return early, and only a stray goes on to
// a save.
TEST_P(JournalAtStartUp, IsReplayedRemovedOrLeftAlone) {
  const JournalState& c = GetParam();
  EXPECT_EQ(ReadJournalBytes("j", c.bytes).kind, c.kind);

  const std::string journal = std::string(RecordsFileName) + ".journal";
  Put(RecordsFileName, OldPair().records);
  Put(CountFileName, OldPair().count);
  Put(journal, c.bytes);
  // Held for the whole test, because both the load and the later save take it.
  const CatalogueLock lock("");
  LoadCatalogue(s, lock);
  const CataloguePair now{Get(RecordsFileName), Get(CountFileName)};
  // The journal carries no tails, yet SavedPair has them: the replay must replace only the stored
  // bytes and leave what follows them in each file.
  EXPECT_TRUE(now == (c.kind == JournalKind::Complete ? SavedPair() : OldPair()));
  // The journal's count is one above the old one, so 8 shows that it was replayed and 7 that it
  // was not.
  EXPECT_EQ(s.MovieCount, c.kind == JournalKind::Complete ? 8 : 7);
  if (c.kind == JournalKind::Complete) {
    // The pair the replay replaced is kept, and the journal's recorded as
    // one save's.
    EXPECT_EQ(Names(),
              (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, PairRecordFileName}));
    EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{OldPair()});
    return;
  }
  if (c.kind == JournalKind::Incomplete) {
    // The journal is gone, and with nothing replaced there is neither a kept copy nor a pair
    // record.
    EXPECT_EQ(Names(), (NameList{CountFileName, RecordsFileName}));
    return;
  }
  EXPECT_TRUE(Get(journal) == c.bytes);
  // A count unlike both 7 and 8, so the next check can only be met by this save.
  s.MovieCount = 3;
  WriteCatalogue(s, lock);
  EXPECT_EQ(Get(CountFileName), CountBytes(3) + OldPair().count.substr(2));
  EXPECT_TRUE(Get(journal) == c.bytes);
  // The stray occupies the usual journal name and is still there, and the journal the save wrote
  // under another name is not left behind.
  EXPECT_EQ(Names(), (NameList{KeptCopiesFolderName, CountFileName, RecordsFileName, journal,
                               PairRecordFileName}));
  EXPECT_EQ(KeptPairs(), std::vector<CataloguePair>{OldPair()});
}

INSTANTIATE_TEST_SUITE_P(States, JournalAtStartUp, ::testing::ValuesIn(JournalStates),
                         [](const auto& p) { return std::string(p.param.name); });

// The temporaries of an earlier way of saving are strays like any other.
TEST_F(CatalogueFolder, StrayTemporariesAreNeverApplied) {
  Put(RecordsFileName, OldPair().records);
  Put(CountFileName, OldPair().count);
  for (const char* name : {"nmbvcr.dat.new", "vcr.dat.new"}) Put(name, "\x07");
  // The lock is a temporary that lasts until the load returns, and nothing after it needs one.
  LoadCatalogue(s, CatalogueLock(""));
  EXPECT_EQ(s.MovieCount, 7);
  EXPECT_EQ(Get("nmbvcr.dat.new"), "\x07");
  // The whole file is compared, as the count alone would not show a lost tail: the stray's one
  // byte is also 7.
  EXPECT_EQ(Get(CountFileName), OldPair().count);
}

// One program per catalogue; the second learns who holds it.
TEST_F(CatalogueFolder, ASecondLockIsBusyAndNamesTheHolder) {
  Put(RecordsFileName, OldPair().records);
  // Must stay in scope while the second is tried. Both belong to one process, so the lock has to
  // conflict even there, which a classic per-process record lock would not do.
  const CatalogueLock first("");
  ASSERT_EQ(first.status(), CatalogueLock::Status::Held);
  const CatalogueLock second("");
  EXPECT_EQ(second.status(), CatalogueLock::Status::Busy);
  EXPECT_EQ(second.holder(), getpid());
  // The message gives the canonical path, so the folder is resolved the same way here in case it
  // was reached through a link.
  EXPECT_EQ(BusyMessage(second), "the catalogue in " + fs::canonical(folder.path()).string() +
                                     " is in use by process " + std::to_string(getpid()) +
                                     "; it is left as it is");
}

// export and check beside a running program never read a half-written
// pair: they wait for the save's short lock.
TEST_F(CatalogueFolder, AReaderWaitsForASaveUnderWay) {
  Put(RecordsFileName, OldPair().records);
  Put(CountFileName, OldPair().count);
  // Stands in for a save under way: the write lock is taken on the count file and held until
  // Close.
  PosixFile count(CountFileName, CountFileName, O_RDWR, 0, "opening");
  LockPair(count, PairAccess::Write);
  std::atomic<bool> read = false;
  std::thread reader([&] {
    // The thread fills a table of its own and shares only the atomic flag with the test, which is
    // set once the read has returned.
    Catalogue r;
    AllocateCatalogue(r);
    ReadCatalogue(r, "");
    read = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(read);
  // Closing the file lets the lock go. It must come before join, or the test would wait for a
  // reader that is itself waiting for the lock.
  count.Close();
  reader.join();
  EXPECT_TRUE(read);
}

// A reader's lock holds a save up only as long as the bound, and a stop
// (a signal) ends the wait sooner.
TEST_F(CatalogueFolder, AWaitForAReadersLockEndsAtItsBoundOrWhenStopped) {
  Put(CountFileName, OldPair().count);
  const PosixFile reader(CountFileName, CountFileName, O_RDONLY, 0, "opening");
  ASSERT_TRUE(LockPair(reader, PairAccess::Read));
  const PosixFile saver(CountFileName, CountFileName, O_RDWR, 0, "opening");
  std::string told;
  const auto began = std::chrono::steady_clock::now();
  // The three values are the longest wait, a function asked during the wait, here empty, and one
  // that is told when the wait is given up. Reaching the bound returns false and does not throw.
  EXPECT_FALSE(LockPair(
      saver, PairAccess::Write,
      {std::chrono::milliseconds(300), {}, [&](const std::string& line) { told = line; }}));
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));
  // The message counts in whole seconds, and the wait of 300 ms is told as 1 s.
  EXPECT_EQ(told,
            "another process has held a lock on nmbvcr.dat for 1 s; the save goes on "
            "without it");
  int asked = 0;
  // Asked again and again while the wait lasts. The third call throws, and the error must come out
  // of LockPair well before the 10 s bound; asked staying at 3 shows that the wait ended there.
  const auto stop = [&] {
    if (++asked == 3) throw RunTimeError::HangUp();
  };
  EXPECT_THROW(LockPair(saver, PairAccess::Write, {std::chrono::seconds(10), stop, {}}),
               RunTimeError);
  EXPECT_EQ(asked, 3);
  // The first reader still holds its lock here, so success shows that two read locks go together.
  EXPECT_TRUE(LockPair(saver, PairAccess::Read));  // readers share
}

}  // namespace
