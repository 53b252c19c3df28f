// cassadex-csv: the catalogue of Cassadex to CSV and back, and a check of
// its files.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "csv/CsvTool.h"

int main(int argc, char** argv) {
  // The file-size limit then gives a short write, which a save survives.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  return RunCsvTool({argv + 1, argv + argc}, std::cout, std::cerr);
}
