#pragma once
// The whole program over one backend, from start-up to shutdown.

#include <string>

#include "screen/Backend.h"

struct Outcome {
  int exitCode = 0;
  std::string report;  // empty after a normal end
};

Outcome RunCassadex(Backend& backend);
