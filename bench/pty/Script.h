#pragma once
// A scripted run of a program on a pseudo-terminal, logged step by step:
// each step is one key or one typed text, and its bytes are what the
// program writes until it falls quiet.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/PtySession.h"

// Keys as xterm sends them once the program has asked for keypad mode.
namespace Keys {
inline constexpr std::string_view F1 = "\033OP", Home = "\033OH", End = "\033OF", Enter = "\r",
                                  Esc = "\033";
}

struct IdleCost {
  std::int64_t cpuNs = 0;
  double seconds = 0;     // how long the wait was watched
  std::size_t bytes = 0;  // written meanwhile
};

double Seconds(PtyClock::duration d);

// The program in folder, with none of the caller's environment: HOME is
// the folder too, so that nothing outside it is read or written.
PtyOptions Measured(const std::string& program, const std::string& folder,
                    const std::vector<std::string>& args = {});

// Reads what the program still writes until it ends, then reaps it; throws
// when it does not end with status 0 within a few seconds.
Ended EndsWell(PtySession& session, std::string_view what);

class Script {
 public:
  Script(PtySession& session, std::ostream& log) : session_(session), log_(log) {}

  // Sends the keys and reads what follows. The text expected, when given,
  // must come with it, so that a run gone astray is not measured.
  std::size_t Step(std::string_view what, std::string_view keys, std::string_view expected = {},
                   std::chrono::milliseconds firstWithin = std::chrono::seconds(5));
  std::size_t Took(std::string_view what, const Burst& burst, std::string_view expected = {});
  IdleCost Idle(std::string_view what);
  void LogIdle(std::string_view what, const IdleCost& cost);
  void Log(std::string_view what, const std::string& figure);

 private:
  PtySession& session_;
  std::ostream& log_;
};
