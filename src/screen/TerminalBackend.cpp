#include "screen/TerminalBackend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "screen/TerminalByteSource.h"
#include "printer/PrinterDevice.h"
#include "screen/TerminalCapability.h"
#include "screen/TerminalCells.h"
#include "screen/TerminalHandback.h"
#include "screen/TerminalKeys.h"
#include "screen/TerminalScreen.h"
#include "screen/TerminalSignals.h"

namespace {

// Reports of every press and pointer move, in SGR form where the terminal
// has it (1006), else urxvt's (1015) or X10's.
constexpr std::string_view MouseReportsOn = "\033[?1000h\033[?1003h\033[?1015h\033[?1006h";
constexpr std::string_view MouseReportsOff =
    "\033[?1006l\033[?1015l\033[?1003l\033[?1002l\033[?1000l";
// A paste comes bracketed, so that it is never taken for keys.
constexpr std::string_view PasteBracketsOn = "\033[?2004h", PasteBracketsOff = "\033[?2004l";
// xterm: Alt sends Esc before the key rather than setting the eighth bit;
// the setting found is saved and put back. Other types read these bytes
// otherwise (the Linux console as a cursor save), so they are not sent.
constexpr std::string_view MetaSendsEscOn = "\033[?1036s\033[?1036h",
                           MetaSendsEscBack = "\033[?1036r";

bool XtermLike(std::string_view type) { return type.starts_with("xterm"); }

// The modes the program reads keys in, and how they are put back.
struct InputModes {
  std::string on, back;
};

InputModes PrepareInputModes(std::string_view type, bool mouse) {
  InputModes m;
  m.on = Capability("smkx");
  m.back = Capability("rmkx");
  m.on += PasteBracketsOn;
  m.back += PasteBracketsOff;
  if (XtermLike(type)) {
    m.on += MetaSendsEscOn;
    m.back += MetaSendsEscBack;
  }
  if (mouse) m.on += MouseReportsOn;
  return m;
}

HandBackStrings PrepareHandBack(bool mouse, const InputModes& input) {
  HandBackStrings s;
  if (mouse) s.mouseOff = MouseReportsOff;
  const std::string normalScreen = Capability("rmcup");
  s.leaveScreen = Capability("sgr0") + (normalScreen.empty() ? "\r\n" : normalScreen);
  s.modesBack = input.back;
  if (const std::string reset = Capability("Se"); !reset.empty())
    s.modesBack += reset;
  else if (const std::string shape = Capability("Ss"); !shape.empty())
    s.modesBack += tiparm(shape.c_str(), 0);
  s.modesBack += Capability("cnorm");
  return s;
}

// Any spelling of off, 0, no or false switches the mouse off; a terminal
// type without mouse reports has none.
bool MouseWanted() {
  if (Capability("kmous").empty()) return false;
  const char* setting = std::getenv("CASSADEX_MOUSE");
  if (setting == nullptr) return true;
  std::string value(setting);
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value != "off" && value != "0" && value != "no" && value != "false";
}

}  // namespace

struct TerminalBackend::State {
  SCREEN* screen = nullptr;
  TerminalCells cells;
  TerminalScreen display{cells};
  TerminalByteSource input;
  TerminalKeys keys{input, TerminalDecoder(TerminfoKeys(), LocaleCharset(), EscDelayMs())};
  InputModes inputModes;
  PrinterDevice printer{{PrinterDevice::SettingFromEnvironment(), TerminalSignals::WakeFd(),
                         [] { return TerminalSignals::BreakArrived(); }}};
  bool mouse = false;
  bool inputEnded = false;

  void SetModes() { WriteToTerminal(inputModes.on); }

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
  const bool mouse = MouseWanted();
  state->inputModes = PrepareInputModes(typeName, mouse);
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z are keys like any other
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // a key waiting must not cut a screen short
  state->cells.Setup();
  state->display.Setup();
  ArmHandBack(found, PrepareHandBack(mouse, state->inputModes));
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
    while (const auto event = s.keys.Next(NowMs()))
      if (!s.display.TooSmall()) return event;  // no key acts on a screen nobody sees
    if (s.keys.Ended()) {
      s.inputEnded = true;
      continue;
    }
    int wait = s.keys.WaitLimitMs(NowMs());
    if (deadline >= 0) {
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return std::nullopt;
      if (wait < 0 || left < wait) wait = static_cast<int>(left);
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalSignals::WakeFd(), POLLIN, 0}};
    if (poll(fds, 2, wait) < 0) {
      if (errno != EINTR) s.inputEnded = true;
      continue;
    }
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
