/*
 * Sends report bytes to a file, FIFO or device, or to a shell command's standard input, opening
 * the target at the first non-empty write and closing it in EndReport. Between writes fd_ holds
 * the open target and child_ the running command, whose exit status decides whether its report
 * succeeded. Writes to a FIFO, device or pipe do not block: a full one gives EAGAIN, and WaitFor
 * then waits within boundMs while watching for a stop. Errors become PrintOutcome values through
 * Fault and StatusFault. Abandon closes the target and kills a command still running.
 */
#include "printer/PrinterDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/ExitStatuses.h"

namespace {

constexpr int RetryMs = 100;

std::int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int ErrorNumber(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG ? Exit::PrinterFull : Exit::PrinterFailing;
}

// A reader that has gone gives EPIPE, never the end of this process:
// SIGPIPE is held back for the write and a pending one taken away.
ssize_t WriteWithoutSigpipe(int fd, std::string_view bytes) {
  sigset_t pipeOnly, before;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
  const ssize_t n = write(fd, bytes.data(), bytes.size());
  const int err = errno;
  if (n < 0 && err == EPIPE) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return n;
}

// Runs in the child after fork. Its own process group lets Abandon kill the shell together with
// what it started; signals are reset because ignored ones and the blocked mask survive exec.
[[noreturn]] void RunCommand(const std::string& command, int input) {
  setpgid(0, 0);
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int away = open("/dev/null", O_WRONLY);
  if (input != 0) dup2(input, 0);
  if (away >= 0) {
    dup2(away, 1);
    dup2(away, 2);
  }
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  // Reached only when exec fails; _exit skips the exit handlers and buffered output copied from
  // the parent, and StatusFault reads 127 as not found.
  _exit(127);
}

}  // namespace

PrinterDevice::PrinterDevice(Options options) : options_(std::move(options)) {
  if (!options_.charset.empty()) charset_ = std::make_unique<PrinterCharset>(options_.charset);
  const std::string& setting = options_.setting;
  // "|cat" runs the command cat, "reports.txt" names a path, and an empty setting means the path
  // LPT1.
  if (!setting.empty() && setting[0] == '|')
    command_ = setting.substr(1);
  else
    path_ = setting.empty() ? "LPT1" : setting;
}

PrinterDevice::~PrinterDevice() { Abandon(); }

// Waiting after the kill reaps the command, and child_ becomes -1 so that no later kill reaches a
// process that reuses the number.
void PrinterDevice::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ > 0) {
    kill(-child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
}

std::string PrinterDevice::Words(int err) const {
  struct stat st;
  switch (err) {
    // ENXIO covers two cases, a FIFO without a reader and a missing device, so the path is looked
    // at to tell them apart.
    case ENXIO:
      return stat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)
                 ? "nobody is reading from the printer FIFO"
                 : "the printer device is not there";
    case ETIMEDOUT: return "the printer took nothing for " + Bound();
    case EPIPE:
      return command_.empty() ? "the reader of the printer FIFO went away"
                              : "the printer command stopped reading";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the printer's file is full";
    case ENOENT:
    case ENOTDIR: return "there is no such printer";
    case EACCES:
    case EPERM:
    case EROFS: return "the printer may not be written to";
    case EISDIR: return "the printer is a folder";
    default: return "the printer failed";
  }
}

PrintOutcome PrinterDevice::Fault(int err) const {
  return PrintOutcome::Fault(ErrorNumber(err),
                             Words(err) + ": " + Target() + " (" + std::strerror(err) + ")");
}

// Shells end with 127 for a command they cannot find and 126 for one
// they cannot run.
PrintOutcome PrinterDevice::StatusFault(int status) const {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string words;
  if (!WIFEXITED(status))
    words = "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
  else if (WEXITSTATUS(status) == 127)
    words = "the printer command was not found (status 127)";
  else if (WEXITSTATUS(status) == 126)
    words = "the printer command could not be run (status 126)";
  else
    words = "the printer command failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
  return PrintOutcome::Fault(Exit::PrinterFailing, words + ": " + Target());
}

// Waits until fd is ready for events, a stop is asked for, or ms pass.
PrinterDevice::Wait PrinterDevice::WaitFor(int fd, short events, int ms) const {
  const std::int64_t deadline = NowMs() + ms;
  for (;;) {
    if (options_.stopAsked()) return Wait::Stopped;
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return Wait::TimedOut;
    // poll ignores a negative descriptor, so WaitFor(-1, 0, ms) is a sleep that a stop can end.
    pollfd fds[2] = {{fd, events, 0}, {options_.wakeFd, POLLIN, 0}};
    const int n = poll(fds, options_.wakeFd >= 0 ? 2 : 1, static_cast<int>(left));
    if (n < 0 && errno != EINTR) return Wait::TimedOut;
    // An error or hang-up also counts as ready; the next write then reports what it is.
    if (n > 0 && fds[0].revents != 0) return Wait::Ready;
    // A wake byte is left for its owner to drain; the stop check decides.
    if (n > 0 && (fds[1].revents & POLLIN)) {
      if (options_.stopAsked()) return Wait::Stopped;
      // The unread wake byte would make poll return at once, so the pause keeps this from becoming
      // a busy loop.
      struct timespec pause {
        0, 10 * 1000000
      };
      nanosleep(&pause, nullptr);
    }
  }
}

