#pragma once
#include <cstdint>

#include "app/Program.h"

// The pages of vcr.hlp, record by record; each menu or flow puts its own
// in HelpPage when it starts.
enum HelpPageNumber : std::int16_t {
  MainMenuHelp = 0,
  EnteringHelp = 1,
  LookUpHelp = 2,
  UpdateHelp = 3,
  DeletingHelp = 4,
  PrintAllHelp = 5,
};

// Reads page HelpPage of the help file (FindHelpFile) into HelpText: error 2
// without one, 100 when the file ends before the page does.
void LoadHelpPage(Program& p);
// Shows page HelpPage over the whole screen until a key or mouse action,
// then puts back what was beneath.
void ShowHelp(Program& p);
