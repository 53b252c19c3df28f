/*
 * Keeps the grid last asked for beside a record of what the terminal shows, and sends the bytes
 * the writer makes from the two. Present stores the grid even when the terminal is too small, so
 * that a later Redraw at a sufficient size can paint it. Until the next Redraw the notice goes out
 * only once.
 */
#include "terminal/TerminalScreen.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/TerminalHandback.h"

namespace {

// The text broken at blanks into lines of at most width characters.
std::vector<std::string> Wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const auto blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // A word wider than a line is cut: at width 5, "ab cdefghi" gives "ab", "cdefg" and "hi".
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

bool TerminalScreen::TooSmall() const {
  return shown_.rows < ScreenRows || shown_.cols < ScreenCols;
}

void TerminalScreen::Present(const Grid& grid) {
  wanted_ = grid;
  haveGrid_ = true;
  if (!TooSmall()) {
    WriteToTerminal(writer_.Write(shown_, wanted_));
    noticeShown_ = false;
  } else if (!noticeShown_)
    ShowNotice();
}

void TerminalScreen::Redraw(int rows, int cols) {
  shown_.rows = rows;
  shown_.cols = cols;
  // Forget keeps the size just set and drops the rest, so the next write clears the terminal and
  // paints every row.
  shown_.Forget();
  noticeShown_ = false;
  if (TooSmall())
    ShowNotice();
  else if (haveGrid_)
    Present(wanted_);
}

void TerminalScreen::ShowNotice() {
  const std::string text =
      "Cassadex needs a terminal of at least 80 columns and 25 rows. This one is " +
      std::to_string(shown_.cols) + " x " + std::to_string(shown_.rows) + ".";
  WriteToTerminal(writer_.WriteNotice(shown_, Wrapped(text, shown_.cols)));
  noticeShown_ = true;
}