// A FIFO without a reader refuses a non-blocking open with ENXIO: the
// open is tried again until the bound.
PrintOutcome PrinterDevice::Open() {
  if (!command_.empty()) return StartCommand();
  const std::int64_t deadline = NowMs() + options_.boundMs;
  for (;;) {
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
               0644);
    if (fd_ >= 0) break;
    if (errno == EINTR) continue;
    if (errno != ENXIO) return Fault(errno);
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return Fault(ENXIO);
    // Sleeps at most 100 ms before the next try; a time-out here only means trying again.
    if (WaitFor(-1, 0, static_cast<int>(std::min<std::int64_t>(left, RetryMs))) == Wait::Stopped)
      return PrintOutcome::Stopped();
  }
  struct stat st;
  regular_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  // poll has nothing to wait for on a regular file, so it goes back to plain blocking writes.
  if (regular_) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return {};
}

PrintOutcome PrinterDevice::StartCommand() {
  int ends[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and not see it end.
  if (pipe2(ends, O_CLOEXEC) != 0) return Fault(errno);
  const pid_t pid = fork();
  if (pid < 0) {
    const int err = errno;
    close(ends[0]);
    close(ends[1]);
    return Fault(err);
  }
  if (pid == 0) RunCommand(command_, ends[0]);
  setpgid(pid, pid);  // as the child does, whichever runs first
  // With the parent's read end closed, a write fails with EPIPE once nothing on the command's side
  // reads any more.
  close(ends[0]);
  child_ = pid;
  fd_ = ends[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  regular_ = false;
  return {};
}

PrintOutcome PrinterDevice::Write(std::string_view bytes) {
  if (!charset_) return WriteExactly(bytes);
  if (!charset_->Known())
    return PrintOutcome::Fault(
        Exit::PrinterFailing,
        "CASSADEX_PRINTER_CHARSET=" + options_.charset + ": iconv knows no such character set");
  return WriteExactly(charset_->Converted(bytes));
}

// Keeps on until the whole text is taken: if 4096 of 5000 bytes go out, the next round writes the
// other 904. Empty text opens nothing.
PrintOutcome PrinterDevice::WriteExactly(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (fd_ < 0) {
    if (PrintOutcome opened = Open(); opened.error != 0 || opened.stopped) return opened;
  }
  while (!bytes.empty()) {
    const ssize_t n = WriteWithoutSigpipe(fd_, bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return Fault(EIO);
    if (errno == EPIPE && child_ > 0) return StoppedReading();
    if (errno != EAGAIN) return Fault(errno);
    // The bound starts anew with each wait, so it limits how long the printer takes nothing, not
    // how long the report lasts.
    switch (WaitFor(fd_, POLLOUT, options_.boundMs)) {
      case Wait::Ready: break;
      case Wait::Stopped: return PrintOutcome::Stopped();
      case Wait::TimedOut: return Fault(ETIMEDOUT);
    }
  }
  return {};
}

// Looks for the command's end about every 20 ms and returns its wait status. Past the bound or on
// a stop the command is killed and nullopt returned, with stopped telling the two apart.
std::optional<int> PrinterDevice::AwaitCommand(bool& stopped) {
  const std::int64_t deadline = NowMs() + options_.boundMs;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      child_ = -1;
      return status;
    }
    const std::int64_t left = deadline - NowMs();
    if ((done < 0 && errno != EINTR) || left <= 0) break;
    if (WaitFor(-1, 0, static_cast<int>(std::min<std::int64_t>(left, 20))) == Wait::Stopped) {
      stopped = true;
      break;
    }
  }
  Abandon();
  return std::nullopt;
}

PrintOutcome PrinterDevice::WaitForCommand() {
  bool stopped = false;
  const std::optional<int> status = AwaitCommand(stopped);
  if (stopped) return PrintOutcome::Stopped();
  if (!status)
    return PrintOutcome::Fault(Exit::PrinterFailing, "the printer command did not end within " +
                                                         Bound() + ": " + Target());
  return StatusFault(*status);
}

// A command that stopped reading most often ended: its status, waited for
// within the bound, names the cause better than the broken pipe does.
PrintOutcome PrinterDevice::StoppedReading() {
  close(fd_);
  fd_ = -1;
  bool stopped = false;
  const std::optional<int> status = AwaitCommand(stopped);
  if (stopped) return PrintOutcome::Stopped();
  if (status) {
    // Status 0 is no success here: the command ended before taking the whole report, so it becomes
    // an EPIPE fault.
    if (PrintOutcome ended = StatusFault(*status); ended.error != 0) return ended;
  }
  return Fault(EPIPE);
}

PrintOutcome PrinterDevice::EndReport() {
  if (fd_ < 0) return {};
  const int fd = fd_;
  fd_ = -1;
  // Closing comes before the wait, since the end of its input tells the command to finish; for a
  // file, close can still report a write error.
  const bool closed = close(fd) == 0;
  const int err = errno;
  if (child_ > 0) return WaitForCommand();
  if (!closed && err != EINTR) return Fault(err);
  return {};
}
