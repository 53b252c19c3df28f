/*
 * Writes a command's text and turns the stream's state into an exit status.
 */
#include "csv/ToolOutput.h"

#include "csv/ToolStatus.h"

int Emit(std::ostream& out, std::ostream& err, std::string_view text) {
  out << text;
  // Buffered text can still fail here, so the flush must precede the check.
  out.flush();
  if (!out) {
    err << ToolName << ": writing the standard output failed\n";
    return StatusProblem;
  }
  return StatusDone;
}
