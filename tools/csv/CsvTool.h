#pragma once
// The command line of cassadex-csv: export, import or check, each on the
// pair of catalogue files in a folder.

#include <ostream>
#include <string>
#include <vector>

// args are the words after the program's name. Returns the exit status.
int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
