#pragma once
// cassadex-csv run in-process on the current folder, with what it wrote.

#include <sstream>
#include <string>
#include <vector>

#include "csv/commands/CsvTool.h"

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun Tool(const std::vector<std::string>& args, const Settings& settings = {}) {
  std::ostringstream out, err;
  const int status = RunCsvTool(args, out, err, settings);
  return {status, out.str(), err.str()};
}
