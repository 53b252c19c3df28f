#include "terminal/TerminalBackend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <ctime>
#include <string_view>
#include <utility>

#include "terminal/TerminalByteSource.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalHandback.h"
#include "terminal/TerminalKeys.h"
#include "terminal/TerminalLooks.h"
#include "terminal/TerminalScreen.h"
#include "terminal/TerminalSignals.h"
#include "terminal/TerminalWriter.h"

namespace {

// Reports of every press and pointer move, or of presses only, in SGR
// form where the terminal has it (1006), else urxvt's (1015) or X10's.
constexpr std::string_view MouseReportsOn = "\033[?1000h\033[?1003h\033[?1015h\033[?1006h",
                           ClickReportsOn = "\033[?1000h\033[?1015h\033[?1006h";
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

InputModes PrepareInputModes(std::string_view type, MouseReports mouse) {
  InputModes m;
  m.on = Capability("smkx");
  m.back = Capability("rmkx");
  m.on += PasteBracketsOn;
  m.back += PasteBracketsOff;
  if (XtermLike(type)) {
    m.on += MetaSendsEscOn;
    m.back += MetaSendsEscBack;
  }
  if (mouse != MouseReports::None)
    m.on += mouse == MouseReports::Clicks ? ClickReportsOn : MouseReportsOn;
  return m;
}

HandBackStrings PrepareHandBack(const TerminalCapabilities& caps, MouseReports mouse,
                                const InputModes& input) {
  HandBackStrings s;
  if (mouse != MouseReports::None) s.mouseOff = MouseReportsOff;
  s.leaveScreen =
      caps.normal + caps.acsOff + (caps.leaveScreen.empty() ? "\r\n" : caps.leaveScreen);
  s.modesBack = input.back + caps.shapeReset + caps.cursorNormal;
  return s;
}

// A terminal type without mouse reports has none, whatever the setting.
MouseReports MouseWanted(const Settings& settings) {
  return Capability("kmous").empty() ? MouseReports::None : settings.mouse;
}

// Ctrl-L, which every full-screen terminal program answers by painting
// the screen again; it never reaches the program.
bool IsRepaint(const InputEvent& e) {
  return e.kind == InputEvent::Kind::Key && !e.typed && e.ch == 12;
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

}  // namespace

struct TerminalBackend::State {
  explicit State(Settings given) : settings(std::move(given)) {}

  const Settings settings;
  termios raw{};
  TerminalCapabilities caps =
      settings.noColour ? WithoutColours(CurrentCapabilities()) : CurrentCapabilities();
  TerminalLooks looks{caps, TerminalLooks::LocaleEncoder()};
  TerminalWriter writer{caps, looks};
  TerminalScreen display{writer};
  TerminalByteSource input;
  TerminalKeys keys{
      input, TerminalDecoder(TerminfoKeys(), LocaleCharset(),
                             settings.escDelayMs.value_or(TerminalDecoder::DefaultEscDelayMs))};
  InputModes inputModes;
  bool inputEnded = false;

  void SetModes() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    WriteToTerminal(caps.enterScreen + caps.acsEnable + inputModes.on);
  }

  void Resize() {
    winsize size{};
    int rows = caps.rows, cols = caps.cols;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      cols = size.ws_col;
    }
    if (rows <= 0 || cols <= 0) rows = ScreenRows, cols = ScreenCols;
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
      // A continue that came while the terminal was handed back undid it.
      if (!TerminalSignals::ContinuePending()) raise(SIGSTOP);
      retake = true;
    }
    if (TerminalSignals::TakeContinue()) retake = true;
    if (retake)
      Retake();
    else if (TerminalSignals::TakeResize())
      Resize();
  }
};

std::unique_ptr<TerminalBackend> TerminalBackend::Open(const Settings& settings,
                                                       std::string& problem) {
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
  if (!TerminalSignals::Install()) {
    problem = "cannot watch for signals";
    return nullptr;
  }
  const std::string& typeName = settings.terminalType;
  if (!SetUpTerminfo(STDOUT_FILENO) || Capability("cup").empty()) {
    ReleaseTerminfo();
    TerminalSignals::Uninstall();
    problem = typeName.empty() ? "TERM is not set, so the terminal type is unknown"
                               : "cannot drive a terminal of type \"" + typeName + "\" (TERM)";
    return nullptr;
  }

  auto state = std::make_unique<State>(settings);
  state->raw = RawModes(found);
  const MouseReports mouse = MouseWanted(settings);
  state->inputModes = PrepareInputModes(typeName, mouse);
  ArmHandBack(found, PrepareHandBack(state->caps, mouse, state->inputModes));
  state->SetModes();
  state->Resize();
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(state)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalBackend::~TerminalBackend() {
  HandBackTerminal();
  TerminalSignals::Uninstall();
  state_.reset();
  ReleaseTerminfo();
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
    while (const auto event = s.keys.Next(NowMs())) {
      if (IsRepaint(*event))
        s.Resize();
      else if (!s.display.TooSmall())
        return event;  // no key acts on a screen nobody sees
    }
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

void TerminalBackend::Beep() { WriteToTerminal(state_->caps.beep); }
