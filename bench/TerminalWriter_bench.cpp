// The terminal backend's cell writer (TerminalWriter) for xterm-256color
// in the UTF-8 locale: the bytes that turn what the terminal shows into
// the next screen, and the time to find them. Measured: the whole screen
// painted again, as after a resize; a change of nearly every cell, help
// opened over the main menu and closed; one cell changed, a typed
// character; a present with nothing changed. The headless backend's
// Present is a copy of the cells and not measured.

#include <benchmark/benchmark.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Cassadex.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalLooks.h"
#include "terminal/TerminalWriter.h"

namespace {

struct Screens {
  Grid menu, help;
};

// The main menu and the help over it, as the program draws them.
Screens ProgramScreens() {
  TempFolder folder;
  folder.AddHelpFile();
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  backend.RecordFrames(true);
  backend.Type(" <F1> x");
  RunCassadex(backend, printer);
  const std::vector<Grid>& frames = backend.Frames();
  constexpr std::uint8_t HelpBorder = 176;
  if (frames.size() < 3 || frames[2].at({.row = 1, .col = 1}).ch != HelpBorder)
    throw std::runtime_error("the program did not show the main menu, then help");
  return {frames[1], frames[2]};
}

// The locale switched for as long as it lasts.
std::string SwitchedLocale(const char* name) {
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, name);
  return before;
}

TerminalCapabilities XtermCapabilities() {
  TerminalCapabilities caps;
  if (!CapabilitiesOf("xterm-256color", caps))
    throw std::runtime_error("no terminfo entry for xterm-256color");
  return caps;
}

// The writer of an xterm-256color terminal of 80 x 25, UTF-8.
class XtermWriter {
 public:
  XtermWriter() = default;
  ~XtermWriter() { std::setlocale(LC_CTYPE, locale_.c_str()); }
  XtermWriter(const XtermWriter&) = delete;
  XtermWriter& operator=(const XtermWriter&) = delete;

  const TerminalWriter& Writer() const { return writer_; }

 private:
  std::string locale_ = SwitchedLocale("C.UTF-8");
  TerminalCapabilities caps_ = XtermCapabilities();
  TerminalLooks looks_{caps_, TerminalLooks::LocaleEncoder()};
  TerminalWriter writer_{caps_, looks_};
};

// Each iteration shows the other of the two screens; counts the bytes.
void Alternate(benchmark::State& state, const Grid& a, const Grid& b) {
  XtermWriter terminal;
  TerminalShown shown;
  terminal.Writer().Write(shown, a);
  std::size_t bytes = 0;
  bool showA = false;
  for (auto _ : state) {
    const std::string out = terminal.Writer().Write(shown, showA ? a : b);
    bytes += out.size();
    showA = !showA;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void FullChange(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  Alternate(state, screens.menu, screens.help);
}

void OneCell(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  Grid typed = screens.menu;
  typed.at({.row = 14, .col = 40}).ch = 'A';
  Alternate(state, screens.menu, typed);
}

void NothingChanged(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  Alternate(state, screens.menu, screens.menu);
}

// Every cell sent again, as after a resize.
void PaintWhole(benchmark::State& state) {
  const Screens screens = ProgramScreens();
  XtermWriter terminal;
  TerminalShown shown;
  std::size_t bytes = 0;
  for (auto _ : state) {
    shown.Forget();
    bytes += terminal.Writer().Write(shown, screens.menu).size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

[[maybe_unused]] const bool Registered = [] {
  benchmark::RegisterBenchmark("TerminalWriter::Write/the-main-menu-whole", PaintWhole)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TerminalWriter::Write/main-menu-to-help-and-back", FullChange)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TerminalWriter::Write/one-cell-changed", OneCell)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TerminalWriter::Write/nothing-changed", NothingChanged)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
