#pragma once
#include "ui/Program.h"

void ShowMainMenu(Program& p);
// Runs the main menu until X has been chosen.
void MainMenuLoop(Program& p);
