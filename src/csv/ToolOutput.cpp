/*
 * Words counts and moments for a reader, and writes a command's text with its failure turned into
 * an exit status.
 */
#include "csv/ToolOutput.h"

#include <array>

#include "csv/ToolStatus.h"

std::string Movies(int n) { return std::to_string(n) + (n == 1 ? " movie" : " movies"); }

std::string LocalTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  return text.data();
}

int Emit(std::ostream& out, std::ostream& err, std::string_view text) {
  out << text;
  // Buffered text may fail only here, so the stream is tested afterwards.
  out.flush();
  if (!out) {
    err << ToolName << ": writing the standard output failed\n";
    return StatusProblem;
  }
  return StatusDone;
}
