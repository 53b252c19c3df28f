/*
 * Starts a program on a new pseudo-terminal and measures what it writes there. The constructor
 * sizes the terminal, forks and takes the child's processor clock. All output then comes through
 * ReadInto, which stamps it with time and processor use and adds it to both a burst and the
 * transcript; Settle, Listen and ExitWithin differ in when they stop calling it. Two states steer
 * the rest: outputEnded_ stops further reading, and ended_ records that the child has been reaped.
 */
#include "support/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// A program that never falls quiet is a fault of its own.
constexpr auto LongestBurst = std::chrono::seconds(20);
// The pause between two checks in ExitWithin for whether the program has ended.
constexpr auto ReapStep = std::chrono::milliseconds(5);

// Reads errno, so it has to be called before anything else can overwrite the failed call's value.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Rounds up, so 0.4 ms left gives 1 and not a poll that returns at once. A deadline gone by gives
// 0, as poll would take a negative number for a wait without limit.
int MsUntil(PtyClock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PtyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Each setting replaces one of the same name.
std::vector<std::string> Environment(const PtyOptions& options) {
  std::vector<std::string> settings;
  if (options.inheritEnvironment)
    for (char** e = environ; *e; ++e) settings.emplace_back(*e);
  auto set = [&](const std::string& setting) {
    // The '=' is part of the name compared, so setting TERM= leaves TERMINFO= alone.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(settings, [&](const std::string& s) { return s.starts_with(name); });
    settings.push_back(setting);
  };
  set(std::string("TERM=") + PtyTerminalType);
  set("LC_ALL=C.UTF-8");
  // Applied last, so the caller's settings win over the TERM and LC_ALL above.
  for (const std::string& setting : options.environment) set(setting);
  return settings;
}

// The pointers lead into the given strings, which have to outlive the result unchanged. The
// closing null is the end mark execve looks for.
std::vector<char*> Pointers(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: nothing but system calls.
[[noreturn]] void RunProgram(const char* terminal, const char* folder, bool hangUpIgnored,
                             char* const argv[], char* const envp[]) {
  // Has to come before the open: a session leader without a controlling terminal gets one by
  // opening it.
  setsid();
  const int fd = open(terminal, O_RDWR);  // the session's controlling terminal
  if (fd < 0) _exit(126);
  for (int to = 0; to < 3; ++to) dup2(fd, to);
  // A descriptor from 0 to 2 is already one of the standard streams and has to stay open.
  if (fd > 2) close(fd);
  if (chdir(folder) != 0) _exit(126);
  // An ignored signal stays ignored across execve, so the choice made here reaches the program.
  signal(SIGHUP, hangUpIgnored ? SIG_IGN : SIG_DFL);
  execve(argv[0], argv, envp);
  // Reached only when execve failed. _exit skips the exit handlers and stream buffers copied from
  // the parent.
  _exit(127);
}

}  // namespace

PtySession::PtySession(const PtyOptions& options) : quiet_(options.quiet) {
  // All made before the fork.
  std::vector<std::string> words = {options.program};
  words.insert(words.end(), options.args.begin(), options.args.end());
  const std::vector<std::string> settings = Environment(options);
  const std::vector<char*> argv = Pointers(words), envp = Pointers(settings);
  const std::string folder = options.folder.string();

  // Close-on-exec, so that no other program started meanwhile holds it.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("no pseudo-terminal");
  const std::string terminal = ptsname(master_);
  // Rows come first in winsize. The size is set before the fork, so the program finds it from its
  // first query on.
  const winsize size{25, 80, 0, 0};
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) Fail("sizing the terminal");
  started_ = PtyClock::now();
  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0)
    RunProgram(terminal.c_str(), folder.c_str(), options.hangUpIgnored, argv.data(), envp.data());
  if (clock_getcpuclockid(pid_, &cpuClock_) != 0) Fail("clock_getcpuclockid");
}

