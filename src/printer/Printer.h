#pragma once
// Where the program's reports go, a report at a time: the real printer
// device, or one a test reads back.

#include <string_view>

#include "printer/PrintOutcome.h"

class Printer {
 public:
  virtual ~Printer() = default;

  // Hands bytes to the printer at once; the first bytes of a report open
  // it. A wait there ends when a Break arrives.
  virtual PrintOutcome Write(std::string_view bytes) = 0;
  // The report is complete: the printer is closed.
  virtual PrintOutcome EndReport() = 0;
};
