#include "catalogue/ProgramState.h"

#include <new>

#include "screen/RunTimeError.h"

void ClearLengths(MovieRec& m) {
  for (std::uint8_t* length :
       {&m.Name.length, &m.Type.length, &m.Tape.length, &m.Comment.length,
        &m.Star1.length, &m.Star2.length, &m.Star3.length, &m.Rating.length,
        &m.RunTime.length})
    *length = 0;
}

void ClearBlankMovie(ProgramState& s) { ClearLengths(s.BlankMovie); }

void AllocateCatalogue(ProgramState& s) {
  ClearBlankMovie(s);
  try {
    s.Movies.assign(MaxMovies + 1, s.BlankMovie);
  } catch (const std::bad_alloc&) {
    throw RunTimeError(203, "allocating the catalogue");
  }
}

void ReleaseCatalogue(ProgramState& s) {
  s.Movies.clear();
  s.Movies.shrink_to_fit();
}
