#pragma once
// The one catalogue the whole program works on and the variables through
// which the flows hand results to one another. One instance lives from
// start-up to shutdown, owned by the Program.

#include <array>
#include <cstdint>
#include <vector>

#include "catalogue/MovieFields.h"
#include "catalogue/Text.h"

inline constexpr std::int16_t MaxMovies = 2500;
inline constexpr int HelpLines = 20;
using HelpLine = Text<76>;

struct ProgramState {
  // Slot 0 is the search-key record, slots 1..MovieCount the stored movies,
  // the slots above are blank. Empty until AllocateCatalogue.
  std::vector<MovieRec> Movies;
  MovieRec BlankMovie;

  std::int16_t MovieCount = 0;
  std::int16_t CurrentIndex = 0;
  std::int16_t LineCount = 0;
  std::int16_t HelpPage = 0;
  std::uint8_t LastKey = 0;
  bool Modified = false;
  bool QuitRequested = false;
  bool PrintRequested = false;
  bool Answer = false;
  bool Aborted = false;
  Text<40> SearchText;
  Text<18> StarKey;
  std::array<HelpLine, HelpLines> HelpText;
};
static_assert(sizeof(std::array<HelpLine, HelpLines>) == 1540);

// Builds slots 0..MaxMovies, each a full copy of the cleared BlankMovie.
// Ends the program with error 203 when the memory cannot be had.
void AllocateCatalogue(ProgramState& s);
void ReleaseCatalogue(ProgramState& s);
void ClearBlankMovie(ProgramState& s);
