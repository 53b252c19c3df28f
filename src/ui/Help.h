#pragma once
#include "app/Program.h"

// Reads page HelpPage of the help file (FindHelpFile) into HelpText: error 2
// without one, 100 when the file ends before the page does.
void LoadHelpPage(Program& p);
// Shows page HelpPage over the whole screen until a key or mouse action,
// then puts back what was beneath.
void ShowHelp(Program& p);
