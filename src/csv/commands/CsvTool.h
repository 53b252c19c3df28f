#pragma once
// The command line of cassadex-csv: one command on the catalogue in a
// folder, read through the table of commands.

#include <ostream>
#include <string>
#include <vector>

#include "base/Settings.h"

// args are the words after the program's name. Returns the exit status.
int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings& settings = {});
