#pragma once
#include "ui/Program.h"

// Adds movies at the end of the catalogue, field by field, until an empty
// name or a full catalogue, then puts the catalogue into name order.
void EnterMovies(Program& p);
