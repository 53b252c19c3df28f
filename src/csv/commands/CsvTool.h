#pragma once
// The command line of cassadex-csv: one command on the catalogue in a
// folder, read through the table of commands.

#include <ostream>
#include <string>
#include <vector>

// What the entry point knows of the process beyond its words.
struct ToolProcess {
  bool outIsTerminal = false;  // the standard output is a terminal
  std::string printerCharset;  // CASSADEX_PRINTER_CHARSET
};

// args are the words after the program's name. Returns the exit status.
int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ToolProcess& process = {});
