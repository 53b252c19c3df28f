#pragma once
#include "app/Program.h"

// Waits for F1 or a code from 'A' to 'z' and leaves it, a..z upper-cased,
// in LastKey; every other key and mouse action is ignored.
void ReadMenuKey(Program& p);
void ShowMainMenu(Program& p);
// Runs the main menu until X has been chosen and the save question asked.
void MainMenuLoop(Program& p);
