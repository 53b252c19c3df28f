/*
 * Keeps the terminal in step with a grid by comparing the wanted cells with a copy of those last
 * painted and handing the differences to ncurses. Present stores the grid, then paints it or shows
 * the size notice; Redraw first forgets what was shown, so that everything goes out again.
 * Painting and the notice overwrite each other, so each resets the flag that vouches for the
 * other.
 */
#include "screen/TerminalScreen.h"

#include <curses.h>

#include <string_view>
#include <utility>
#include <vector>

#include "screen/Colours.h"
#include "screen/TerminalCapability.h"
#include "screen/TerminalHandback.h"

namespace {

constexpr int SteadyUnderline = 4, SteadyBlock = 2;

// The text broken at blanks into lines of at most width characters.
std::vector<std::string> Wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const auto blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // A word wider than a line is cut: at width 10, 23 letters give two full lines and leave 3 to
    // start the next. The width must be at least 1, or nothing would be cut off and the loop would
    // not end.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.emplace_back(word.substr(0, static_cast<std::size_t>(width)));
      word.remove_prefix(static_cast<std::size_t>(width));
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width)
      lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void TerminalScreen::Setup() {
  // What lies beyond the 80 x 25 screen is black.
  const cchar_t black = cells_.Look(Cell{' ', Attr(Black, Black)});
  wbkgrndset(stdscr, &black);
  const std::string shape = Capability("Ss");
  // Both shape strings then stay empty, and Paint falls back on the visibility levels of curs_set.
  if (shape.empty()) return;
  underlineShape_ = tiparm(shape.c_str(), SteadyUnderline);
  blockShape_ = tiparm(shape.c_str(), SteadyBlock);
}

bool TerminalScreen::TooSmall() const { return LINES < ScreenRows || COLS < ScreenCols; }

void TerminalScreen::Present(const Grid& grid) {
  wanted_ = grid;
  haveGrid_ = true;
  if (!TooSmall())
    Paint();
  else if (!noticeShown_)
    ShowNotice();
}

void TerminalScreen::Redraw() {
  // Makes ncurses clear and resend the whole screen at the next update, whatever it believes is
  // there.
  clearok(curscr, TRUE);
  paintedValid_ = false;
  noticeShown_ = false;
  shapeShown_.reset();
  if (TooSmall()) {
    ShowNotice();
  } else if (haveGrid_) {
    Paint();
  } else {
    erase();
    doupdate();
  }
}

void TerminalScreen::Paint() {
  const bool all = !paintedValid_;
  if (all) erase();  // what lies beyond the 80 x 25 screen is black
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell cell = wanted_.at(col, row);
      if (!all && painted_.at(col, row) == cell) continue;
      const cchar_t look = cells_.Look(cell);
      // Grid positions count from 1, those of ncurses from 0. This call neither wraps nor advances
      // the cursor, so filling the bottom right cell cannot scroll the screen.
      mvadd_wchnstr(row - 1, col - 1, &look, 1);
    }
  move(wanted_.cursorRow - 1, wanted_.cursorCol - 1);

  const CursorShape shape = wanted_.cursorShape;
  const bool shapeChanged = shapeShown_ != shape;
  if (shapeChanged) {
    const bool blockByVisibility = shape == CursorShape::Block && blockShape_.empty();
    curs_set(shape == CursorShape::Hidden ? 0 : blockByVisibility ? 2 : 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
  // These bytes bypass ncurses, so they wait until doupdate has sent its output.
  if (shapeChanged && shape != CursorShape::Hidden)
    WriteToTerminal(shape == CursorShape::Block ? blockShape_ : underlineShape_);
  shapeShown_ = shape;
  painted_ = wanted_;
  paintedValid_ = true;
  noticeShown_ = false;
}

void TerminalScreen::ShowNotice() {
  erase();
  const std::string text =
      "Cassadex needs a terminal of at least 80 columns and 25 rows. This one is " +
      std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  const auto lines = Wrapped(text, COLS);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row)
    for (std::size_t col = 0; col < lines[row].size(); ++col) {
      const cchar_t look =
          cells_.Look(Cell{static_cast<std::uint8_t>(lines[row][col]), Attr(LightGrey, Black)});
      mvadd_wchnstr(row, static_cast<int>(col), &look, 1);
    }
  curs_set(0);
  shapeShown_ = CursorShape::Hidden;
  wnoutrefresh(stdscr);
  doupdate();
  // The notice has replaced the cells, so the next Paint must draw them all.
  paintedValid_ = false;
  noticeShown_ = true;
}
