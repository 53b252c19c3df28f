// cassadex-csv: the catalogue of Cassadex to CSV and back, and a check of
// its files.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "base/Version.h"
#include "csv/ToolStatus.h"
#include "csv/commands/CsvTool.h"

int main(int argc, char** argv) {
  // The file-size limit then gives a short write, which a save survives.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "cassadex-csv " << CassadexVersion << "\n";
    return 0;
  }
  Settings settings = ReadSettings([](const char* name) { return std::getenv(name); });
  settings.outIsTerminal = isatty(STDOUT_FILENO) == 1;
  std::error_code unknown;
  settings.toolPath = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
  try {
    return RunCsvTool({argv + 1, argv + argc}, std::cout, std::cerr, settings);
  } catch (const std::exception& e) {
    std::cerr << ToolName << ": internal error: " << e.what() << "\n";
    return Exit::ToolInternalError;
  }
}
