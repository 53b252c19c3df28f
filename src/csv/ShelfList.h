#pragma once
// The catalogue tape by tape, as it stands on the shelf: each tape with its
// movies in name order, the run time they add up to, and its loan.

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "csv/Loans.h"

struct ShelfTape {
  std::string tape;  // code page 437 bytes as first spelt in slot order; empty: no tape
  std::vector<const MovieRec*> movies;  // in name order
  long minutes = 0;                     // the sum of the run times that read as minutes
  int timed = 0;                        // how many did
  std::vector<std::string> unread;      // the run times, not empty, that did not
  const Loan* loan = nullptr;           // while the tape is out
};

// Every tape of slots 1..MovieCount, numbers within labels in number order
// ("2" before "10"), the movies on no tape last. The result points into s
// and loans.
std::vector<ShelfTape> ShelfList(const Catalogue& s, const std::vector<Loan>& loans);

inline constexpr const char* NoTapeLabel = "(no tape)";
