#pragma once
// The movies of a table put into a catalogue: in place of its movies, or
// merged with them, the result in the program's name order.

#include <vector>

#include "catalogue/Catalogue.h"
#include "csv/TableMovies.h"

struct Joined {
  int added = 0;
  int skipped = 0;              // identical in every field to a movie already there
  int holds = 0;                // the movies of the result
  std::vector<int> addedSlots;  // where the added movies ended up, ascending
};

// With merge, a movie identical in every field to one already in the
// catalogue, or to one added before it, is skipped; without, the table's
// movies take the place of the stored ones. When the result would hold
// more than MaxMovies, the catalogue is left as it was.
Joined JoinMovies(Catalogue& s, const std::vector<TableMovie>& movies, bool merge);

// The same nine texts; spare bytes are no part of a movie.
bool SameMovie(const MovieRec& a, const MovieRec& b);
