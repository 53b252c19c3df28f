/*
 * Fills the movie table with blank movies and gives its memory back.
 */
#include "catalogue/ProgramState.h"

#include <new>

#include "base/RunTimeError.h"

void ClearBlankMovie(ProgramState& s) { ClearLengths(s.BlankMovie); }

void AllocateCatalogue(ProgramState& s) {
  ClearBlankMovie(s);
  try {
    // One more than MaxMovies, because slot 0 exists beside slots 1..MaxMovies.
    s.Movies.assign(MaxMovies + 1, s.BlankMovie);
  } catch (const std::bad_alloc&) {
    throw RunTimeError(Exit::NoMemory, "allocating the catalogue");
  }
}

void ReleaseCatalogue(ProgramState& s) {
  s.Movies.clear();
  // clear alone keeps the capacity.
  s.Movies.shrink_to_fit();
}
