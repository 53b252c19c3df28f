/*
 * Makes the bytes that the catalogue tests put in their files and reads back what a run left
 * there. Scrambled supplies repeatable records, OldPair adds a count and tails to them, and
 * SavedPair edits that pair into the result of one save. The fixture's methods list names, read
 * the kept copies and check that their markers form a chain. PutKeptCopy and ExpectMarkersChained
 * take checksums through the same ChecksumOf, so a copy written by hand is marked by the rule the
 * check applies.
 */
#include "catalogue/CatalogueFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/KeptCopyMarker.h"

#include "catalogue/MovieFields.h"

namespace fs = std::filesystem;

std::string Scrambled(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // The shifts below turn a state of zero into zero again, which would make every byte zero.
  // Adding 1 keeps seed 0 from starting there.
  std::uint32_t x = seed * 2654435761U + 1;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x);
  }
  return bytes;
}

void FillWithEveryByte(Catalogue& s, int movies) {
  // Runs on across fields and movies instead of starting again for each, so a given field gets
  // different bytes from one movie to the next.
  int next = 0;
  for (int slot = 1; slot <= movies; ++slot)
    for (int f = 0; f < FieldCount; ++f)
      WithField(s.Movies[slot], f, [&](auto& text) {
        std::string bytes;
        for (std::size_t k = 0; k < text.MaxLength; ++k) bytes += static_cast<char>(next++ % 256);
        text.assign(bytes);
      });
}

// Low byte first: 7 gives 07 00 and 258 gives 02 01. The braces make a string of exactly two
// characters, so a zero byte does not end it.
std::string CountBytes(int count) {
  const auto bits = static_cast<std::uint16_t>(count);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string StoredRecords(const Catalogue& s) {
  // Starts at slot 1, as slot 0 is not stored, and relies on the slots lying end to end in memory.
  return {reinterpret_cast<const char*>(&s.Movies[1]), RecordsSize};
}

bool CatalogueFolder::Has(const std::string& name) const {
  // Looks at the name itself without following a link, so a dangling symbolic link counts as
  // present.
  return fs::exists(fs::symlink_status(folder.path() / name));
}

NameList CatalogueFolder::Names(const std::string& under) const {
  NameList names;
  for (const auto& entry : fs::directory_iterator(folder.path() / under))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no set order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void PrintTo(const CataloguePair& pair, std::ostream* os) {
  *os << "{" << pair.records.size() << " bytes of records, " << pair.count.size() << " of count";
  // A shorter count file has no number to show. The casts keep bytes from 0x80 up from turning
  // negative before they are joined.
  if (pair.count.size() >= 2)
    *os << " holding "
        << (static_cast<unsigned char>(pair.count[0]) | static_cast<unsigned char>(pair.count[1])
                                                            << 8);
  *os << "}";
}

std::vector<CataloguePair> CatalogueFolder::KeptPairs(const std::string& under) const {
  std::vector<CataloguePair> pairs;
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const KeptCopy& copy : ListKeptCopies((folder.path() / under).string()))
    pairs.push_back({read(CatalogueFilePath(copy.folder, RecordsFileName)),
                     read(CatalogueFilePath(copy.folder, CountFileName))});
  return pairs;
}

namespace {
// Cuts off whatever lies beyond the stored sizes, so the tails of OldPair do not enter the
// checksum.
std::uint32_t ChecksumOf(const CataloguePair& pair) {
  return PairChecksum({pair.records.substr(0, RecordsSize), pair.count.substr(0, CountFileSize)});
}
}  // namespace

// Walks from the newest copy to the oldest. With C in place and copies B and A, B must say it was
// replaced by C, and A by B; next carries the checksum expected at each step.
void CatalogueFolder::ExpectMarkersChained(const std::string& under) const {
  const std::vector<KeptCopy> copies = ListKeptCopies((folder.path() / under).string());
  const std::vector<CataloguePair> pairs = KeptPairs(under);
  // Must stop the check here on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(copies.size(), pairs.size());
  const std::string in = under.empty() ? "" : under + "/";
  std::uint32_t next = ChecksumOf({Get(in + RecordsFileName), Get(in + CountFileName)});
  for (std::size_t k = 0; k < copies.size(); ++k) {
    EXPECT_EQ(copies[k].checksum, ChecksumOf(pairs[k])) << copies[k].folder;
    EXPECT_EQ(copies[k].replacedBy, next) << copies[k].folder;
    next = copies[k].checksum;
  }
}

void CatalogueFolder::PutKeptCopy(const std::string& name, const CataloguePair& pair,
                                  std::uint64_t sequence, std::uint32_t replacedBy) const {
  const std::string copy = std::string(KeptCopiesFolderName) + "/" + name;
  fs::create_directories(folder.path() / copy);
  Put(copy + "/" + RecordsFileName, pair.records);
  Put(copy + "/" + CountFileName, pair.count);
  KeptCopyMarker marker;
  marker.SetChecksum(MarkerPair, ChecksumOf(pair));
  marker.SetChecksum(MarkerReplacedBy, replacedBy);
  marker.SetNumber(MarkerSequence, sequence);
  marker.SetNumber(MarkerMade, 1767225600);
  Put(copy + "/" + KeptCopyMarkerName, MarkerBytes(marker));
}

namespace {
constexpr int OldCount = 7;
const std::string RecordsTail = "records tail";
const std::string CountTail = "xyz";
}  // namespace

CataloguePair OldPair() {
  return {Scrambled(RecordsSize, 1) + RecordsTail, CountBytes(OldCount) + CountTail};
}

CataloguePair SavedPair() {
  CataloguePair pair = OldPair();
  // Slot 1 lies at offset 0, so seven records on is slot 8, the first after the old count. Six
  // bytes change, a length of 5 and the five letters; the rest of the slot keeps its old bytes,
  // and the sizes and tails stay the same.
  pair.records.replace(OldCount * MovieRecSize, 6, "\5Saved");
  pair.count = CountBytes(OldCount + 1) + CountTail;
  return pair;
}
