#pragma once
#include "ui/Program.h"

// The main menu's U: finds a movie by a piece of its name and changes its
// fields one menu choice at a time, movie after movie, until a search
// gives no movie. The movie keeps its slot whatever changes.
void UpdateMenu(Program& p);
