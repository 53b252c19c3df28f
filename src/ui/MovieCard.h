#pragma once
#include "ui/Program.h"

// Clears the screen and shows the movie in slot CurrentIndex, labels at
// column 15 and values in the console colours at column 30, rows 2 to 10.
void ShowMovieCard(Program& p);
