#pragma once
#include "app/Program.h"

// Opens the five windows of the title screen and writes the title; the
// caller closes them with CloseFiveWindows.
void ShowTitle(Program& p);
void CloseFiveWindows(Program& p);
