// Cassadex: a catalogue of movies on video tapes, for one person at one
// terminal. Its command line only asks for help or the version.

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "app/Cassadex.h"
#include "app/CommandLine.h"
#include "screen/TerminalBackend.h"

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine({argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  // The file-size limit then gives a short write, which a save survives.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string problem;
  auto terminal = TerminalBackend::Open(problem);
  if (!terminal) {
    std::fprintf(stderr, "cassadex: %s\n", problem.c_str());
    return 1;
  }
  RunResult outcome;
  try {
    outcome = RunCassadex(*terminal);
  } catch (const std::exception& e) {
    outcome = {70, std::string("internal error: ") + e.what()};
  }
  terminal.reset();  // the terminal is handed back before anything is said
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  return outcome.exitCode;
}
