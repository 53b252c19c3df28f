#pragma once
// Start-up measured over repeated runs of the built program on a
// pseudo-terminal: from the process made to the title complete on the
// screen, in time and in processor time, and the peak resident memory of
// each whole run (the title, the main menu, the exit).

#include <ostream>
#include <string>

struct StartUpFigures {
  int runs = 0;
  double medianSeconds = 0;
  double medianCpuMs = 0;
  long peakKiB = 0;  // the highest of the runs
};

StartUpFigures RunStartUps(const std::string& program, const std::string& folder, int runs,
                           std::ostream& log);
