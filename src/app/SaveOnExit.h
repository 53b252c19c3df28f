#pragma once
#include "app/Program.h"

// At exit: when the catalogue changed, asks over the title screen whether
// to save it, and on Y writes both catalogue files.
void SaveOnExit(Program& p);
