#pragma once
// The catalogue between runs: "vcr.dat" holds slots 1..MaxMovies as
// 151-byte records, "nmbvcr.dat" the movie count as a signed 16-bit number,
// least significant byte first. Bare names: both live in the current folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/ProgramState.h"

inline constexpr const char* RecordsFileName = "vcr.dat";
inline constexpr const char* CountFileName = "nmbvcr.dat";
inline constexpr std::size_t RecordsFileSize = std::size_t{MaxMovies} * MovieRecSize;
inline constexpr std::size_t CountFileSize = 2;

// Settles what a stopped save left behind, then reads both files into the
// allocated table, creating each one that is missing. A short file is error
// 100; a stored count outside 0..MaxMovies is error 201. A failure leaves
// every existing file as it was.
void LoadCatalogue(ProgramState& s);

// Replaces both files with slots 1..MaxMovies and MovieCount so that the
// next start finds either the old pair or the new pair, whatever stops the
// program meanwhile. Bytes of a longer file beyond what is written stay.
// Both files must exist. The pair replaced becomes a kept copy (see
// KeptCopies.h) when CASSADEX_BACKUPS asks for any.
void WriteCatalogue(const ProgramState& s, const std::string& folder = {});

// The pair kept in another folder, for tools that work on a catalogue
// without running the program. An empty folder is the current one, and the
// files are then named bare, as the program names them.
std::string CatalogueFilePath(const std::string& folder, const char* name);

// Reads the pair as it stands, settling nothing and creating nothing: a
// missing file is error 2, the rest fails as LoadCatalogue does.
void ReadCatalogue(ProgramState& s, const std::string& folder);

// Makes each missing file of the pair as a first start does: blank records
// and a count of 0.
void CreateMissingFiles(const std::string& folder);

// What the next start does with the temporaries of a stopped save.
enum class StoppedSave {
  None,
  Unfinished,    // the records never committed: every temporary is removed
  CountPending,  // only the count's rename is missing: it is made
};
StoppedSave FindStoppedSave(const std::string& folder);

std::int16_t CountFromBytes(unsigned char low, unsigned char high);
