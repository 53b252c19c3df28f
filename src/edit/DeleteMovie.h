#pragma once
#include "ui/Program.h"

// The main menu's D: finds a movie by a piece of its name and, after two
// yeses, removes it, the later movies moving up one slot; then the next
// name, until no movie is chosen.
void DeleteMovie(Program& p);
