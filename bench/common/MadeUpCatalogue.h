#pragma once
// Made-up movies with every field filled, the same on every run, for the
// benchmarks and the measurements through a terminal.

#include <random>
#include <string>

#include "catalogue/ProgramState.h"

// One to four common title words and a number.
std::string RandomName(std::mt19937& random);

// An allocated table holding count movies in slots 1..count, in the order
// they were made up; the names are the first count of one fixed sequence.
ProgramState MadeUpCatalogue(int count = MaxMovies);
