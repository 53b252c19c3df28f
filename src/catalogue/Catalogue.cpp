/*
 * Fills and frees the table of movies, whose allocation must come before any load writes into its
 * slots.
 */
#include "catalogue/Catalogue.h"

#include <new>

#include "base/RunTimeError.h"

void ClearBlankMovie(Catalogue& c) { ClearLengths(c.BlankMovie); }

void AllocateCatalogue(Catalogue& c) {
  ClearBlankMovie(c);
  try {
    c.Movies.assign(MaxMovies + 1, c.BlankMovie);
  } catch (const std::bad_alloc&) {
    throw RunTimeError(Exit::NoMemory, "allocating the catalogue");
  }
}

void ReleaseCatalogue(Catalogue& c) {
  // clear alone would keep the vector's capacity.
  c.Movies.clear();
  c.Movies.shrink_to_fit();
}
