#pragma once
// How cassadex-csv ends, and the name its messages begin with.

#include "base/ExitStatuses.h"

inline constexpr const char* ToolName = "cassadex-csv";

inline constexpr int StatusDone = Exit::ToolDone;
inline constexpr int StatusProblem = Exit::ToolProblem;  // a problem found, or a failed operation
inline constexpr int StatusUsage = Exit::ToolUsage;      // a command line asking nothing it does
inline constexpr int StatusBusy = Exit::ToolBusy;  // the catalogue is in use by another program
inline constexpr int StatusTornPair = Exit::ToolTornPair;  // a pair from two saves
