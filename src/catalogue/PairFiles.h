#pragma once
// The pair of files that holds the catalogue between runs, as every part
// of the catalogue code names and measures them: "vcr.dat" holds slots
// 1..MaxMovies as 151-byte records, "nmbvcr.dat" the movie count as a
// signed 16-bit number, least significant byte first. Bare names: both
// live in the current folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/Catalogue.h"

inline constexpr const char* RecordsFileName = "vcr.dat";
inline constexpr const char* CountFileName = "nmbvcr.dat";
inline constexpr std::size_t RecordsFileSize = std::size_t{MaxMovies} * MovieRecSize;
inline constexpr std::size_t CountFileSize = 2;

// Whether a write may make a missing count file.
enum class MissingCount { IsError, IsMade };

// The pair kept in another folder, for tools that work on a catalogue
// without running the program. An empty folder is the current one, and the
// files are then named bare, as the program names them.
std::string CatalogueFilePath(const std::string& folder, const char* name);

std::int16_t CountFromBytes(unsigned char low, unsigned char high);
