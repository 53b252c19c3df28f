#pragma once
// The cells on the terminal, written by the program itself: it keeps what
// the terminal shows and sends only what differs from what is wanted, with
// the shortest moves and the attributes changed only where they differ.
// Pure: the bytes come back, and the caller writes them in one go.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Grid.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalLooks.h"

// What the terminal shows, as far as it is known. The screen stands at the
// terminal's top left.
struct TerminalShown {
  int rows = ScreenRows, cols = ScreenCols;  // the terminal's size
  bool cellsKnown = false;
  std::array<Look, ScreenCols * ScreenRows> cells{};
  bool cursorKnown = false;
  ZeroBasedSpot cursor;
  // The last column written: the cursor waits there to wrap with the next
  // character, and only a carriage return takes it somewhere certain.
  bool wrapPending = false;
  std::optional<Pen> pen;
  std::optional<bool> lineDrawing;
  std::optional<CursorShape> shape;

  // After a resize or a resume: the terminal may show anything.
  void Forget() {
    const int r = rows, c = cols;
    *this = TerminalShown();
    rows = r;
    cols = c;
  }
};

class TerminalWriter {
 public:
  TerminalWriter(const TerminalCapabilities& capabilities, const TerminalLooks& looks)
      : caps_(capabilities), looks_(looks) {}

  // The bytes that make the terminal show wanted; shown becomes it. What
  // lies beyond the 80 x 25 screen is black.
  std::string Write(TerminalShown& shown, const Grid& wanted) const;
  // Lines of plain text at the top left of a terminal cleared to black,
  // in light grey, without a cursor; what was shown is then unknown.
  std::string WriteNotice(TerminalShown& shown, const std::vector<std::string>& lines) const;

 private:
  struct Output;
  std::string WriteOnto(TerminalShown& shown,
                        const std::array<Look, ScreenCols * ScreenRows>& looks,
                        const Grid& wanted) const;

  const TerminalCapabilities& caps_;
  const TerminalLooks& looks_;
};

// Adjacent SGR sequences ("\033[31m\033[44m") as one ("\033[31;44m").
std::string JoinedSgr(std::string_view bytes);
