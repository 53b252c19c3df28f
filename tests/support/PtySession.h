#pragma once
// A program on a pseudo-terminal of its own, 80 x 25, as xterm-256color in
// the C.UTF-8 locale unless told another, leading a session with that
// terminal as its controlling one. Keys go in as that terminal sends them;
// every byte the program writes comes back, cut into the burst that follows
// each key, with when it came and the processor time the program had used
// by then. The other end can be closed, as when a terminal window goes away.

#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* PtyTerminalType = "xterm-256color";

struct PtyOptions {
  std::string program;           // the path of the program to run
  std::filesystem::path folder;  // where it starts
  std::vector<std::string> args = {};
  // "NAME=value", after TERM and LC_ALL: over the caller's environment, or
  // without it, on their own.
  std::vector<std::string> environment = {};
  bool inheritEnvironment = true;
  // SIGHUP ignored from the start, so that only the end of its input tells
  // the program that the terminal went away.
  bool hangUpIgnored = false;
  // No output for this long ends a burst.
  std::chrono::milliseconds quiet{150};
};

using PtyClock = std::chrono::steady_clock;

struct Burst {
  std::string bytes;
  PtyClock::time_point first{}, last{};  // when the first and the last byte came
  // The program's processor time once they had come, and while it still
  // waited: at most PtySession::WaitSlice before the first byte.
  std::int64_t cpuNsAfterFirst = 0, cpuNsAfterLast = 0, cpuNsBeforeFirst = 0;
};

struct Ended {
  int code = 0;  // the exit status, or 128 + the signal that ended it
  rusage usage{};
};

class PtySession {
 public:
  // How often the processor time is read while the first byte is awaited.
  static constexpr std::chrono::milliseconds WaitSlice{20};

  explicit PtySession(const PtyOptions& options);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t Pid() const { return pid_; }
  PtyClock::time_point Started() const { return started_; }
  // Everything the program has written so far.
  const std::string& Transcript() const { return transcript_; }

  void Send(std::string_view bytes);
  // What the program writes from now on until it falls quiet; empty when
  // nothing comes within firstWithin.
  Burst Settle(std::chrono::milliseconds firstWithin = std::chrono::seconds(5));
  // Reads until the program has written nothing for the quiet span; false
  // when its output ended first.
  bool WaitQuiet();
  // Everything the program writes within the next span.
  Burst Listen(std::chrono::milliseconds span);
  // The terminal takes a new size, and the program hears of it.
  void Resize(int cols, int rows);
  // The terminal goes away.
  void CloseTerminal();

  // Processor time, user and system, the program has used so far.
  std::int64_t CpuNs() const;
  // Reads what the program still writes until it ends, then reaps it;
  // nullopt when it has not ended within the limit.
  std::optional<Ended> ExitWithin(std::chrono::milliseconds limit);

 private:
  // Reads what arrives within timeoutMs into the burst. False when nothing
  // came.
  bool ReadInto(Burst& burst, int timeoutMs);
  std::optional<std::int64_t> ReadCpuNs() const;

  std::chrono::milliseconds quiet_;
  int master_ = -1;
  pid_t pid_ = -1;
  clockid_t cpuClock_{};
  std::optional<Ended> ended_;
  bool outputEnded_ = false;
  std::string transcript_;
  PtyClock::time_point started_;
};
