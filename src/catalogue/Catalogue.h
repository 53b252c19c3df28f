#pragma once
// The catalogue itself, the table of movies and their count, as the program
// and its companion tool load, change and save it. The program's state holds
// one; a tool that only reads or writes catalogues needs nothing more.

#include <cstdint>
#include <vector>

#include "catalogue/MovieFields.h"

inline constexpr std::int16_t MaxMovies = 2500;

struct Catalogue {
  // Slot 0 is the search-key record, slots 1..MovieCount the stored movies,
  // the slots above are blank. Empty until AllocateCatalogue.
  std::vector<MovieRec> Movies;
  MovieRec BlankMovie;

  std::int16_t MovieCount = 0;
};

// Builds slots 0..MaxMovies, each a full copy of the cleared BlankMovie.
// Ends the program with error 203 when the memory cannot be had.
void AllocateCatalogue(Catalogue& c);
void ReleaseCatalogue(Catalogue& c);
void ClearBlankMovie(Catalogue& c);
