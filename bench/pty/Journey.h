#pragma once
// One scripted journey through the built program on a pseudo-terminal:
// the title left to run out, the main menu idle, a resize, help opened and
// closed, a key that changes nothing, a movie entered with the field idle
// first, two pages of the listing of all movies, and the exit with a save.

#include <cstddef>
#include <ostream>
#include <string>

#include "pty/Script.h"

struct JourneyFigures {
  std::size_t title = 0;          // the first full frame, terminal set-up included
  std::size_t menuWhole = 0;      // the main menu painted on a cleared terminal
  std::size_t typedLargest = 0;   // one character typed into a field, the largest
  int typedCount = 0;             // of so many
  std::size_t home = 0, end = 0;  // in a field holding text
  std::size_t helpOpen = 0, helpClose = 0;
  std::size_t unchanged = 0;  // a key that changes nothing on the screen
  std::size_t firstPage = 0;  // of the listing of all movies
  std::size_t nextPage = 0;
  std::size_t whole = 0;
  IdleCost titleWait, menuIdle, fieldIdle;
  long peakKiB = 0;
  bool askedTheTerminal = false;  // a query this harness does not answer
};

// Runs the program in folder, which holds a catalogue that still has room
// for a movie, and logs every step.
JourneyFigures RunJourney(const std::string& program, const std::string& folder, std::ostream& log);
