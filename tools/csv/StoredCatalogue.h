#pragma once
// The catalogue as the program would show it, read by a command that only
// looks at it.

#include <string>

#include "catalogue/ProgramState.h"

// Reads the pair in folder ("" for the current one) into s without
// changing a file. Returns what stops it, in words, or "".
std::string ReadStoredCatalogue(const std::string& folder, ProgramState& s);
