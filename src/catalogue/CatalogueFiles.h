#pragma once
// The catalogue between runs: "vcr.dat" holds slots 1..MaxMovies as
// 151-byte records, "nmbvcr.dat" the movie count as a signed 16-bit number,
// least significant byte first. Bare names: both live in the current folder.

#include "catalogue/ProgramState.h"

inline constexpr const char* RecordsFileName = "vcr.dat";
inline constexpr const char* CountFileName = "nmbvcr.dat";

// Settles what a stopped save left behind, then reads both files into the
// allocated table, creating each one that is missing. A short file is error
// 100; a stored count outside 0..MaxMovies is error 201. A failure leaves
// every existing file as it was.
void LoadCatalogue(ProgramState& s);

// Replaces both files with slots 1..MaxMovies and MovieCount so that the
// next start finds either the old pair or the new pair, whatever stops the
// program meanwhile. Bytes of a longer file beyond what is written stay.
void WriteCatalogue(const ProgramState& s);
