#pragma once
// A scripted run of a program on a pseudo-terminal, logged step by step:
// each step is one key or one typed text, and its bytes are what the
// program writes until it falls quiet.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "pty/PtySession.h"

struct IdleCost {
  std::int64_t cpuNs = 0;
  double seconds = 0;     // how long the wait was watched
  std::size_t bytes = 0;  // written meanwhile
};

double Seconds(Clock::duration d);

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
