#include "screen/TerminalHandback.h"

#include <curses.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

termios foundModes;
HandBackStrings prepared;
volatile sig_atomic_t taken = 0;

// In a signal handler ncurses' own state cannot be trusted, so the modes
// and the screen are set back from what was prepared; otherwise endwin
// does both and keeps ncurses able to take the terminal again.
void HandBack(bool inSignalHandler) {
  if (taken == 0) return;
  taken = 0;
  // ncurses' own output goes before the resets; a signal may have cut it
  // short in the middle of a control sequence, which CAN ends.
  if (inSignalHandler)
    WriteToTerminal("\030");
  else
    doupdate();
  WriteToTerminal(prepared.mouseOff);
  if (inSignalHandler) {
    tcsetattr(STDIN_FILENO, TCSANOW, &foundModes);
    WriteToTerminal(prepared.leaveScreen);
  } else {
    endwin();
  }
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
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}
