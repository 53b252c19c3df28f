/*
 * Drives a program through a pseudo-terminal session and turns each burst of its output into a
 * byte count and a log line. Measured gives the options a session is opened with; Step sends keys,
 * waits for quiet and hands the burst to Took, while Idle sends nothing and measures what waiting
 * costs. EndsWell closes a run. Script keeps references to session and log, so both must outlive
 * it.
 */
#include "pty/Script.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

constexpr auto IdleSpan = 10s;
// A program that never ends is a fault of its own.
constexpr auto LongestExit = 10s;

}  // namespace

double Seconds(PtyClock::duration d) { return std::chrono::duration<double>(d).count(); }

PtyOptions Measured(const std::string& program, const std::string& folder,
                    const std::vector<std::string>& args) {
  return {.program = program,
          .folder = folder,
          .args = args,
          .environment = {"PATH=/usr/bin:/bin", "HOME=" + folder},
          .inheritEnvironment = false};
}

Ended EndsWell(PtySession& session, std::string_view what) {
  const std::optional<Ended> ended = session.ExitWithin(LongestExit);
  if (!ended) throw std::runtime_error(std::string(what) + ": the program did not end");
  if (ended->code != 0)
    throw std::runtime_error(std::string(what) + ": the program did not end with status 0");
  return *ended;
}

std::size_t Script::Step(std::string_view what, std::string_view keys, std::string_view expected,
                         std::chrono::milliseconds firstWithin) {
  session_.Send(keys);
  return Took(what, session_.Settle(firstWithin), expected);
}

std::size_t Script::Took(std::string_view what, const Burst& burst, std::string_view expected) {
  // Logged before the check, so a failing step still leaves its figure. An empty expected is found
  // at position 0 of any burst, even an empty one, which turns the check off.
  Log(what, std::to_string(burst.bytes.size()) + " bytes");
  if (burst.bytes.find(expected) == std::string::npos)
    throw std::runtime_error("the run went astray at \"" + std::string(what) + "\": no \"" +
                             std::string(expected) + "\"");
  return burst.bytes.size();
}

IdleCost Script::Idle(std::string_view what) {
  const std::int64_t before = session_.CpuNs();
  const Burst burst = session_.Listen(IdleSpan);
  // A difference of two readings, so processor time spent before the wait is left out; seconds is
  // the span asked for, 10.
  const IdleCost cost{session_.CpuNs() - before, Seconds(IdleSpan), burst.bytes.size()};
  LogIdle(what, cost);
  return cost;
}

void Script::LogIdle(std::string_view what, const IdleCost& cost) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f ms processor in %.2f s, %zu bytes",
                static_cast<double>(cost.cpuNs) / 1e6, cost.seconds, cost.bytes);
  Log(what, text);
}

void Script::Log(std::string_view what, const std::string& figure) {
  char line[160];
  // The precision bounds the read, as a string_view need not end in a zero byte.
  std::snprintf(line, sizeof line, "  %-52.*s %s\n", static_cast<int>(what.size()), what.data(),
                figure.c_str());
  log_ << line << std::flush;
}
