#pragma once
// The one table `make bench` ends with: the benchmark figures, handed on
// in a file, then the figures measured through a terminal.

#include <ostream>
#include <string>
#include <vector>

struct TableRow {
  std::string figure;    // what was measured
  std::string measured;  // with its unit
  std::string against;   // the target, or the reference it is compared with
  std::string result;    // whether the target holds, or the ratio
};

// One row a line, the columns separated by tabs.
void WriteRows(const std::string& path, const std::vector<TableRow>& rows);
// Nothing when the file is missing: the benchmarks were not run.
std::vector<TableRow> ReadRows(const std::string& path);

// As Markdown, the columns padded to line up.
void PrintTable(std::ostream& out, const std::vector<TableRow>& rows);

// "1.23 ms", "456 µs": three significant digits in a unit that suits.
std::string Duration(double seconds);
// The verdict on a target.
std::string Holds(bool holds);
