#pragma once
// The stored movies as CSV, for a spreadsheet or another program.

#include <ostream>
#include <string>

#include "catalogue/ProgramState.h"

// The header row, then slots 1..MovieCount in slot order, in UTF-8.
std::string CatalogueCsv(const ProgramState& s);

// Reads the pair in folder ("" for the current one) without changing it
// and writes CatalogueCsv to out. Returns the exit status.
int ExportCsv(const std::string& folder, std::ostream& out, std::ostream& err);
