/*
 * Keeps the found modes and the prepared strings in globals, where a signal handler can reach
 * them, and sends them back at most once for each arming. ArmHandBack has to come before
 * RearmHandBack, which only sets the flag again.
 */
#include "terminal/TerminalHandback.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

termios foundModes;
HandBackStrings prepared;
volatile sig_atomic_t taken = 0;

void HandBack(bool inSignalHandler) {
  if (taken == 0) return;
  // Cleared before anything is sent, so a signal that interrupts the writes does not start them
  // again.
  taken = 0;
  // A signal may have cut the last screen short in the middle of a control
  // sequence, which CAN ends.
  if (inSignalHandler) WriteToTerminal("\030");
  WriteToTerminal(prepared.mouseOff);
  tcsetattr(STDIN_FILENO, TCSANOW, &foundModes);
  WriteToTerminal(prepared.leaveScreen);
  WriteToTerminal(prepared.modesBack);
}

}  // namespace

void ArmHandBack(const termios& found, HandBackStrings strings) {
  foundModes = found;
  prepared = std::move(strings);
  taken = 1;
}

void RearmHandBack() { taken = 1; }

void HandBackTerminal() { HandBack(false); }

void HandBackInSignal() {
  const int saved = errno;
  HandBack(true);
  errno = saved;
}

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Any other failure drops the remaining bytes.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}
