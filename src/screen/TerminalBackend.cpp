#include "screen/TerminalBackend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "printer/PrinterDevice.h"
#include "screen/TerminalCapability.h"
#include "screen/TerminalCells.h"
#include "screen/TerminalHandback.h"
#include "screen/TerminalKeys.h"
#include "screen/TerminalScreen.h"
#include "screen/TerminalSignals.h"

namespace {

// Long enough that an escape sequence split on its way over ssh stays
// whole, short enough that a lone Esc feels at once.
constexpr int EscDelayMs = 40;
// xterm: Alt sends Esc before the key rather than setting the eighth bit.
constexpr std::string_view MetaSendsEscOn = "\033[?1036h", MetaSendsEscOff = "\033[?1036l";
// Reports of every pointer move; ncurses asks only for the buttons.
constexpr std::string_view AnyMotionOn = "\033[?1003h";
constexpr std::string_view MouseReportsOff = "\033[?1003l\033[?1006l\033[?1002l\033[?1000l";

HandBackStrings PrepareHandBack(bool mouse) {
  HandBackStrings s;
  if (mouse) s.mouseOff = MouseReportsOff;
  const std::string normalScreen = Capability("rmcup");
  s.leaveScreen = Capability("sgr0") + (normalScreen.empty() ? "\r\n" : normalScreen);
  s.modesBack = MetaSendsEscOff;
  if (const std::string reset = Capability("Se"); !reset.empty())
    s.modesBack += reset;
  else if (const std::string shape = Capability("Ss"); !shape.empty())
    s.modesBack += tiparm(shape.c_str(), 0);
  s.modesBack += Capability("cnorm");
  return s;
}

bool MouseWanted() {
  const char* setting = std::getenv("CASSADEX_MOUSE");
  return setting == nullptr || std::string_view(setting) != "off";
}

bool InputAtEnd() {
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

}  // namespace

struct TerminalBackend::State {
  SCREEN* screen = nullptr;
  TerminalCells cells;
  TerminalScreen display{cells};
  TerminalKeys keys;
  PrinterDevice printer{{PrinterDevice::SettingFromEnvironment(), TerminalSignals::WakeFd(),
                         [] { return TerminalSignals::BreakArrived(); }}};
  bool mouse = false;
  bool inputEnded = false;

  // The modes ncurses does not set itself, after its own mouse reporting
  // (which it sends at once), since that would switch them off.
  void SetModes() {
    if (mouse) mousemask(TerminalKeys::MouseEvents, nullptr);
    WriteToTerminal(MetaSendsEscOn);
    if (mouse) WriteToTerminal(AnyMotionOn);
  }

  void Resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    display.Redraw();
  }

  // After a stop, or a continue from a stop it did not ask for: the
  // terminal may be anything now.
  void Retake() {
    reset_prog_mode();
    RearmHandBack();
    TerminalSignals::TakeResize();
    Resize();  // ncurses takes its own modes back here
    SetModes();
  }

  void ServeSignals() {
    TerminalSignals::Drain();
    bool retake = false;
    if (TerminalSignals::TakeStop()) {
      HandBackTerminal();
      raise(SIGSTOP);
      retake = true;
    }
    if (TerminalSignals::TakeContinue()) retake = true;
    if (retake)
      Retake();
    else if (TerminalSignals::TakeResize())
      Resize();
  }
};

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& problem) {
  if (!isatty(STDIN_FILENO)) {
    problem = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    problem = "standard output is not a terminal";
    return nullptr;
  }
  termios found;
  if (tcgetattr(STDIN_FILENO, &found) != 0) {
    problem = "cannot read the terminal's modes";
    return nullptr;
  }
  std::setlocale(LC_CTYPE, "");
  // Before ncurses starts, so that it leaves these signals to us.
  if (!TerminalSignals::Install()) {
    problem = "cannot watch for signals";
    return nullptr;
  }
  const char* type = std::getenv("TERM");
  const std::string typeName = type != nullptr ? type : "";
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen != nullptr && Capability("cup").empty()) {
    endwin();
    delscreen(screen);
    screen = nullptr;
  }
  if (screen == nullptr) {
    TerminalSignals::Uninstall();
    problem = typeName.empty() ? "TERM is not set, so the terminal type is unknown"
                               : "cannot drive a terminal of type \"" + typeName + "\" (TERM)";
    return nullptr;
  }

  auto state = std::make_unique<State>();
  state->screen = screen;
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z are keys like any other
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // a key waiting must not cut a screen short
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(EscDelayMs);
  state->cells.Setup();
  state->display.Setup();
  state->keys.Setup();
  if (MouseWanted() && mousemask(TerminalKeys::MouseEvents, nullptr) != 0) {
    mouseinterval(0);
    state->mouse = true;
  }
  ArmHandBack(found, PrepareHandBack(state->mouse));
  state->SetModes();
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(state)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalBackend::~TerminalBackend() {
  HandBackTerminal();
  delscreen(state_->screen);
  TerminalSignals::Uninstall();
}

void TerminalBackend::Present(const Grid& grid) { state_->display.Present(grid); }

std::optional<InputEvent> TerminalBackend::NextEvent(int timeoutMs) {
  State& s = *state_;
  const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    if (BreakPending())
      return PendingBreakCause() == BreakCause::HangUp ? InputEvent::HangUp()
                                                       : InputEvent::CtrlBreak();
    s.ServeSignals();
    while (const auto event = s.keys.Next())
      if (!s.display.TooSmall()) return event;  // no key acts on a screen nobody sees
    int wait = -1;
    if (deadline >= 0) {
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return std::nullopt;
      wait = static_cast<int>(left);
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalSignals::WakeFd(), POLLIN, 0}};
    if (poll(fds, 2, wait) < 0) {
      if (errno != EINTR) s.inputEnded = true;
      continue;
    }
    const short in = fds[0].revents;
    if ((in & (POLLHUP | POLLERR | POLLNVAL)) || ((in & POLLIN) && InputAtEnd()))
      s.inputEnded = true;
  }
}

bool TerminalBackend::BreakPending() {
  return TerminalSignals::BreakArrived() || state_->inputEnded;
}

BreakCause TerminalBackend::PendingBreakCause() {
  return TerminalSignals::HangUpArrived() || state_->inputEnded ? BreakCause::HangUp
                                                               : BreakCause::CtrlBreak;
}

std::int64_t TerminalBackend::NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void TerminalBackend::Beep() { beep(); }

PrintOutcome TerminalBackend::Print(std::string_view bytes) { return state_->printer.Write(bytes); }

PrintOutcome TerminalBackend::EndPrint() { return state_->printer.EndReport(); }
