#pragma once
// Google Benchmark's usual output, and every figure as a row of the table
// `make bench` ends with. A benchmark is named "Subject/case"; a subject
// with a reference is set beside the reference's run of the same case. A
// counter "bytes" is shown with the time.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "common/BenchTable.h"

class BenchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::vector<TableRow> Rows() const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, double> seconds_;  // real time of one iteration
  std::map<std::string, double> bytes_;    // written to a terminal in one, where counted
};
