#pragma once
#include "app/Program.h"

void ShowMainMenu(Program& p);
// Runs the main menu until X has been chosen and the save question asked.
void MainMenuLoop(Program& p);
