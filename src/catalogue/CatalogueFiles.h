#pragma once
// The catalogue between runs: "vcr.dat" holds slots 1..MaxMovies as
// 151-byte records, "nmbvcr.dat" the movie count as a signed 16-bit number,
// least significant byte first. Bare names: both live in the current folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/CatalogueLock.h"
#include "catalogue/Journal.h"
#include "catalogue/ProgramState.h"

inline constexpr const char* RecordsFileName = "vcr.dat";
inline constexpr const char* CountFileName = "nmbvcr.dat";
inline constexpr std::size_t RecordsFileSize = std::size_t{MaxMovies} * MovieRecSize;
inline constexpr std::size_t CountFileSize = 2;

// Under the session lock: finishes or removes what a stopped save left,
// then reads both files into the allocated table. A missing file, and a
// vcr.dat left empty by a first start that was stopped, is made as a save
// makes it. A short file is error 100, and so is a pair whose two files
// come from two saves (PairRecord.h); a stored count outside 0..MaxMovies
// is error 201. A failure leaves every existing file as it was.
void LoadCatalogue(ProgramState& s, const CatalogueLock& lock);

enum class MissingCount { IsError, IsMade };

// Writes slots 1..MaxMovies and MovieCount over both files in place (a
// longer file's tail stays) so that the next start finds the old pair or
// the new pair. The count file must exist unless told otherwise. The pair
// replaced becomes a kept copy (KeptCopies.h) when CASSADEX_BACKUPS asks
// for any.
void WriteCatalogue(const ProgramState& s, const CatalogueLock& lock,
                    MissingCount count = MissingCount::IsError);

// The pair kept in another folder, for tools that work on a catalogue
// without running the program. An empty folder is the current one, and the
// files are then named bare, as the program names them.
std::string CatalogueFilePath(const std::string& folder, const char* name);

// Reads the pair as the next start would find it, beside a running
// program: waits for a save under way, and takes the pair of a complete
// journal. Creates nothing: a missing file is error 2, the rest fails as
// LoadCatalogue does.
void ReadCatalogue(ProgramState& s, const std::string& folder);

// The table's slots 1..MaxMovies and count as the files store them.
PairBytes StoredPair(const ProgramState& s);

std::int16_t CountFromBytes(unsigned char low, unsigned char high);
