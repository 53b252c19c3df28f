// cassadex-csv: the catalogue of Cassadex to CSV and back, and a check of
// its files.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/Version.h"
#include "csv/commands/CsvTool.h"

int main(int argc, char** argv) {
  // The file-size limit then gives a short write, which a save survives.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "cassadex-csv " << CassadexVersion << "\n";
    return 0;
  }
  const char* charset = std::getenv("CASSADEX_PRINTER_CHARSET");
  return RunCsvTool({argv + 1, argv + argc}, std::cout, std::cerr,
                    {.outIsTerminal = isatty(1) == 1, .printerCharset = charset ? charset : ""});
}
