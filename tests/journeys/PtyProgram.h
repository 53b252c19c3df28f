#pragma once
// The built program on a pseudo-terminal of the test's own, in a fresh
// folder: the test types at the other end, reads what the program writes,
// and can close that end, as when a terminal window goes away. The program
// leads a session of its own with that terminal as its controlling one.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PtyOptions {
  // Puts files into the program's folder before it starts.
  std::function<void(const std::filesystem::path& folder)> prepare = nullptr;
  // SIGHUP ignored from the start, so that only the end of its input tells
  // the program that the terminal went away.
  bool hangUpIgnored = false;
  std::vector<std::string> environment = {};  // "NAME=value", after TERM and LC_ALL
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }

  void Type(std::string_view bytes);
  // Reads what the program writes until it has written nothing for a
  // while; true when that happened within a few seconds.
  bool WaitQuiet();
  const std::string& Output() const { return output_; }
  void CloseTerminal();
  // The exit status (128 + the signal after a signal), when the program
  // ends within the time.
  std::optional<int> ExitWithin(std::chrono::milliseconds limit);

 private:
  std::filesystem::path folder_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
};
