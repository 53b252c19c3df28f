#pragma once
// How a write to the printer ended.

#include <string>

struct PrintOutcome {
  int error = 0;         // 0, or the run-time error number of a printer fault
  std::string where;     // with a fault: the printer and the system's reason
  bool stopped = false;  // a stop was asked for while the printer made it wait

  static PrintOutcome Fault(int number, std::string why) { return {number, std::move(why), false}; }
  static PrintOutcome Stopped() { return {0, {}, true}; }
};
