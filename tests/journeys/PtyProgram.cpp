/*
 * Forks the program onto the far end of a pseudo-terminal and keeps the master end for typing and
 * reading. The constructor makes the folder, fills it and opens the terminal before the fork, so
 * the child finds its files in place. Output is gathered only while WaitQuiet runs, and the exit
 * status, once collected, is kept for later calls and for the destructor.
 */
#include "journeys/PtyProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr auto QuietFor = std::chrono::milliseconds(300);
constexpr auto WaitLimit = std::chrono::seconds(5);

[[noreturn]] void RunProgram(const char* terminal, const fs::path& folder,
                             const PtyOptions& options) {
  // A new session has no controlling terminal, so the open below, without O_NOCTTY, makes this one
  // controlling.
  setsid();
  const int fd = open(terminal, O_RDWR);  // the session's controlling terminal
  if (fd < 0) _exit(126);
  const winsize size{25, 80, 0, 0};
  ioctl(fd, TIOCSWINSZ, &size);
  for (int to = 0; to < 3; ++to) dup2(fd, to);
  if (fd > 2) close(fd);
  if (chdir(folder.c_str()) != 0) _exit(126);
  // An ignored signal stays ignored across exec, so the program starts with this setting.
  signal(SIGHUP, options.hangUpIgnored ? SIG_IGN : SIG_DFL);
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // putenv keeps the pointer itself; the strings in options live on until exec replaces the
  // process.
  for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
  execl(CASSADEX_BINARY, CASSADEX_BINARY, static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const PtyOptions& options) {
  std::string pattern = (fs::temp_directory_path() / "cassadex-pty-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  if (options.prepare) options.prepare(folder_);
  // O_CLOEXEC keeps the master out of the program; a copy there would hold the terminal open after
  // CloseTerminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  const std::string terminal = ptsname(master_);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) RunProgram(terminal.c_str(), folder_, options);
}

PtyProgram::~PtyProgram() {
  // A stored status means the child was already reaped, and its pid may belong to another process
  // by now.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void PtyProgram::Type(std::string_view bytes) {
  // A write may take only part of the bytes, so the rest is sent again.
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("cannot type at the terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtyProgram::WaitQuiet() {
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(QuietFor.count()));
    if (ready == 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

void PtyProgram::CloseTerminal() {
  close(master_);
  // Keeps the destructor from closing the same number twice.
  master_ = -1;
}

std::optional<int> PtyProgram::ExitWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A program ended by SIGTERM, 15, gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}
