#pragma once
#include "app/Program.h"

// Opens the five windows of the title screen and writes the title; the
// caller closes them with CloseFiveWindows.
void ShowTitle(Program& p);
// The title screen's four back windows, which the main menu stands on too.
void OpenBackWindows(Program& p);
void CloseFiveWindows(Program& p);
