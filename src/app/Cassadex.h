#pragma once
// The whole program over one backend, from start-up to shutdown.

#include <functional>
#include <string>

#include "base/Settings.h"
#include "printer/Printer.h"
#include "screen/Backend.h"

struct Program;

// How a run ended: the exit status and, after a failure, the run-time
// error report.
struct RunResult {
  int exitCode = 0;
  std::string report;  // empty after a normal end; one line for each fault
};

RunResult RunCassadex(Backend& backend, Printer& printer, const Settings& settings = {});

// The same over a program the caller made, so that it can look at the state
// as the run goes. beforeShutDown sees the state the main menu loop left,
// before shutdown releases the catalogue.
RunResult RunCassadex(Program& p, const std::function<void(const Program&)>& beforeShutDown = {});
