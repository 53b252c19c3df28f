#pragma once
// A fresh folder for each test of the catalogue files, with the table
// allocated as at start-up and the bytes a test puts in the files.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/PairRecord.h"
#include "support/TempFolder.h"

using NameList = std::vector<std::string>;
inline constexpr std::size_t RecordsSize = std::size_t{MaxMovies} * MovieRecSize;

// Bytes of every value, so length bytes above their field's maximum and
// spare bytes that are not zero are everywhere.
std::string Scrambled(std::size_t size, unsigned seed);
// Fills every field of slots 1..movies to its maximum with the byte values
// 0, 1, 2, ... in turn, so that twelve movies hold every value in every field.
void FillWithEveryByte(Catalogue& s, int movies);
// The count file's two bytes.
std::string CountBytes(int count);
// The slots 1..MaxMovies as their stored bytes.
std::string StoredRecords(const Catalogue& s);

struct CataloguePair {
  std::string records, count;
  bool operator==(const CataloguePair&) const = default;
};
// Its sizes and its count, not its 377,500 bytes.
void PrintTo(const CataloguePair& pair, std::ostream* os);

class CatalogueFolder : public ::testing::Test {
 protected:
  CatalogueFolder() { AllocateCatalogue(s); }

  void Put(const std::string& name, const std::string& bytes) const { folder.Write(name, bytes); }
  std::string Get(const std::string& name) const { return folder.Read(name); }
  bool Has(const std::string& name) const;
  // Every name in the folder or in one below it, sorted.
  NameList Names(const std::string& under = ".") const;
  // The pairs kept in backups/ of a folder below, newest first.
  std::vector<CataloguePair> KeptPairs(const std::string& under = "") const;
  // A kept copy of pair in backups/name, marked as a save marks it.
  void PutKeptCopy(const std::string& name, const CataloguePair& pair, std::uint64_t sequence,
                   std::uint32_t replacedBy = 0) const;
  // Each kept copy's marker holds its pair's checksum and that of the
  // pair that replaced it: the next newer copy's, or the pair in place.
  void ExpectMarkersChained(const std::string& under = "") const;

  TempFolder folder;
  Catalogue s;
};

// The pair a fault test starts from, with tails beyond what a save writes,
// and the pair catalogue_driver's save makes of it.
CataloguePair OldPair();
CataloguePair SavedPair();
