// Every benchmark, with Google Benchmark's usual output. --rows=PATH hands
// the figures on as rows of the one table `make bench` ends with; without
// it they are shown as that table here.

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <string_view>

#include "BenchReporter.h"

int main(int argc, char** argv) {
  constexpr std::string_view RowsFlag = "--rows=";
  std::string rowsPath;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(RowsFlag))
      rowsPath = arg.substr(RowsFlag.size());
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (rowsPath.empty()) {
    std::cout << '\n';
    PrintTable(std::cout, reporter.Rows());
  } else {
    WriteRows(rowsPath, reporter.Rows());
  }
}
