/*
 * Starts a program on a pseudo-terminal, feeds it keys and gathers its output with the times and
 * processor time that go with it. All output passes through ReadInto, which adds it both to the
 * caller's burst and to the transcript; Settle, Listen and WaitForExit differ only in when they
 * stop calling it. Two flags carry the end: one says that no more output can come, the other that
 * the process has been reaped and its id must no longer be used.
 */
#include "pty/PtySession.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

// A program that never falls quiet, or never ends, is a fault of its own.
constexpr auto LongestBurst = std::chrono::seconds(20);
constexpr auto LongestExit = std::chrono::seconds(10);

[[noreturn]] void Fail(const char* what) {
  // Takes errno as it stands, so it has to be called straight after the call that failed.
  throw std::system_error(errno, std::generic_category(), what);
}

int MsUntil(Clock::time_point deadline) {
  // Rounded up, so 0.4 ms left gives 1 and zero means the deadline has passed. A negative number
  // must not get out, as poll would wait without limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& folder,
                       const std::vector<std::string>& args) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // All made before the fork: the child only changes folder and starts it.
  const std::string term = std::string("TERM=") + TerminalType, home = "HOME=" + folder;
  // Only pointers are stored, so the strings must stay unchanged until the child has called
  // execve.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The child's entire environment: nothing is inherited, so the caller's settings can't alter the
  // figures.
  char* const envp[] = {const_cast<char*>(term.c_str()), const_cast<char*>("LC_ALL=C.UTF-8"),
                        const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(home.c_str()),
                        nullptr};
  // Taken before the fork, so times counted from it include creating the process and loading the
  // program.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) Fail("forkpty");
  if (pid_ == 0) {
    // execve returns only on failure, so a folder or a program that can't be used both end in
    // status 127. _exit skips the exit handlers and buffered output copied from the parent.
    if (chdir(folder.c_str()) == 0) execve(program.c_str(), argv.data(), envp);
    _exit(127);
  }
  if (clock_getcpuclockid(pid_, &cpuClock_) != 0) Fail("clock_getcpuclockid");
}

PtySession::~PtySession() {
  // Once reaped, the id may belong to another process, so it is signalled only before that. The
  // wait keeps a killed child from staying a zombie.
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop sends the rest from where it stopped.
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("writing to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtySession::ReadInto(Burst& burst, int timeoutMs) {
  if (outputEnded_) return false;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready < 0) {
    // An interrupted wait counts as true with nothing added, so callers go round again and check
    // their own deadline.
    if (errno == EINTR) return true;
    Fail("waiting for the terminal");
  }
  if (ready == 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // The terminal's other side closes when the program has ended.
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return true;
    outputEnded_ = true;
    return false;
  }
  const auto now = Clock::now();
  const std::int64_t cpu = ReadCpuNs().value_or(0);  // none once the program has ended
  // Has to be tested before the append below, since an empty burst is what marks the first bytes.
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
  const auto firstDeadline = Clock::now() + firstWithin;
  while (burst.bytes.empty()) {
    burst.cpuNsBeforeFirst = ReadCpuNs().value_or(0);
    // Short slices renew the processor time read above: with 5000 ms left it waits 20, with 7 left
    // it waits 7.
    const int slice = std::min(MsUntil(firstDeadline), static_cast<int>(WaitSlice.count()));
    if (!ReadInto(burst, slice) && (outputEnded_ || MsUntil(firstDeadline) == 0)) return burst;
  }
  const auto giveUp = Clock::now() + LongestBurst;
  // Each read restarts the quiet time: output at 0, 100 and 200 ms is one burst, returned at about
  // 350 ms with its last byte at 200. The limit above stops a program that keeps writing.
  while (ReadInto(burst, static_cast<int>(Quiet.count())))
    if (Clock::now() > giveUp) throw std::runtime_error("the program never fell quiet");
  return burst;
}

Burst PtySession::Listen(std::chrono::milliseconds span) {
  Burst burst;
  // Silence does not end this one, so output with pauses longer than the quiet time still lands in
  // one burst.
  const auto end = Clock::now() + span;
  while (MsUntil(end) > 0) ReadInto(burst, MsUntil(end));
  return burst;
}

void PtySession::Resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  // The kernel tells the terminal's foreground processes of a changed size with SIGWINCH.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) Fail("resizing the terminal");
}

std::optional<std::int64_t> PtySession::ReadCpuNs() const {
  timespec t{};
  if (clock_gettime(cpuClock_, &t) != 0) return std::nullopt;
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t PtySession::CpuNs() const {
  const auto cpu = ReadCpuNs();
  // Throws where ReadInto settles for zero, as a caller asking for the time itself needs a real
  // one.
  if (!cpu) Fail("reading the program's processor time");
  return *cpu;
}

Ended PtySession::WaitForExit() {
  Burst rest;
  // Output is read to its end before the wait, because a program blocked on a full terminal could
  // never exit. The burst is dropped, but the transcript keeps its bytes.
  const auto giveUp = Clock::now() + LongestExit;
  while (!outputEnded_ && MsUntil(giveUp) > 0) ReadInto(rest, MsUntil(giveUp));
  if (!outputEnded_) throw std::runtime_error("the program did not end");
  Ended ended;
  for (;;) {
    // wait4 gives the resource usage of this one child along with its status.
    const pid_t got = wait4(pid_, &ended.status, 0, &ended.usage);
    if (got == pid_) break;
    if (got < 0 && errno != EINTR) Fail("waiting for the program");
  }
  reaped_ = true;
  return ended;
}
