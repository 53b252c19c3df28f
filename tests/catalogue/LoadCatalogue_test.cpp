// Start-up reading of the two catalogue files, against real files.

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"

namespace {

namespace fs = std::filesystem;

// What a name holds before start-up.
struct Entry {
  // Absent puts nothing in the folder, which differs from Bytes with an empty string: that makes a
  // file of length zero, and the table expects a start to stop on one.
  enum Kind { Absent, Folder, Bytes } kind;
  std::string bytes;
};
const Entry None{Entry::Absent, {}};
const Entry Dir{Entry::Folder, {}};
// A literal passed here ends at its first zero byte, because it turns into a std::string on the
// way in. Counts that hold a zero byte, such as 1 or 3, therefore go through CountBytes().
Entry Holding(std::string bytes) { return {Entry::Bytes, std::move(bytes)}; }

struct LoadCase {
  const char* name;
  Entry records, count;
  int movieCount;      // after a start that works
  const char* report;  // or the report of the one that stops
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Must stay above LoadCases: objects in one source file are initialised from top to bottom, and
// the table copies this string while it is being built.
const std::string Records = Scrambled(RecordsSize, 2);
const std::string Blank(RecordsSize, '\0');

// Counts are signed 16-bit numbers, low byte first: 2C 01 is 44 + 1 * 256 = 300, FF FF is -1 and
// FF 7F is 32767. The cases 2500 and 2501 sit on either side of the upper limit. A file that is
// too long is accepted, while one a single byte short stops the start.
const LoadCase LoadCases[] = {
    {"FirstStart", None, None, 0, nullptr},
    {"OnlyRecords", Holding(Records), None, 0, nullptr},
    {"OnlyCount", None, Holding("\x2C\x01"), 300, nullptr},
    {"LongFiles", Holding(Records + "tail"), Holding(CountBytes(2500) + "tail"), 2500, nullptr},
    {"ShortRecords", Holding(Records.substr(0, RecordsSize - 1)), Holding(CountBytes(1)), 0,
     "Runtime error 100 at reading vcr.dat"},
    {"EmptyRecordsBesideACount", Holding(""), Holding(CountBytes(3)), 0,
     "Runtime error 100 at reading vcr.dat"},
    {"EmptyCount", Holding(Records), Holding(""), 0, "Runtime error 100 at reading nmbvcr.dat"},
    {"OneByteCount", None, Holding("\x05"), 0, "Runtime error 100 at reading nmbvcr.dat"},
    {"RecordsFolder", Dir, None, 0, "Runtime error 5 at opening vcr.dat"},
    {"CountFolder", Holding(Records), Dir, 0, "Runtime error 5 at opening nmbvcr.dat"},
    {"CountBelowZero", Holding(Records), Holding("\xFF\xFF"), 0,
     "Runtime error 201 at reading nmbvcr.dat: the count -1 lies outside 0 to 2500"},
    {"CountAboveMax", None, Holding(CountBytes(2501)), 0,
     "Runtime error 201 at reading nmbvcr.dat: the count 2501 lies outside 0 to 2500"},
    {"CountLargest", Holding(Records), Holding("\xFF\x7F"), 0,
     "Runtime error 201 at reading nmbvcr.dat: the count 32767 lies outside 0 to 2500"},
};

class LoadCatalogueFiles : public CatalogueFolder, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void Place(const char* name, const Entry& e) const {
    if (e.kind == Entry::Folder) fs::create_directory(folder.path() / name);
    if (e.kind == Entry::Bytes) Put(name, e.bytes);
  }
  void ExpectAsBefore(const char* name, const Entry& e) const {
    SCOPED_TRACE(name);
    EXPECT_EQ(Has(name), e.kind != Entry::Absent);
    if (e.kind == Entry::Folder) {
      EXPECT_TRUE(fs::is_directory(folder.path() / name));
    }
    if (e.kind == Entry::Bytes) {
      // Compared inside EXPECT_TRUE so that a mismatch does not print the whole records file.
      EXPECT_TRUE(Get(name) == e.bytes);
    }
  }
};

TEST_P(LoadCatalogueFiles, ReadsCreatesOrStopsLeavingFilesAlone) {
  const LoadCase& c = GetParam();
  Place(RecordsFileName, c.records);
  Place(CountFileName, c.count);
  std::string report;
  try {
    // The lock is a temporary that lasts until the end of this statement, so it is held for the
    // whole load and is gone before the files are checked.
    LoadCatalogue(s, CatalogueLock(""));
  } catch (const RunTimeError& e) {
    report = e.report();
  }
  if (c.report) {
    // A start that should have stopped but did not leaves the report empty and fails here.
    EXPECT_EQ(report, c.report);
    ExpectAsBefore(RecordsFileName, c.records);
    ExpectAsBefore(CountFileName, c.count);
    return;
  }
  ASSERT_EQ(report, "");
  EXPECT_EQ(s.MovieCount, c.movieCount);
  const bool hadRecords = c.records.kind == Entry::Bytes;
  // In memory the records end at RecordsSize, so a tail such as "tail" is cut off here; the next
  // check wants the file on disk to keep it.
  EXPECT_TRUE(StoredRecords(s) == (hadRecords ? c.records.bytes.substr(0, RecordsSize) : Blank));
  EXPECT_TRUE(Get(RecordsFileName) == (hadRecords ? c.records.bytes : Blank));
  EXPECT_EQ(Get(CountFileName), c.count.kind == Entry::Bytes ? c.count.bytes : CountBytes(0));
  // Only a pair the start made is recorded.
  NameList left{CountFileName, RecordsFileName};
  // One missing file is enough for a record, since the start then made part of the pair. The lists
  // are compared in order, so the record's name has to come last.
  if (!hadRecords || c.count.kind != Entry::Bytes) left.push_back(PairRecordFileName);
  EXPECT_EQ(Names(), left);
}

// The case names become part of the test names, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, LoadCatalogueFiles, ::testing::ValuesIn(LoadCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
