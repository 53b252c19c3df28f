#pragma once
// How cassadex-csv ends, and the name its messages begin with.

inline constexpr const char* ToolName = "cassadex-csv";

enum ToolStatus : int {
  StatusDone = 0,
  StatusProblem = 1,  // a problem found, or an operation that failed
  StatusUsage = 64,   // a command line that asks nothing the tool does
  StatusBusy = 75,    // the catalogue is in use by another program
};
