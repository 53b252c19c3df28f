#pragma once
// The screen listing: a header row and three lines per movie, seven movies
// a page, and the whole catalogue listed that way.

#include <cstdint>

#include "ui/Program.h"

// Clears the screen, writes the header row and leaves the console cursor
// at column 1 of row 2.
void ShowListHeader(Program& p);
// The movie's three lines at the console cursor; after the page's seventh
// movie the page prompt and, unless it was Esc, a fresh header.
void ShowListEntry(Program& p, std::int16_t slot);
// Every stored movie, then their number, unless Esc ended the listing.
void ListAllMovies(Program& p);
