#pragma once
// The look-ups of the look-up menu: by a piece of the name, and by the
// exact type, tape, star or rating with a screen listing and an optional
// printout of the matches. By name in NameLookUp.cpp, the exact ones in
// ExactLookUps.cpp.

#include "app/Program.h"

// Searches, shows and offers to print one movie after another until a
// search ends without a choice.
void LookUpByName(Program& p);
void LookUpByType(Program& p);
void LookUpByTape(Program& p);
void LookUpByStar(Program& p);
void LookUpByRating(Program& p);
