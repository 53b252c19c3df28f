#pragma once
// The way to one movie: a piece of its name, a two-column pick list of the
// movies whose names hold it, and the number typed at "Which one ? ".

#include "app/Program.h"

// The search window (in SearchWindow.cpp; the rest in NameSearch.cpp):
// SearchText, always typed afresh, possibly empty.
void PromptSearchText(Program& p);
// Clears the screen for a fresh pick-list page.
void ShowFoundHeader(Program& p);
// Lists every stored movie whose name holds SearchText, letters a..z in
// either case, and when one was listed reads the choice into CurrentIndex:
// a slot from 1 to MovieCount, 0 or a negative number. Nothing listed
// leaves CurrentIndex alone. Returns with the screen cleared.
void FindByName(Program& p);
