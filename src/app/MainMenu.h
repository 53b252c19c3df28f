#pragma once
#include "app/Program.h"

void ShowMainMenu(Program& p);
// Runs the main menu until X has been chosen.
void MainMenuLoop(Program& p);
