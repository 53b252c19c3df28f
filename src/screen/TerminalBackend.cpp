#include "screen/TerminalBackend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "screen/TerminalCapabilities.h"
#include "screen/TerminalHandback.h"
#include "screen/TerminalKeys.h"
#include "screen/TerminalLooks.h"
#include "screen/TerminalPrinter.h"
#include "screen/TerminalScreen.h"
#include "screen/TerminalSignals.h"
#include "screen/TerminalWriter.h"

namespace {

// Long enough that an escape sequence split on its way over ssh stays
// whole, short enough that a lone Esc feels at once.
constexpr int EscDelayMs = 40;
// xterm: Alt sends Esc before the key rather than setting the eighth bit.
constexpr std::string_view MetaSendsEscOn = "\033[?1036h", MetaSendsEscOff = "\033[?1036l";
// Reports of every pointer move, beside the buttons.
constexpr std::string_view AnyMotionOn = "\033[?1003h";
constexpr std::string_view MouseReportsOff = "\033[?1003l\033[?1006l\033[?1002l\033[?1000l";
// What ncurses decodes mouse reports by, where the type does not say.
constexpr const char* ButtonReports = "\033[?1000%?%p1%{1}%=%th%el%;";

HandBackStrings PrepareHandBack(const TerminalCapabilities& caps, bool mouse) {
  HandBackStrings s;
  if (mouse) s.mouseOff = MouseReportsOff;
  s.leaveScreen = caps.normal + (caps.leaveScreen.empty() ? "\r\n" : caps.leaveScreen);
  s.modesBack = caps.keypadOff + std::string(MetaSendsEscOff) + caps.shapeReset + caps.cursorNormal;
  return s;
}

std::string MouseReportsOn() {
  std::string form = Capability("XM");
  if (form.empty()) form = ButtonReports;
  return tiparm(form.c_str(), 1) + std::string(AnyMotionOn);
}

// Every key as it is typed, unechoed: Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z
// too. Output goes out as written, so that a line feed only moves down.
termios RawModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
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
  // ncurses decodes the keys only: what it would write goes nowhere.
  SCREEN* screen = nullptr;
  FILE* cursesOutput = nullptr;
  termios raw{};
  TerminalCapabilities caps = CurrentCapabilities();
  TerminalLooks looks{caps, TerminalLooks::LocaleEncoder()};
  TerminalWriter writer{caps, looks};
  TerminalScreen display{writer};
  TerminalKeys keys;
  TerminalPrinter printer;
  std::string mouseOn;  // empty without a mouse
  bool inputEnded = false;

  void SetModes() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    WriteToTerminal(caps.enterScreen + caps.acsEnable + caps.keypadOn + mouseOn +
                    std::string(MetaSendsEscOn));
  }

  void Resize() {
    winsize size{};
    int rows = tigetnum("lines"), cols = tigetnum("cols");
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      cols = size.ws_col;
    }
    if (rows <= 0 || cols <= 0) rows = ScreenRows, cols = ScreenCols;
    resize_term(rows, cols);  // so that ncurses keeps mouse reports on the whole terminal
    display.Redraw(rows, cols);
  }

  // After a stop, or a continue from a stop it did not ask for: the
  // terminal may be anything now.
  void Retake() {
    RearmHandBack();
    TerminalSignals::TakeResize();
    SetModes();
    Resize();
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
  FILE* nowhere = std::fopen("/dev/null", "w");
  SCREEN* screen = nowhere != nullptr ? newterm(nullptr, nowhere, stdin) : nullptr;
  if (screen != nullptr && Capability("cup").empty()) {
    endwin();
    delscreen(screen);
    screen = nullptr;
  }
  if (screen == nullptr) {
    if (nowhere != nullptr) std::fclose(nowhere);
    TerminalSignals::Uninstall();
    problem = typeName.empty() ? "TERM is not set, so the terminal type is unknown"
                               : "cannot drive a terminal of type \"" + typeName + "\" (TERM)";
    return nullptr;
  }

  auto state = std::make_unique<State>();
  state->screen = screen;
  state->cursesOutput = nowhere;
  state->raw = RawModes(found);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(EscDelayMs);
  state->keys.Setup();
  if (MouseWanted() && mousemask(TerminalKeys::MouseEvents, nullptr) != 0) {
    mouseinterval(0);
    state->mouseOn = MouseReportsOn();
  }
  ArmHandBack(found, PrepareHandBack(state->caps, !state->mouseOn.empty()));
  state->SetModes();
  state->Resize();
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(state)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalBackend::~TerminalBackend() {
  HandBackTerminal();
  endwin();
  delscreen(state_->screen);
  std::fclose(state_->cursesOutput);
  TerminalSignals::Uninstall();
}

void TerminalBackend::Present(const Grid& grid) { state_->display.Present(grid); }

std::optional<InputEvent> TerminalBackend::NextEvent(int timeoutMs) {
  State& s = *state_;
  const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    if (BreakPending()) return InputEvent::CtrlBreak();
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

std::int64_t TerminalBackend::NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void TerminalBackend::Beep() { WriteToTerminal(state_->caps.beep); }

int TerminalBackend::Print(std::string_view bytes) { return state_->printer.Print(bytes); }
