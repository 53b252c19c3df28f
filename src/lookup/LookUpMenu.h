#pragma once
#include "ui/Program.h"

// The main menu's L: look up by name, type, tape, star or rating, or list
// every movie, until a key other than F1 and A to F.
void LookUpMenu(Program& p);
