#pragma once
// A paste of 10 MB into the name field of a new movie, as a terminal
// brackets it, then Enter: how soon after the paste's end the Enter has
// acted, and the program's peak resident memory over the whole run.

#include <ostream>
#include <string>

struct HugePasteFigures {
  std::size_t megabytes = 0;
  double enterActsMs = 0;  // from the paste written to the next prompt's last byte
  long peakKiB = 0;
};

HugePasteFigures RunHugePaste(const std::string& program, const std::string& folder,
                              std::ostream& log);