PtySession::~PtySession() {
  if (!ended_) {
    // SIGKILL cannot be caught, so the wait that follows, which leaves no zombie behind, does not
    // depend on the program's cooperation.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("writing to the terminal");
    }
    // A write may take just part of the bytes; the loop goes on with the remainder.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtySession::ReadInto(Burst& burst, int timeoutMs) {
  if (outputEnded_) return false;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready < 0) {
    // An interrupted wait counts as true, so Settle does not mistake it for silence.
    if (errno == EINTR) return true;
    Fail("waiting for the terminal");
  }
  if (ready == 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // The terminal's other side closes when the program has ended.
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return true;
    // Linux reports the closed other side as an error rather than as end of file, so both count as
    // the end.
    outputEnded_ = true;
    return false;
  }
  const auto now = PtyClock::now();
  const std::int64_t cpu = ReadCpuNs().value_or(0);  // none once the program has ended
  if (burst.bytes.empty()) {
    burst.first = now;
    burst.cpuNsAfterFirst = cpu;
  }
  burst.last = now;
  burst.cpuNsAfterLast = cpu;
  burst.bytes.append(buffer, static_cast<std::size_t>(n));
  transcript_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

Burst PtySession::Settle(std::chrono::milliseconds firstWithin) {
  Burst burst;
  const auto firstDeadline = PtyClock::now() + firstWithin;
  while (burst.bytes.empty()) {
    // Read anew before each slice of at most 20 ms, so the last value kept is from just before the
    // first byte.
    burst.cpuNsBeforeFirst = ReadCpuNs().value_or(0);
    const int slice = std::min(MsUntil(firstDeadline), static_cast<int>(WaitSlice.count()));
    if (!ReadInto(burst, slice) && (outputEnded_ || MsUntil(firstDeadline) == 0)) return burst;
  }
  const auto giveUp = PtyClock::now() + LongestBurst;
  // Each read waits the full quiet span, so any output starts the span again; giveUp bounds a
  // program that keeps writing.
  while (ReadInto(burst, static_cast<int>(quiet_.count())))
    if (PtyClock::now() > giveUp) throw std::runtime_error("the program never fell quiet");
  return burst;
}

bool PtySession::WaitQuiet() {
  Settle(quiet_);
  return !outputEnded_;
}

Burst PtySession::Listen(std::chrono::milliseconds span) {
  Burst burst;
  const auto end = PtyClock::now() + span;
  // Once the output has ended nothing more can come.
  while (!outputEnded_ && MsUntil(end) > 0) ReadInto(burst, MsUntil(end));
  return burst;
}

void PtySession::Resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) Fail("resizing the terminal");
}

void PtySession::CloseTerminal() {
  close(master_);
  // Keeps the destructor from closing the descriptor twice; with outputEnded_ set, ReadInto
  // returns before it would poll it.
  master_ = -1;
  outputEnded_ = true;
}

std::optional<std::int64_t> PtySession::ReadCpuNs() const {
  timespec t{};
  if (clock_gettime(cpuClock_, &t) != 0) return std::nullopt;
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t PtySession::CpuNs() const {
  const auto cpu = ReadCpuNs();
  if (!cpu) Fail("reading the program's processor time");
  return *cpu;
}

std::optional<Ended> PtySession::ExitWithin(std::chrono::milliseconds limit) {
  const auto deadline = PtyClock::now() + limit;
  // The output is drained first, because a program blocked on a full terminal could not reach its
  // end.
  Burst rest;
  while (!outputEnded_ && MsUntil(deadline) > 0) ReadInto(rest, MsUntil(deadline));
  while (!ended_) {
    int status = 0;
    Ended ended;
    const pid_t got = wait4(pid_, &status, WNOHANG, &ended.usage);
    if (got < 0 && errno != EINTR) Fail("waiting for the program");
    if (got == pid_) {
      // A program ended by signal 9 gives 128 + 9 = 137.
      ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Once stored, a later call returns the same result without waiting again, and the
      // destructor does not signal a process number that may have been reused.
      ended_ = ended;
    } else if (PtyClock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(ReapStep);
    }
  }
  return ended_;
}
