// Journals planted by a neighbour in a shared sticky folder: only a
// journal of the catalogue's own writers is replayed or read through; the
// rest is named by check and left alone, and the program starts as if it
// were not there.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/DriverRun.h"
#include "catalogue/Journal.h"
#include "catalogue/KeptCopies.h"
#include "csv/ToolRun.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Plants a complete journal of three movies beside a catalogue of two, so that the number of
// movies loaded tells whether it was replayed. Each row of the table sets who plants the journal,
// with which mode and as what kind of file. The one test body then runs export, check and a
// program start in that order, and all three must agree with the row's verdict. The start comes
// last because it is the step that consumes an accepted journal.
const std::string JournalName = std::string(RecordsFileName) + ".journal";

enum class Planter { Owner, Neighbour };
struct Planting {
  const char* name;
  Planter by;
  // Written in octal. The symbolic link row does not apply it, as that branch only makes the link.
  unsigned mode;
  enum { Plain, TwoLinks, SymbolicLink } as;
  bool replayed;
};
// GoogleTest finds this by argument type and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const Planting& c, std::ostream* os) { *os << c.name; }

// To be replayed, a journal must belong to the owner, be a plain file with one link and be
// writable by nobody else. Being readable by all does no harm, so 0644 passes while 0620 fails on
// the group's write bit.
const Planting Plantings[] = {
    {"Ours", Planter::Owner, 0600, Planting::Plain, true},
    {"OursReadableByAll", Planter::Owner, 0644, Planting::Plain, true},
    {"OursWritableByAll", Planter::Owner, 0666, Planting::Plain, false},
    {"OursWritableByTheGroup", Planter::Owner, 0620, Planting::Plain, false},
    {"OursWithTwoLinks", Planter::Owner, 0600, Planting::TwoLinks, false},
    {"AnotherOwners", Planter::Neighbour, 0600, Planting::Plain, false},
    {"AnotherOwnersReadable", Planter::Neighbour, 0644, Planting::Plain, false},
    {"AnotherOwnersLinkToOurs", Planter::Neighbour, 0600, Planting::SymbolicLink, false},
};

// Slots are filled from 1, and every movie gets the same name, so a search for that name in an
// export tells which pair was read.
PairBytes PairOf(const char* name, int movies) {
  Catalogue s;
  AllocateCatalogue(s);
  for (int slot = 1; slot <= movies; ++slot) s.Movies[slot].Name.assign(name);
  s.MovieCount = static_cast<std::int16_t>(movies);
  return StoredPair(s);
}

class PlantedJournal : public ::testing::TestWithParam<Planting> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant as another user";
    // Mode 01777 lets nobody create files here, while the sticky bit keeps that user from removing
    // or renaming the owner's.
    fs::permissions(folder.path(), static_cast<fs::perms>(01777));
    folder.Write(RecordsFileName, PairOf("Mine", 2).records);
    folder.Write(CountFileName, PairOf("Mine", 2).count);
  }
  // Runs a shell command as the neighbour, nobody.
  void AsNeighbour(const std::string& command) const {
    // A failed ASSERT returns from this helper only, which is why it has to be void.
    ASSERT_EQ(Shell("runuser -u nobody -- sh -c " + Quoted(command)), 0) << command;
  }
  TempFolder folder;
};

TEST_P(PlantedJournal, IsReplayedOnlyWhenTheCatalogueWritersAloneMayHaveWrittenIt) {
  const Planting& c = GetParam();
  const std::string planted = JournalBytes(PairOf("Planted", 3));
  const fs::path journal = folder.path() / JournalName;
  const fs::path source = folder.path() / "source";
  folder.Write("source", planted);
  // The neighbour's cp runs as nobody and needs the read bit for others.
  fs::permissions(source, static_cast<fs::perms>(0644));
  // Spells the mode in octal digits for chmod: 0644 is 420, and 420 / 64 = 6, 420 / 8 % 8 = 4 and
  // 420 % 8 = 4 give "644".
  const std::string mode =
      std::to_string(c.mode / 64) + std::to_string(c.mode / 8 % 8) + std::to_string(c.mode % 8);
  if (c.as == Planting::SymbolicLink) {
    AsNeighbour("ln -s " + Quoted(source.string()) + " " + Quoted(journal.string()));
  } else if (c.by == Planter::Neighbour) {
    AsNeighbour("cp " + Quoted(source.string()) + " " + Quoted(journal.string()) + " && chmod " +
                mode + " " + Quoted(journal.string()));
  } else {
    fs::copy_file(source, journal);
    fs::permissions(journal, static_cast<fs::perms>(c.mode));
    if (c.as == Planting::TwoLinks) fs::create_hard_link(journal, folder.path() / "second");
  }
  fs::remove(source);
  // The link needs its target back: it then leads to a full journal of the owner's, so only the
  // link itself can be the ground for refusal.
  if (c.as == Planting::SymbolicLink) folder.Write("source", planted);

  // Read through by export as the next start would find it.
  const ToolRun exported = Tool({"export"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.find("Planted") != std::string::npos, c.replayed) << exported.out;
  const ToolRun checked = Tool({"check"});
  EXPECT_EQ(checked.out.find(JournalName + ": not a journal of cassadex") != std::string::npos,
            !c.replayed)
      << checked.out;

  const DriverResult start = RunDriver({{"load"}});
  ASSERT_EQ(start.exitCode, 0) << start.err;
  EXPECT_EQ(start.out, c.replayed ? "3\n" : "2\n");
  // symlink_status looks at the link itself, not at what it points to.
  EXPECT_EQ(fs::exists(fs::symlink_status(journal)), !c.replayed);
  if (!c.replayed) {
    EXPECT_EQ(ReadWhole(journal), planted);
    EXPECT_EQ(folder.Read(RecordsFileName), PairOf("Mine", 2).records);
    return;
  }
  // The pair the replay wrote over is kept.
  ASSERT_EQ(ListKeptCopies("").size(), 1U);
  EXPECT_EQ(ReadWhole(fs::path(ListKeptCopies("")[0].folder) / RecordsFileName),
            PairOf("Mine", 2).records);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlantedJournal, ::testing::ValuesIn(Plantings),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
