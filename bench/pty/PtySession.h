#pragma once
// The built program on a pseudo-terminal of its own, 80 x 25, as
// xterm-256color in the C.UTF-8 locale: keys go in as that terminal sends
// them, and every byte the program writes comes back, cut into the burst
// that follows each key.

#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* TerminalType = "xterm-256color";

// Keys as xterm sends them once the program has asked for keypad mode.
namespace Keys {
inline constexpr std::string_view F1 = "\033OP", Home = "\033OH", End = "\033OF", Enter = "\r",
                                  Esc = "\033";
}

using Clock = std::chrono::steady_clock;

struct Burst {
  std::string bytes;
  Clock::time_point first{}, last{};  // when the first and the last byte came
  // The program's processor time once they had come, and while it still
  // waited: at most WaitSlice before the first byte.
  std::int64_t cpuNsAfterFirst = 0, cpuNsAfterLast = 0, cpuNsBeforeFirst = 0;
};

struct Ended {
  int status = 0;  // as waitpid gives it
  rusage usage{};
};

class PtySession {
 public:
  // No output for this long ends a burst.
  static constexpr std::chrono::milliseconds Quiet{150};
  // How often the processor time is read while the first byte is awaited.
  static constexpr std::chrono::milliseconds WaitSlice{20};

  // Starts the program in folder, with these arguments; HOME is the folder
  // too, so that nothing outside it is read or written.
  PtySession(const std::string& program, const std::string& folder,
             const std::vector<std::string>& args = {});
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  Clock::time_point Started() const { return started_; }
  // Everything the program has written so far.
  const std::string& Transcript() const { return transcript_; }

  void Send(std::string_view bytes);
  // What the program writes from now on until it falls quiet; empty when
  // nothing comes within firstWithin.
  Burst Settle(std::chrono::milliseconds firstWithin = std::chrono::seconds(5));
  // Everything the program writes within the next span.
  Burst Listen(std::chrono::milliseconds span);
  // The terminal takes a new size, and the program hears of it.
  void Resize(int cols, int rows);

  // Processor time, user and system, the program has used so far.
  std::int64_t CpuNs() const;
  // Reads what the program still writes until it ends, then reaps it.
  Ended WaitForExit();

 private:
  // Reads what arrives within timeoutMs into the burst. False when nothing
  // came.
  bool ReadInto(Burst& burst, int timeoutMs);
  std::optional<std::int64_t> ReadCpuNs() const;

  int master_ = -1;
  pid_t pid_ = -1;
  clockid_t cpuClock_{};
  bool reaped_ = false;
  bool outputEnded_ = false;
  std::string transcript_;
  Clock::time_point started_;
};
