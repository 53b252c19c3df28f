#pragma once
// Where a command's file goes: the standard output, or the file of -o. A
// regular file is written to a temporary beside it and renamed over it, so
// that a failure leaves the old file or none; a FIFO, a device or a name
// of the standard output is written directly. A binary format is never
// written to a terminal.

#include <ostream>
#include <string>
#include <string_view>

struct OutputTarget {
  std::string file;            // empty for the standard output
  bool binary = false;         // XLSX, ODS: not for a terminal
  bool outIsTerminal = false;  // the standard output is one
};

// Writes all of bytes. Returns the exit status, having said any problem.
int WriteOutput(const OutputTarget& target, std::string_view bytes, std::ostream& out,
                std::ostream& err);
