// Cassadex: a catalogue of movies on video tapes, for one person at one
// terminal. Its command line only asks for help or the version; the
// environment's settings are read here, once.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/Cassadex.h"
#include "app/CommandLine.h"
#include "base/RunTimeError.h"
#include "base/Settings.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/ConflictCopies.h"
#include "catalogue/RecoveryPairs.h"
#include "printer/PrinterDevice.h"
#include "terminal/TerminalBackend.h"
#include "terminal/TerminalSignals.h"
#include "ui/Program.h"

namespace {

// The catalogue is locked before the screen is taken, so that a second
// program on it refuses without changing anything.
std::unique_ptr<CatalogueLock> TakeCatalogue(int& refused) {
  try {
    auto lock = std::make_unique<CatalogueLock>(std::string());
    if (lock->status() == CatalogueLock::Status::Busy) {
      std::fprintf(stderr, "cassadex: %s\n", BusyMessage(*lock).c_str());
      refused = CatalogueBusyStatus;
      return nullptr;
    }
    if (lock->status() == CatalogueLock::Status::Unsupported)
      std::fprintf(stderr, "cassadex: %s\n", NoLocksMessage(*lock).c_str());
    return lock;
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "%s\n", e.report().c_str());
    refused = e.number();
    return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine({argv + 1, argv + argc}, std::cout, std::cerr))
    return *status;
  const Settings settings = ReadSettings([](const char* name) { return std::getenv(name); });
  // The file-size limit then gives a short write, which a save survives.
  std::signal(SIGXFSZ, SIG_IGN);
  int refused = 0;
  std::unique_ptr<CatalogueLock> lock = TakeCatalogue(refused);
  if (!lock) return refused;
  std::string problem;
  auto terminal = TerminalBackend::Open(settings, problem);
  if (!terminal) {
    std::fprintf(stderr, "cassadex: %s\n", problem.c_str());
    return Exit::NoTerminal;
  }
  RunResult outcome;
  {
    // The printer's waits end on the signals the terminal watches.
    PrinterDevice printer({.setting = settings.printer,
                           .wakeFd = TerminalSignals::WakeFd(),
                           .stopAsked = [] { return TerminalSignals::BreakArrived(); },
                           .charset = settings.printerCharset});
    Program p(*terminal, printer, settings);
    p.catalogue = std::move(lock);
    try {
      outcome = RunCassadex(p);
    } catch (const std::exception& e) {
      outcome = {Exit::InternalError, std::string("internal error: ") + e.what()};
    }
  }
  terminal.reset();  // the terminal is handed back before anything is said
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  if (const auto pairs = FindRecoveryPairs({}, settings.stateHome); !pairs.empty())
    std::fprintf(stderr, "%s\n", RecoveryWaitingMessage(pairs).c_str());
  if (const auto copies = FindConflictCopies({}); !copies.empty())
    std::fprintf(stderr, "%s\n", ConflictCopiesWaitingMessage(copies).c_str());
  return outcome.exitCode;
}
