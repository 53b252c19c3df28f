// The cell buffer shown by the terminal backend's screen: it compares the
// cells with what the terminal shows, and ncursesw turns the ones that
// differ into xterm-256color sequences, written to a pseudo-terminal that
// a thread empties as a terminal would. Measured: the whole screen painted
// again, as after a resize; a change of nearly every cell, help opened
// over the main menu and closed; one cell changed, a typed character. The
// headless backend's Present is a copy of the cells and not measured.

#include <benchmark/benchmark.h>
#include <curses.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Cassadex.h"
#include "screen/HeadlessBackend.h"
#include "screen/TerminalCells.h"
#include "screen/TerminalScreen.h"
#include "support/TempFolder.h"

namespace {

struct Screens {
  Grid menu, help;
};

// The main menu and the help over it, as the program draws them.
Screens ProgramScreens() {
  TempFolder folder;
  folder.AddHelpFile();
  HeadlessBackend backend;
  backend.RecordFrames(true);
  backend.Type(" <F1> x");
  RunCassadex(backend);
  const std::vector<Grid>& frames = backend.Frames();
  constexpr std::uint8_t HelpBorder = 176;
  if (frames.size() < 3 || frames[2].at(1, 1).ch != HelpBorder)
    throw std::runtime_error("the program did not show the main menu, then help");
  return {frames[1], frames[2]};
}

// ncursesw on a pseudo-terminal of 80 x 25 in the UTF-8 locale, for as
// long as it lasts.
class PtyTerminal {
 public:
  PtyTerminal() : locale_(std::setlocale(LC_CTYPE, nullptr)) {
    winsize size{};
    size.ws_col = ScreenCols;
    size.ws_row = ScreenRows;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty failed");
    drain_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) bytes_ += n;
    });
    std::setlocale(LC_CTYPE, "C.UTF-8");
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    if (out_ != nullptr && in_ != nullptr) screen_ = newterm("xterm-256color", out_, in_);
    if (screen_ == nullptr) throw std::runtime_error("cannot start ncurses on a pseudo-terminal");
    cells_.Setup();
    display_.Setup();
  }
  ~PtyTerminal() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    close(slave_);  // the drain then reads the end
    drain_.join();
    close(master_);
    std::setlocale(LC_CTYPE, locale_.c_str());
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  TerminalScreen& Display() { return display_; }
  long Bytes() const { return bytes_; }

 private:
  std::string locale_;
  int master_ = -1, slave_ = -1;
  std::atomic<long> bytes_{0};
  std::thread drain_;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  TerminalCells cells_;
  TerminalScreen display_{cells_};
};

// The bytes written to the terminal, on average an iteration.
void CountBytes(benchmark::State& state, const PtyTerminal& terminal, long before) {
  // What the last iterations wrote may still be on its way to the drain.
  usleep(50000);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(terminal.Bytes() - before),
                                               benchmark::Counter::kAvgIterations);
}

// Each iteration shows the other of the two screens.
void Alternate(benchmark::State& state, const Grid& a, const Grid& b) {
  PtyTerminal terminal;
  terminal.Display().Present(a);
  const long before = terminal.Bytes();
  bool showA = false;
  for (auto _ : state) {
    terminal.Display().Present(showA ? a : b);
    showA = !showA;
  }
  CountBytes(state, terminal, before);
}

void FullChange(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  Alternate(state, screens.menu, screens.help);
}

void OneCell(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  Grid typed = screens.menu;
  typed.at(40, 14).ch = 'A';
  Alternate(state, screens.menu, typed);
}

// Every cell sent again, as after a resize.
void PaintWhole(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  PtyTerminal terminal;
  terminal.Display().Present(screens.menu);
  const long before = terminal.Bytes();
  for (auto _ : state) terminal.Display().Redraw();
  CountBytes(state, terminal, before);
}

[[maybe_unused]] const bool Registered = [] {
  benchmark::RegisterBenchmark("TerminalScreen::Redraw/the-main-menu-whole", PaintWhole)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TerminalScreen::Present/main-menu-to-help-and-back", FullChange)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TerminalScreen::Present/one-cell-changed", OneCell)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
