/*
 * Turns signals into flags that ordinary code polls. Most handlers set a flag and write a byte to
 * a nonblocking pipe, whose read end wakes the waiting loop; the fatal ones hand the terminal back
 * and let the signal end the process. Install must come before the flags and the pipe are of use,
 * and Uninstall restores the actions it replaced.
 */
#include "terminal/TerminalSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/TerminalHandback.h"

namespace {

volatile sig_atomic_t breakArrived = 0;
volatile sig_atomic_t hangUpArrived = 0;
volatile sig_atomic_t stopAsked = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

// Keeps errno, since a handler may run between a failed call and the check of its error. A full
// pipe loses nothing: the bytes already in it wake the loop.
void Wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
  errno = saved;
}

void OnBreak(int) {
  breakArrived = 1;
  Wake();
}
void OnHangUp(int) {
  hangUpArrived = 1;
  OnBreak(0);
}
void OnStop(int) {
  stopAsked = 1;
  Wake();
}
// A continue undoes a stop not yet acted on: stopping after it would
// leave the program stopped with nobody to continue it.
void OnContinue(int) {
  stopAsked = 0;
  continued = 1;
  Wake();
}
void OnResize(int) {
  resized = 1;
  Wake();
}

void OnFatal(int sig) {
  HandBackInSignal();
  // The default must be back before the raise, or the pending signal would enter this handler
  // again.
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once the handler returns
}

struct Watched {
  int sig;
  void (*handler)(int);
  struct sigaction previous;
  bool installed;
};

// The fatal ones are the standard signals whose default ends the process,
// beside the three that stand for Ctrl-Break.
Watched watched[] = {
    {SIGINT, OnBreak, {}, false},     {SIGTERM, OnHangUp, {}, false},
    {SIGHUP, OnHangUp, {}, false},    {SIGTSTP, OnStop, {}, false},
    {SIGCONT, OnContinue, {}, false}, {SIGWINCH, OnResize, {}, false},
    {SIGSEGV, OnFatal, {}, false},    {SIGBUS, OnFatal, {}, false},
    {SIGFPE, OnFatal, {}, false},     {SIGILL, OnFatal, {}, false},
    {SIGABRT, OnFatal, {}, false},    {SIGQUIT, OnFatal, {}, false},
    {SIGTRAP, OnFatal, {}, false},    {SIGSYS, OnFatal, {}, false},
    {SIGXCPU, OnFatal, {}, false},    {SIGXFSZ, OnFatal, {}, false},
    {SIGUSR1, OnFatal, {}, false},    {SIGUSR2, OnFatal, {}, false},
    {SIGALRM, OnFatal, {}, false},    {SIGVTALRM, OnFatal, {}, false},
    {SIGPROF, OnFatal, {}, false},    {SIGPOLL, OnFatal, {}, false},
    {SIGPWR, OnFatal, {}, false},     {SIGSTKFLT, OnFatal, {}, false},
};

struct sigaction previousPipe;

// Several arrivals before a call give a single true.
bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

namespace TerminalSignals {

bool Install() {
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // Cleared before any handler is in place, so no new arrival is wiped out.
  for (volatile sig_atomic_t* flag :
       {&breakArrived, &hangUpArrived, &stopAsked, &continued, &resized})
    *flag = 0;
  for (Watched& w : watched) {
    w.installed = false;
    // This call only queries. A signal already ignored or handled is left alone, and installed
    // stays false so that Uninstall skips it too.
    if (sigaction(w.sig, nullptr, &w.previous) != 0 || w.previous.sa_handler != SIG_DFL) continue;
    struct sigaction act {};
    act.sa_handler = w.handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    w.installed = sigaction(w.sig, &act, nullptr) == 0;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe);
  return true;
}

void Uninstall() {
  // The handlers go before the pipe closes, so that none writes to a closed or reused descriptor.
  for (Watched& w : watched)
    if (w.installed) sigaction(w.sig, &w.previous, nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);
  for (int& fd : wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int WakeFd() { return wakePipe[0]; }

// Call it before reading the flags: a signal arriving between the two would otherwise lose its
// wake-up byte. The read ends on an empty pipe because that is nonblocking.
void Drain() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool BreakArrived() { return breakArrived != 0; }
bool HangUpArrived() { return hangUpArrived != 0; }

bool TakeStop() { return Take(stopAsked); }
bool TakeContinue() { return Take(continued); }
bool ContinuePending() { return continued != 0; }
bool TakeResize() { return Take(resized); }

}  // namespace TerminalSignals
