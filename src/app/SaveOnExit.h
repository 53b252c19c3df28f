#pragma once
#include "ui/Program.h"

#include <string_view>

// At exit: when the catalogue changed, asks over the title screen whether
// to save it, and on Y writes both catalogue files. After a fault, its
// report stands below the question, and only a key pressed once the
// question is up answers it.
void SaveOnExit(Program& p, std::string_view fault = {});
