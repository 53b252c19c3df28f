// The check of a pair of catalogue files against every kind of damage, one
// line each, touching no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/Journal.h"
#include "csv/commands/CheckPair.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Three stored movies, the rest blank, as the program writes them.
std::string SoundRecords() {
  // A record begins with the length byte of its Name, so "\1A" is a movie called A and a record of
  // zeros is blank. Two bytes replace two, which keeps the size at RecordsSize.
  std::string records(RecordsSize, '\0');
  for (int k = 0; k < 3; ++k)
    records.replace(k * MovieRecSize, 2, "\1" + std::string(1, static_cast<char>('A' + k)));
  return records;
}

// One case: the files to put in an empty folder and the lines the check must print for them, in
// order. An empty list of lines means a sound pair.
struct Damage {
  const char* name;
  std::string records, count;  // "-" for no such file
  Lines extra;                 // other names to put there, with their bytes "x"
  Lines found;
};
// GoogleTest calls this to show a parameter. Without it a failure would dump the struct's raw
// bytes instead of the case's name.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Overwrites bytes in place, so the size stays as long as they fit before the end. The records
// come by value, which lets calls nest and leaves the argument's source alone.
std::string With(std::string records, std::size_t at, const std::string& bytes) {
  return records.replace(at, bytes.size(), bytes);
}

// The messages give 377500 bytes for 2500 records, so a record has 151. In the length case ")" is
// byte 41, one above Name's maximum of 40, and offset 138 holds the length of Run Time, whose 12
// characters end the record. The count is a signed 16-bit number, so FF FF reads as -1. With a
// count of 2, the third sound movie itself becomes the record that should be blank.
const Damage Damages[] = {
    {"Sound", SoundRecords(), CountBytes(3), {}, {}},
    {"BothMissing",
     "-",
     "-",
     {},
     {"vcr.dat: missing; cassadex would make it blank",
      "nmbvcr.dat: missing; cassadex would make it with a count of 0"}},
    {"RecordsShort",
     SoundRecords().substr(0, 1000),
     CountBytes(3),
     {},
     {"vcr.dat: 1000 bytes where 377500 belong; cassadex stops at start-up"}},
    {"RecordsLong",
     SoundRecords() + "tail",
     CountBytes(3),
     {},
     {"vcr.dat: 377504 bytes where 377500 belong; cassadex ignores the bytes beyond"}},
    {"CountShort",
     SoundRecords(),
     "\3",
     {},
     {"nmbvcr.dat: 1 byte where 2 belong; cassadex stops at start-up"}},
    {"CountAboveMax",
     SoundRecords(),
     CountBytes(2501),
     {},
     {"nmbvcr.dat: the count 2501 lies outside 0 to 2500"}},
    {"CountBelowZero",
     SoundRecords(),
     "\xFF\xFF",
     {},
     {"nmbvcr.dat: the count -1 lies outside 0 to 2500"}},
    {"LengthsAboveTheirMaximum",
     With(With(SoundRecords(), 0, R"())"), MovieRecSize + 138, "\xFF"),
     CountBytes(3),
     {},
     {"vcr.dat: record 1, Name: length 41 above the maximum 40",
      "vcr.dat: record 2, Run Time: length 255 above the maximum 12"}},
    {"StoredMovieWithoutAName",
     With(SoundRecords(), MovieRecSize, std::string(1, '\0')),
     CountBytes(3),
     {},
     {"vcr.dat: record 2 is a stored movie with an empty name"}},
    {"NotBlankAboveTheCount",
     With(SoundRecords(), 2499 * MovieRecSize + 74, "\1"),
     CountBytes(2),
     {},
     {"vcr.dat: record 3 is above the count 2 but not blank",
      "vcr.dat: record 2500 is above the count 2 but not blank"}},
    {"StrayJournals",
     SoundRecords(),
     CountBytes(3),
     {"vcr.dat.journal", "vcr.dat.journal.3", "nmbvcr.dat.new"},
     {"vcr.dat.journal: not a journal of cassadex; it is left alone, and a save uses another name",
      "vcr.dat.journal.3: not a journal of cassadex; it is left alone, and a save uses another "
      "name"}},
};

// Joins the catalogue folder fixture to the table, so each case runs in a folder of its own.
class CheckDamage : public CatalogueFolder, public ::testing::WithParamInterface<Damage> {};

TEST_P(CheckDamage, NamesEachKindOnce) {
  const Damage& d = GetParam();
  if (d.records != "-") Put(RecordsFileName, d.records);
  if (d.count != "-") Put(CountFileName, d.count);
  for (const std::string& name : d.extra) Put(name, "x");
  // Taken before the command runs, to show afterwards that the check neither made, renamed nor
  // removed a file.
  const NameList before = Names();

  std::ostringstream out, err;
  // Damage is a finding, not an error: it gives status 1, but its lines go to standard output and
  // the error stream stays empty.
  EXPECT_EQ(CheckCommand("", out, err), d.found.empty() ? 0 : 1);
  std::string expected;
  for (const std::string& line : d.found) expected += line + "\n";
  if (d.found.empty()) expected = "vcr.dat and nmbvcr.dat: no damage found\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(err.str(), "");

  EXPECT_EQ(Names(), before);
  if (d.records != "-") {
    // Compared as a bool, so a failure does not print hundreds of thousands of bytes.
    EXPECT_TRUE(Get(RecordsFileName) == d.records);
  }
  if (d.count != "-") {
    EXPECT_EQ(Get(CountFileName), d.count);
  }
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique,
// so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Pairs, CheckDamage, ::testing::ValuesIn(Damages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CheckPair, NamesTheJournalsOfStoppedSavesAndWhatTheNextStartDoes) {
  TempFolder folder;
  folder.Write(RecordsFileName, SoundRecords());
  folder.Write(CountFileName, CountBytes(3));
  // The journal holds a count of 2 against the pair's 3, so it stands for a save that has not yet
  // reached the pair.
  const std::string journal = JournalBytes({SoundRecords(), CountBytes(2)});
  folder.Write("vcr.dat.journal", journal);
  // The same bytes cut at 1000 make a journal that was never finished. It must be told apart both
  // from a complete one and from a stray file such as the "x" in the table above.
  folder.Write("vcr.dat.journal.2", journal.substr(0, 1000));
  EXPECT_EQ(CheckPair(""),
            (Lines{"vcr.dat.journal: the journal of a save that was stopped once it was safe; the "
                   "next start of cassadex writes it over the pair",
                   "vcr.dat.journal.2: the journal of a save that was stopped before it was "
                   "complete; the next start of cassadex removes it"}));
}

TEST(CheckPair, NamesTheFolderAndWhatCannotBeRead) {
  TempFolder folder;
  // A folder stands where the records file belongs. The slash at the end of "old/" must not be
  // doubled in the message.
  fs::create_directories(folder.path() / "old/vcr.dat");
  folder.Write("old/nmbvcr.dat", CountBytes(0));
  EXPECT_EQ(CheckPair("old/"), (Lines{"old/vcr.dat: not a file; cassadex stops at start-up"}));
  fs::create_directory(folder.path() / "linked");
  // The link exists but its target does not, so this is reported as a failed opening rather than
  // as a missing file that would be made.
  fs::create_symlink("gone", folder.path() / "linked/nmbvcr.dat");
  folder.Write("linked/vcr.dat", SoundRecords());
  EXPECT_EQ(CheckPair("linked"),
            (Lines{"opening linked/nmbvcr.dat: no such file or folder (error 2)"}));
}

}  // namespace
